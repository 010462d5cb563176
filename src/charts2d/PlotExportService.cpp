/*
 * Renders a live widget through a QPainter, either into an image or onto a PDF page, and reports
 * success as a bool. PNG and JPG calls adjust their options and meet in exportRaster(), which
 * checks sizes, fills the background, marks the widget, renders and saves. PDF takes its own path,
 * fitting the widget to the page without setting the marks. The widget is redrawn under a scaled
 * painter rather than enlarged as a picture, so text and lines stay sharp.
 */
#include "PlotExportService.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

const char *const rasterProperty = "plotRasterExport";
const char *const transparentProperty = "plotExportTransparent";

// Sets the two export marks and puts back what was there (or nothing) when it goes.
class ExportMarks
{
public:
    // The old values are read before they are overwritten. The widget must not be null and must
    // outlive this object.
    ExportMarks(QWidget *widget, bool transparent)
        : w(widget), oldRaster(widget->property(rasterProperty)),
          oldTransparent(widget->property(transparentProperty))
    {
        w->setProperty(rasterProperty, true);
        w->setProperty(transparentProperty, transparent);
    }
    ~ExportMarks()
    {
        // A property that did not exist was read as an invalid QVariant, and setting that removes
        // the dynamic property again.
        w->setProperty(rasterProperty, oldRaster);
        w->setProperty(transparentProperty, oldTransparent);
    }
    // A copy would restore the properties a second time, possibly while the export is still
    // running.
    ExportMarks(const ExportMarks &) = delete;
    ExportMarks &operator=(const ExportMarks &) = delete;

private:
    QWidget *w;
    QVariant oldRaster;
    QVariant oldTransparent;
};

} // namespace

bool PlotExportService::exportRaster(QWidget *widget, const QString &path, const char *format,
                                     const RasterOptions &options)
{
    // Written as a negation so that a NaN scale is refused too.
    if (!widget || path.isEmpty() || widget->width() <= 0 || widget->height() <= 0 ||
        !(options.scale > 0.0))
        return false;

    // Rounded to whole pixels: 401 wide at scale 0.5 gives 200.5 and becomes 201.
    const double w = std::round(widget->width() * options.scale);
    const double h = std::round(widget->height() * options.scale);
    // QImage sizes are ints, and a huge image would only fail later with less grace.
    if (!(w >= 1.0 && h >= 1.0 && w <= 32767.0 && h <= 32767.0))
        return false;
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(options.transparent ? Qt::transparent : Qt::white);

    {
        // The block ends the marks before the file is written, and the early return below restores
        // them as well. The painter is declared later, so it is destroyed first.
        ExportMarks marks(widget, options.transparent);
        QPainter painter(&image);
        if (!painter.isActive())
            return false;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.scale(options.scale, options.scale);
        // DrawChildren without DrawWindowBackground keeps the widget's own window background from
        // covering the fill.
        widget->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        painter.end();
    }
    return image.save(path, format, options.quality);
}

bool PlotExportService::exportPng(QWidget *widget, const QString &path, const RasterOptions &options)
{
    return exportRaster(widget, path, "PNG", options);
}

bool PlotExportService::exportPng(QWidget *widget, const QString &path)
{
    return exportPng(widget, path, RasterOptions());
}

bool PlotExportService::exportJpg(QWidget *widget, const QString &path, const RasterOptions &options)
{
    // Works on a copy, so the caller's options stay unchanged.
    RasterOptions jpg = options;
    jpg.transparent = false;
    if (jpg.quality < 0)
        jpg.quality = 95;
    return exportRaster(widget, path, "JPG", jpg);
}

bool PlotExportService::exportJpg(QWidget *widget, const QString &path)
{
    return exportJpg(widget, path, RasterOptions{2.0, false, 95});
}

bool PlotExportService::exportPdf(QWidget *widget, const QString &path)
{
    if (!widget || path.isEmpty())
        return false;

    QPdfWriter writer(path);
    writer.setResolution(300);
    QPageLayout layout = writer.pageLayout();
    // A square widget gets landscape.
    layout.setOrientation(widget->height() > widget->width() ? QPageLayout::Portrait
                                                             : QPageLayout::Landscape);
    // Standard mode refuses margins the page cannot hold.
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF(10, 10, 10, 10));
    // The layout has to be in place before the painter starts the first page.
    writer.setPageLayout(layout);

    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    // The painter's origin is already the paint area's corner.
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    const QRectF target(0, 0, paint.width(), paint.height());
    if (target.isEmpty() || widget->width() < 1 || widget->height() < 1) {
        painter.end();
        return false;
    }

    // Fit the widget uniformly and centre it in the paint area.
    const double s = std::min(target.width() / widget->width(), target.height() / widget->height());
    // In a paint area of 3000 by 2000, a widget of 1000 by 500 gets s = min(3, 4) = 3, is drawn
    // 3000 by 1500 and moves down by 250.
    painter.translate(target.x() + (target.width() - widget->width() * s) / 2.0,
                      target.y() + (target.height() - widget->height() * s) / 2.0);
    painter.scale(s, s);
    widget->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    // The PDF is finished here, so the result of end() is part of the success.
    return painter.end();
}
