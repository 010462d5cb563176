/*
 * Shows a slice in a window of its own, with controls for its texts, grid and export. The setters
 * pass contours, bounds and legend on to the child widgets, while applyLabels copies the state of
 * the text controls and the slice position into the canvas. Image export and copying both capture
 * the inner splitter, so the picture holds drawing and legend but not the side panel; the data
 * copy reads the canvas's contours. When the slice axis changes, setSliceAxisLabel must come
 * before setAxisLabels, because it empties the label fields that the latter fills.
 */
#include "GraphSlicePlaneView.h"

#include "ExportManager.h"
#include "GraphImageFile.h"
#include "GraphSliceCanvas.h"
#include "GraphSliceLegendPane.h"

#include "foundation/ui/dialog_gates.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPageSize>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QSpinBox *spin(QWidget *parent, int lo, int hi, int value)
{
    auto *s = new QSpinBox(parent);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

} // namespace

GraphSlicePlaneView::GraphSlicePlaneView(QWidget *parent) : QWidget(parent)
{
    // The flag makes this a separate window even when it has a parent.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(tr("Plane View"));
    resize(820, 560);

    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(8);
    auto *outer = new QSplitter(Qt::Horizontal, this);
    top->addWidget(outer);

    // Drawing and legend share this splitter because exportImage and copyImage capture it as one
    // piece.
    inner = new QSplitter(Qt::Horizontal, outer);
    drawing = new GraphSliceCanvas(inner);
    legend = new GraphSliceLegendPane(inner);
    inner->addWidget(drawing);
    inner->addWidget(legend);
    inner->setStretchFactor(0, 1);
    inner->setStretchFactor(1, 0);
    // The user can resize the legend but not drag it shut.
    inner->setCollapsible(1, false);
    inner->setSizes({500, 130});

    auto *side = new QWidget(outer);
    side->setMaximumWidth(240);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *textBox = new QGroupBox(side);
    auto *form = new QFormLayout(textBox);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    showTitleBox = new QCheckBox(tr("Show title"), textBox);
    showTitleBox->setChecked(true);
    titleEdit = new QLineEdit(textBox);
    titleFontSpin = spin(textBox, 6, 48, 12);
    showAxisLabelsBox = new QCheckBox(tr("Show axis labels"), textBox);
    showAxisLabelsBox->setChecked(true);
    horizontalLabelEdit = new QLineEdit(textBox);
    verticalLabelEdit = new QLineEdit(textBox);
    axisLabelFontSpin = spin(textBox, 6, 36, 10);
    numberFontSpin = spin(textBox, 6, 30, 9);
    form->addRow(showTitleBox);
    form->addRow(tr("Title"), titleEdit);
    form->addRow(tr("Title font"), titleFontSpin);
    form->addRow(showAxisLabelsBox);
    form->addRow(tr("Horizontal label"), horizontalLabelEdit);
    form->addRow(tr("Vertical label"), verticalLabelEdit);
    form->addRow(tr("Axis-label font"), axisLabelFontSpin);
    form->addRow(tr("Number font"), numberFontSpin);
    column->addWidget(textBox);

    auto *gridBox = new QGroupBox(side);
    auto *gridColumn = new QVBoxLayout(gridBox);
    showGridBox = new QCheckBox(tr("Show grid"), gridBox);
    showGridBox->setChecked(true);
    gridColumn->addWidget(showGridBox);
    column->addWidget(gridBox);

    auto *exportBox = new QGroupBox(side);
    auto *grid = new QGridLayout(exportBox);
    formatCombo = new QComboBox(exportBox);
    // The order carries meaning: 0 is PNG, 1 JPG and 2 PDF. exportImage tests these indices and
    // casts them to ExportFormat, and the transparency box is enabled for index 0.
    formatCombo->addItems({QStringLiteral("PNG"), QStringLiteral("JPG"), QStringLiteral("PDF")});
    exportButton = new QPushButton(tr("Export"), exportBox);
    // The text uses a decimal point whatever the locale; parseScale falls back to that notation.
    scaleEdit = new QLineEdit(QStringLiteral("2.0"), exportBox);
    auto *validator = new QDoubleValidator(0.25, 8.0, 2, scaleEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    scaleEdit->setValidator(validator);
    transparentBox = new QCheckBox(tr("Transparent PNG background"), exportBox);
    transparentBox->setChecked(true);
    copyImageButton = new QPushButton(tr("Copy Image"), exportBox);
    copyDataButton = new QPushButton(tr("Copy Data"), exportBox);
    closeButton = new QPushButton(tr("Close"), exportBox);
    grid->addWidget(new QLabel(tr("Format:"), exportBox), 0, 0);
    grid->addWidget(formatCombo, 0, 1);
    grid->addWidget(exportButton, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Image scale"), exportBox), 2, 0);
    grid->addWidget(scaleEdit, 2, 1);
    grid->addWidget(transparentBox, 3, 0, 1, 2);
    grid->addWidget(copyImageButton, 4, 0);
    grid->addWidget(copyDataButton, 4, 1);
    grid->addWidget(closeButton, 5, 0, 1, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{formatCombo, exportButton, copyImageButton,
                                                       copyDataButton, closeButton, scaleEdit})
        w->setMinimumHeight(24);
    column->addWidget(exportBox);
    column->addStretch();

    outer->addWidget(inner);
    outer->addWidget(side);
    outer->setStretchFactor(0, 1);
    outer->setStretchFactor(1, 0);
    outer->setSizes({630, 190});

    exporter = new ExportManager(this);

    // Connected after all the controls exist and hold their first values, since applyLabels reads
    // every text control whichever one has changed.
    connect(titleEdit, &QLineEdit::textChanged, this, &GraphSlicePlaneView::applyLabels);
    connect(horizontalLabelEdit, &QLineEdit::textChanged, this, &GraphSlicePlaneView::applyLabels);
    connect(verticalLabelEdit, &QLineEdit::textChanged, this, &GraphSlicePlaneView::applyLabels);
    for (QSpinBox *s : {titleFontSpin, axisLabelFontSpin, numberFontSpin})
        connect(s, &QSpinBox::valueChanged, this, &GraphSlicePlaneView::applyLabels);
    connect(showTitleBox, &QCheckBox::toggled, this, &GraphSlicePlaneView::applyLabels);
    connect(showAxisLabelsBox, &QCheckBox::toggled, this, &GraphSlicePlaneView::applyLabels);
    connect(showGridBox, &QCheckBox::toggled, this, [this](bool on) {
        drawing->showGrid = on;
        drawing->update();
    });
    connect(formatCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { transparentBox->setEnabled(index == 0); });
    connect(exportButton, &QPushButton::clicked, this, &GraphSlicePlaneView::exportImage);
    connect(copyImageButton, &QPushButton::clicked, this, &GraphSlicePlaneView::copyImage);
    connect(copyDataButton, &QPushButton::clicked, this, &GraphSlicePlaneView::copyData);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void GraphSlicePlaneView::setContours(const QList<GraphSliceContour> &contours)
{
    drawing->contours = contours;
    drawing->update();
}

void GraphSlicePlaneView::setLegendSeries(const QList<GraphSeriesDescriptor> &series, int fontSize)
{
    legend->setSeries(series, fontSize);
}

void GraphSlicePlaneView::setGridDivisions(int horizontal, int vertical)
{
    // Anything below 2, zero and negative counts included, becomes 1, for which the canvas draws
    // no inner grid lines.
    drawing->horizontalDivisions = horizontal < 2 ? 1 : horizontal;
    drawing->verticalDivisions = vertical < 2 ? 1 : vertical;
    drawing->update();
}

void GraphSlicePlaneView::setAxisLabels(const QString &horizontal, const QString &vertical)
{
    // Fills a field only while it is empty, so a label typed by the user survives later calls for
    // the same axis.
    if (horizontalLabelEdit->text().isEmpty())
        horizontalLabelEdit->setText(horizontal);
    if (verticalLabelEdit->text().isEmpty())
        verticalLabelEdit->setText(vertical);
    // Needed when both fields were already filled, as no textChanged signal reaches applyLabels
    // then.
    applyLabels();
}

// Copies everything at once instead of tracking which control changed. The grid switch, contours
// and bounds reach the canvas by other ways. The repaint is only scheduled, so several calls in a
// row cost little.
void GraphSlicePlaneView::applyLabels()
{
    drawing->title = titleEdit->text();
    drawing->horizontalLabel = horizontalLabelEdit->text();
    drawing->verticalLabel = verticalLabelEdit->text();
    drawing->slicePosition = position;
    drawing->titleFontSize = titleFontSpin->value();
    drawing->axisLabelFontSize = axisLabelFontSpin->value();
    drawing->numberFontSize = numberFontSpin->value();
    drawing->showTitle = showTitleBox->isChecked();
    drawing->showAxisLabels = showAxisLabelsBox->isChecked();
    drawing->update();
}

void GraphSlicePlaneView::setSliceAxisLabel(const QString &label)
{
    const QString text = label.isEmpty() ? QStringLiteral("Z") : label;
    // Labels of the old axis would be wrong for the new one, so they are cleared, the user's own
    // included. The comparison has to come before axisLabel is overwritten.
    if (text != axisLabel) {
        horizontalLabelEdit->clear();
        verticalLabelEdit->clear();
    }
    axisLabel = text;
    drawing->sliceAxisLabel = text;
    drawing->update();
    applyLabels();
}

void GraphSlicePlaneView::setSlicePosition(double p)
{
    // Kept here as well as in the canvas, because dataText writes it into each row.
    position = p;
    applyLabels();
}

void GraphSlicePlaneView::setBounds(double hMin, double hMax, double vMin, double vMax)
{
    drawing->setBounds(hMin, hMax, vMin, vMax);
    drawing->update();
}

// Turns the scale field into a factor from 0.25 to 8. The field's validator guides typing, but
// this function still handles whatever text it is given: "12" gives 8, "0.1" gives 0.25, and "abc"
// or a negative number gives 1.
double GraphSlicePlaneView::parseScale(const QString &text)
{
    // The validator reads the user's locale; a plain C number is accepted as well.
    bool ok = false;
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = text.trimmed().toDouble(&ok);
    // Written as !(v > 0) so that NaN is refused along with zero and negative numbers.
    if (!ok || !(v > 0) || !std::isfinite(v))
        return 1.0;
    return std::clamp(v, 0.25, 8.0);
}

bool GraphSlicePlaneView::exportImage()
{
    const int format = formatCombo->currentIndex();
    QString filter = tr("PNG Image (*.png)");
    if (format == 1)
        filter = tr("JPEG Image (*.jpg *.jpeg)");
    else if (format == 2)
        filter = tr("PDF Document (*.pdf)");
    const double scale = parseScale(scaleEdit->text());
    dialog_gates &gates = dialog_gates::current();
    QString path = gates.save_file(this, tr("Export Plane View"), QString(), filter);
    // An empty path means there is nowhere to write, so the export ends with false and without a
    // warning.
    if (path.isEmpty())
        return false;
    path = GraphImageFile::withSuffix(path, ExportFormat(format));

    // The image has the splitter's size times the scale: 630 by 540 at 2.0 gives 1260 by 1080. The
    // lower limit of 1 avoids a null image when the splitter has no extent.
    const QSize size(std::max(1, int(std::round(inner->width() * scale))),
                     std::max(1, int(std::round(inner->height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const bool transparent = format == 0 && transparentBox->isChecked();
    // The fill is needed in each case, as a new QImage holds undefined pixels. JPG and PDF start
    // from white whatever the box says.
    image.fill(transparent ? Qt::transparent : Qt::white);
    {
        // The block ends the painter before the image is read for writing.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter redraws lines and text at the larger size, which stays sharper than
        // enlarging a finished picture.
        painter.scale(scale, scale);
        inner->render(&painter, QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }

    const QString title = tr("Export Plane View");
    // PDF has its own writer and a message without details; the raster formats below share one
    // writer that reports its error text.
    if (format == 2) {
        if (!GraphImageFile::writePdfPage(image, path, 300, QPageSize(QPageSize::Letter), QPageLayout::Landscape)) {
            gates.warn(this, title, tr("Unable to create the PDF document."));
            return false;
        }
        return true;
    }
    QString error;
    // JPG has no alpha channel, so the image goes through onWhite first.
    const bool written = GraphImageFile::writeRaster(format == 1 ? GraphImageFile::onWhite(image) : image, path,
                                                     format == 1, &error);
    if (!written)
        gates.warn(this, title, tr("Unable to write the image:\n%1").arg(error));
    return written;
}

bool GraphSlicePlaneView::copyImage()
{
    // Takes the splitter as it stands on screen; the format, scale and transparency settings play
    // no part.
    const QPixmap shot = inner->grab();
    QClipboard *clipboard = QApplication::clipboard();
    if (shot.isNull() || !clipboard) {
        dialog_gates::current().warn(this, tr("Copy Image"),
                                     shot.isNull() ? tr("The plot image could not be captured.")
                                                   : tr("The clipboard is not available."));
        return false;
    }
    clipboard->setPixmap(shot);
    return true;
}

// Writes the contours as tab-separated text, a header and then one row per point. The slice
// position fills the third column, and the point's two plane coordinates follow it.
QString GraphSlicePlaneView::dataText() const
{
    const QString axis = axisLabel.toLower();
    QString second = QStringLiteral("x"), third = QStringLiteral("y");
    // The slice axis decides the names of the other two columns: "X" gives x, y, z and "Y" gives
    // y, x, z. Any other label keeps x and y after it.
    if (axis == QLatin1String("x")) {
        second = QStringLiteral("y");
        third = QStringLiteral("z");
    } else if (axis == QLatin1String("y")) {
        third = QStringLiteral("z");
    }
    QString text = QStringLiteral("surface\tcurve\t%1\t%2\t%3\n").arg(axis, second, third);
    // QString::number uses a decimal point in every locale, unlike the numbers on the canvas, and
    // 15 digits keep nearly full double precision.
    const auto number = [](double v) { return QString::number(v, 'g', 15); };
    int curve = 0;
    for (const GraphSliceContour &c : std::as_const(drawing->contours)) {
        // The count runs on across surfaces, so separate pieces of one surface, which may share a
        // name, can be told apart. A contour without points uses up a number but writes no row.
        ++curve;
        // Surface indices start at 0, so an unnamed contour of surface 0 is called "Surface 1".
        const QString name = c.name.isEmpty() ? tr("Surface %1").arg(c.surface + 1) : c.name;
        for (const QPointF &p : c.points)
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                        .arg(name, QString::number(curve), number(position), number(p.x()),
                             number(p.y()));
    }
    return text;
}

bool GraphSlicePlaneView::copyData()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard) {
        dialog_gates::current().warn(this, tr("Copy Data"), tr("The clipboard is not available."));
        return false;
    }
    // Uses the contours the canvas holds now, at full precision and not cut to the visible bounds.
    clipboard->setText(dataText());
    return true;
}
