// Mixing and titration of the swmaj sea water with a dilute river water (cmp database):
// a 25-step titration curve, from sea water to river water, each step composed and
// speciated; and a pH titration by bisection. Prints one summary line of each first.

#include "mixing_engine.h"
#include "mixing_model.h"
#include "seawater_river_case.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

seawater_river::pair *pairCase()
{
    static std::unique_ptr<seawater_river::pair> p = [] {
        auto s = std::make_unique<seawater_river::pair>();
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        if (!QFileInfo::exists(db) || !s->setup(db, input))
            s.reset();
        return s;
    }();
    return p.get();
}

constexpr int curveSteps = 25;

struct curve
{
    int failed = 0;
    double pHfirst = 0.0;
    double pHlast = 0.0;
};

// The model water, a copy of the sea water, mixed from all sea (step 0) to all river.
curve titrate(seawater_river::pair *p, sim_data *models, one_water *model)
{
    sim0D_engine engine;
    sim_data *sd = p->batch.sdata;
    curve out;
    for (int k = 0; k < curveSteps; ++k) {
        const double x = 1.0 - double(k) / (curveSteps - 1);
        mixing_model::compose_water(model, p->sea, p->river, x, 25.0, sd);
        QList<QString> errors;
        if (engine.speciate(sd, models, model, errors))
            ++out.failed;
        else
            (k == 0 ? out.pHfirst : out.pHlast) = model->results->resultpH;
    }
    return out;
}

mixing_model::ph_bisection bisect(seawater_river::pair *p, sim_data *models, one_water *model, double target)
{
    sim0D_engine engine;
    sim_data *sd = p->batch.sdata;
    return mixing_model::bisect_pH(p->sea->results->resultpH, p->river->results->resultpH, target,
                                   [&](double u, double &pH) {
                                       mixing_model::compose_water(model, p->sea, p->river, 1.0 - u, 25.0, sd);
                                       QList<QString> errors;
                                       const bool failed = engine.speciate(sd, models, model, errors);
                                       if (!failed)
                                           pH = model->results->resultpH;
                                       return failed;
                                   });
}

void BM_titration_curve(benchmark::State &state)
{
    seawater_river::pair *p = pairCase();
    if (!p) {
        state.SkipWithError("the cmp database or the swmaj input is missing");
        return;
    }
    sim_data models;
    one_water *model = models.adopt(copy_struct().copy_water(p->sea));
    int failed = 0;
    for (auto _ : state)
        failed += titrate(p, &models, model).failed;
    state.counters["steps"] = curveSteps;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_titration_curve)->Unit(benchmark::kMillisecond);

void BM_pH_titration(benchmark::State &state)
{
    seawater_river::pair *p = pairCase();
    if (!p) {
        state.SkipWithError("the cmp database or the swmaj input is missing");
        return;
    }
    sim_data models;
    one_water *model = models.adopt(copy_struct().copy_water(p->sea));
    int runs = 0;
    for (auto _ : state)
        runs = bisect(p, &models, model, 7.5).runs;
    state.counters["runs"] = runs;
}
BENCHMARK(BM_pH_titration)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The loader and the engine log to the debug channel; keep the report readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (seawater_river::pair *p = pairCase()) {
        sim_data models;
        one_water *model = models.adopt(copy_struct().copy_water(p->sea));
        const curve c = titrate(p, &models, model);
        std::printf("titration curve: %d steps, %d failed, pH %.4f (sea water) to %.4f (river water)\n", curveSteps,
                    c.failed, c.pHfirst, c.pHlast);
        const mixing_model::ph_bisection b = bisect(p, &models, model, 7.5);
        std::printf("pH titration to 7.5: %s after %d runs, %.4f %% sea water\n",
                    b.converged ? "converged" : "FAILED", b.runs, 100.0 * (1.0 - b.u));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
