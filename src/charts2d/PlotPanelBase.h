#pragma once
// Base of the radar, scatter and stacked-bar chart panels: the chart kind, and the request
// by which a panel asks its owner to remove the dock that holds it.

#include <QWidget>

enum PlotCanvasType {
    Scatter = 0,
    Radar = 1,
    StackedBar = 2,
};

class PlotPanelBase : public QWidget
{
    Q_OBJECT

public:
    PlotPanelBase(PlotCanvasType type, QWidget *parent = nullptr);

    PlotCanvasType canvasType() const { return kind; }

    // Emits signal_close_panel, then closes (hides) the panel.
    void requestPanelClose();

signals:
    void signal_close_panel();

private:
    const PlotCanvasType kind;
};
