/*
 * Lists the series as rows from top to bottom, built anew on each setSeries call. The pane keeps
 * no copy of the series or font size, so a change of either needs another call with both.
 */
#include "GraphSliceLegendPane.h"

#include "GraphPlotLegend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

GraphSliceLegendPane::GraphSliceLegendPane(QWidget *parent) : QWidget(parent)
{
    rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(6);
    rows->setAlignment(Qt::AlignTop);
    setMinimumWidth(90);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void GraphSliceLegendPane::setSeries(const QList<GraphSeriesDescriptor> &series, int fontSize)
{
    // Also removes the stretch left by the previous call; that item has no widget, hence the
    // check.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const int size = std::clamp(fontSize, 6, 72);
    for (const GraphSeriesDescriptor &d : series) {
        auto *row = new QWidget(this);
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(5);
        auto *swatch = new QFrame(row);
        swatch->setFixedSize(10, 10);
        // A series without a valid colour takes the palette's text colour.
        const QColor color = d.color.isValid() ? d.color : palette().color(QPalette::Text);
        swatch->setStyleSheet(GraphPlotLegend::swatchStyle(
            color, d.type == GraphSeriesPoints ? QStringLiteral("5px") : QStringLiteral("0px")));
        auto *label = new QLabel(d.name, row);
        label->setWordWrap(true);
        QFont f = font();
        f.setPointSize(size);
        label->setFont(f);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Top alignment keeps the swatch beside the first line of a wrapped name.
        box->addWidget(swatch, 0, Qt::AlignTop);
        box->addWidget(label, 1);
        rows->addWidget(row);
    }
    // The stretch takes up the spare height below the last row.
    rows->addStretch();
    setVisible(!series.isEmpty());
}
