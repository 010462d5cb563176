// A generated family of small models, each run whole and held to its mass closure: every
// element but the solvent's h and o within 1e-10 of what the water holds and of its start,
// by the run's own closure and by an inventory of the cells taken here. Beside that: no
// run ends with its pores overfull and exit 0, the inflow's tracer crosses an open inlet,
// nothing crosses a closed model's boundary, and no run is held to tiny steps.
//
// Rerun one model:   test_sim_generated "generated_models_close:row both, seed 3"
// Other models:      TOVU_GEN_SEEDS=first:count (default 1:4), TOVU_GEN_FAMILY=part of a name
// Keep every folder: TOVU_GEN_KEEP=1 (a failing model's folder is always kept)
#include "tovu_test.h"

#include "model_generator.h"
#include "run_folder.h"

#include <cfloat>
#include <cmath>

namespace {

const double closure_bound = 1e-10;
// Every model reaches its end in a few hundred steps; one held to tiny steps is stopped
// here, so that the test stays fast, and fails.
const int step_budget = 2000;

// Moles of one element in the pore water and the solids of every cell, from the cells'
// concentrations, porosities and solid volumes.
double inventory(const tovubk &s, int element)
{
    const std::size_t e = static_cast<std::size_t>(element);
    const int water = s.index_solute("h2o");
    double total = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell &cell = *s.cell_list[p].cell;
        for (int m = 1; m <= s.NSOLUTE; ++m)
            if (m != water)
                total += s.elements[e].stoich_solute[static_cast<std::size_t>(m)] * cell.sed.porosity
                         * cell.solute[m].molar * 1e-3 * cell.vol.bulk;
        for (int j = 1; j <= s.NSOLID; ++j)
            total += s.elements[e].stoich_solid[static_cast<std::size_t>(j)] * cell.solid[j].volume * s.solids[j].dmolar
                     * cell.vol.bulk;
    }
    return total;
}

// The fullest cell's porosity plus its solids' volume fractions, and where it is.
std::pair<double, QString> fullest(const tovubk &s)
{
    std::pair<double, QString> worst{0.0, QString()};
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell_entry &at = s.cell_list[p];
        double filled = at.cell->sed.porosity;
        for (int j = 1; j <= s.NSOLID; ++j)
            filled += at.cell->solid[j].volume;
        if (filled > worst.first)
            worst = {filled, QString("(%1, %2, %3)").arg(at.i).arg(at.j).arg(at.k)};
    }
    return worst;
}

} // namespace

class test_sim_generated : public QObject
{
    Q_OBJECT

private slots:
    void generated_models_close_data();
    void generated_models_close();
    void cleanupTestCase();

private:
    double worst = 0.0;
    QString worst_row;
};

void test_sim_generated::generated_models_close_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("seed");
    int first = 1, count = 4;
    const QList<QByteArray> seeds = qgetenv("TOVU_GEN_SEEDS").split(':');
    if (seeds.size() == 2) {
        first = seeds[0].toInt();
        count = seeds[1].toInt();
    }
    const QString only = QString::fromUtf8(qgetenv("TOVU_GEN_FAMILY"));
    for (const std::string &f : model_generator::families()) {
        const QString family = QString::fromStdString(f);
        if (!only.isEmpty() && !family.contains(only))
            continue;
        for (int seed = first; seed < first + count; ++seed)
            QTest::newRow(qPrintable(QString("%1, seed %2").arg(family).arg(seed))) << family << seed;
    }
}

void test_sim_generated::generated_models_close()
{
    QFETCH(QString, family);
    QFETCH(int, seed);
    const model_generator::model m = model_generator::generate(family.toStdString(), static_cast<std::uint64_t>(seed));
    const std::string sdb = model_generator::sdb(m);
    const std::string grid = model_generator::grid(m);
    const QString name = QString("gen%1").arg(seed);

    run_folder::run r;
    r.put(name, sdb);
    QString grid_path;
    if (!grid.empty()) {
        grid_path = r.dir.path() + "/" + QString::fromStdString(model_generator::grid_name(m));
        QVERIFY(sim_fixture::write_file(grid_path, QByteArray::fromStdString(grid)));
    }
    // A failure names the seed and the model and keeps its folder (the message is made
    // only for a failure).
    const QString model = QString::fromStdString(model_generator::describe(m));
    r.dir.setAutoRemove(!qgetenv("TOVU_GEN_KEEP").toInt());
    auto context = [&](const QString &what) {
        r.dir.setAutoRemove(false);
        return QString("%1\n  model: %2\n  kept in %3").arg(what, model, r.dir.path()).toLocal8Bit();
    };

    sim_fixture::quiet_sim before;
    const std::string refused = before.set_up(sdb, grid_path.toStdString());
    if (!refused.empty())
        QFAIL(context("the start refused: " + QString::fromStdString(refused)).constData());
    r.prepare = [](tovubk &run) {
        run.on_progress = [&run](const tovubk_progress &p) {
            if (p.step_count >= step_budget)
                run.request_stop();
        };
    };
    const int result = r.start(name);
    const tovubk &s = *r.sim;
    QStringList bad;
    if (s.step_count >= step_budget)
        bad << QString("stopped after %1 steps at %2 of %3 yr").arg(s.step_count).arg(s.sim_time_yrs).arg(m.years);
    // Only pores that fill may end a run early, and never with exit 0.
    else if (!m.may_fill && result != int(tovubk::run_finished))
        bad << QString("exit %1: %2").arg(result).arg(r.console().right(600));
    if (result == int(tovubk::run_finished)) {
        const auto [filled, cell] = fullest(s);
        if (filled > 1.0 + 1e-9)
            bad << QString("exit 0 with porosity plus solids %1 in cell %2").arg(filled, 0, 'g', 8).arg(cell);
    }
    double model_worst = 0.0;
    for (int e = 1; e <= s.NELEM; ++e) {
        const std::size_t x = static_cast<std::size_t>(e);
        const std::string &element = s.elements[x].name;
        if (element == "h" || element == "o")
            continue;
        const double closure = s.closure_of(e);
        const double dissolved = s.closure_dissolved(e);
        const double start = s.closure_start[x];
        // The cells' own count: what they hold less what they held less what crossed the
        // boundaries; its sums of whole inventories carry a few ulps of what the model holds.
        const double held = inventory(before.sim, e);
        const double own = inventory(s, e) - held - s.closure_exchange[x];
        const double of_water = std::fabs(closure) / dissolved;
        const double of_start = start > 0.0 ? std::fabs(closure) / start : 0.0;
        model_worst = std::max({model_worst, of_water, of_start});
        const QString line = QString("%1: closure %2 of the water, %3 of the start; the cells' count %4 of the water; "
                                     "exchange %5 mol")
                                 .arg(QString::fromStdString(element))
                                 .arg(closure / dissolved, 0, 'g', 3)
                                 .arg(start > 0.0 ? closure / start : 0.0, 0, 'g', 3)
                                 .arg(own / dissolved, 0, 'g', 3)
                                 .arg(s.closure_exchange[x], 0, 'g', 3);
        // Nothing crosses the boundary of a model closed all round; the inflow's tracer
        // crosses an open inlet in any step the run keeps (a run whose pores fill in its
        // first step keeps none).
        const bool closed_exchanged = !m.open() && s.closure_exchange[x] != 0.0;
        const bool inlet_idle = m.bounds == model_generator::boundary::inlet_open && element == "x"
                                && s.closure_exchange[x] == 0.0 && s.step_count > 0;
        if (!(of_water <= closure_bound && of_start <= closure_bound)
            || !(std::fabs(own) <= closure_bound * dissolved + 4 * DBL_EPSILON * held) || closed_exchanged
            || inlet_idle)
            bad << line;
    }
    qInfo("%s: worst closure %.3g (exit %d, %d steps)", QTest::currentDataTag(), model_worst, result, s.step_count);
    if (model_worst > worst) {
        worst = model_worst;
        worst_row = QTest::currentDataTag();
    }
    if (!bad.isEmpty())
        QFAIL(context(bad.join("\n  ")).constData());
}

void test_sim_generated::cleanupTestCase()
{
    qInfo("worst closure of all models: %.3g (%s)", worst, qPrintable(worst_row));
}

TOVU_TEST_CORE_MAIN(test_sim_generated)
#include "test_sim_generated.moc"
