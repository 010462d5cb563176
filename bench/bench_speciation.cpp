// Speciation of sea waters with the cmp database, loaded once: the EQ3NR major-ion sea
// water (swmaj), the full sea water of swtst without its redox elements, and a series
// of growing systems made of the first elements of swtst (H and O counted). Prints one
// line per water (size, passes, start sweeps), then times whole runs (transfer, start,
// passes, result record and its attachment to the water) with the sparse and the dense
// solver, and the engine alone (driver and result record, the attachment left out).

#include "seawater_case.h"
#include "sim0D.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct bench_water
{
    QString label;
    seawater_case::water_case wc;
};

seawater_case::database *database()
{
    static std::unique_ptr<seawater_case::database> db = [] {
        auto d = std::make_unique<seawater_case::database>();
        const QString path = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        if (!QFileInfo::exists(path) || !d->load(path))
            d.reset();
        return d;
    }();
    return db.get();
}

// A water of an input over the loaded database; null when it cannot be built.
std::unique_ptr<bench_water> makeWater(const QString &label, const QString &input, const QSet<QString> &drop,
                                       int maxElements)
{
    seawater_case::database *db = database();
    if (!db)
        return nullptr;
    auto w = std::make_unique<bench_water>();
    w->label = label;
    const QString path = QString(TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/") + input;
    if (!w->wc.from_input(*db, path, 25.0, 1.02336, drop, maxElements, label)) {
        std::printf("%s: not built, %s\n", qPrintable(label), qPrintable(w->wc.problem));
        return nullptr;
    }
    return w;
}

std::vector<std::unique_ptr<bench_water>> &waters()
{
    static std::vector<std::unique_ptr<bench_water>> all = [] {
        std::vector<std::unique_ptr<bench_water>> out;
        auto add = [&](std::unique_ptr<bench_water> w) {
            if (w)
                out.push_back(std::move(w));
        };
        const QSet<QString> redox = seawater_case::redox_elements();
        add(makeWater("swmaj", "swmaj.3i", {}, 0));
        add(makeWater("swtst", "swtst.3i", redox, 0));
        for (int elements : {9, 13, 17, 21, 26})
            add(makeWater(QString("swtst-%1").arg(elements), "swtst.3i", redox, elements));
        return out;
    }();
    return all;
}

void summary(bench_water &w)
{
    sim0D engine;
    one_chargeBalance_setup cb;
    const bool failed = engine.driver(w.wc.batch, &cb, w.wc.water);
    const one_water_result *r = w.wc.batch->attach_result(w.wc.water, engine.results());
    std::printf("%-9s %2d elements %4d species %4d reactions %3d basis: %s in %d passes after %d start sweeps, "
                "pH %.4f, I %.5f, %d species below the bound\n",
                qPrintable(w.label), int(w.wc.batch->elements.size()), engine.model()->nspecies,
                engine.model()->nrxnfast, int(engine.reduction().basis().size()), failed ? "FAILED" : "converged",
                r->loops, engine.start_sweeps(), r->resultpH, r->ionicstrength,
                int(engine.species_below_bound().size()));
}

void BM_speciate(benchmark::State &state, bench_water *w, int solver)
{
    sim_data *batch = w->wc.batch;
    const int previous = batch->ctrlset->matsolver;
    batch->ctrlset->matsolver = solver;
    int passes = 0, species = 0;
    for (auto _ : state) {
        sim0D engine;
        one_chargeBalance_setup cb;
        benchmark::DoNotOptimize(engine.driver(batch, &cb, w->wc.water));
        passes = batch->attach_result(w->wc.water, engine.results())->loops;
        species = engine.model()->nspecies;
    }
    batch->ctrlset->matsolver = previous;
    state.counters["passes"] = passes;
    state.counters["species"] = species;
    state.counters["elements"] = double(batch->elements.size());
}

void BM_engine(benchmark::State &state, bench_water *w)
{
    sim_data *batch = w->wc.batch;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        one_water_result *r = nullptr;
        {
            sim0D engine;
            one_chargeBalance_setup cb;
            benchmark::DoNotOptimize(engine.driver(batch, &cb, w->wc.water));
            r = engine.results();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        batch->attach_result(w->wc.water, r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The loader and the engine log to the debug channel; keep the report readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (waters().empty())
        std::printf("the cmp database or the EQ3NR inputs are missing\n");
    for (auto &w : waters())
        summary(*w);
    for (auto &w : waters()) {
        for (int solver : {0, 1}) {
            const std::string name = "BM_speciate/" + w->label.toStdString() + (solver ? "/dense" : "/sparse");
            benchmark::RegisterBenchmark(name.c_str(), BM_speciate, w.get(), solver)->Unit(benchmark::kMicrosecond);
        }
        const std::string engine = "BM_engine/" + w->label.toStdString();
        benchmark::RegisterBenchmark(engine.c_str(), BM_engine, w.get())->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
