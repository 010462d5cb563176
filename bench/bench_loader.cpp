// Cost of a full load of the default "cmp" thermodynamic database: every table, the
// sorting into standard, redox and organic lists, the active lists and the solid links.
// Once as built, once from a copy without its indexes: the load reads each table in one
// pass, so the two should cost the same.

#include "thermodb/dbreader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

class silent_notice final : public db_version_notice
{
public:
    void show_notice(const QString &) override {}
};

const QString cmp_path = QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db");

// A copy of the database with every index of its own dropped; empty on failure.
QString copy_without_indexes(const QTemporaryDir &dir)
{
    const QString copy = dir.filePath(QStringLiteral("cmp-no-indexes.db"));
    if (!QFile::copy(cmp_path, copy))
        return QString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_copy"));
        db.setDatabaseName(copy);
        ok = db.open();
        QStringList indexes;
        QSqlQuery q(db);
        // Indexes of UNIQUE and PRIMARY KEY constraints have no statement and cannot go.
        ok = ok && q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        while (ok && q.next())
            indexes.append(q.value(0).toString());
        q.finish();
        for (const QString &index : std::as_const(indexes))
            ok = ok && q.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index));
        ok = ok && !indexes.isEmpty();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_copy"));
    return ok ? copy : QString();
}

void load(benchmark::State &state, const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path)) {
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The loader's diagnostic lines would dominate the timing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    const QString bare = QFile::exists(cmp_path) ? copy_without_indexes(dir) : QString();
    benchmark::RegisterBenchmark("BM_load_cmp/with_indexes", [](benchmark::State &s) { load(s, cmp_path); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_load_cmp/without_indexes", [bare](benchmark::State &s) { load(s, bare); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
