/*
 * Announces the close before hiding the panel, so directly connected listeners run first.
 */
#include "PlotPanelBase.h"

PlotPanelBase::PlotPanelBase(PlotCanvasType type, QWidget *parent) : QWidget(parent), kind(type) {}

void PlotPanelBase::requestPanelClose()
{
    emit signal_close_panel();
    close();
}
