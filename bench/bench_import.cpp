// Import of the public cmp.d0 (3 MB): read, fit and write, as the Data Parser runs it;
// and PHREEQC files of 10 000 and 100 000 aqueous species, read alone and imported.
#include "importers/dbEQ36v96_read.h"
#include "importers/dbPHQC3_read.h"
#include "importers/db_prompt.h"
#include "importers/dbimport_run.h"
#include "dbtools/dbparse_import.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

namespace {

// The adjacent literals join at compile time, so the data directory is fixed by the build. Both
// cmp benchmarks test that the file exists before their loops and report a skip if it does not.
const QString source = QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/cmp.d0");

void BM_import_cmp(benchmark::State &state)
{
    if (!QFile::exists(source)) {
        state.SkipWithError("public cmp.d0 not available");
        return;
    }
    QTemporaryDir dir;
    db_prompt_headless yes(true);
    dbparse_import_job job;
    job.dbtype = eq36_96_cmp;
    job.source = source;
    // Every pass imports to this one path, so from the second pass on the import meets whatever
    // the pass before left there.
    job.target = dir.filePath(QStringLiteral("cmp.db"));
    for (auto _ : state) {
        const dbparse_import_result r = dbparse_import_eq36(job, &yes);
        if (!r.ok()) {
            state.SkipWithError("import failed");
            return;
        }
    }
}
BENCHMARK(BM_import_cmp)->Unit(benchmark::kMillisecond);

void BM_read_cmp(benchmark::State &state)
{
    if (!QFile::exists(source)) {
        state.SkipWithError("public cmp.d0 not available");
        return;
    }
    for (auto _ : state) {
        // The reader is built and destroyed inside the timed loop, so both count towards the
        // figure, unlike in BM_read_phreeqc_species.
        dbEQ36v96_read reader;
        benchmark::DoNotOptimize(reader.fmEQ3v1996(source));
    }
}
BENCHMARK(BM_read_cmp)->Unit(benchmark::kMillisecond);

// A PHREEQC file in the marker layout with n aqueous species, each formed from the
// same two basis species: every reaction line names all the species known before it.
QString phreeqcFile(const QTemporaryDir &dir, int n)
{
    const QString path = dir.filePath(QStringLiteral("species-%1.dat").arg(n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QByteArray text = "SOLUTION_MASTER_SPECIES\nH H+ -1 H 1.008\nO H2O 0 O 16\nC CO3-2 2 HCO3 12.0111\n"
                      "Na Na+ 0 Na 22.99\n#   redox-uncoupled gases\nSOLUTION_SPECIES\nH+ = H+\nH2O = H2O\n"
                      "CO3-2 = CO3-2\nNa+ = Na+\n# redox-uncoupled gases\nHdg = Hdg\n# aqueous species\n";
    // The log K cycles through 0.5 to 6.5 while the name stays unique: i = 8 gives NaCO3x8- with
    // -log_k 1.5. The charges balance, +1 and -2 making the trailing minus.
    for (int i = 0; i < n; ++i)
        text += "Na+ + CO3-2 = NaCO3x" + QByteArray::number(i) + "-\n\t-log_k " + QByteArray::number(i % 7) + ".5\n";
    text += "PHASES\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\t-log_k -8.48\n# Gases...\nCO2(g)\n\tCO2 = CO2\n"
            "\t-log_k -1.468\nGAS_BINARY_PARAMETERS\n";
    f.write(text);
    // The destructor of f closes the file as the function returns, so the text is flushed before
    // the caller opens the path.
    return path;
}

void BM_read_phreeqc_species(benchmark::State &state)
{
    QTemporaryDir dir;
    // The file is written once, ahead of the loop, so generating it is not timed.
    const QString path = phreeqcFile(dir, int(state.range(0)));
    db_prompt_headless yes(true);
    for (auto _ : state) {
        auto reader = std::make_unique<dbPHQC3_read>();
        reader->setPrompt(&yes);
        reader->setSolutesDBPath(QString());
        // The count guards against a reader that returns 0 after stopping early, which would
        // otherwise be timed as a fast read. It is a lower bound because the file also defines
        // basis species.
        if (reader->fmPHQC3(path) != 0 || reader->solutes.size() < state.range(0)) {
            state.SkipWithError("read failed");
            return;
        }
        // The Data Parser keeps its readers while it is open: freeing is no part of a read.
        state.PauseTiming();
        // Reset here, while the clock is stopped; left to the end of the scope, the destructor
        // would run after ResumeTiming and be timed.
        reader.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_read_phreeqc_species)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_import_phreeqc_species(benchmark::State &state)
{
    QTemporaryDir dir;
    db_prompt_headless yes(true);
    dbimport_job job;
    job.source = phreeqcFile(dir, int(state.range(0)));
    job.target = dir.filePath(QStringLiteral("species.db"));
    job.solutesDB_set = true;
    for (auto _ : state) {
        if (!dbimport_phreeqc(job, &yes).ok()) {
            state.SkipWithError("import failed");
            return;
        }
    }
}
BENCHMARK(BM_import_phreeqc_species)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Switches off debug messages of the default category before any benchmark runs, so that
    // writing them is not timed.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
