/*
 * Builds the tabbed column beside a chart and settles its sizes. build swaps the control panel for
 * the tabs and moves it into a scroll area; holdGroupHeights then fixes how far its groups may
 * shrink, and sizeSplitterLater sets the column's width once the event loop runs.
 */
#include "PlotSideColumn.h"

#include "PlotAppearancePanel.h"

#include <QGroupBox>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

QTabWidget *PlotSideColumn::build(QWidget *panel, QSplitter *splitter, QWidget *controls,
                                  const QString &scope, PlotAppearancePanel **appearance)
{
    auto *tabs = new QTabWidget(panel);
    tabs->setMinimumWidth(minimumWidth);
    tabs->setMaximumWidth(maximumWidth);
    // Looked up before anything moves, because controls leaves the splitter below.
    const int index = splitter ? splitter->indexOf(controls) : -1;
    if (splitter) {
        if (index >= 0)
            splitter->replaceWidget(index, tabs);
        else
            splitter->addWidget(tabs);
    }

    auto *scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(controls);
    // Moving a widget to a new parent hides it, so it has to be shown again.
    controls->show();
    tabs->addTab(scroll, PlotAppearancePanel::tr("Plot"));

    auto *look = new PlotAppearancePanel(scope, tabs);
    tabs->addTab(look, PlotAppearancePanel::tr("Appearance"));
    if (appearance)
        *appearance = look;
    return tabs;
}

void PlotSideColumn::holdGroupHeights(QWidget *controls, QWidget *content)
{
    const auto hold = [](QWidget *w) {
        if (w->layout())
            w->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        w->adjustSize();
        // The height is measured once, at the call, so the box should already hold its rows.
        w->setMinimumHeight(w->sizeHint().height());
    };
    if (controls)
        for (QGroupBox *box : controls->findChildren<QGroupBox *>())
            hold(box);
    if (content)
        hold(content);
}

void PlotSideColumn::sizeSplitter(QSplitter *splitter, QWidget *column)
{
    if (!splitter || !column)
        return;
    // With a splitter 1000 wide, a handle of 5 and a maximum of 310, the sizes are 685 and 310.
    // The list has two entries, chart side first.
    const int w = column->maximumWidth();
    const int total = splitter->width();
    // The handle takes its share from the chart side, so the column gets all of w.
    if (w > 0 && w < total)
        splitter->setSizes({std::max(total - w - splitter->handleWidth(), 0), w});
}

void PlotSideColumn::sizeSplitterLater(QSplitter *splitter, QWidget *column)
{
    if (!splitter)
        return;
    // Either widget may be gone when the timer fires; the guarded pointers then read null and
    // sizeSplitter returns.
    QPointer<QSplitter> s(splitter);
    QPointer<QWidget> c(column);
    QTimer::singleShot(0, splitter, [s, c] { sizeSplitter(s, c); });
}
