/*
 * Turns sets of x, y and named z values into gridded surfaces and passes them to a surface plot
 * driver. Sets go through log_sets when logarithms are wanted, then the flatness test, then
 * scattered, whose surfaces grid_surfaces joins into one plot on a common grid. hand_over sends
 * that plot on with a frame and matching styles. show_demo takes the same last steps with built-in
 * points. No state is held between calls; log_sets changes its argument in place, so it should run
 * once per list.
 */
#include "surface_config.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace surface_config {

// "50" gives 50 and "5000" gives 1000 with capped set. "0", "-3", "12.5" and "abc" keep current,
// and so does a number too large for int, which fails to parse and leaves capped false.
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

namespace {

// Why sets cannot span a surface, if they cannot.
enum class flatness { spread, too_few, shared_axis, on_line };

flatness flatness_of(const QList<set_data2D> &sets)
{
    // Logarithms of zero or negatives are not drawn, so they count for nothing here either.
    QList<QPointF> pts;
    for (const set_data2D &s : sets) {
        if (std::isfinite(s.x) && std::isfinite(s.y))
            pts.append({s.x, s.y});
    }
    // Only finite points are counted, so four sets of which two have an x of minus infinity end
    // here.
    if (pts.size() < 3)
        return flatness::too_few;
    // Each axis measured against its own spread, so trace values of 1e-12 weigh as much as
    // pH values; an axis whose spread is only rounding of its size counts as shared.
    double loX = pts.first().x(), hiX = loX, loY = pts.first().y(), hiY = loY;
    for (const QPointF &p : pts) {
        loX = std::min(loX, p.x());
        hiX = std::max(hiX, p.x());
        loY = std::min(loY, p.y());
        hiY = std::max(hiY, p.y());
    }
    const double spanX = hiX - loX, spanY = hiY - loY;
    // x from 7 to 7.00000001 has a spread of 1e-8, below 7e-8, and counts as shared; 1e-12 to
    // 2e-12 has 1e-12 against 2e-20 and does not. With <= an axis of all zeros is shared too, so
    // the divisions below never meet a zero spread.
    const bool sameX = spanX <= shared_tolerance * std::max(std::fabs(loX), std::fabs(hiX));
    const bool sameY = spanY <= shared_tolerance * std::max(std::fabs(loY), std::fabs(hiY));
    if (sameX || sameY)
        return flatness::shared_axis;
    // On the unit box of the spreads: the point farthest from the first gives the line the
    // others must lie on.
    const QPointF o((pts.first().x() - loX) / spanX, (pts.first().y() - loY) / spanY);
    QList<QPointF> unit;
    double far = 0.0;
    QPointF f;
    for (const QPointF &p : pts) {
        const QPointF u((p.x() - loX) / spanX - o.x(), (p.y() - loY) / spanY - o.y());
        unit.append(u);
        const double d = std::hypot(u.x(), u.y());
        // Both spreads are above zero here, so at least one point differs from the first and far
        // ends above zero. Taking the farthest point also keeps the direction of the line least
        // sensitive to rounding.
        if (d > far) {
            far = d;
            f = u;
        }
    }
    for (const QPointF &u : unit) {
        // The cross product divided by far is the distance from the line. Points (0,0), (1,10),
        // (2,20) become (0,0), (0.5,0.5), (1,1) and give 0 throughout. With (1,20) in the middle
        // the point is (0.5,1), about 0.35 off the line, and the sets span a surface.
        if (std::fabs(u.x() * f.y() - u.y() * f.x()) / far > shared_tolerance)
            return flatness::spread;
    }
    return flatness::on_line;
}

} // namespace

bool is_one_dimensional(const QList<set_data2D> &sets)
{
    const bool flat = flatness_of(sets) != flatness::spread;
    if (flat)
        qDebug() << " ####  data configured for 1D.";
    return flat;
}

QString flat_notice(const QList<set_data2D> &sets)
{
    switch (flatness_of(sets)) {
    case flatness::spread:
        return QString();
    case flatness::shared_axis:
        return one_dimensional_notice();
    // Covers too few points and points on a slanted line. Points that all coincide share both axes
    // and get the other notice.
    default:
        return three_waters_notice();
    }
}

QString one_dimensional_notice()
{
    // The context and the source text together are the key to the translation; changing either one
    // loses the translated text.
    return QCoreApplication::translate("plots_driver", "This looks like a 1D data");
}

QString three_waters_notice()
{
    return QCoreApplication::translate(
        "plots_driver", "A surface needs at least three waters whose X and Y values do not lie on one line.");
}

// Zero becomes minus infinity and a negative becomes NaN. In x or y such values are then passed
// over by the flatness test, which is why that test belongs after this step.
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

QList<GraphIrregularSurfaceData> scattered(const QList<set_data2D> &sets, bool splitFiles)
{
    QList<GraphIrregularSurfaceData> out;
    auto pointsOf = [&](const QString &variable, const QString *file) {
        QList<GraphXYZPoint> points;
        for (const set_data2D &s : sets) {
            if (file && s.fileName != *file)
                continue;
            const qsizetype k = s.zNames.indexOf(variable);
            // A set without the variable adds no point. A name that has no value at its position
            // counts as 0.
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
        // Variables keep the order of first appearance: sets with [A, B] and [B, C] give A, B and
        // C, where B has two points and the others one.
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
        // Files are numbered by first appearance, so two files with pH and Ca give pH(0), Ca(0),
        // pH(1), Ca(1). A file that lacks a variable still gets its surface, with no points.
        for (const QString &v : variables)
            out.append({v + QLatin1Char('(') + QString::number(f) + QLatin1Char(')'), pointsOf(v, &files[f])});
    }
    return out;
}

bool grid_usable(const GraphPlotData &d)
{
    return graphGridUsable(d, 0);
}

gridded grid_surfaces(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny, const gridder &grid)
{
    QList<GraphPlotData> grids;
    grids.reserve(surfaces.size());
    for (const GraphIrregularSurfaceData &s : surfaces)
        grids.append(grid(s, nx, ny));
    return grid_surfaces(surfaces, grids);
}

gridded grid_surfaces(const QList<GraphIrregularSurfaceData> &surfaces, const QList<GraphPlotData> &grids)
{
    gridded g;
    for (qsizetype k = 0; k < surfaces.size(); ++k) {
        const GraphIrregularSurfaceData &s = surfaces[k];
        // A list shorter than the surfaces yields a default-built grid here instead of a read past
        // its end.
        const GraphPlotData d = grids.value(k);
        const bool first = g.kept.isEmpty();
        // The first usable grid sets the size, whichever surface it comes from. If surface 0 fails
        // and surface 1 is 40 by 40, a later 50 by 50 grid is dropped.
        if (!grid_usable(d) || (!first && (d.nx != g.data.nx || d.ny != g.data.ny))) {
            qDebug() << "PDC: surface" << s.name << "left out: no grid of the common size";
            g.dropped.append(s.name);
            continue;
        }
        const QString name = d.names.isEmpty() ? s.name : d.names.first();
        if (first) {
            // x and y come from this grid alone; later surfaces add just their first z grid and a
            // name.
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

GraphPlotFrame frame()
{
    GraphPlotFrame f;
    f.title = QStringLiteral("Scattered Data Surface");
    f.subtitle = QStringLiteral("Delaunay / linear interpolation");
    f.xAxis.title = QStringLiteral("X");
    f.yAxis.title = QStringLiteral("Y");
    f.zAxis.title = QStringLiteral("Z");
    for (GraphAxisSettings *a : {&f.xAxis, &f.yAxis, &f.zAxis}) {
        a->unit.clear();
        a->autoRange = true;
    }
    return f;
}

// Styles are matched to surfaces by position, so the count must be that of the surfaces kept.
GraphPlotStyle style(int surfaces)
{
    GraphPlotStyle st;
    st.selectedSurface = 0;
    for (int i = 0; i < surfaces; ++i) {
        st.pointStyles.append({true, 0.03, QColor(Qt::lightGray), 0});
        st.surfaceStyles.append({i, true, 0, 1, 1.0, QColor(70, 130, 180), 0});
    }
    return st;
}

QList<GraphIrregularSurfaceData> demo_surfaces()
{
    // Waters spread evenly over the box (an additive golden-ratio sequence), fixed for every run.
    GraphIrregularSurfaceData calcium{QStringLiteral("log a(Ca++)"), {}};
    GraphIrregularSurfaceData bicarbonate{QStringLiteral("log a(HCO3-)"), {}};
    const double a1 = 0.7548776662466927, a2 = 0.5698402909980532;
    for (int k = 0; k < 48; ++k) {
        // fmod keeps the fraction below 1, so pH stays in 6 to 9 and t in 5 to 45. For k = 0 both
        // fractions are 0.5, giving pH 7.5 and t 25, with calcium at -2.675 and bicarbonate at
        // -2.525.
        const double pH = 6.0 + 3.0 * std::fmod(0.5 + a1 * k, 1.0);
        const double t = 5.0 + 40.0 * std::fmod(0.5 + a2 * k, 1.0);
        // Calcium falls as calcite saturates with pH and temperature; bicarbonate rises with pH.
        calcium.points.append({pH, t, -2.0 - 0.45 * (pH - 6.0) - 0.004 * (t - 25.0)});
        // The slope in pH is 0.6 - 0.2 * (pH - 6), which reaches zero at pH 9, so the curve does
        // not turn down within the range.
        bicarbonate.points.append({pH, t, -3.2 + 0.6 * (pH - 6.0) - 0.1 * (pH - 6.0) * (pH - 6.0) + 0.003 * (t - 25.0)});
    }
    return {calcium, bicarbonate};
}

// The driver must not be null. It gets the frame and styles before the data they apply to.
void hand_over(surface_link::driver *driver, const gridded &g, QWidget *raised)
{
    driver->setFrame(frame());
    driver->setStyle(style(int(g.kept.size())));
    if (raised)
        raised->raise();
    driver->setData(g.data);
}

bool show_demo(surface_link::provider *provider, surface_link::driver *driver, QWidget *raised)
{
    if (!provider || !driver)
        return false;
    const QList<GraphIrregularSurfaceData> surfaces = demo_surfaces();
    const gridded g = grid_surfaces(surfaces, demo_grid, demo_grid,
                                    [provider](const GraphIrregularSurfaceData &s, int nx, int ny) {
                                        return provider->delaunayLinear(s, nx, ny);
                                    });
    // All or nothing: one dropped surface is enough to return before the driver is touched, so its
    // present plot stays.
    if (g.kept.size() != surfaces.size()) {
        qDebug() << "#### Failed to generate one or more surface grids";
        return false;
    }
    hand_over(driver, g, raised);
    return true;
}

} // namespace surface_config
