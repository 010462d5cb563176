#pragma once
// Uniform control heights of the surface plot panel.

class QWidget;

class GraphPlotUI
{
public:
    GraphPlotUI() = delete;

    // Gives every button, line edit, combo box and spin box under root this fixed height.
    static void normalizeControls(QWidget *root, int height);
};
