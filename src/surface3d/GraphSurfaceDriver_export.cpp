// The driver's file export and clipboard copies of what it shows.

#include "GraphCapture.h"
#include "GraphImageFile.h"
#include "GraphPlotEngine.h"
#include "GraphPlotLegend.h"
#include "GraphSurfaceDriver.h"

#include "foundation/ui/dialog_gates.h"

#include <QApplication>
#include <QClipboard>
#include <QPageSize>
#include <QPixmap>

#include <algorithm>
#include <cmath>

// Works out the pixel size of a raster export from the captured size and the wanted factor.
// Factors outside 0.25 to 8 are pulled to the nearer limit, and each side stays at least one pixel
// so that a tiny capture never scales to nothing. For example, 801 x 600 at 0.5 gives 401 x 300,
// since 400.5 rounds up.
QSize GraphSurfaceDriver::exportSize(const QSize &captured, double scale)
{
    // NaN is caught first because std::clamp would hand it through, and converting it to int below
    // is undefined.
    const double s = std::isnan(scale) ? 1.0 : std::clamp(scale, 0.25, 8.0);
    if (qFuzzyCompare(s, 1.0))
        return captured;
    return QSize(std::max(1, int(std::round(captured.width() * s))),
                 std::max(1, int(std::round(captured.height() * s))));
}

bool GraphSurfaceDriver::exportPlot(ExportFormat format, double scale, bool transparentBackground)
{
    if (!content)
        return false;
    QString filter = tr("PNG Image (*.png)");
    if (format == ExportJpg)
        filter = tr("JPEG Image (*.jpg *.jpeg)");
    else if (format == ExportPdf)
        filter = tr("PDF Document (*.pdf)");
    dialog_gates &gates = dialog_gates::current();
    const QString caption = tr("Export Plot");
    QString path = gates.save_file(content, caption, QString(), filter);
    // An empty path ends the export without a message, so callers get the same false as for a
    // failed write.
    if (path.isEmpty())
        return false;
    path = GraphImageFile::withSuffix(path, format);

    // Transparency counts for PNG alone; for the other formats the flag is ignored and the
    // background stays on during the capture.
    const bool clearBackground = format == ExportPng && transparentBackground && plotEngine;
    if (clearBackground)
        plotEngine->setBackgroundVisible(false);
    QImage image = capture(clearBackground);
    // Restored before the null check, so a failed capture also gets its background back. The value
    // comes from the style, not a plain true, so a background that was switched off stays off.
    if (clearBackground)
        plotEngine->setBackgroundVisible(plotStyle.backgroundVisible);
    if (image.isNull()) {
        gates.warn(content, caption, tr("The plot image could not be captured."));
        return false;
    }

    // The PDF branch returns before the scaling, so the page gets the image at its captured size
    // whatever the scale.
    if (format == ExportPdf) {
        if (!GraphImageFile::writePdfPage(image, path, 300, QPageSize(QPageSize::Letter), QPageLayout::Landscape)) {
            gates.warn(content, caption, tr("Unable to create the PDF document."));
            return false;
        }
        return true;
    }

    const QSize size = exportSize(image.size(), scale);
    // An unchanged size skips the resampling, which would only cost time and sharpness.
    if (size != image.size())
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (format == ExportJpg)
        image = GraphImageFile::onWhite(image);
    QString error;
    if (!GraphImageFile::writeRaster(image, path, format == ExportJpg, &error)) {
        gates.warn(content, caption, tr("Unable to write the image:\n%1").arg(error));
        return false;
    }
    return true;
}

QImage GraphSurfaceDriver::capture(bool transparent) const
{
    return GraphCapture::grab(content, transparent);
}

bool GraphSurfaceDriver::copyImageToClipboard()
{
    if (!content)
        return false;
    const QString caption = tr("Copy Image");
    const QImage image = capture(false);
    QClipboard *clipboard = QApplication::clipboard();
    if (image.isNull() || !clipboard) {
        dialog_gates::current().warn(content, caption,
                                     image.isNull() ? tr("The plot image could not be captured.")
                                                    : tr("The clipboard is not available."));
        return false;
    }
    clipboard->setPixmap(QPixmap::fromImage(image));
    return true;
}

QString GraphSurfaceDriver::dataText() const
{
    // One tab-separated line per point under a header row. The loop runs over seriesDescriptors
    // rather than listedSeries, so visible overlays attached to a surface are written as well.
    QString text = QStringLiteral("series\tx\ty\tz\n");
    for (const GraphSeriesDescriptor &d : seriesDescriptors()) {
        if (!d.visible)
            continue;
        // All four at once, so a "%2" in a name stays as it is.
        for (const GraphXYZPoint &p : sourcePointsForDescriptor(d))
            text += QStringLiteral("%1\t%2\t%3\t%4\n")
                        .arg(d.name, QString::number(p.x, 'g', 15), QString::number(p.y, 'g', 15),
                             QString::number(p.z, 'g', 15));
    }
    return text;
}

bool GraphSurfaceDriver::copyDataToClipboard()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard) {
        dialog_gates::current().warn(content, tr("Copy Data"), tr("The clipboard is not available."));
        return false;
    }
    clipboard->setText(dataText());
    return true;
}
