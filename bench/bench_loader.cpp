// Cost of a full load of the default "cmp" thermodynamic database: every table, the
// sorting into standard, redox and organic lists, the active lists and the solid links.

#include "dbreader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <memory>

namespace {

class silent_notice final : public db_version_notice
{
public:
    void show_notice(const QString &) override {}
};

void BM_load_cmp(benchmark::State &state)
{
    const QString path = QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db");
    if (!QFile::exists(path)) {
        state.SkipWithError("db-EQ3v1996-cmp.db not built");
        return;
    }
    silent_notice notice;
    dbreader::set_version_notice(&notice);
    one_ctrlset ctrl;
    ctrl.redox = true;
    sim_data given;
    given.dbref = path;
    given.ctrlset = &ctrl;
    for (auto _ : state) {
        auto reader = std::make_unique<dbreader>();
        if (reader->db_retrieve_data(&given) != 0) {
            state.SkipWithError("load failed");
            break;
        }
        reader->db_manage_data(&given);
        reader->db_set_solid_multipleRxns();
        benchmark::DoNotOptimize(reader->sdata->nrxnsAq);
        // Freeing the data set is not part of a load.
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    dbreader::set_version_notice(nullptr);
}
BENCHMARK(BM_load_cmp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The loader's diagnostic lines would dominate the timing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
