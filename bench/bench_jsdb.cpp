// Reading and writing a ".jsdb" project of 100 speciated waters; saving 100 000 and 300 000 plain
// waters, its time and its peak memory; the memory a read of a 200 MB project adds, for projects
// made mostly of waters and mostly of elements.

#include "project/jsdbfile_mgr.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

one_comp_elements *composition(int nelements)
{
    auto *c = new one_comp_elements;
    for (int k = 0; k < nelements; ++k) {
        c->element.append(QString("E%1").arg(k));
        c->stoich.append(k + 1.0);
        c->element_id.append(k);
    }
    c->count = nelements;
    return c;
}

one_rxn *reaction(const QString &name)
{
    auto *r = new one_rxn;
    r->name = name;
    r->formula = name;
    r->expression = name + " = S0 + S1";
    r->type = aqueous;
    r->elemental = composition(2);
    r->composition = new one_comp_solutes;
    for (int k = 0; k < 3; ++k) {
        r->composition->solute.append(QString("S%1").arg(k));
        r->composition->stoich.append(k - 1.0);
        r->composition->solute_id.append(k);
    }
    r->eqk = new one_rxn_eqk;
    for (int k = 0; k < 8; ++k) {
        r->eqk->order_idx.append(k);
        r->eqk->coeff.append(1.0 / (k + 3.0));
        r->eqk->quotient.append(k);
        r->eqk->eqkLog10.append(-k * 1.5);
        r->eqk->temperature.append(k * 40.0);
    }
    return r;
}

// A chemical system of 12 elements, nsolutes solutes, as many aqueous reactions and half
// as many solid reactions, and 100 waters, each with 12 conditions and a result over the
// whole system.
std::unique_ptr<sbatch> project(const QString &file, int nsolutes, int nwaters = 100, int nelements = 12)
{
    const int nrxns = nsolutes, nsolids = nsolutes / 2;
    auto batch = std::make_unique<sbatch>();
    sim_data *sd = batch->sdata;
    sd->file = file;
    sd->ctrlset = sd->make<one_ctrlset>();
    sd->nameO2aq = "O2(aq)";
    for (int i = 0; i < nelements; ++i) {
        one_element *el = sd->make<one_element>();
        el->symbol = QString("E%1").arg(i);
        el->molwt = 10.0 + i;
        sd->elements.append(el);
    }
    for (int i = 0; i < nsolutes; ++i) {
        auto *s = new one_solute;
        s->name = QString("S%1").arg(i);
        s->composition = composition(2);
        sd->solutes.append(sd->adopt(s));
    }
    for (int i = 0; i < nrxns; ++i)
        sd->rxnsAq.append(sd->adopt(reaction(QString("R%1").arg(i))));
    for (int i = 0; i < nsolids; ++i) {
        sd->rxnsSolid.append(sd->adopt(reaction(QString("M%1").arg(i))));
        auto *m = new one_solid;
        m->name = QString("M%1").arg(i);
        m->idrxns = {i};
        m->composition = composition(3);
        sd->solids.append(sd->adopt(m));
    }
    for (int i = 0; i < nwaters; ++i) {
        one_water *w = batch->factory.setup_one_water();
        w->name = QString("water %1").arg(i);
        for (int k = 0; k < 12; ++k) {
            auto *c = new one_elementComp;
            c->element = QString("E%1").arg(k);
            c->molal = 1e-3 * (k + 1);
            w->composition.append(c);
        }
        auto *r = new one_water_result;
        r->converged = true;
        for (int k = 0; k < 12; ++k)
            r->soln_elem.append(new one_waterResult_element{QString("E%1").arg(k), 1e-3, 1e-3, 40.0});
        for (int k = 0; k < nsolutes; ++k)
            r->soln_aq.append(new one_waterResult_solute{QString("S%1").arg(k), "F", 1e-5, 1e-5, 0.8, 8e-6, 0, 0, tovu_not_found, {}});
        for (int k = 0; k < nrxns; ++k)
            r->soln_aqrxns.append(new one_waterResult_rxn{QString("R%1").arg(k), "F", -3.5, 0});
        for (int k = 0; k < nsolids; ++k)
            r->soln_solidrxns.append(new one_waterResult_rxn{QString("M%1").arg(k), "F", 2.5, -0.4});
        w->results = r;
        sd->waters.append(sd->adopt(w));
    }
    sd->nwaters = int(sd->waters.size());
    return batch;
}

void BM_jsdb_write(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    auto batch = project(dir.filePath("bench.jsdb"), int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(jsdbfile_mgr::jsdbfile_json_save(batch.get()));
}
// Results over 20 and over 80 aqueous species per water.
BENCHMARK(BM_jsdb_write)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_jsdb_read(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    auto batch = project(dir.filePath("bench.jsdb"), int(state.range(0)));
    if (jsdbfile_mgr::jsdbfile_json_save(batch.get()) != 0) {
        state.SkipWithError("cannot write the project");
        return;
    }
    for (auto _ : state) {
        auto mgr = std::make_unique<jsdbfile_mgr>();
        benchmark::DoNotOptimize(mgr->jsdbfile_json_read(dir.filePath("bench.jsdb")));
        // Freeing the records read is not part of reading.
        state.PauseTiming();
        mgr.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_jsdb_read)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

// 100 000 and 300 000 waters as the set-up page makes them, without results: the time of a save
// and the size of the file it writes; a save linear in the waters takes three times as long for
// three times as many.
std::unique_ptr<sbatch> plain_waters(const QString &path, int nwaters)
{
    auto batch = project(path, 0, 0);
    sim_data *sd = batch->sdata;
    for (int i = 0; i < nwaters; ++i) {
        one_water *w = batch->factory.setup_one_water();
        w->name = QString("w%1").arg(i);
        sd->waters.append(sd->adopt(w));
    }
    sd->nwaters = int(sd->waters.size());
    return batch;
}

void BM_jsdb_write_waters(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    const QString path = dir.filePath("waters.jsdb");
    auto batch = plain_waters(path, int(state.range(0)));
    for (auto _ : state) {
        if (jsdbfile_mgr::jsdbfile_json_save(batch.get()) != 0) {
            state.SkipWithError("the project was not saved");
            return;
        }
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_jsdb_write_waters)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A resident-set figure of this process in bytes ("VmHWM:" the high-water mark, "VmRSS:" now).
qint64 rss(const char *key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// A project of some 200 MB read in a child process, so that nothing this process freed before
// is reused: the memory the read adds at its peak, against the file's size. Arguments: waters,
// solutes, elements, and 1 for a file written without indentation.
void BM_jsdb_read_large(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jsdb");
    // Written by a child too, so that this process holds none of the freed project.
    const pid_t writer = fork();
    if (writer == 0) {
        auto batch = project(path, int(state.range(1)), int(state.range(0)), int(state.range(2)));
        if (state.range(3) == 0)
            _exit(jsdbfile_mgr::jsdbfile_json_save(batch.get()) == 0 ? 0 : 1);
        // The same document without indentation, as another program may write it.
        QFile f(path);
        const QByteArray compact =
            QJsonDocument(jsdbfile_mgr::json_document(batch.get())).toJson(QJsonDocument::Compact);
        _exit(f.open(QIODevice::WriteOnly) && f.write(compact) == compact.size() ? 0 : 1);
    }
    int written = -1;
    waitpid(writer, &written, 0);
    if (written != 0) {
        state.SkipWithError("cannot write the project");
        return;
    }
    const double size = double(QFileInfo(path).size());
    double added = 0.0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            // The heap the benchmarks before freed goes back to the system, so that the read
            // grows the resident set rather than reusing it; writing 5 to clear_refs then
            // starts the high-water mark afresh from what is resident.
            malloc_trim(0);
            QFile refs("/proc/self/clear_refs");
            if (refs.open(QIODevice::WriteOnly))
                refs.write("5");
            refs.close();
            const qint64 before = rss("VmRSS:");
            jsdbfile_mgr mgr;
            const bool failed = mgr.jsdbfile_json_read(path);
            const qint64 grown = failed ? -1 : rss("VmHWM:") - before;
            [[maybe_unused]] const auto n = write(fds[1], &grown, sizeof grown);
            _exit(0);
        }
        qint64 grown = -1;
        [[maybe_unused]] const auto n = read(fds[0], &grown, sizeof grown);
        waitpid(child, nullptr, 0);
        close(fds[0]);
        close(fds[1]);
        if (grown < 0) {
            state.SkipWithError("the project could not be read");
            return;
        }
        added = double(grown);
    }
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_per_file_size"] = added / size;
}
// 300 waters over 1 000 solutes; 600 000 or, compact, 1 400 000 elements and one water.
BENCHMARK(BM_jsdb_read_large)
    ->Args({300, 1000, 12, 0})
    ->Args({1, 0, 600000, 0})
    ->Args({1, 0, 1400000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The argument that makes this program measure one save of plain waters in itself and print
// "<peak bytes> <bytes before the save> <seconds> <file bytes>".
constexpr char save_peak_flag[] = "--jsdb-save-peak=";

int save_peak(int nwaters)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    const QString path = dir.filePath("waters.jsdb");
    auto batch = plain_waters(path, nwaters);
    const qint64 before = rss("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    if (jsdbfile_mgr::jsdbfile_json_save(batch.get()) != 0)
        return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%lld %lld %.6f %lld\n", static_cast<long long>(rss("VmHWM:")), static_cast<long long>(before),
                took.count(), static_cast<long long>(QFileInfo(path).size()));
    return 0;
}

// The peak memory of a save of 100 000 and 300 000 plain waters, the batch included. Each is
// measured in a fresh process, this program run again: its high-water mark (VmHWM) starts with
// the new program, so no case before can mask it. The time is the save's own.
void BM_jsdb_save_peak(benchmark::State &state)
{
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const std::string arg = save_peak_flag + std::to_string(state.range(0));
        char *const argv[] = {const_cast<char *>("bench_jsdb"), const_cast<char *>(arg.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char line[256] = {};
        FILE *in = fdopen(fds[0], "r");
        const bool got = in && std::fgets(line, sizeof line, in) != nullptr;
        if (in)
            std::fclose(in);
        int exited = -1;
        if (spawned == 0)
            waitpid(child, &exited, 0);
        long long peak = 0, before = 0, bytes = 0;
        double seconds = 0.0;
        if (spawned != 0 || !got || exited != 0
            || std::sscanf(line, "%lld %lld %lf %lld", &peak, &before, &seconds, &bytes) != 4) {
            state.SkipWithError("the save was not measured");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["batch_MB"] = double(before) / 1e6;
        state.counters["save_added_MB"] = double(peak - before) / 1e6;
        state.counters["file_MB"] = double(bytes) / 1e6;
    }
}
BENCHMARK(BM_jsdb_save_peak)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strncmp(argv[1], save_peak_flag, sizeof save_peak_flag - 1) == 0)
        return save_peak(std::atoi(argv[1] + sizeof save_peak_flag - 1));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
