// A run of the console program killed at a random point: the status snapshot it leaves
// is whole, and a recovery from the snapshot or from the last whole data block ends with
// a data file of whole blocks, numbered without gaps or repeats, up to the end time.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <fstream>

using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// The quartz column with an output and a snapshot at every step.
std::string every_step()
{
    return replaced(
        text("quartz_column.sdb"),
        {{"SIMULATION_CONTROL\n", "SIMULATION_CONTROL\n  OUT_STEP 1\n  OUT_STAT_STEP 1\n  SYS_DTMAX 0.005\n"}});
}

struct block
{
    int count = 0;
    double time_yrs = 0.0;
    int steps = 0;
};

// The blocks of a data (or snapshot) file of `cells` cells. Empty, and `why` set, when
// any block is not whole: a line without its line feed, a missing cell line, a cell
// line whose word count differs from the first one's.
std::vector<block> blocks_of(const QByteArray &bytes, int cells, QString &why)
{
    std::vector<block> out;
    why.clear();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        why = "the file ends inside a line";
        return {};
    }
    const QList<QByteArray> lines = bytes.split('\n');
    int left = 0;
    qsizetype words = -1;
    for (qsizetype n = 0; n + 1 < lines.size(); ++n) {
        const std::vector<std::string> w = sim_text::words(lines[n].toStdString());
        const std::string key = w.empty() ? std::string() : w[0];
        if (key == "FORMAT" || key == "SEGMENT") {
            if (left != 0) {
                why = QString("block %1 lacks %2 cell lines").arg(out.back().count).arg(left);
                return {};
            }
            if (key == "SEGMENT") {
                std::size_t colon = 0;
                while (colon < w.size() && w[colon] != ":")
                    ++colon;
                if (colon + 3 >= w.size()) {
                    why = "a SEGMENT line without its count";
                    return {};
                }
                out.push_back({sim_text::to_int(w[colon + 1]), sim_text::to_double(w[colon + 2]),
                               sim_text::to_int(w[colon + 3])});
                left = cells;
            }
            continue;
        }
        if (left == 0) {
            why = QString("a line outside any block: %1").arg(QString::fromUtf8(lines[n].left(80)));
            return {};
        }
        if (words < 0)
            words = static_cast<qsizetype>(w.size());
        if (static_cast<qsizetype>(w.size()) != words) {
            why = QString("a cell line of %1 words, not %2").arg(w.size()).arg(words);
            return {};
        }
        --left;
    }
    if (left != 0) {
        why = "the last block lacks cell lines";
        return {};
    }
    return out;
}

// A folder holding case.sdb, in which the console program runs.
struct folder
{
    QTemporaryDir dir;
    folder() { std::ofstream(QDir(dir.path()).filePath("case.sdb").toStdString(), std::ios::binary) << every_step(); }
    QByteArray file(const char *suffix) const
    {
        QFile f(dir.path() + "/out/case" + suffix);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    mutable QString last_output; // of the last run(), for failure messages
    void start(QProcess &p, const QStringList &extra = {}, bool keep_output = false) const
    {
        p.setWorkingDirectory(dir.path());
        if (!keep_output)
            p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral(TOVUBK_PROGRAM), QStringList{"-ip", ".", "-i", "case", "-op", "out"} + extra);
        p.closeWriteChannel();
    }
    // Runs to the end; the exit code, or -1 when it did not end.
    int run(const QStringList &extra = {}) const
    {
        QProcess p;
        start(p, extra, true);
        const bool finished = p.waitForFinished(300000);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        last_output = QString::fromLocal8Bit(p.readAllStandardOutput()).right(1500)
                      + QString::fromLocal8Bit(p.readAllStandardError()).left(1500);
        return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Starts a run and kills it after `ms` milliseconds; false when it ended before that.
    bool killed_after(int ms) const
    {
        QProcess p;
        start(p);
        if (p.waitForFinished(ms))
            return false;
        p.kill();
        p.waitForFinished();
        return true;
    }
};

constexpr int cells = 5; // the column's cells

// The run's whole length, the data file of a run that is not killed, and its end time.
struct reference
{
    qint64 ms = 0;
    std::vector<block> blocks;
    QByteArray last; // the cell lines of its last block
};

// The cell lines of the last block of a data file.
QByteArray last_block(const QByteArray &dout)
{
    const qsizetype at = dout.lastIndexOf("\nSEGMENT ");
    return at < 0 ? QByteArray() : dout.mid(dout.indexOf('\n', at + 1));
}

// The values of two blocks' cell lines that differ beyond the six digits written; a
// porosity's rate and change are small differences of porosities, judged on its scale.
QStringList differences(const QByteArray &want, const QByteArray &got)
{
    QStringList bad;
    const QList<QByteArray> a = want.split('\n'), b = got.split('\n');
    if (a.size() != b.size())
        return {QString("%1 lines and %2").arg(a.size()).arg(b.size())};
    for (qsizetype n = 0; n < a.size(); ++n) {
        const QList<QByteArray> x = a[n].split(' '), y = b[n].split(' ');
        if (x.size() != y.size()) {
            bad << QString("line %1: %2 words and %3").arg(n).arg(x.size()).arg(y.size());
            continue;
        }
        for (qsizetype w = 0; w < x.size(); ++w) {
            const double u = x[w].toDouble(), v = y[w].toDouble();
            // Words 0 and 1 are x and depth; variable 9 (the porosity) is word 10.
            const double scale = std::max({std::fabs(u), std::fabs(v), w == 11 || w == 12 ? x[10].toDouble() : 0.0});
            if (std::fabs(u - v) > 2e-5 * scale && std::fabs(u - v) >= 1e-30)
                bad << QString("line %1 word %2: %3 and %4").arg(n).arg(w).arg(u).arg(v);
        }
    }
    return bad;
}

const reference &whole_run()
{
    static const reference r = [] {
        reference out;
        folder f;
        QElapsedTimer clock;
        clock.start();
        if (f.run() != 0)
            return out;
        out.ms = clock.elapsed();
        QString why;
        out.blocks = blocks_of(f.file(".dout"), cells, why);
        out.last = last_block(f.file(".dout"));
        return out;
    }();
    return r;
}

// A recovered data file: whole blocks numbered 1, 2, ... in time order, up to the end
// time of the run that was not killed.
void check_recovered(const folder &f, const reference &whole)
{
    QString why;
    const std::vector<block> b = blocks_of(f.file(".dout"), cells, why);
    QVERIFY2(!b.empty(), qPrintable(why));
    // History run twice would step back; only the recovery point repeats a step.
    int repeats = 0;
    for (std::size_t n = 0; n < b.size(); ++n) {
        QCOMPARE(b[n].count, static_cast<int>(n) + 1);
        if (n > 0) {
            QVERIFY2(b[n].time_yrs >= b[n - 1].time_yrs && b[n].steps >= b[n - 1].steps,
                     qPrintable(QString("block %1 steps back").arg(n + 1)));
            repeats += b[n].steps == b[n - 1].steps ? 1 : 0;
        }
    }
    QVERIFY(repeats <= 1);
    QCOMPARE(b.back().time_yrs, whole.blocks.back().time_yrs);
    QVERIFY(b.size() >= whole.blocks.size() / 2);
    // It ends with the state the run that was not killed ended with.
    const QStringList bad = differences(whole.last, last_block(f.file(".dout")));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 20).join("\n")));
}

constexpr int trials = 6;

} // namespace

class test_sim_kill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void snapshot_stays_whole();
    void recovery_from_the_data_file();
    void stale_snapshot_gives_way();
    void recovery_after_the_last_block();
};

void test_sim_kill::initTestCase()
{
    const reference &whole = whole_run();
    QVERIFY2(!whole.blocks.empty(), "the run that is not killed failed");
    QVERIFY(whole.blocks.size() >= 100);
    qInfo("whole run: %lld ms, %zu blocks, seed %u", whole.ms, whole.blocks.size(),
          QRandomGenerator::global()->generate());
}

void test_sim_kill::snapshot_stays_whole()
{
    const reference &whole = whole_run();
    for (int t = 0; t < trials; ++t) {
        folder f;
        const int ms = 1 + static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(whole.ms)));
        if (!f.killed_after(ms))
            continue; // ended before the kill
        const QByteArray snapshot = f.file(".sout");
        if (snapshot.isEmpty())
            continue; // killed before the first status
        QString why;
        const std::vector<block> b = blocks_of(snapshot, cells, why);
        QVERIFY2(b.size() == 1, qPrintable(QString("kill after %1 ms: %2").arg(ms).arg(why)));
        const int code = f.run({"-recover", "sout"});
        QVERIFY2(code == 0, qPrintable(QString("kill after %1 ms, exit %2:\n%3").arg(ms).arg(code).arg(f.last_output)));
        check_recovered(f, whole);
        if (QTest::currentTestFailed()) {
            qWarning("kill after %d ms", ms);
            return;
        }
    }
}

void test_sim_kill::recovery_from_the_data_file()
{
    const reference &whole = whole_run();
    for (int t = 0; t < trials; ++t) {
        folder f;
        const int ms = 1 + static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(whole.ms)));
        if (!f.killed_after(ms))
            continue;
        // The last whole block of what the kill left; a block cut by it does not count.
        QByteArray data = f.file(".dout");
        int last = 0;
        QString why;
        while (!data.isEmpty()) {
            const std::vector<block> b = blocks_of(data, cells, why);
            if (!b.empty()) {
                last = b.back().count;
                break;
            }
            const qsizetype cut = data.lastIndexOf("FORMAT ");
            data.truncate(cut < 0 ? 0 : cut);
        }
        if (last == 0)
            continue; // killed before the first whole block
        const int code = f.run({"-recover", "dout", QString::number(last)});
        QVERIFY2(code == 0, qPrintable(QString("kill after %1 ms, exit %2:\n%3").arg(ms).arg(code).arg(f.last_output)));
        check_recovered(f, whole);
        if (QTest::currentTestFailed()) {
            qWarning("kill after %d ms, recovery from block %d", ms, last);
            return;
        }
    }
}

void test_sim_kill::stale_snapshot_gives_way()
{
    // A snapshot older than the data file (status every 20 s) and a data file cut inside
    // a line: the recovery resumes from the last whole block, running no history twice.
    const reference &whole = whole_run();
    folder f;
    QCOMPARE(f.run(), 0);
    const QByteArray data = f.file(".dout");
    const QList<qsizetype> starts = [&] {
        QList<qsizetype> at;
        for (qsizetype i = data.indexOf("FORMAT "); i >= 0; i = data.indexOf("FORMAT ", i + 1))
            at.append(i);
        return at;
    }();
    QVERIFY(starts.size() >= 8);
    auto write = [&](const char *suffix, const QByteArray &bytes) {
        QFile out(f.dir.path() + "/out/case" + suffix);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    write(".sout", data.mid(starts[2], starts[3] - starts[2]));      // block 3
    write(".dout", data.left(starts[7]) + data.mid(starts[7], 150)); // 7 whole blocks, then a cut
    QProcess p;
    p.setWorkingDirectory(f.dir.path());
    p.start(QStringLiteral(TOVUBK_PROGRAM), {"-ip", ".", "-i", "case", "-op", "out", "-recover", "sout"});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    const QString console = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(console.contains("\t>>  RECOVER: DATA SEGMENT 7 IS NEWER THAN THE SNAPSHOT (3); RESUMING FROM IT.\n"),
             qPrintable(console.left(3000)));
    check_recovered(f, whole);
}

void test_sim_kill::recovery_after_the_last_block()
{
    // A kill after the last block leaves the files of a whole run: a recovery from that
    // block, or from the snapshot of the end, takes no step and leaves every file as it was.
    const reference &whole = whole_run();
    folder f;
    QCOMPARE(f.run(), 0);
    const char *const suffixes[] = {".lout", ".dout", ".sout", "-stat.txt"};
    QByteArrayList before;
    for (const char *suffix : suffixes)
        before << f.file(suffix);
    QCOMPARE(last_block(before[1]), whole.last);
    for (const QStringList &how : {QStringList{"-recover", "dout", QString::number(whole.blocks.back().count)},
                                   QStringList{"-recover", "sout"}}) {
        QCOMPARE(f.run(how), 0);
        QVERIFY2(f.last_output.contains("\t>>  RECOVER: THE RUN IS COMPLETE, SEGMENT "), qPrintable(f.last_output));
        for (qsizetype n = 0; n < before.size(); ++n) {
            QVERIFY(!before[n].isEmpty());
            QVERIFY2(f.file(suffixes[n]) == before[n], suffixes[n]);
        }
    }
}

TOVU_TEST_CORE_MAIN(test_sim_kill)
#include "test_sim_kill.moc"
