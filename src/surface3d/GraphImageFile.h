#pragma once
// Writing a captured plot image to a file, shared by every 3-D export: one PDF page with the
// image centred on it, or a PNG or JPEG file. Callers word their own failure notices.

#include "surface3d/types/GraphPlotTypes.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPageSize;

class GraphImageFile
{
public:
    GraphImageFile() = delete;

    // The chosen name with the format's suffix (".png", ".jpg", ".pdf") unless it ends with it,
    // in any letter case; no other suffix counts, so "plot.jpeg" becomes "plot.jpeg.jpg".
    static QString withSuffix(const QString &fileName, ExportFormat format);
    // The image drawn over white: JPEG keeps no alpha, and a bare drop would turn it black.
    static QImage onWhite(const QImage &image);
    // One page at dpi with the image scaled to fit and centred; false when the document cannot
    // be created.
    static bool writePdfPage(const QImage &image, const QString &path, int dpi, const QPageSize &pageSize,
                             QPageLayout::Orientation orientation);
    // PNG, or JPEG at quality 95; on failure error (when given) holds the writer's reason.
    static bool writeRaster(const QImage &image, const QString &path, bool jpeg, QString *error);
};
