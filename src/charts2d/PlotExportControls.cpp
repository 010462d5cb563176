/*
 * Builds a row of export widgets for a chart panel, keeps their choices in stored settings, and
 * turns clicks into a save dialog, a rendering call and a message box. The exporters for PNG and
 * JPG read scale and transparency from the stored settings, not from the widgets, so
 * exportSelectedFormat() saves the widgets' state before it dispatches. The settings scope in the
 * profile is the state shared between loading, saving and exporting. Copying bypasses both
 * settings and dialogs and goes straight to the clipboard.
 */
#include "PlotExportControls.h"

#include "PlotExportService.h"
#include "PlotSettingsManager.h"
#include "foundation/ui/dialog_gates.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <cmath>

// Fields a case leaves alone keep the defaults of Profile, so a missing assignment is a choice as
// well: only Scatter confirms a successful save, and only Radar shows the format label. The scope
// text selects the stored settings, so changing it would detach a panel from the preferences
// already saved.
PlotExportControls::Profile PlotExportControls::profile(PlotCanvasType type)
{
    Profile p;
    switch (type) {
    case Scatter:
        p.scope = QStringLiteral("scatter");
        p.pngName = QStringLiteral("scatter_plot.png");
        p.jpgName = QStringLiteral("scatter_plot.jpg");
        p.pdfName = QStringLiteral("scatter_plot.pdf");
        p.pngFilter = QStringLiteral("PNG Image (*.png)");
        p.jpgFilter = QStringLiteral("JPEG Image (*.jpg *.jpeg)");
        p.pdfFilter = QStringLiteral("PDF Document (*.pdf)");
        p.informOnSuccess = true;
        p.comboMinimumContentsLength = 4;
        p.comboAdjustsToContents = true;
        break;
    case StackedBar:
        p.scope = QStringLiteral("bar");
        p.pngName = QStringLiteral("stacked_bar_chart.png");
        p.jpgName = QStringLiteral("stacked_bar_chart.jpg");
        p.pdfName = QStringLiteral("stacked_bar_chart.pdf");
        p.pngFilter = QStringLiteral("PNG files (*.png)");
        p.jpgFilter = QStringLiteral("JPEG files (*.jpg *.jpeg)");
        p.pdfFilter = QStringLiteral("PDF files (*.pdf)");
        p.comboAdjustsToContents = true;
        break;
    case Radar:
        p.scope = QStringLiteral("radar");
        p.pngName = QStringLiteral("radar_chart.png");
        p.jpgName = QStringLiteral("radar_chart.jpg");
        p.pdfName = QStringLiteral("radar_chart.pdf");
        p.pngFilter = QStringLiteral("PNG files (*.png)");
        p.jpgFilter = QStringLiteral("JPEG files (*.jpg *.jpeg)");
        p.pdfFilter = QStringLiteral("PDF files (*.pdf)");
        p.formatLabel = true;
        break;
    }
    return p;
}

// The object is a child of owner and is deleted with it. The chart pointer is only borrowed, so
// the chart has to live as long as these controls can be clicked.
PlotExportControls::PlotExportControls(const Profile &profile, QWidget *owner, QWidget *chartWidget,
                                       QBoxLayout *layout)
    : QObject(owner), prof(profile), panel(owner), chart(chartWidget)
{
    // The rows start without a parent; addLayout() below hands them to the layout. The widgets
    // belong to panel from the start, so deleting a row leaves them alive.
    auto *formatRow = new QHBoxLayout;
    if (prof.formatLabel)
        formatRow->addWidget(new QLabel(tr("Format"), panel));
    formatCombo = new QComboBox(panel);
    formatCombo->addItems({QStringLiteral("PNG"), QStringLiteral("JPG"), QStringLiteral("PDF")});
    if (prof.comboMinimumContentsLength > 0)
        formatCombo->setMinimumContentsLength(prof.comboMinimumContentsLength);
    if (prof.comboAdjustsToContents)
        formatCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    exportButton = new QPushButton(tr("Export"), panel);
    formatRow->addWidget(formatCombo);
    formatRow->addWidget(exportButton);

    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(tr("Image scale"), panel));
    scaleEdit = new QLineEdit(QStringLiteral("2.0"), panel);
    // The limits match the clamp in parseScale(), so change both together. The validator is a
    // child of the field and goes with it.
    auto *validator = new QDoubleValidator(0.25, 8.0, 2, scaleEdit);
    // Standard notation keeps exponent forms such as 1e0 from being typed.
    validator->setNotation(QDoubleValidator::StandardNotation);
    scaleEdit->setValidator(validator);
    scaleRow->addWidget(scaleEdit);

    transparentCheck = new QCheckBox(tr("Transparent PNG background"), panel);

    auto *copyRow = new QHBoxLayout;
    copyImageButton = new QPushButton(tr("Copy Image"), panel);
    copyDataButton = new QPushButton(tr("Copy Data"), panel);
    copyRow->addWidget(copyImageButton);
    copyRow->addWidget(copyDataButton);

    for (QWidget *w : std::initializer_list<QWidget *>{formatCombo, exportButton, scaleEdit,
                                                       transparentCheck, copyImageButton,
                                                       copyDataButton})
        w->setMinimumHeight(PlotUiMetrics::standardControlHeight);

    if (layout) {
        layout->addLayout(formatRow);
        layout->addLayout(scaleRow);
        layout->addWidget(transparentCheck);
        layout->addLayout(copyRow);
    } else {
        // Without a layout the rows still need an owner.
        for (QLayout *row : std::initializer_list<QLayout *>{formatRow, scaleRow, copyRow})
            delete row;
    }

    // Were the signals connected first, a stored format other than PNG would fire
    // currentIndexChanged here and save the field's initial 2.0 and the unchecked box over the
    // stored values.
    loadExportPreferences();

    // The item order is the format code: 0 PNG, 1 JPG, 2 PDF. Transparency applies to PNG alone,
    // so the box is greyed out for the others but keeps its tick, which is still saved and returns
    // when PNG is chosen again.
    connect(formatCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        transparentCheck->setEnabled(index == 0);
        saveExportPreferences();
    });
    connect(scaleEdit, &QLineEdit::editingFinished, this, &PlotExportControls::saveExportPreferences);
    connect(transparentCheck, &QCheckBox::toggled, this, &PlotExportControls::saveExportPreferences);
    connect(exportButton, &QPushButton::clicked, this, &PlotExportControls::exportSelectedFormat);
    connect(copyImageButton, &QPushButton::clicked, this, &PlotExportControls::copyImage);
    connect(copyDataButton, &QPushButton::clicked, this, &PlotExportControls::copyData);
}

// The form's buttons are hidden, not deleted, so pointers to them stay valid. Unlike the
// constructor, this function needs a layout that is not null, because it moves closeButton within
// it.
PlotExportControls *PlotExportControls::replacing(const QList<QWidget *> &formButtons, PlotCanvasType type,
                                                  QWidget *panel, QWidget *chart, QBoxLayout *layout,
                                                  std::function<QString()> source, QWidget *closeButton)
{
    for (QWidget *b : formButtons)
        b->hide();
    auto *controls = new PlotExportControls(profile(type), panel, chart, layout);
    controls->setDataText(std::move(source));
    // Adding after the constructor has filled the layout puts the close button last.
    layout->removeWidget(closeButton);
    layout->addWidget(closeButton);
    return controls;
}

void PlotExportControls::setDataText(std::function<QString()> source)
{
    dataText = std::move(source);
}

void PlotExportControls::loadExportPreferences()
{
    // A stored format outside the list is pulled to the nearest entry, so 7 selects PDF and -1
    // selects PNG instead of leaving the box without a selection.
    const PlotSettings s = PlotSettingsManager(prof.scope).load();
    formatCombo->setCurrentIndex(std::clamp(s.defaultFormat, 0, 2));
    // This writes a C-style number with a decimal point whatever the locale, for example 0.25,
    // which is why parseScale() needs its second attempt.
    scaleEdit->setText(QString::number(s.rasterScale, 'g', 3));
    transparentCheck->setChecked(s.transparentPng);
    // Set by hand because the handler that normally does this is not connected during
    // construction.
    transparentCheck->setEnabled(formatCombo->currentIndex() == 0);
}

// Under a locale with a decimal comma, 1,5 is read by the first attempt, and text that locale
// refuses gets a second try as a C number. Thus abc gives 1.0, 0.1 is raised to 0.25 and 20 is
// lowered to 8.
double PlotExportControls::parseScale(const QString &text)
{
    // The validator reads the user's locale; a plain C number is accepted as well.
    bool ok = false;
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = text.trimmed().toDouble(&ok);
    // A C parse accepts words such as inf and nan, so a successful parse alone does not prove a
    // usable number.
    if (!ok || !std::isfinite(v))
        return 1.0;
    return std::max(std::min(v, 8.0), 0.25);
}

void PlotExportControls::saveExportPreferences()
{
    if (!formatCombo || !scaleEdit || !transparentCheck)
        return;
    // Loading before saving carries over whatever else the settings hold; only the three values
    // below are replaced.
    const PlotSettingsManager manager(prof.scope);
    PlotSettings s = manager.load();
    s.defaultFormat = formatCombo->currentIndex();
    s.rasterScale = parseScale(scaleEdit->text());
    s.transparentPng = transparentCheck->isChecked();
    manager.save(s);
}

// Saving first matters when a scale was typed but editingFinished has not fired: the exporter then
// still reads the new value. An index that is neither 1 nor 2 falls through to PNG.
void PlotExportControls::exportSelectedFormat()
{
    saveExportPreferences();
    const int index = formatCombo ? formatCombo->currentIndex() : 0;
    if (index == 2)
        exportPdf();
    else if (index == 1)
        exportJpg();
    else
        exportPng();
}

// Only the end of the name counts, in any case: plot.PNG stays as it is, plot becomes plot.png,
// and plot.jpg becomes plot.jpg.png.
QString PlotExportControls::withPngSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? name
                                                                      : name + QStringLiteral(".png");
}

// Both spellings the dialog filter offers are accepted, so plot.jpeg is not turned into
// plot.jpeg.jpg.
QString PlotExportControls::withJpgSuffix(const QString &name)
{
    if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".jpg");
}

QString PlotExportControls::withPdfSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name
                                                                      : name + QStringLiteral(".pdf");
}

QString PlotExportControls::askName(const QString &caption, const QString &proposed, const QString &filter,
                                    QString (*suffix)(const QString &)) const
{
    // A cancelled dialog must stay empty here; with a suffix added it would look like a file
    // called .png and the callers would go on to export.
    const QString name = dialog_gates::current().save_file(panel, caption, proposed, filter);
    return name.isEmpty() ? name : suffix(name);
}

// A failure is shown for every panel, while a success needs both the caller's mayInform and the
// profile's consent. PDF export passes false, so it succeeds silently even for Scatter.
void PlotExportControls::report(bool ok, const QString &caption, const QString &name,
                                const QString &format, bool mayInform) const
{
    if (!ok)
        dialog_gates::current().critical(panel, caption, tr("Failed to save %1.").arg(format));
    else if (mayInform && prof.informOnSuccess)
        dialog_gates::current().inform(panel, caption, tr("Saved:\n") + name);
}

void PlotExportControls::exportPng()
{
    if (!chart)
        return;
    const QString caption = tr("Export PNG");
    const QString name = askName(caption, prof.pngName, prof.pngFilter, withPngSuffix);
    if (name.isEmpty())
        return;
    // Called directly, without exportSelectedFormat(), this uses the values last saved. The -1
    // leaves the quality to the image writer.
    const PlotSettings s = PlotSettingsManager(prof.scope).load();
    const PlotExportService::RasterOptions options{s.rasterScale, s.transparentPng, -1};
    report(PlotExportService::exportPng(chart, name, options), caption, name,
           QStringLiteral("PNG"), true);
}

void PlotExportControls::exportJpg()
{
    if (!chart)
        return;
    const QString caption = tr("Export JPG");
    const QString name = askName(caption, prof.jpgName, prof.jpgFilter, withJpgSuffix);
    if (name.isEmpty())
        return;
    const PlotSettings s = PlotSettingsManager(prof.scope).load();
    // The stored transparency is ignored, since JPEG has no alpha channel.
    const PlotExportService::RasterOptions options{s.rasterScale, false, 95};
    report(PlotExportService::exportJpg(chart, name, options), caption, name,
           QStringLiteral("JPG"), true);
}

// No settings are read, because the page determines the size and the scale field has no effect on
// a PDF.
void PlotExportControls::exportPdf()
{
    if (!chart)
        return;
    const QString caption = tr("Export PDF");
    const QString name = askName(caption, prof.pdfName, prof.pdfFilter, withPdfSuffix);
    if (name.isEmpty())
        return;
    report(PlotExportService::exportPdf(chart, name), caption, name, QStringLiteral("PDF"), false);
}

void PlotExportControls::copyImage()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!chart || !clipboard)
        return;
    // The grab has the widget's on-screen size; image scale, transparency and the export marks
    // play no part.
    clipboard->setPixmap(chart->grab(), QClipboard::Clipboard);
}

void PlotExportControls::copyData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Calling an empty std::function would throw, so without a source the clipboard is left
    // untouched. The source runs on each click, which lets it deliver the data of that moment.
    if (!clipboard || !dataText)
        return;
    clipboard->setText(dataText(), QClipboard::Clipboard);
}
