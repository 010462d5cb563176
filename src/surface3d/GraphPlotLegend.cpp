/*
 * Keeps a list of series and a point size, and turns them into a row of swatch-and-name entries.
 * Both setters store their value and call rebuild, which discards the old entries and makes new
 * ones from the stored state. swatchStyle is static because the slice legend pane styles its
 * swatches with it too, so a change there shows in both legends.
 */
#include "GraphPlotLegend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

GraphPlotLegend::GraphPlotLegend(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignCenter);
    setMinimumHeight(22);
}

void GraphPlotLegend::setSeries(const QList<GraphSeriesDescriptor> &series)
{
    entries = series;
    rebuild();
}

void GraphPlotLegend::setPointSize(int size)
{
    const int clamped = std::clamp(size, 6, 72);
    // An unchanged size returns early, which saves recreating the widgets of each entry.
    if (clamped == points)
        return;
    points = clamped;
    rebuild();
}

QString GraphPlotLegend::swatchStyle(const QColor &color, const QString &radius)
{
    return QStringLiteral("QFrame { background-color: %1; border: 1px solid %2; border-radius: %3; }")
        .arg(color.name(QColor::HexArgb), color.darker(125).name(QColor::HexArgb), radius);
}

void GraphPlotLegend::clearItems()
{
    if (!row)
        return;
    // takeAt hands over the layout item, so it is deleted here, and gives null once the row is
    // empty. The widget belongs to its parent and goes through deleteLater, so events still
    // pending for it do no harm.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void GraphPlotLegend::rebuild()
{
    if (!row)
        return;
    clearItems();
    for (const GraphSeriesDescriptor &d : std::as_const(entries)) {
        auto *entry = new QWidget(this);
        auto *box = new QHBoxLayout(entry);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        auto *swatch = new QFrame(entry);
        swatch->setFixedSize(9, 9);
        const QColor color = d.color.isValid() ? d.color : palette().color(QPalette::Text);
        const bool isPoints = d.type == GraphSeriesPoints;
        // On a swatch 9 pixels wide, a 4px radius gives a near circle for point series; other
        // types get a square.
        swatch->setStyleSheet(swatchStyle(color, isPoints ? QStringLiteral("4px")
                                                                    : QStringLiteral("0px")));
        auto *label = new QLabel(d.name, entry);
        QFont f = label->font();
        f.setPointSize(points);
        label->setFont(f);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        box->addWidget(swatch);
        box->addWidget(label);
        row->addWidget(entry);
    }
    setVisible(!entries.isEmpty());
    updateGeometry();
}
