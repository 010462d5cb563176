#include "surface_config.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace surface_config {

int parse_grid_size(const QString &text, int current, bool *capped)
{
    if (capped)
        *capped = false;
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v <= 0)
        return current;
    if (v > grid_cap) {
        if (capped)
            *capped = true;
        return grid_cap;
    }
    return v;
}

bool is_one_dimensional(const QList<set_data2D> &sets)
{
    bool flat = sets.size() < 2;
    if (!flat) {
        const double x0 = sets.first().x;
        const double y0 = sets.first().y;
        const double tol = 1e-8 * std::max(std::fabs(x0), 1.0);

        bool sameX = true, sameY = true;
        // The point farthest from the first gives the line the others must lie on.
        double far = 0.0, fx = 0.0, fy = 0.0;
        for (const set_data2D &s : sets) {
            const double dx = s.x - x0, dy = s.y - y0;
            sameX = sameX && std::fabs(dx) <= tol;
            sameY = sameY && std::fabs(dy) <= tol;
            const double d = std::hypot(dx, dy);
            if (d > far) {
                far = d;
                fx = dx;
                fy = dy;
            }
        }
        bool onLine = true;
        if (far > tol) {
            for (const set_data2D &s : sets) {
                const double cross = (s.x - x0) * fy - (s.y - y0) * fx;
                onLine = onLine && std::fabs(cross) / far <= tol;
            }
        }
        flat = sameX || sameY || onLine;
    }
    if (flat)
        qDebug() << " ####  data configured for 1D.";
    return flat;
}

void log_sets(QList<set_data2D> &sets, bool logX, bool logY, bool logZ)
{
    for (set_data2D &s : sets) {
        if (logX)
            s.x = std::log10(s.x);
        if (logY)
            s.y = std::log10(s.y);
        if (logZ) {
            for (double &z : s.zValues)
                z = std::log10(z);
        }
    }
}

QList<surface_link::IrregularSurfaceData> scattered(const QList<set_data2D> &sets, bool splitFiles)
{
    QList<surface_link::IrregularSurfaceData> out;
    auto pointsOf = [&](const QString &variable, const QString *file) {
        QList<surface_link::XYZPoint> points;
        for (const set_data2D &s : sets) {
            if (file && s.fileName != *file)
                continue;
            const qsizetype k = s.zNames.indexOf(variable);
            if (k >= 0)
                points.append({s.x, s.y, s.zValues.value(k, 0.0)});
        }
        return points;
    };

    if (!splitFiles) {
        QList<QString> variables;
        for (const set_data2D &s : sets) {
            for (const QString &n : s.zNames) {
                if (!variables.contains(n))
                    variables.append(n);
            }
        }
        for (const QString &v : variables)
            out.append({v, pointsOf(v, nullptr)});
        return out;
    }

    QList<QString> files;
    for (const set_data2D &s : sets) {
        if (!files.contains(s.fileName))
            files.append(s.fileName);
    }
    const QList<QString> variables = sets.isEmpty() ? QList<QString>() : sets.first().zNames;
    for (int f = 0; f < files.size(); ++f) {
        for (const QString &v : variables)
            out.append({v + QLatin1Char('(') + QString::number(f) + QLatin1Char(')'), pointsOf(v, &files[f])});
    }
    return out;
}

bool grid_usable(const surface_link::PlotData &d)
{
    return d.nx > 1 && d.ny > 1 && d.x.size() == d.nx && d.y.size() == d.ny && !d.z.isEmpty()
           && d.z.first().size() == qsizetype(d.nx) * d.ny;
}

gridded grid_surfaces(const QList<surface_link::IrregularSurfaceData> &surfaces, int nx, int ny,
                      const gridder &grid)
{
    QList<surface_link::PlotData> grids;
    grids.reserve(surfaces.size());
    for (const surface_link::IrregularSurfaceData &s : surfaces)
        grids.append(grid(s, nx, ny));
    return grid_surfaces(surfaces, grids);
}

gridded grid_surfaces(const QList<surface_link::IrregularSurfaceData> &surfaces,
                      const QList<surface_link::PlotData> &grids)
{
    gridded g;
    for (qsizetype k = 0; k < surfaces.size(); ++k) {
        const surface_link::IrregularSurfaceData &s = surfaces[k];
        const surface_link::PlotData d = grids.value(k);
        const bool first = g.kept.isEmpty();
        if (!grid_usable(d) || (!first && (d.nx != g.data.nx || d.ny != g.data.ny))) {
            qDebug() << "PDC: surface" << s.name << "left out: no grid of the common size";
            g.dropped.append(s.name);
            continue;
        }
        const QString name = d.names.isEmpty() ? s.name : d.names.first();
        if (first) {
            g.data = d;
            g.data.z = {d.z.first()};
            g.data.names = {name};
        } else {
            g.data.z.append(d.z.first());
            g.data.names.append(name);
        }
        g.kept.append(s);
    }
    for (int i = 0; i < g.kept.size(); ++i)
        g.data.overlays.append({g.kept[i].name, g.kept[i].points, i});
    return g;
}

surface_link::PlotFrame frame()
{
    surface_link::PlotFrame f;
    f.title = QStringLiteral("Scattered Data Surface");
    f.subtitle = QStringLiteral("Delaunay / linear interpolation");
    f.xAxis.title = QStringLiteral("X");
    f.yAxis.title = QStringLiteral("Y");
    f.zAxis.title = QStringLiteral("Z");
    for (surface_link::AxisSettings *a : {&f.xAxis, &f.yAxis, &f.zAxis}) {
        a->unit.clear();
        a->autoRange = true;
    }
    return f;
}

surface_link::PlotStyle style(int surfaces)
{
    surface_link::PlotStyle st;
    st.selectedSurface = 0;
    for (int i = 0; i < surfaces; ++i) {
        st.pointStyles.append({true, 0.03, QColor(Qt::lightGray), 0});
        st.surfaceStyles.append({i, true, 0, 1, 1.0, QColor(70, 130, 180), 0});
    }
    return st;
}

} // namespace surface_config
