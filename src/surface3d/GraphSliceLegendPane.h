#pragma once
// The legend beside the plane view's drawing: one swatch and wrapped name per surface.

#include "surface3d/types/GraphPlotTypes.h"

#include <QWidget>

class QVBoxLayout;

class GraphSliceLegendPane : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSliceLegendPane(QWidget *parent = nullptr);

    // Rebuilds the rows; names at the font size (6..72); hidden when the list is empty.
    void setSeries(const QList<GraphSeriesDescriptor> &series, int fontSize);

private:
    QVBoxLayout *rows = nullptr;
};
