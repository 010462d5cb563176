// From the set-up page to a simulation: every shipped example speciated and exported
// through the page's Export SDB entry, with and without a solid, and run by the console
// program to its end with every element closed; the sea water with calcite run for a few
// steps and its data file read back by a recovery.
#include "tovu_test.h"

#include "dialog_gates_script.h"
#include "simulator/export_sdb.h"
#include "setup/water_fixture.h"
#include "simulator/tovubk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <sstream>

namespace {

QAction *menu_entry(setup &page, const QString &menu, const QString &entry)
{
    for (QToolButton *b : page.findChildren<QToolButton *>())
        if (b->text() == menu)
            for (QAction *a : b->menu()->actions())
                if (a->text() == entry)
                    return a;
    return nullptr;
}

export_sdb *export_window()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<export_sdb *>(w))
            return e;
    return nullptr;
}

// A run of tovubk on the folder's input, stopped after `steps` steps.
struct limited_run
{
    std::ostringstream out;
    std::istringstream in;
    tovubk sim;
    int result = -1;

    limited_run(const QString &folder, int steps, const QStringList &extra = {})
    {
        sim.console = &out;
        sim.console_in = &in;
        sim.on_progress = [this, steps](const tovubk_progress &p) {
            if (p.step_count >= steps)
                sim.request_stop();
        };
        std::vector<std::string> texts = {"tovubk", "-ip", folder.toStdString(), "-i", "sea",
                                          "-op", (folder + "/out").toStdString()};
        for (const QString &e : extra)
            texts.push_back(e.toStdString());
        std::vector<const char *> argv;
        for (const std::string &t : texts)
            argv.push_back(t.c_str());
        sim.set_command_argv(static_cast<int>(argv.size()), argv.data());
        result = sim.tovubk_start();
    }
    QString console() const { return QString::fromStdString(out.str()); }
};

// Every export window gone, before the page whose batch it shows.
struct export_windows_closed
{
    ~export_windows_closed()
    {
        QList<QPointer<export_sdb>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<export_sdb *>(w))
                windows << e;
        for (const QPointer<export_sdb> &e : windows)
            delete e.data();
    }
};

// The page's Export SDB window on a speciated example, with the solid reaction chosen
// (none when empty) and the file located at `path`; the export's boxes in `gates`.
export_sdb *export_from_page(water_fixture::water_page &w, dialog_gates_script &gates, const QString &solid,
                             const QString &path)
{
    menu_entry(w.page, "Navigate", "Export SDB File")->trigger();
    export_sdb *window = export_window();
    if (!window)
        return nullptr;
    window->findChild<QComboBox *>("comboBox_rxnType")->setCurrentIndex(2);
    auto *rxns = window->findChild<QTableWidget *>("tableWidget_rxns");
    rxns->clearSelection();
    if (!solid.isEmpty())
        for (QTableWidgetItem *item : rxns->findItems(solid, Qt::MatchExactly))
            item->setSelected(true);
    window->findChild<QPushButton *>("pushButton_rxnsSelect")->click();
    gates.saveAnswers << path;
    window->findChild<QPushButton *>("pushButton_locate")->click();
    window->findChild<QPushButton *>("pushButton_export")->click();
    return window;
}

} // namespace

class test_sdb_export_page : public QObject
{
    Q_OBJECT

private slots:
    void examples_export_and_run_data();
    void examples_export_and_run();
    void sea_water_from_the_page_to_a_run();
    void locate_clears_what_the_last_export_said();
};

void test_sdb_export_page::examples_export_and_run_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("solid");
    // The iron water is reduced and holds no dissolved oxygen: its Fe(III) species, written
    // with O2(aq), are left out with a note, and the rest runs.
    for (const char *example : {"swmaj-seawater.jsdb", "river-water.jsdb", "iron-redox-calcite.jsdb"}) {
        QTest::newRow(qPrintable(QString("%1, water alone").arg(example))) << QString(example) << QString();
        QTest::newRow(qPrintable(QString("%1, calcite").arg(example))) << QString(example) << QString("Calcite");
    }
}

void test_sdb_export_page::examples_export_and_run()
{
    QFETCH(QString, example);
    QFETCH(QString, solid);
    WATER_REQUIRE_EXAMPLE(example);
    water_fixture::water_page w(example);
    const export_windows_closed closed;
    dialog_gates_script gates;
    w.run();
    QCOMPARE(w.status(), QStringLiteral("     DONE"));
    for (const one_rxn *r : w.sd()->rxnsSolid)
        QVERIFY2(w.page.retrieve_sbatch()->find_idxBatch_solid(r->name_species) != tovu_not_found, qPrintable(r->name));

    QTemporaryDir dir;
    export_sdb *window = export_from_page(w, gates, solid, dir.path() + "/run.sdb");
    QVERIFY(window);
    // Its first open lies whole on the screen, Close included.
    const QRect available = static_cast<QWidget *>(window)->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                       .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                       .arg(frame.height()).arg(available.width())
                                                       .arg(available.height())));
    QCOMPARE(window->exported_reactions().size(), solid.isEmpty() ? 0 : 1);
    for (const dialog_gates_script::shown &b : gates.boxes)
        QVERIFY2(b.kind != dialog_gates::icon::warning, qPrintable(b.text));
    QVERIFY(QFile::exists(dir.path() + "/run.sdb"));

    // The console program on the file, to the end of its run.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TOVUBK_PROGRAM), {"-ip", ".", "-i", "run", "-op", "out"});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(600000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(p.exitCode() == 0, qPrintable(out.right(3000)));
    QVERIFY(out.contains("\t  END OF SIMULATION REACHED.\n"));
    QVERIFY(!out.contains("problem resolving"));

    // Every element ends where it started, to 1e-9 of its start.
    const QRegularExpressionMatch end =
        QRegularExpression("MASS CLOSURE AT END \\(mol, part of start\\) :(.*)\n").match(out);
    QVERIFY(end.hasMatch());
    const QStringList words = end.captured(1).split(' ', Qt::SkipEmptyParts);
    QVERIFY(words.size() >= 9 && words.size() % 3 == 0);
    for (qsizetype e = 0; e + 2 < words.size(); e += 3)
        QVERIFY2(std::fabs(words.at(e + 2).toDouble()) < 1e-9, qPrintable(end.captured(0)));
}

void test_sdb_export_page::sea_water_from_the_page_to_a_run()
{
    WATER_REQUIRE_EXAMPLE("swmaj-seawater.jsdb");
    water_fixture::water_page w("swmaj-seawater.jsdb");
    const export_windows_closed closed;
    dialog_gates_script gates;
    w.run();
    QCOMPARE(w.status(), QStringLiteral("     DONE"));

    menu_entry(w.page, "Navigate", "Export SDB File")->trigger();
    export_sdb *window = export_window();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("SDB Export Manager"));
    auto *elements = window->findChild<QTableWidget *>("tableWidget_elements");
    QCOMPARE(elements->rowCount(), 9); // seven elements, then H+ and H2O
    QStringList rows;
    for (int r = 0; r < elements->rowCount(); ++r)
        rows << elements->item(r, 0)->text() + " " + elements->item(r, 1)->text();
    QCOMPARE(rows, (QStringList{"C HCO3-", "Ca Ca++", "Cl Cl-", "K K+", "Mg Mg++", "Na Na+", "S SO4--", "H H+",
                                "O H2O"}));

    // A solid reaction as the kinetic one, then Locate and Export.
    window->findChild<QComboBox *>("comboBox_rxnType")->setCurrentIndex(2);
    auto *rxns = window->findChild<QTableWidget *>("tableWidget_rxns");
    auto choose = [&](const QString &name) {
        rxns->clearSelection();
        const QList<QTableWidgetItem *> found = rxns->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        found.first()->setSelected(true);
        window->findChild<QPushButton *>("pushButton_rxnsSelect")->click();
        QCOMPARE(window->exported_reactions().size(), 1);
    };
    QTemporaryDir dir;
    gates.saveAnswers << dir.path() + "/sea.sdb";
    window->findChild<QPushButton *>("pushButton_locate")->click();

    // Every solid reaction of the example comes with its solid record.
    for (const one_rxn *r : w.sd()->rxnsSolid)
        QVERIFY2(w.page.retrieve_sbatch()->find_idxBatch_solid(r->name_species) != tovu_not_found, qPrintable(r->name));
    choose("Calcite");
    window->findChild<QPushButton *>("pushButton_export")->click();
    QVERIFY2(gates.boxes.isEmpty(), qPrintable(gates.boxes.value(0).text)); // written without a note
    QVERIFY(QFile::exists(dir.path() + "/sea.sdb"));

    // A few steps of the simulator on it.
    limited_run first(dir.path(), 5);
    QCOMPARE(first.result, int(tovubk::run_terminated));
    QCOMPARE(first.sim.termination_message(), std::string("RUN STOPPED BY THE USER"));
    QVERIFY2(first.console().contains("\t>>  Solutes data sorter, identified 35 / 35.\n"), qPrintable(first.console()));
    QCOMPARE(first.sim.step_count, 5);
    QCOMPARE(first.sim.NSOLUTE, 35);
    QCOMPARE(first.sim.NRXN_EQ, 26);
    QCOMPARE(first.sim.NRXN_KIN, 1);

    // Its data file read back: the run goes on from its last block.
    const int blocks = first.sim.output_count;
    QVERIFY(blocks >= 2);
    limited_run second(dir.path(), 8, {"-recover", "dout", QString::number(blocks)});
    QVERIFY2(second.console().contains(QString("\t>>  RECOVER: READING SEGMENT %1\n").arg(blocks)),
             qPrintable(second.console()));
    QCOMPARE(second.sim.termination_message(), std::string("RUN STOPPED BY THE USER"));
    QCOMPARE(second.sim.step_count, 8);
    const pt_cell &a = *first.sim.batch_cell;
    const pt_cell &b = *second.sim.batch_cell;
    QVERIFY(b.sed.porosity > 0.0 && b.sed.porosity < 1.0);
    const int na = second.sim.index_solute("na+");
    QVERIFY(na > 0);
    QVERIFY(std::fabs(b.solute[na].molal / a.solute[na].molal - 1.0) < 1e-3);
}

void test_sdb_export_page::locate_clears_what_the_last_export_said()
{
    WATER_REQUIRE_EXAMPLE("swmaj-seawater.jsdb");
    water_fixture::water_page w("swmaj-seawater.jsdb");
    const export_windows_closed closed;
    dialog_gates_script gates;
    w.run();
    menu_entry(w.page, "Navigate", "Export SDB File")->trigger();
    export_sdb *window = export_window();
    QVERIFY(window);
    auto *line = window->findChild<QLabel *>("label_written");
    auto *locate = window->findChild<QPushButton *>("pushButton_locate");
    auto *exportButton = window->findChild<QPushButton *>("pushButton_export");
    const QString first = QStringLiteral("Nothing written: No file is chosen: use Locate first.");
    window->findChild<QComboBox *>("comboBox_rxnType")->setCurrentIndex(2);
    auto *rxns = window->findChild<QTableWidget *>("tableWidget_rxns");
    for (QTableWidgetItem *item : rxns->findItems(QStringLiteral("Calcite"), Qt::MatchExactly))
        item->setSelected(true);
    window->findChild<QPushButton *>("pushButton_rxnsSelect")->click();

    exportButton->click();
    QCOMPARE(line->text(), first);
    gates.saveAnswers << QString(); // Locate cancelled: nothing chosen, nothing changes
    locate->click();
    QCOMPARE(line->text(), first);

    QTemporaryDir dir;
    const QString path = dir.path() + "/sea.sdb";
    gates.saveAnswers << path;
    locate->click();
    QCOMPARE(line->text(), QString());
    exportButton->click();
    QVERIFY2(line->text().startsWith(QStringLiteral("Written to ")), qPrintable(line->text()));

    // A new file leaves the line of the old one behind too.
    gates.saveAnswers << dir.path() + "/other.sdb";
    locate->click();
    QCOMPARE(line->text(), QString());
    QVERIFY(QFile::exists(path));
}

TOVU_TEST_MAIN(test_sdb_export_page)
#include "test_sdb_export_page.moc"
