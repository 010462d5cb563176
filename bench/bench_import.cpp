// Import of the public cmp.d0 (3 MB): read, fit and write, as the Data Parser runs it.
#include "dbEQ36v96_read.h"
#include "db_prompt.h"
#include "dbparse_import.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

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
        dbEQ36v96_read reader;
        benchmark::DoNotOptimize(reader.fmEQ3v1996(source));
    }
}
BENCHMARK(BM_read_cmp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
