// Draws the surface plot panel on a synthetic result set and saves it as a PNG, for the
// documentation. Run under Xvfb: surface_plot_picture out.png [slice axis 0..2]

#include "surface3d/GraphCapture.h"
#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "tovu_test.h"
#include "ui_GraphSurfacePanel.h"

#include <QApplication>
#include <QTimer>

#include <cmath>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("Tovu");
    if (argc < 2)
        return 2;
    const int sliceAxis = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : -1;

    // Ten waters between pH 6.2 and 8.8 and ionic strengths of 0.002 to 0.08 mol/kg; log a(Ca++)
    // falls with pH as calcite saturates and with the activity coefficient as I grows.
    GraphIrregularSurfaceData ca{QStringLiteral("log a(Ca++)"), {}};
    const double waters[10][2] = {{6.2, 0.004}, {6.5, 0.03}, {6.9, 0.012}, {7.1, 0.07},
                                  {7.4, 0.002}, {7.7, 0.045}, {8.0, 0.02}, {8.3, 0.08},
                                  {8.6, 0.008}, {8.8, 0.05}};
    for (const auto &w : waters) {
        const double pH = w[0], I = w[1];
        const double logGamma = -2.04 * std::sqrt(I) / (1 + 1.5 * std::sqrt(I)) + 0.04 * I;
        ca.points.append({pH, I, -1.6 - 0.55 * (pH - 6.2) - 0.08 * (pH - 7.5) * (pH - 7.5) + logGamma});
    }
    GraphPlotData data = GraphGridGenerator::gridSets({ca}, 40, 40);

    GraphPlotFrame frame;
    frame.title = QStringLiteral("Scattered Data Surface");
    frame.subtitle = QStringLiteral("Delaunay / linear interpolation");
    frame.xAxis.title = QStringLiteral("pH");
    frame.yAxis.title = QStringLiteral("Ionic strength");
    frame.zAxis.title = QStringLiteral("log a(Ca++)");
    GraphPlotStyle style;
    GraphSurfaceSeriesStyle surface;
    style.surfaceStyles = {surface};
    style.pointStyles = {GraphPointSeriesStyle()};
    style.pointStyles[0].color = QColor(Qt::black);

    GraphSurfacePanel panel;
    panel.resize(1180, 760);
    GraphSurfaceDriver *d = panel.driver();
    d->setFrame(frame);
    d->setStyle(style);
    d->setData(data);
    panel.show();
    if (sliceAxis >= 0) {
        // Through the panel, as a user sets it: a translucent plane over the surface.
        panel.form()->slicePlaneAxisComboBox->setCurrentIndex(sliceAxis);
        panel.form()->slicePlaneEnabledCheckBox->setChecked(true);
        panel.form()->slicePlanePositionSpinBox->setValue(sliceAxis == 0 ? -2.6 : sliceAxis == 1 ? 7.5 : 0.04);
    }
    // Turned a little, as a user would, so the surface shows its relief.
    panel.form()->horizontalRotationSlider->setValue(-35);
    panel.form()->verticalRotationSlider->setValue(25);
    panel.form()->zoomSlider->setValue(90);

    int status = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QImage shot = GraphCapture::grab(&panel);
        status = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
