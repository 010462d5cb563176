/*
 * Prepares a rendered image and writes it as a PDF page or a raster file. The functions share no
 * state, and the writers neither add a suffix nor flatten transparency, so a caller that needs
 * these uses withSuffix and onWhite first.
 */
#include "GraphImageFile.h"

#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QString GraphImageFile::withSuffix(const QString &fileName, ExportFormat format)
{
    const QString suffix = format == ExportJpg   ? QStringLiteral(".jpg")
                           : format == ExportPdf ? QStringLiteral(".pdf")
                                                 : QStringLiteral(".png");
    return fileName.endsWith(suffix, Qt::CaseInsensitive) ? fileName : fileName + suffix;
}

QImage GraphImageFile::onWhite(const QImage &image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, image);
    p.end();
    return opaque;
}

bool GraphImageFile::writePdfPage(const QImage &image, const QString &path, int dpi, const QPageSize &pageSize,
                                  QPageLayout::Orientation orientation)
{
    QPdfWriter writer(path);
    // Resolution and page layout are set before the painter starts, because they determine the
    // pixel area computed below.
    writer.setResolution(dpi);
    writer.setPageSize(pageSize);
    writer.setPageOrientation(orientation);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    // Centre the image, kept in proportion, in the page's printable area.
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    // A 2000 by 1000 image in a 1000 by 1000 area becomes 1000 by 500 and starts 250 pixels below
    // the top.
    const QSize fit = image.size().scaled(paint.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(paint.left() + (paint.width() - fit.width()) / 2,
                            paint.top() + (paint.height() - fit.height()) / 2, fit.width(), fit.height()),
                      image);
    painter.end();
    return true;
}

bool GraphImageFile::writeRaster(const QImage &image, const QString &path, bool jpeg, QString *error)
{
    // The format is named explicitly, so it does not depend on the suffix of the path.
    QImageWriter writer(path, jpeg ? "jpg" : "png");
    if (jpeg)
        writer.setQuality(95);
    if (writer.write(image))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}
