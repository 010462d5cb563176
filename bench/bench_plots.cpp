// The plots window's water click: one water of a result file selected and deselected again in
// the file browser, with n waters already stacked. Every click rebuilds the stack from the
// selection, so its cost must not grow with what is stacked.

#include "plots/plots_driver.h"
#include "plots_fixture.h"
#include "widget_bench_main.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int fileWaters = 520;

// One project of fileWaters waters, each with the coast project's sea-water result.
const QString &projectFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        using namespace plots_fixture;
        project_def p = coast();
        const water_def sea = p.waters[0];
        p.waters.clear();
        for (int k = 0; k < fileWaters; ++k) {
            water_def w = sea;
            w.name = QStringLiteral("W%1").arg(k + 1);
            w.pH = 6.0 + 0.004 * k;
            p.waters.append(w);
        }
        const QString file = dir.filePath("many/many.jsdb");
        if (!write(file, p))
            qFatal("cannot write the benchmark project");
        return file;
    }();
    return path;
}

void toggle(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->setCurrentItem(item, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void BM_WaterClick(benchmark::State &state)
{
    const int stacked = int(state.range(0));
    const QString file = projectFile();
    plots_driver w;
    w.load_files(QFileInfo(file).path());
    auto *tree = w.findChild<QTreeWidget *>("treeWidget_directory");
    QTreeWidgetItem *fileItem = tree->topLevelItem(0)->child(0);
    toggle(tree, fileItem);
    for (int k = 0; k < stacked; ++k)
        toggle(tree, fileItem->child(k));
    if (w.stack().size() != stacked)
        state.SkipWithError("the waters did not stack");
    QTreeWidgetItem *extra = fileItem->child(fileWaters - 1);
    // One click an iteration: it selects the extra water, and the next one deselects it.
    for (auto _ : state)
        toggle(tree, extra);
}
BENCHMARK(BM_WaterClick)->Arg(10)->Arg(100)->Arg(400)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_widget_benchmarks(argc, argv);
}
