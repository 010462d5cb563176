#pragma once
// The drawing of the plane view: the slice contours in a framed plot area with a dashed grid,
// the numbers at both ends of each axis, a title, the slice line and axis labels.

#include "surface3d/types/GraphPlotTypes.h"

#include <QRectF>
#include <QWidget>

class GraphSliceCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSliceCanvas(QWidget *parent = nullptr);

    QList<GraphSliceContour> contours;
    QString title;
    QString horizontalLabel = QStringLiteral("X");
    QString verticalLabel = QStringLiteral("Y");
    int titleFontSize = 12;
    int axisLabelFontSize = 10;
    int numberFontSize = 9;
    bool showTitle = true;
    bool showAxisLabels = true;
    bool showGrid = true;
    int horizontalDivisions = 5;
    int verticalDivisions = 5;
    double slicePosition = 0.0;
    QString sliceAxisLabel = QStringLiteral("Z");
    bool boundsValid = false;
    double horizontalMin = 0.0, horizontalMax = 1.0;
    double verticalMin = 0.0, verticalMax = 1.0;

    // Stores the bounds; they count only when all are finite and each minimum is below its maximum.
    void setBounds(double hMin, double hMax, double vMin, double vMax);
    // The plotted ranges (horizontal in x, vertical in y): the bounds, else the contours' extent,
    // else 0..1; widened by 4 % at each end.
    QRectF plotRanges() const;
    // A number as the canvas writes it: general format, 6 significant digits.
    static QString numberText(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
};
