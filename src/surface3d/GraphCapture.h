#pragma once
// A widget's image as shown, with the 3-D graphs in it. QWidget::grab leaves the area of a
// window container blank, so each surface renderer inside paints its own rendered image over
// that area.

#include <QImage>

class QWidget;

class GraphCapture
{
public:
    GraphCapture() = delete;

    // The widget in device pixels with a device pixel ratio of 1; null when it cannot be grabbed.
    // Transparent: nothing behind the widgets' own drawing and the graphs' backgrounds.
    static QImage grab(QWidget *widget, bool transparent = false);
};
