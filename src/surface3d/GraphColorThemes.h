#pragma once
// The eight colour tables of the surface plots, in the order of the panel's "Color theme" box.

#include "surface3d/types/GraphPlotTypes.h"

class GraphColorThemes
{
public:
    GraphColorThemes() = delete;

    // The colours of a theme; an index outside 0..7 gives the "Mixed Series" table.
    static QList<QColor> colors(int theme);
    // Colours surface style k with colour k modulo the table size, or with selectedOnly only the
    // style at the selected position (clamped into the list).
    static void apply(QList<GraphSurfaceSeriesStyle> &styles, int theme, bool selectedOnly,
                      int selected);
};
