#pragma once
// The legend strip under a surface plot: a colour swatch and a name per series, centred in a row.

#include "surface3d/types/GraphPlotTypes.h"

#include <QWidget>

class QHBoxLayout;

class GraphPlotLegend : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPlotLegend(QWidget *parent = nullptr);

    void setSeries(const QList<GraphSeriesDescriptor> &series);
    // Point size of the names, within 6..72.
    void setPointSize(int points);
    int pointSize() const { return points; }
    const QList<GraphSeriesDescriptor> &series() const { return entries; }

    void rebuild();
    void clearItems();

    // A swatch style sheet: the colour with a border one shade darker, corners of the radius.
    static QString swatchStyle(const QColor &color, const QString &radius);

private:
    QList<GraphSeriesDescriptor> entries;
    QHBoxLayout *row = nullptr;
    int points = 11;
};
