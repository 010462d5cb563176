#pragma once
// Writes what a chart widget shows to a PNG, JPEG or PDF file. Raster exports mark the widget
// with the dynamic properties "plotRasterExport" and "plotExportTransparent" while it renders,
// so a chart can leave its background out.

#include <QString>

class QWidget;

class PlotExportService
{
public:
    struct RasterOptions {
        double scale = 2.0;     // output pixels per widget pixel
        bool transparent = false; // start from a transparent instead of a white image
        qint32 quality = -1;    // handed to the image writer; -1 is the format's default
    };

    // Renders the widget into an image of its size times scale and saves it; false on any failure.
    static bool exportRaster(QWidget *widget, const QString &path, const char *format,
                             const RasterOptions &options);
    static bool exportPng(QWidget *widget, const QString &path, const RasterOptions &options);
    static bool exportPng(QWidget *widget, const QString &path);
    // Always opaque white; a negative quality becomes 95.
    static bool exportJpg(QWidget *widget, const QString &path, const RasterOptions &options);
    static bool exportJpg(QWidget *widget, const QString &path);
    // One page at 300 dpi, 10 mm margins, portrait only for a widget taller than wide.
    static bool exportPdf(QWidget *widget, const QString &path);
};
