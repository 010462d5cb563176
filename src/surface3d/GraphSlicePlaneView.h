#pragma once
// The "Plane View" window: where the slice plane cuts the surfaces, drawn in two dimensions
// beside a legend, with a side panel for titles, labels, fonts and grid, and export, copy and
// close buttons. The surface driver creates it, feeds it and deletes it; it computes nothing
// about surfaces itself.

#include "surface3d/types/GraphPlotTypes.h"

#include <QWidget>

class ExportManager;
class GraphSliceCanvas;
class GraphSliceLegendPane;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;

class GraphSlicePlaneView : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSlicePlaneView(QWidget *parent = nullptr);

    void setContours(const QList<GraphSliceContour> &contours);
    void setLegendSeries(const QList<GraphSeriesDescriptor> &series, int fontSize);
    // Divisions below 2 draw no grid line.
    void setGridDivisions(int horizontal, int vertical);
    // Fills each label edit only when it is empty, so labels typed by the user stay.
    void setAxisLabels(const QString &horizontal, const QString &vertical);
    void applyLabels();
    // A new axis clears both label edits; an empty label counts as "Z".
    void setSliceAxisLabel(const QString &label);
    void setSlicePosition(double position);
    void setBounds(double horizontalMin, double horizontalMax, double verticalMin, double verticalMax);

    // Asks for a file and writes the drawing and legend; true when written. A failed write says so.
    bool exportImage();
    // The drawing and legend to the clipboard; false (with a notice) when that fails.
    bool copyImage();
    // The contours as tab-separated text to the clipboard.
    bool copyData();

    // The copied text: a header naming the slice axis first, one line per contour point.
    QString dataText() const;
    // The image scale a text stands for: within 0.25..8, 1 when it does not read or is not above 0.
    static double parseScale(const QString &text);

    GraphSliceCanvas *canvas() const { return drawing; }
    GraphSliceLegendPane *legendPane() const { return legend; }
    QSplitter *exportedArea() const { return inner; }

    // The controls, by the role they play.
    QCheckBox *showTitleBox = nullptr;
    QLineEdit *titleEdit = nullptr;
    QSpinBox *titleFontSpin = nullptr;
    QCheckBox *showAxisLabelsBox = nullptr;
    QLineEdit *horizontalLabelEdit = nullptr;
    QLineEdit *verticalLabelEdit = nullptr;
    QSpinBox *axisLabelFontSpin = nullptr;
    QSpinBox *numberFontSpin = nullptr;
    QCheckBox *showGridBox = nullptr;
    QComboBox *formatCombo = nullptr;
    QPushButton *exportButton = nullptr;
    QLineEdit *scaleEdit = nullptr;
    QCheckBox *transparentBox = nullptr;
    QPushButton *copyImageButton = nullptr;
    QPushButton *copyDataButton = nullptr;
    QPushButton *closeButton = nullptr;

private:
    QSplitter *inner = nullptr;
    GraphSliceCanvas *drawing = nullptr;
    GraphSliceLegendPane *legend = nullptr;
    ExportManager *exporter = nullptr;
    double position = 0.0;
    QString axisLabel = QStringLiteral("Z");
};
