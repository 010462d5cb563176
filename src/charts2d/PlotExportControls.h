#pragma once
// The export and clipboard controls every chart panel shares: format, image scale and
// transparency (kept in the panel's settings scope), Export, Copy Image and Copy Data.
// The panel hands over its chart widget, the layout to fill and where its data text comes from.

#include "PlotPanelBase.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class PlotExportControls : public QObject
{
    Q_OBJECT

public:
    // What differs between the panels.
    struct Profile {
        QString scope;           // settings scope: "radar", "scatter" or "bar"
        QString pngName;         // default file names of the save dialogs
        QString jpgName;
        QString pdfName;
        QString pngFilter;
        QString jpgFilter;
        QString pdfFilter;
        bool informOnSuccess = false; // a "Saved:" box after a PNG or JPG export
        bool formatLabel = false;     // a "Format" label before the format box
        int comboMinimumContentsLength = 0;
        bool comboAdjustsToContents = false;
    };
    static Profile profile(PlotCanvasType type);

    // Builds the rows into layout, parented to panel, sets them from the stored preferences
    // and only then connects them, so building writes nothing back.
    PlotExportControls(const Profile &profile, QWidget *panel, QWidget *chart, QBoxLayout *layout);

    // Where copyData() takes its text from.
    void setDataText(std::function<QString()> source);

    // The controls of a chart type in place of a form's own export buttons, which it hides:
    // built into layout with their data text from source, and closeButton moved after them.
    static PlotExportControls *replacing(const QList<QWidget *> &formButtons, PlotCanvasType type, QWidget *panel,
                                         QWidget *chart, QBoxLayout *layout, std::function<QString()> source,
                                         QWidget *closeButton);

    // The name the save dialog returned, with the format's suffix added when it lacks one.
    static QString withPngSuffix(const QString &name);
    static QString withJpgSuffix(const QString &name);
    static QString withPdfSuffix(const QString &name);
    // The scale the field's text stands for: within 0.25..8, 1.0 when it does not parse.
    static double parseScale(const QString &text);

    QComboBox *formatCombo = nullptr;
    QPushButton *exportButton = nullptr;
    QLineEdit *scaleEdit = nullptr;
    QCheckBox *transparentCheck = nullptr;
    QPushButton *copyImageButton = nullptr;
    QPushButton *copyDataButton = nullptr;

public slots:
    void exportSelectedFormat();
    void exportPng();
    void exportJpg();
    void exportPdf();
    void copyImage();
    void copyData();
    void saveExportPreferences();

private:
    void loadExportPreferences();
    // The file named in the save dialog with the format's suffix; empty when it was cancelled.
    QString askName(const QString &caption, const QString &proposed, const QString &filter,
                    QString (*suffix)(const QString &)) const;
    void report(bool ok, const QString &caption, const QString &name, const QString &format,
                bool mayInform) const;

    Profile prof;
    QWidget *panel;
    QWidget *chart;
    std::function<QString()> dataText;
};
