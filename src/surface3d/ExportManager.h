#pragma once
// Export preferences kept in the settings group "PlotExport", an "Export Options" dialog to edit
// them, and the export of any widget's image as PNG, JPEG or PDF. SVG and delimited text are
// known formats that are refused with a notice.

#include "surface3d/types/GraphPlotTypes.h"

#include <QObject>
#include <QString>

class QWidget;

class ExportManager : public QObject
{
    Q_OBJECT

public:
    // The options at their defaults; nothing is read from the settings here.
    explicit ExportManager(QObject *parent = nullptr);

    void settings_read();
    void settings_write();

    // Runs the options dialog; true when it was saved.
    bool showExportDialog(QWidget *parent);
    // Asks for a file when fileName is empty and writes the widget's image; true when written.
    // Every failure but a cancelled file dialog and an unknown format says why.
    bool performExport(QWidget *widget, const QString &fileName);
    // Reads the options, optionally lets the user edit them, exports, and stores the options
    // only after a successful export.
    bool exportPlot(QWidget *widget, const QString &fileName, bool showDialog);
    bool exportPlot(QWidget *widget, ExportFormat format, const QString &fileName, bool showDialog);

    // The file name with the format's suffix, unless it already has it (".jpeg" counts for JPG).
    static QString withSuffix(const QString &fileName, int format);

    int format = ExportPng;              // 0 PNG, 1 JPG, 2 PDF, 3 SVG, 4 delimited text
    int imageWidth = 2400;               // pixels; stored only
    int imageHeight = 1800;              // pixels; stored only
    int imageDpi = 300;                  // written into PNG and JPEG files
    bool transparentBackground = true;   // stored only
    QString textDelimiter = QStringLiteral(",");
    QChar decimalSymbol = QLatin1Char('.');
    int textPrecision = 15;
    int textNotation = 0;
    QString textQualifier;
    QString pdfPageSize = QStringLiteral("Letter"); // "A4" (any case) or Letter
    bool pdfLandscape = true;
    int pdfDpi = 600;                    // at least 72 when used
};
