// A comma-delimited export read back as a spreadsheet reads it: split at every comma.
// Runs on any project file with a speciated water: a project that the test writes from an
// engine run, and the shipped sea-water example when the build made it.

#include "results/export_format.h"
#include "project/jsdbfile_mgr.h"
#include "results_fixture.h"
#include "tovu_test.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

// Saves a freshly speciated project once, then runs the same check on each project row. The check
// loads the project, takes its first water with aqueous results, writes the export to a temporary
// file and compares the solute block with the records in memory. The saved path is shared by the
// slots, so the project must be written before the rows are built.
class TestExportRoundTrip : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString speciated;

private slots:
    void initTestCase()
    {
        results_fixture::speciated_project p;
        QVERIFY(!p.failed);
        speciated = dir.filePath("nacl.jsdb");
        // The save call is given only the batch, so the path has to be set in its data beforehand.
        p.batch.sdata->file = speciated;
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(&p.batch), 0);
    }

    void molalitiesReadBack_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("engine sodium chloride water") << speciated;
        // The sea-water example the build writes through the set-up page.
        QTest::newRow("swmaj example") << QStringLiteral(TOVU_EXAMPLES_DIR "/swmaj-seawater.jsdb");
    }
    void molalitiesReadBack()
    {
        QFETCH(QString, project);
        TOVU_REQUIRE_DATA(TOVU_HAVE_EXAMPLES, QFileInfo::exists(project), "the example projects are not built");
        jsdbfile_mgr mgr;
        QVERIFY(!mgr.jsdbfile_json_read(project));
        one_water *water = nullptr;
        // The null test on the results comes first, since a water may not have been run. Later
        // speciated waters are ignored.
        for (one_water *w : mgr.sdata->waters) {
            if (w->results && !w->results->soln_aq.isEmpty()) {
                water = w;
                break;
            }
        }
        QVERIFY2(water, "the project holds no speciated water");

        export_format::sections all;
        all.modelSetup = all.modelSolutes = all.waterComp = all.resultProps = true;
        all.resultSolutes = all.resultGamma = true;
        const QString path = dir.filePath("roundtrip.csv");
        const auto rows = export_format::content(mgr.sdata, water, all, QDateTime::currentDateTime());
        QCOMPARE(export_format::write_lines(path, export_format::lines(rows, export_format::comma), nullptr),
                 export_format::write_ok);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // Empty lines are kept here, so the offsets from the heading below count them too.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const int at = int(lines.indexOf(export_format::heading("RESULT WATER SOLUTE CONCENTRATIONS")));
        QVERIFY(at >= 0);
        const QList<one_waterResult_solute *> &solutes = water->results->soln_aq;
        QCOMPARE(lines.at(at + 1), QStringLiteral("no. of solutes : %1").arg(solutes.size()));
        QCOMPARE(lines.at(at + 2).split(','), (QStringList{"# Solute name", "formula", "molal", "Molar", "activity coef."}));
        for (int i = 0; i < solutes.size(); ++i) {
            const QStringList cells = lines.at(at + 3 + i).split(',');
            // A comma inside a name or formula would give a sixth cell. Checking the count first
            // also keeps the indexing below in range.
            QCOMPARE(cells.size(), 5);
            QCOMPARE(cells.at(0), solutes.at(i)->solute);
            bool ok = false;
            const double molal = cells.at(2).toDouble(&ok);
            QVERIFY(ok);
            const double m = solutes.at(i)->cmolal;
            // Equal to the printed digits: six significant ones.
            QCOMPARE(molal, QString::number(m, 'g', 6).toDouble());
            // Rounding to six digits is coarsest just above a power of ten: 1.000004 prints as 1,
            // off by 4e-6 and within 5e-6. A zero molality must read back as exactly zero.
            QVERIFY2(std::fabs(molal - m) <= 5e-6 * std::fabs(m), qPrintable(solutes.at(i)->solute));
            QCOMPARE(cells.at(4).toDouble(), QString::number(solutes.at(i)->gamma, 'g', 6).toDouble());
        }
        // With n solutes the closing row sits at heading + 3 + n, so a surplus or missing solute
        // row fails here.
        QCOMPARE(lines.at(at + 3 + int(solutes.size())), export_format::end_row().first());
    }
};

TOVU_TEST_CORE_MAIN(TestExportRoundTrip)
#include "test_export_roundtrip.moc"
