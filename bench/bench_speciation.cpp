// Speciation of sea waters with the cmp database, loaded once: the EQ3NR major-ion sea
// water (swmaj), the full sea water of swtst without its redox elements, and a series
// of growing systems made of the first elements of swtst (H and O counted). Prints one
// line per water (size, passes, start sweeps), then times whole runs (transfer, start,
// passes, result record and its attachment to the water) with the sparse and the dense
// solver, and the engine alone (driver and result record, the attachment left out).
// A redox water is timed too, "iron-rules": the conditions of the shipped iron example (Na,
// Cl, Ca, C, Fe at pH 7, calcium by calcite saturation, Fe+++/Fe++ = 1e-13 by the Fe+++
// pair), but over the chemical system the collection rules make of its elements with redox
// on, O2(aq) and its condition kept: a larger system than the example, which drops them.

#include "setup/chemsys_rules.h"
#include "seawater_case.h"
#include "engine/sim0D.h"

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

seawater_case::database *redoxDatabase()
{
    static std::unique_ptr<seawater_case::database> db = [] {
        auto d = std::make_unique<seawater_case::database>();
        const QString path = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        if (!QFileInfo::exists(path) || !d->load(path, true))
            d.reset();
        return d;
    }();
    return db.get();
}

// The iron example's water over the collection rules' system; null when it cannot be built.
std::unique_ptr<bench_water> ironWater()
{
    seawater_case::database *db = redoxDatabase();
    if (!db)
        return nullptr;
    auto w = std::make_unique<bench_water>();
    w->label = "iron-rules";
    seawater_case::water_case &wc = w->wc;
    wc.init_batch(*db);
    sbatch *sb = wc.sb.get();
    sim_data *sd = wc.batch;
    chemsys_rules rules(sb, db->loader.get());
    if (rules.assemble_system({"Na", "Cl", "Ca", "C", "Fe"}) != chemsys_rules::status_ok) {
        std::printf("iron-rules: not built, %s\n", qPrintable(rules.messages.join("; ")));
        return nullptr;
    }
    rules.compile_redoxPairsList();
    // The Fe+++ couple chosen, the other iron couples unused, as the element browser does.
    const chemsys_rules::redox_choice choice = seawater_case::couple_choice(sd, "Fe", "Fe+++");
    const int fe = sb->find_idxBatch_element("Fe");
    if (choice.pairs_selected.size() != 1 || fe < 0 || rules.add_redoxComponents(sd->elements.at(fe), choice)) {
        std::printf("iron-rules: not built, no Fe+++ pair\n");
        return nullptr;
    }
    if (!wc.add_water({{"Na", 0.01}, {"Cl", 0.01}, {"Ca", 0.002}, {"C", 0.004}, {"Fe", 1e-4}}, 7.0, 25.0, 1.0,
                      "iron water")) {
        std::printf("iron-rules: not built, %s\n", qPrintable(wc.problem));
        return nullptr;
    }
    one_water *water = wc.water;
    one_elementComp *ca = water->composition.value(sb->find_idxBatch_element("Ca"));
    one_elementComp *iron = water->composition.value(fe);
    if (!ca || !iron)
        return nullptr;
    ca->compoption = comp_solid;
    ca->solidname = "Calcite";
    iron->compoption = comp_redox;
    iron->redoxname = "Fe+++";
    iron->typeeqn = eqn_solutes_ratio;
    iron->solratio = 1e-13;
    water->redox = true;
    water->redoxO2g = sd->adopt(sb->setup_one_elementComp(sd->nameO2aq));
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
        add(ironWater());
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
    std::printf("%-10s %2d elements %4d species %4d reactions %4d solids %3d basis: %s in %d passes after %d start "
                "sweeps, pH %.4f, I %.5f, %d species below the bound\n",
                qPrintable(w.label), int(w.wc.batch->elements.size()), engine.model()->nspecies,
                engine.model()->nrxnfast, engine.model()->nsolids, int(engine.reduction().basis().size()),
                failed ? "FAILED" : "converged",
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
        std::unique_ptr<one_water_result> r;
        {
            sim0D engine;
            one_chargeBalance_setup cb;
            benchmark::DoNotOptimize(engine.driver(batch, &cb, w->wc.water));
            r = engine.results();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        batch->attach_result(w->wc.water, std::move(r));
    }
}

// Attaching a run's result to the water alone: its records registered with the batch
// and the result it replaces freed.
void BM_attach(benchmark::State &state, bench_water *w)
{
    sim_data *batch = w->wc.batch;
    int records = 0;
    for (auto _ : state) {
        std::unique_ptr<one_water_result> r;
        {
            sim0D engine;
            one_chargeBalance_setup cb;
            benchmark::DoNotOptimize(engine.driver(batch, &cb, w->wc.water));
            r = engine.results();
        }
        records = 1 + int(r->soln_elem.size() + r->soln_aq.size() + r->soln_gas.size() + r->soln_aqrxns.size() +
                          r->soln_solidrxns.size() + r->soln_gasrxns.size()) + (r->soln_rxnH2O ? 1 : 0);
        const auto start = std::chrono::steady_clock::now();
        batch->attach_result(w->wc.water, std::move(r));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["records"] = records;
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
        const std::string attach = "BM_attach/" + w->label.toStdString();
        benchmark::RegisterBenchmark(attach.c_str(), BM_attach, w.get())->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
