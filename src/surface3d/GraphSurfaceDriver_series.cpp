// The driver's series list and what shows it: the legend, the "Series" table with its
// visibility boxes and the "Data" table of the current series' points.

#include "GraphPlotLegend.h"
#include "GraphSurfaceDriver.h"

#include <QSignalBlocker>
#include <QTableWidget>

// Builds the list afresh from style and data, surfaces first and overlays after them. In a
// descriptor, index is the position in surfaceStyles or overlays, while dataIndex leads to the
// data. A surface style at position 0 with surfaceIndex 2 therefore gets index 0 and dataIndex 2.
QList<GraphSeriesDescriptor> GraphSurfaceDriver::seriesDescriptors() const
{
    QList<GraphSeriesDescriptor> out;
    for (qsizetype i = 0; i < plotStyle.surfaceStyles.size(); ++i) {
        const GraphSurfaceSeriesStyle &s = plotStyle.surfaceStyles[i];
        GraphSeriesDescriptor d;
        d.type = GraphSeriesSurface;
        d.index = int(i);
        d.dataIndex = s.surfaceIndex;
        d.visible = s.visible;
        d.color = s.color;
        // The style's surfaceIndex may lie outside the names; such a surface, like one with a
        // blank name, gets a numbered name counted from 1 by its position.
        d.name = (s.surfaceIndex >= 0 && s.surfaceIndex < plotData.names.size())
                     ? plotData.names[s.surfaceIndex].trimmed()
                     : QString();
        if (d.name.isEmpty())
            d.name = tr("Surface %1").arg(i + 1);
        out.append(d);
    }
    for (qsizetype j = 0; j < plotData.overlays.size(); ++j) {
        const GraphPointSeriesData &o = plotData.overlays[j];
        GraphSeriesDescriptor d;
        d.type = GraphSeriesPoints;
        d.index = int(j);
        d.dataIndex = int(j);
        d.name = o.name.trimmed();
        // There may be fewer point styles than overlays. An overlay without one keeps the
        // descriptor's default visibility and colour.
        if (j < plotStyle.pointStyles.size()) {
            d.visible = plotStyle.pointStyles[j].visible;
            d.color = plotStyle.pointStyles[j].color;
        }
        if (d.name.isEmpty())
            d.name = o.surfaceIndex < 0 ? tr("Overlay %1").arg(j + 1) : tr("Surface points %1").arg(j + 1);
        out.append(d);
    }
    return out;
}

// Narrows seriesDescriptors to what the user sees as separate series. Overlays with a surfaceIndex
// of 0 or more belong to a surface and are left out, in the legend and the table alike.
QList<GraphSeriesDescriptor> GraphSurfaceDriver::listedSeries(bool visibleOnly) const
{
    QList<GraphSeriesDescriptor> out;
    for (const GraphSeriesDescriptor &d : seriesDescriptors()) {
        const bool attached = d.type == GraphSeriesPoints && d.index >= 0 &&
                              d.index < plotData.overlays.size() &&
                              plotData.overlays[d.index].surfaceIndex >= 0;
        if (attached || (visibleOnly && !d.visible))
            continue;
        out.append(d);
    }
    return out;
}

void GraphSurfaceDriver::refreshLegend()
{
    if (!plotLegend)
        return;
    const QList<GraphSeriesDescriptor> shown = listedSeries(true);
    plotLegend->setPointSize(plotFrame.legendFontSize);
    plotLegend->setSeries(shown);
    // Visibility needs both the style's switch and at least one visible series, so no empty legend
    // box is drawn.
    plotLegend->setVisible(plotStyle.showLegend && !shown.isEmpty());
}

// Rebuilds the rows and puts the selection back. The current series is read before the table is
// cleared and is matched by type and index, because its row number can change when series are
// added or removed.
void GraphSurfaceDriver::refreshSeriesTable()
{
    if (!seriesTab)
        return;
    const int currentRow = seriesTab->currentRow();
    const GraphSeriesDescriptor remembered = currentRow >= 0 ? descriptorForTableRow(currentRow)
                                                             : GraphSeriesDescriptor();
    const QList<GraphSeriesDescriptor> rows = listedSeries(false);

    // Filling the cells would otherwise send item and current-cell signals as if the user had
    // edited the table. The blocker lasts to the end of the method, so the closing setCurrentCell
    // is silent too.
    const QSignalBlocker blocker(seriesTab);
    seriesTab->clearContents();
    seriesTab->setRowCount(int(rows.size()));
    // Row 0 is the fallback when the remembered series is gone; -1 leaves an empty table without a
    // current cell.
    int current = rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < rows.size(); ++r) {
        const GraphSeriesDescriptor &d = rows[r];
        auto *name = new QTableWidgetItem(d.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        // The name cell carries the series' identity in three user roles. descriptorForTableRow
        // reads the same roles back, so the two places must change together.
        name->setData(Qt::UserRole, int(d.type));
        name->setData(Qt::UserRole + 1, d.index);
        name->setData(Qt::UserRole + 2, d.dataIndex);
        auto *visible = new QTableWidgetItem;
        visible->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        visible->setCheckState(d.visible ? Qt::Checked : Qt::Unchecked);
        visible->setTextAlignment(Qt::AlignCenter);
        auto *kind = new QTableWidgetItem(d.type == GraphSeriesSurface ? tr("Surface") : tr("Overlay"));
        kind->setFlags(kind->flags() & ~Qt::ItemIsEditable);
        seriesTab->setItem(r, 0, name);
        seriesTab->setItem(r, 1, visible);
        seriesTab->setItem(r, 2, kind);
        if (d.type == remembered.type && d.index == remembered.index)
            current = r;
    }
    if (current >= 0)
        seriesTab->setCurrentCell(current, 0);
}

// Turns a table row back into a descriptor. It fills type, index, dataIndex and name only, so
// visible and color hold their defaults and must not be read from the result. A bad row or a
// missing name cell gives a default descriptor.
GraphSeriesDescriptor GraphSurfaceDriver::descriptorForTableRow(int row) const
{
    GraphSeriesDescriptor d;
    if (!seriesTab || row < 0 || row >= seriesTab->rowCount())
        return d;
    const QTableWidgetItem *first = seriesTab->item(row, 0);
    if (!first)
        return d;
    d.type = GraphSeriesType(first->data(Qt::UserRole).toInt());
    d.index = first->data(Qt::UserRole + 1).toInt();
    d.dataIndex = first->data(Qt::UserRole + 2).toInt();
    d.name = first->text();
    return d;
}

// Finds the points behind a series. An overlay returns its own points; a surface tries its
// attached overlay, then its source set, and last the nodes of its grid. An empty list means that
// none of these had any.
QList<GraphXYZPoint> GraphSurfaceDriver::sourcePointsForDescriptor(const GraphSeriesDescriptor &d) const
{
    if (d.type == GraphSeriesPoints)
        return (d.index >= 0 && d.index < plotData.overlays.size()) ? plotData.overlays[d.index].points
                                                                   : QList<GraphXYZPoint>();
    if (d.type != GraphSeriesSurface)
        return {};
    // Attached overlays refer to the surface's position in the style, hence d.index here, while
    // the source sets and grids below are looked up by d.dataIndex.
    for (const GraphPointSeriesData &o : plotData.overlays)
        if (o.surfaceIndex == d.index && !o.points.isEmpty())
            return o.points;
    if (d.dataIndex >= 0 && d.dataIndex < plotData.sourceSets.size() &&
        !plotData.sourceSets[d.dataIndex].points.isEmpty())
        return plotData.sourceSets[d.dataIndex].points;
    QList<GraphXYZPoint> nodes;
    if (!graphGridUsable(plotData, d.dataIndex))
        return nodes;
    const QList<double> &z = plotData.z[d.dataIndex];
    nodes.reserve(z.size());
    // The grid is stored with x running fastest: with nx = 3, the node at i = 1, j = 2 takes its
    // height from z[1 + 3 * 2], which is z[7].
    for (int j = 0; j < plotData.ny; ++j)
        for (int i = 0; i < plotData.nx; ++i)
            nodes.append({plotData.x[i], plotData.y[j], z[i + plotData.nx * j]});
    return nodes;
}

void GraphSurfaceDriver::refreshDataTable()
{
    if (!seriesTab || !dataTab)
        return;
    // The "Data" table follows the current row of the "Series" table, so refreshSeriesTable has to
    // run first when the series change.
    const QList<GraphXYZPoint> points = sourcePointsForDescriptor(descriptorForTableRow(seriesTab->currentRow()));
    const QSignalBlocker blocker(dataTab);
    dataTab->clearContents();
    dataTab->setRowCount(int(points.size()));
    for (int r = 0; r < points.size(); ++r) {
        // Ten significant digits are for reading here; the clipboard text from dataText carries
        // fifteen.
        dataTab->setItem(r, 0, new QTableWidgetItem(QString::number(points[r].x, 'g', 10)));
        dataTab->setItem(r, 1, new QTableWidgetItem(QString::number(points[r].y, 'g', 10)));
        dataTab->setItem(r, 2, new QTableWidgetItem(QString::number(points[r].z, 'g', 10)));
    }
}

// Changes one flag in a copy of the style and hands the whole copy to setStyle. An index without a
// style entry returns false and leaves the style alone, which includes an overlay that has no
// point style yet.
bool GraphSurfaceDriver::setSeriesVisible(GraphSeriesType type, int index, bool visible)
{
    GraphPlotStyle copy = plotStyle;
    if (type == GraphSeriesPoints && index >= 0 && index < copy.pointStyles.size())
        copy.pointStyles[index].visible = visible;
    else if (type == GraphSeriesSurface && index >= 0 && index < copy.surfaceStyles.size())
        copy.surfaceStyles[index].visible = visible;
    else
        return false;
    setStyle(copy);
    return true;
}

void GraphSurfaceDriver::onSeriesItemChanged(int row, int column)
{
    // Column 1 holds the visibility boxes; changes in the name and kind columns have nothing to
    // pass on.
    if (column != 1)
        return;
    const GraphSeriesDescriptor d = descriptorForTableRow(row);
    const QTableWidgetItem *box = seriesTab->item(row, column);
    if (d.index >= 0 && box)
        setSeriesVisible(d.type, d.index, box->checkState() == Qt::Checked);
}
