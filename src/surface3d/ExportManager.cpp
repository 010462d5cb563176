/*
 * Turns a widget's picture into a PNG, JPEG or PDF file, steered by options held as public fields.
 * Both exportPlot overloads run the same chain: load the stored options, let the user edit them if
 * asked, capture and write, then store. The fields are the only link between these steps, so each
 * step sees what the one before left there. A step that returns false ends the chain before
 * anything is stored. Notices, the file prompt and the options dialog all go through dialog_gates.
 */
#include "ExportManager.h"

#include "GraphCapture.h"
#include "GraphImageFile.h"
#include "ui_ExportOptionsDialog.h"

#include "foundation/ui/dialog_gates.h"

#include <QDialog>
#include <QPageSize>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// An unknown format falls back to "png", so the result can always be appended to a name.
const char *extensionOf(int format)
{
    switch (format) {
    case ExportPng:
        return "png";
    case ExportJpg:
        return "jpg";
    case ExportPdf:
        return "pdf";
    case ExportSvg:
        return "svg";
    case ExportDelimitedText:
        return "csv";
    default:
        return "png";
    }
}

// The stacked page of a format: PDF, SVG and text have their own, the rest share the image page.
int pageOf(int format)
{
    // The image page is 0 and the others follow in format order: PDF (2) gives page 1, SVG (3)
    // page 2, delimited text (4) page 3.
    return (format >= ExportPdf && format <= ExportDelimitedText) ? format - 1 : 0;
}

// The stored options and their keys, read and written from this one list; decimalSymbol is
// stored apart, as a one-character text.
template <typename Visit>
void each_option(ExportManager &m, Visit &&visit)
{
    visit("format", m.format);
    visit("image/width", m.imageWidth);
    visit("image/height", m.imageHeight);
    visit("image/dpi", m.imageDpi);
    visit("image/transparent", m.transparentBackground);
    visit("text/delimiter", m.textDelimiter);
    visit("text/precision", m.textPrecision);
    visit("text/notation", m.textNotation);
    visit("text/qualifier", m.textQualifier);
    visit("pdf/pageSize", m.pdfPageSize);
    visit("pdf/landscape", m.pdfLandscape);
    visit("pdf/dpi", m.pdfDpi);
}

// One overload for each field type that each_option visits; a field of a new type needs its own
// here.
void take(const QVariant &v, int &x) { x = v.toInt(); }
void take(const QVariant &v, bool &x) { x = v.toBool(); }
void take(const QVariant &v, QString &x) { x = v.toString(); }

} // namespace

ExportManager::ExportManager(QObject *parent) : QObject(parent) {}

void ExportManager::settings_read()
{
    QSettings s;
    s.beginGroup(QStringLiteral("PlotExport"));
    // The current value serves as the fallback, so a key that was never stored leaves its field as
    // it was.
    each_option(*this, [&s](const char *key, auto &value) { take(s.value(key, value), value); });
    const QString symbol = s.value("text/decimalSymbol", QString(decimalSymbol)).toString();
    // Only the first character counts, and an empty text keeps the current symbol, as at(0) needs
    // at least one character.
    if (!symbol.isEmpty())
        decimalSymbol = symbol.at(0);
    s.endGroup();
}

void ExportManager::settings_write()
{
    QSettings s;
    s.beginGroup(QStringLiteral("PlotExport"));
    each_option(*this, [&s](const char *key, const auto &value) { s.setValue(key, value); });
    s.setValue("text/decimalSymbol", QString(decimalSymbol));
    s.endGroup();
}

// Works on the form alone until the dialog is accepted, so cancelling leaves every option
// unchanged.
bool ExportManager::showExportDialog(QWidget *parent)
{
    QDialog dialog(parent);
    Ui_ExportOptionsDialog form;
    form.setupUi(&dialog);
    // The combo box index is used as the format number, here and when reading back, so its entries
    // must stay in the order of ExportFormat.
    form.formatComboBox->setCurrentIndex(format);
    form.widthSpinBox->setValue(imageWidth);
    form.heightSpinBox->setValue(imageHeight);
    form.dpiSpinBox->setValue(imageDpi);
    form.transparentCheckBox->setChecked(transparentBackground);
    const int page = form.pageSizeComboBox->findText(pdfPageSize, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A page size missing from the list leaves the form's own choice selected, and accepting then
    // stores that choice.
    if (page >= 0)
        form.pageSizeComboBox->setCurrentIndex(page);
    form.orientationComboBox->setCurrentIndex(pdfLandscape ? 0 : 1);
    form.pdfDpiSpinBox->setValue(pdfDpi);
    // The signal is connected further down, so the page and the check box for the starting format
    // are set by hand.
    form.optionsStackedWidget->setCurrentIndex(pageOf(format));
    form.transparentCheckBox->setEnabled(format == ExportPng);
    // The lambda holds form by reference; both it and the dialog are locals that last until
    // run_dialog has returned.
    connect(form.formatComboBox, &QComboBox::currentIndexChanged, &dialog, [&form](int i) {
        form.optionsStackedWidget->setCurrentIndex(pageOf(i));
        form.transparentCheckBox->setEnabled(i == ExportPng);
    });
    connect(form.buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(form.buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return false;
    format = form.formatComboBox->currentIndex();
    imageWidth = form.widthSpinBox->value();
    imageHeight = form.heightSpinBox->value();
    imageDpi = form.dpiSpinBox->value();
    transparentBackground = form.transparentCheckBox->isChecked();
    pdfPageSize = form.pageSizeComboBox->currentText();
    pdfLandscape = form.orientationComboBox->currentIndex() == 0;
    pdfDpi = form.pdfDpiSpinBox->value();
    return true;
}

// Appends and never replaces: "plot.png" exported as JPG becomes "plot.png.jpg", while "plot.PNG"
// stays as it is for PNG.
QString ExportManager::withSuffix(const QString &fileName, int f)
{
    const QString suffix = QLatin1Char('.') + QLatin1String(extensionOf(f));
    if (fileName.endsWith(suffix, Qt::CaseInsensitive))
        return fileName;
    if (f == ExportJpg && fileName.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return fileName;
    return fileName + suffix;
}

bool ExportManager::performExport(QWidget *widget, const QString &fileName)
{
    dialog_gates &gates = dialog_gates::current();
    const QString title = tr("Export");
    if (!widget) {
        gates.warn(nullptr, title, tr("No plot is available to export."));
        return false;
    }
    // Refused before the file prompt, so the user isn't asked for a name that would go unused.
    if (format == ExportSvg || format == ExportDelimitedText) {
        gates.inform(widget, title,
                     tr("This export format is not implemented for the 3-D surface plot yet."));
        return false;
    }
    QString path = fileName;
    if (path.isEmpty()) {
        QString filter;
        switch (format) {
        case ExportPng:
            filter = tr("PNG Image (*.png)");
            break;
        case ExportJpg:
            filter = tr("JPEG Image (*.jpg *.jpeg)");
            break;
        case ExportPdf:
            filter = tr("PDF Document (*.pdf)");
            break;
        default:
            filter = tr("All Files (*)");
            break;
        }
        path = gates.save_file(widget, tr("Export Plot"),
                               QStringLiteral("surface_plot.") + QLatin1String(extensionOf(format)),
                               filter);
        if (path.isEmpty())
            return false;
    }
    path = withSuffix(path, format);

    QImage image = GraphCapture::grab(widget);
    if (image.isNull()) {
        gates.warn(widget, title, tr("The plot image could not be captured."));
        return false;
    }

    if (format == ExportPdf) {
        const QPageSize pageSize(pdfPageSize.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0
                                     ? QPageSize::A4
                                     : QPageSize::Letter);
        // A stored resolution below 72, zero and negative ones included, is raised to 72 here; the
        // field itself keeps its value.
        if (!GraphImageFile::writePdfPage(image, path, std::max(pdfDpi, 72), pageSize,
                                          pdfLandscape ? QPageLayout::Landscape : QPageLayout::Portrait)) {
            gates.warn(widget, title, tr("Unable to create the PDF document."));
            return false;
        }
        return true;
    }
    if (format != ExportPng && format != ExportJpg)
        return false;

    // JPEG has no alpha channel, so the picture is flattened onto white first.
    if (format == ExportJpg && image.hasAlphaChannel())
        image = GraphImageFile::onWhite(image);
    if (imageDpi > 0) {
        // Dots per inch become dots per metre, rounded to nearest: 300 gives 11811, and 72 gives
        // 2835 where plain truncation would give 2834. This only labels the image with a print
        // size; its pixels stay the same.
        const int dpm = int(imageDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    QString error;
    if (!GraphImageFile::writeRaster(image, path, format == ExportJpg, &error)) {
        gates.warn(widget, title, tr("Unable to write the image:\n%1").arg(error));
        return false;
    }
    return true;
}

bool ExportManager::exportPlot(QWidget *widget, const QString &fileName, bool showDialog)
{
    // Stored values replace whatever a caller put in the fields beforehand.
    settings_read();
    if (showDialog && !showExportDialog(widget))
        return false;
    if (!performExport(widget, fileName))
        return false;
    settings_write();
    return true;
}

bool ExportManager::exportPlot(QWidget *widget, ExportFormat f, const QString &fileName, bool showDialog)
{
    settings_read();
    // Must follow settings_read, which would overwrite it with the stored format. The dialog
    // starts from f but may still change it, and a successful export stores the final format for
    // next time.
    format = f;
    if (showDialog && !showExportDialog(widget))
        return false;
    if (!performExport(widget, fileName))
        return false;
    settings_write();
    return true;
}
