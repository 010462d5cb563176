#pragma once
// The side column every chart panel shares: a tab widget in place of the form's control panel,
// with the controls, scrollable, under "Plot" and the scope's appearance editor under
// "Appearance".

#include <QString>

class PlotAppearancePanel;
class QSplitter;
class QTabWidget;
class QWidget;

class PlotSideColumn
{
public:
    static constexpr int minimumWidth = 250;
    static constexpr int maximumWidth = 310;

    // Puts the tab widget where controls sits in splitter (or appends it when controls is not
    // there) and returns it; *appearance receives the new appearance panel of scope.
    static QTabWidget *build(QWidget *panel, QSplitter *splitter, QWidget *controls,
                             const QString &scope, PlotAppearancePanel **appearance);
    // Each group box under controls, and content, keeps at least the height it asks for, so the
    // column scrolls instead of squeezing its rows.
    static void holdGroupHeights(QWidget *controls, QWidget *content);
    // Once the event loop has laid the panel out, a splitter wider than the column's maximum
    // gives the column that maximum and the chart side the rest.
    static void sizeSplitterLater(QSplitter *splitter, QWidget *column);
    // The sizing itself: the column w of the splitter's W when 0 < w < W; else nothing changes.
    static void sizeSplitter(QSplitter *splitter, QWidget *column);
};
