// Speciation of the EQ3NR major-ion sea water (swmaj) with the cmp database, loaded once.
// Prints one summary line of the result, then times whole runs (transfer, passes and
// result record).

#include "seawater_case.h"
#include "sim0D.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

seawater_case::seawater *seawaterCase()
{
    static std::unique_ptr<seawater_case::seawater> sw = [] {
        auto s = std::make_unique<seawater_case::seawater>();
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        if (!QFileInfo::exists(db) || !s->setup(db, input, 25.0, 1.02336))
            s.reset();
        return s;
    }();
    return sw.get();
}

void summary(seawater_case::seawater *sw)
{
    sim0D engine;
    one_chargeBalance_setup cb;
    const bool failed = engine.driver(sw->batch.get(), &cb, sw->water);
    const one_water_result *r = sw->batch->attach_result(sw->water, engine.results());
    auto lg = [&](const char *name) {
        for (const auto *s : r->soln_aq) {
            if (s->solute == name)
                return std::log10(s->gamma);
        }
        return std::nan("");
    };
    double aw = std::nan(""), calcite = std::nan("");
    for (const auto *s : r->soln_aq) {
        if (s->solute == sw->batch->nameH2O)
            aw = s->gamma;
    }
    // Calcite saturation from the result's activities and the solid's log K at 25 degC.
    for (const one_rxn *x : sw->loader->sdata->rxnsSolid) {
        if (x->name != "Calcite" || !x->composition || !x->eqk)
            continue;
        thermo_prop tp;
        double logIAP = 0.0;
        for (int j = 0; j < x->composition->solute.size(); ++j) {
            for (const auto *s : r->soln_aq) {
                if (s->solute == x->composition->solute[j])
                    logIAP += x->composition->stoich.value(j) * std::log10(s->gamma * s->cmolal);
            }
        }
        one_rxn_eqk k = *x->eqk;
        calcite = std::pow(10.0, logIAP - tp.eqk_Log10(&k, 25.0));
        break;
    }
    std::printf("swmaj: %s after %d passes, pH %.4f, I %.5f, a_w %.5f, log gamma Na+ %.4f Ca++ %.4f HCO3- %.4f, "
                "calcite saturation %.4f\n",
                failed ? "FAILED" : "converged", r->loops, r->resultpH, r->ionicstrength, aw, lg("Na+"),
                lg("Ca++"), lg("HCO3-"), calcite);
}

void BM_speciate_seawater(benchmark::State &state)
{
    seawater_case::seawater *sw = seawaterCase();
    if (!sw) {
        state.SkipWithError("the cmp database or the swmaj input is missing");
        return;
    }
    // Argument: the linear solver, 0 sparse LU, 1 dense complete pivoting.
    const int previous = sw->batch->ctrlset->matsolver;
    sw->batch->ctrlset->matsolver = int(state.range(0));
    for (auto _ : state) {
        sim0D engine;
        one_chargeBalance_setup cb;
        benchmark::DoNotOptimize(engine.driver(sw->batch.get(), &cb, sw->water));
        sw->batch->attach_result(sw->water, engine.results());
    }
    sw->batch->ctrlset->matsolver = previous;
}
BENCHMARK(BM_speciate_seawater)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The loader and the engine log to the debug channel; keep the report readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (seawater_case::seawater *sw = seawaterCase())
        summary(sw);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
