/*
 * Lets code that draws surfaces through surface_link run while a test watches it. Constructing a
 * recording_surface installs it as the provider, and make_panel then hands out panels whose
 * setters keep the latest argument and log a word in calls. Gridding requests are noted in gridded
 * before the points are checked, so refused ones show up there too.
 */
#pragma once
// A surface provider for tests: its panels are plain widgets with a Close button, its driver
// records what it is handed, and its gridder grids any three points that do not lie on a line.

#include "plots/surface_link.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

class recording_surface_panel : public QWidget, public surface_link::driver
{
    Q_OBJECT

public:
    recording_surface_panel()
    {
        auto *layout = new QVBoxLayout(this);
        closeButton = new QPushButton(QStringLiteral("Close"), this);
        layout->addWidget(closeButton);
        connect(closeButton, &QPushButton::clicked, this, &recording_surface_panel::signal_close_panel);
    }

    void setFrame(const GraphPlotFrame &f) override
    {
        calls << QStringLiteral("frame");
        frame = f;
    }
    void setStyle(const GraphPlotStyle &s) override
    {
        calls << QStringLiteral("style");
        style = s;
    }
    void setData(const GraphPlotData &d) override
    {
        calls << QStringLiteral("data");
        data = d;
    }

    QPushButton *closeButton = nullptr;
    QStringList calls;
    GraphPlotFrame frame;
    GraphPlotStyle style;
    GraphPlotData data;

signals:
    void signal_close_panel();
};

struct recording_surface : surface_link::provider
{
    QList<recording_surface_panel *> panels;
    QList<QPair<QString, QPair<int, int>>> gridded; // surface name and the grid size asked

    recording_surface() { install(this); }
    ~recording_surface() override { install(nullptr); }
    // The destructor passes nullptr to install, so a copy going out of scope would do that while
    // the first object still lives.
    recording_surface(const recording_surface &) = delete;
    recording_surface &operator=(const recording_surface &) = delete;

    panel make_panel() override
    {
        auto *p = new recording_surface_panel;
        panels << p;
        // One object fills both places of the pair, the widget and the driver.
        return {p, p};
    }

    GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &s, int nx, int ny) override
    {
        gridded.append({s.name, {nx, ny}});
        GraphPlotData d;
        QList<GraphXYZPoint> finite;
        for (const auto &p : s.points) {
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                finite << p;
        }
        bool spread = false;
        // Fewer than three finite points never enter the loop and give an empty grid. For (0,0),
        // (1,0), (0,1) the cross product is 1 × 1 − 0 × 0 = 1, which passes.
        for (int k = 2; k < finite.size() && !spread; ++k) {
            const double cross = (finite[1].x - finite[0].x) * (finite[k].y - finite[0].y)
                                 - (finite[1].y - finite[0].y) * (finite[k].x - finite[0].x);
            spread = std::fabs(cross) > 1e-12;
        }
        if (!spread)
            return d;
        d.nx = nx;
        d.ny = ny;
        for (int i = 0; i < nx; ++i)
            d.x << i;
        for (int j = 0; j < ny; ++j)
            d.y << j;
        // The surface is flat: a 3 by 2 request gives x 0, 1, 2, y 0, 1 and six copies of the
        // first finite z.
        d.z << QList<double>(nx * ny, finite.first().z);
        d.names << (s.name.isEmpty() ? QStringLiteral("Generated surface") : s.name);
        return d;
    }
};
