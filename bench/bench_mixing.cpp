// Mixing and titration of the swmaj sea water with a dilute river water (cmp database):
// one speciation of the sea water, against which a mixing run is measured; one mixing run;
// a 25-step titration curve, from sea water to river water, each step composed and
// speciated; and a pH titration by bisection. Prints a summary of the 50/50 and 30/70
// mixtures and one line of the curve and the bisection first.

#include "foundation/copy_struct.h"
#include "mixing/mixing_engine.h"
#include "mixing/mixing_model.h"
#include "foundation/properties_water.h"
#include "results/saturation_indices.h"
#include "seawater_river_case.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Sets the pair up on the first call and hands the same one to every caller after that. The static
// keeps ownership, so callers must not delete it. A failed set-up is kept as null and not tried
// again, which is why each caller tests the pointer.
seawater_river::pair *pairCase()
{
    static std::unique_ptr<seawater_river::pair> p = [] {
        auto s = std::make_unique<seawater_river::pair>();
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        // The order matters: a missing database ends the test before setup is called.
        if (!QFileInfo::exists(db) || !s->setup(db, input))
            s.reset();
        return s;
    }();
    return p.get();
}

// Counts both end points, so neighbouring steps lie 1/24 apart in volume fraction.
constexpr int curveSteps = 25;

// One mixture of the pair at the volume fraction x of sea water, composed and speciated.
bool mix(seawater_river::pair *p, sim_data *models, one_water *model, double x)
{
    // A new engine for each mixture, so its construction is part of the mixing times;
    // BM_single_speciation keeps one engine for all its passes.
    sim0D_engine engine;
    sim_data *sd = p->batch.sdata;
    const mixing_model::mixture m = mixing_model::compose_water(model, p->sea, p->river, x, 25.0, sd);
    QList<QString> errors;
    // True means failure, and callers count it so. The messages in errors are dropped here.
    return speciate_mixture(engine, sd, models, model, m.charge, errors);
}

// Step 0 alone sets pHfirst. Each later step that succeeds overwrites pHlast, so it ends as the pH
// of the last success, which is the river end only if that step worked. A pH never set stays 0.
struct curve
{
    int failed = 0;
    double pHfirst = 0.0;
    double pHlast = 0.0;
};

// The model water, a copy of the sea water, mixed from all sea (step 0) to all river.
curve titrate(seawater_river::pair *p, sim_data *models, one_water *model)
{
    curve out;
    for (int k = 0; k < curveSteps; ++k) {
        // The fraction of sea water runs 1 at k = 0, 0.5 at k = 12 and 0 at k = 24. Without the
        // cast the integer division would give 0 for every k below 24. The pH is read straight
        // after the mix because the next step reuses the same model.
        if (mix(p, models, model, 1.0 - double(k) / (curveSteps - 1)))
            ++out.failed;
        else
            (k == 0 ? out.pHfirst : out.pHlast) = model->results->resultpH;
    }
    return out;
}

mixing_model::ph_bisection bisect(seawater_river::pair *p, sim_data *models, one_water *model, double target)
{
    // The bisection variable u is the fraction of river water, hence 1 - u for mix. The pH at the
    // two ends comes from the pair's stored results, without further runs.
    return mixing_model::bisect_pH(p->sea->results->resultpH, p->river->results->resultpH, target,
                                   [&](double u, double &pH) {
                                       const bool failed = mix(p, models, model, 1.0 - u);
                                       // On failure pH is left unwritten and only the returned
                                       // flag tells the caller.
                                       if (!failed)
                                           pH = model->results->resultpH;
                                       return failed;
                                   });
}

// The mixture at x: its pH, its calcite saturation ratio, and the largest relative error
// of its element amounts and of its net charge against what the two waters bring.
void summary(seawater_river::pair *p, double x)
{
    sim_data *sd = p->batch.sdata;
    sim_data models;
    // Work on a copy, owned by models, keeps the shared sea water as it was for the benchmarks
    // that follow.
    one_water *model = models.adopt(copy_struct().copy_water(p->sea));
    if (mix(p, &models, model, x)) {
        std::printf("%g %% sea water: FAILED\n", 100.0 * x);
        return;
    }
    one_water_result *r = model->results;
    properties_water props;
    // Mass of solvent water per volume of solution: density over one plus the dissolved mass per
    // unit mass of water. For example, 1.024 / (1 + 0.036) is about 0.988.
    const auto perLitre = [&](one_water *w) {
        return w->densitymass / (1.0 + props.total_dissolvedSolid(&p->batch, w->results));
    };
    // Molal amounts refer to the mass of water, so the volume fractions are turned into water
    // masses before they serve as weights.
    const double a1 = x * perLitre(p->sea);
    const double a2 = (1.0 - x) * perLitre(p->river);
    const auto total = [](const one_water_result *res, const QString &e) {
        const int k = mixing_model::find_element(res, e);
        return k >= 0 ? res->soln_elem.at(k)->cmolal : 0.0;
    };
    double worst = 0.0;
    for (const one_element *e : sd->elements) {
        // Hydrogen and oxygen are left out, as they make up the solvent itself.
        if (e->symbol == sd->nameH || e->symbol == sd->nameO)
            continue;
        const double brought = a1 * total(p->sea->results, e->symbol) + a2 * total(p->river->results, e->symbol);
        // An element absent from both waters and the mixture gives 0/0, a NaN. With worst as the
        // first argument std::max then returns worst; swapped, the NaN would spread.
        worst = std::max(worst, std::fabs(total(r, e->symbol) * (a1 + a2) / brought - 1.0));
    }
    const double charge = (a1 * p->sea->results->chargebalance + a2 * p->river->results->chargebalance) / (a1 + a2);

    double calcite = NAN;
    // The list is rebuilt with one named entry for each solid reaction before
    // get_saturation_indices runs, and sat is read only afterwards. Clearing a list of pointers
    // frees nothing; models owns the new entries.
    r->soln_solidrxns.clear();
    for (const one_rxn *rx : sd->rxnsSolid) {
        auto *e = models.make<one_waterResult_rxn>();
        e->name = rx->name;
        r->soln_solidrxns.append(e);
    }
    get_saturation_indices(&p->batch, r);
    for (const one_waterResult_rxn *e : r->soln_solidrxns) {
        if (e->name.compare("Calcite", Qt::CaseInsensitive) == 0)
            calcite = e->sat;
    }
    std::printf("%g %% sea water: pH %.4f, calcite IAP/K %.4f, element amounts off by %.2e, net charge %.6e "
                "(mixed %.6e)\n",
                100.0 * x, r->resultpH, calcite, worst, r->chargebalance, charge);
}

void BM_single_speciation(benchmark::State &state)
{
    seawater_river::pair *p = pairCase();
    if (!p) {
        state.SkipWithError("the cmp database or the swmaj input is missing");
        return;
    }
    sim_data *sd = p->batch.sdata;
    sim_data models;
    one_water *water = models.adopt(copy_struct().copy_water(p->sea));
    sim0D_engine engine;
    int failed = 0;
    for (auto _ : state) {
        // A fresh list for each pass, so messages do not pile up over the iterations.
        QList<QString> errors;
        failed += engine.speciate(sd, &models, water, errors) ? 1 : 0;
    }
    state.counters["failed"] = failed;
}
BENCHMARK(BM_single_speciation)->Unit(benchmark::kMillisecond);

void BM_mixing_run(benchmark::State &state)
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
        failed += mix(p, &models, model, 0.5) ? 1 : 0;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_mixing_run)->Unit(benchmark::kMillisecond);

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
    // Summed over all iterations, while steps is per curve: one failing step in each of 4 passes
    // shows as 4 beside 25.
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
    // Overwritten on each pass, so the counter shows the runs of the last bisection, not a total.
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
    // The first call does the set-up here, outside every timed loop. With no pair the summary is
    // left out, and the benchmarks still start and report themselves skipped.
    if (seawater_river::pair *p = pairCase()) {
        std::printf("sea water pH %.4f, net charge %.6e; river water pH %.4f, net charge %.6e\n",
                    p->sea->results->resultpH, p->sea->results->chargebalance, p->river->results->resultpH,
                    p->river->results->chargebalance);
        summary(p, 0.5);
        summary(p, 0.3);
        sim_data models;
        one_water *model = models.adopt(copy_struct().copy_water(p->sea));
        const curve c = titrate(p, &models, model);
        std::printf("titration curve: %d steps, %d failed, pH %.4f (sea water) to %.4f (river water)\n", curveSteps,
                    c.failed, c.pHfirst, c.pHlast);
        // Reuses the model that the curve left at its last step; every trial composes it anew.
        const mixing_model::ph_bisection b = bisect(p, &models, model, 7.5);
        std::printf("pH titration to 7.5: %s after %d runs, %.4f %% sea water\n",
                    b.converged ? "converged" : "FAILED", b.runs, 100.0 * (1.0 - b.u));
    }
    // Benchmark flags are parsed only now, so a filter on the command line does not suppress the
    // summary above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
