// What an import is given: a source or target path that names no regular file is refused at
// once, by the readers and by the console programs, and an exception that reaches a program's
// edge ends it with its reason and exit code 1.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbEQ36v96_read.h"
#include "importers/dbPHQC3_read.h"
#include "importers/dbSlop16.h"
#include "importers/db_sqlite.h"
#include "importers/dbimport_cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A path of each kind that is no regular file, made in dir; empty when it cannot be made.
QString make_path(const QTemporaryDir &dir, const QString &kind)
{
    const QString path = dir.filePath(kind);
    const QByteArray native = QFile::encodeName(path);
    if (kind == "directory")
        return ::mkdir(native.constData(), 0700) == 0 ? path : QString();
    if (kind == "FIFO")
        return ::mkfifo(native.constData(), 0600) == 0 ? path : QString();
    if (kind == "device")
        return QStringLiteral("/dev/null");
    if (kind == "socket") {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (std::size_t(native.size()) >= sizeof addr.sun_path)
            return {};
        qstrcpy(addr.sun_path, native.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound ? path : QString();
    }
    return {};
}

const char *const kinds[] = {"directory", "FIFO", "device", "socket"};

QString what(const QString &kind)
{
    if (kind == "directory")
        return QStringLiteral("a directory");
    if (kind == "FIFO")
        return QStringLiteral("a FIFO (named pipe)");
    if (kind == "device")
        return QStringLiteral("a character device");
    return QStringLiteral("a socket");
}

QString program(const char *folder, const char *name)
{
    return QStringLiteral(TOVU_BUILD_DIR "/src/") + QLatin1String(folder) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class test_import_inputs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void readers_refuse_what_is_no_file_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        for (const char *reader : {"eq36", "phreeqc", "slop16"})
            for (const char *kind : kinds)
                QTest::addRow("%s, %s", reader, kind) << QString(reader) << QString(kind);
    }

    // Each reader gives its code for a file that cannot be opened, naming the path and what
    // it is; a FIFO returns at once instead of waiting for a writer.
    void readers_refuse_what_is_no_file()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QTemporaryDir here(dir.filePath("r"));
        const QString path = make_path(here, kind);
        if (path.isEmpty())
            QSKIP("cannot make such a path here");
        const QString expected = QStringLiteral("cannot open [ %1 ]: it is %2, not a regular file").arg(path, what(kind));
        counting_prompt prompt;
        if (reader == "eq36") {
            dbEQ36v96_read r;
            QCOMPARE(r.fmEQ3v1996(path), int(dbEQ36v96_read::read_bad_file));
            QCOMPARE(r.failure(), expected);
            QVERIFY(r.solutes.isEmpty());
        } else if (reader == "phreeqc") {
            dbPHQC3_read r;
            r.setPrompt(&prompt);
            QCOMPARE(r.fmPHQC3(path), int(dbPHQC3_read::read_missing));
            QCOMPARE(r.failure(), expected);
            QCOMPARE(prompt.shown, 0);
        } else {
            dbSlop16 r;
            r.setPrompt(&prompt);
            QCOMPARE(r.dbSlop16_read(path), int(dbSlop16::read_missing));
            QCOMPARE(r.failure(), expected);
        }
    }

    void programs_refuse_a_fifo_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("before"); // arguments before the source
        QTest::addColumn<bool>("target");        // the FIFO is the target, not the source
        const QString phreeqc = program("importers", "tovu_import_phreeqc");
        const QString slop16 = program("importers", "tovu_import_slop16");
        QTest::newRow("PHREEQC source") << phreeqc << QStringList() << false;
        QTest::newRow("SLOP16 source") << slop16 << QStringList() << false;
        QTest::newRow("EQ3/6 source") << program("dbtools", "tovu_import_eq36") << QStringList{"1"} << false;
        QTest::newRow("SLOP16 target") << slop16 << QStringList() << true;
    }

    // Run as the build runs them: exit 1 at once, naming the path.
    void programs_refuse_a_fifo()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, before);
        QFETCH(bool, target);
        QTemporaryDir here(dir.filePath("p"));
        const QString fifo = make_path(here, "FIFO");
        QVERIFY(!fifo.isEmpty());
        const QString source = target ? QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_slop16.dat") : fifo;
        const QString written = target ? fifo : here.filePath("out.db");
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(exe, before + QStringList{source, written});
        QVERIFY2(p.waitForFinished(60000), "the program still waits on the FIFO");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        if (target)
            QVERIFY2(err.contains("target database file cannot be opened"), qPrintable(err));
        else
            QVERIFY2(err.contains(QStringLiteral("cannot open [ %1 ]: it is a FIFO (named pipe), not a regular file").arg(fifo)),
                     qPrintable(err));
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    void full_disk_keeps_the_target_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("arguments"); // before the target
        const QString data = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/");
        QTest::newRow("EQ3/6") << program("dbtools", "tovu_import_eq36") << QStringList{"1", data + "mini.d0"};
        QTest::newRow("PHREEQC") << program("importers", "tovu_import_phreeqc")
                                 << QStringList{data + "mini_phreeqc.dat"};
        QTest::newRow("SLOP16") << program("importers", "tovu_import_slop16") << QStringList{data + "mini_slop16.dat"};
    }

    // An import over a database that the file-size limit leaves no room to copy (a limit of
    // half the old one) names the limit, not a full disk, exit 1, and leaves the old one as it
    // was, with no copy beside it.
    void full_disk_keeps_the_target()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, arguments);
        QTemporaryDir here(dir.filePath("full"));
        const QString target = here.filePath("target.db");
        QProcess first;
        first.setStandardInputFile(QProcess::nullDevice());
        first.start(exe, arguments + QStringList{target});
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QVERIFY(before.size() > 4096);

        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        const rlim_t limit = rlim_t(before.size() / 2);
        p.setChildProcessModifier([limit] {
            const rlimit l{limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
            signal(SIGXFSZ, SIG_IGN);
        });
        p.start(exe, arguments + QStringList{target});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains(": the file-size limit of the process was reached: nothing written, the target "
                              "database is as it was\n"),
                 qPrintable(err));
        QVERIFY2(err.contains(", write code 6\n"), qPrintable(err));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.db"});
    }

    void full_disk_while_writing_data()
    {
        QTest::addColumn<QString>("statement"); // run after the copy is limited to two pages
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("rows beyond the room")
            << "" << int(db_write::no_room) << "the disk is full: nothing written, the target database was not created";
        QTest::newRow("a statement at fault") << "INSERT INTO no_table VALUES (1)" << int(db_write::statement_failed)
                                              << "a statement failed: the target database was not created";
    }

    // The disk filling while the tables are written (SQLite's page limit stands in for it):
    // said as a full disk, not as a failed statement, and no target is made.
    void full_disk_while_writing()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir here(dir.filePath("fill"));
        const QString target = here.filePath("new.db");
        counting_prompt prompt;
        const int got = db_write_pass(target, &prompt, [&](QSqlDatabase &db) {
            int failures = 0;
            db_exec(db, QStringLiteral("PRAGMA max_page_count = 2"), QString(), failures);
            db_exec(db, QStringLiteral("CREATE TABLE t (v TEXT)"), QString(), failures);
            if (!statement.isEmpty()) {
                db_exec(db, statement, QString(), failures);
                return failures;
            }
            db_row_batch rows(db, QStringLiteral("t"), 1, failures);
            QString error;
            for (int i = 0; i < 200; ++i)
                rows.row({QString(100, QChar('a' + i % 26))}, error);
            return failures;
        });
        QCOMPARE(got, code);
        QCOMPARE(db_write_reason(got), said);
        QVERIFY(prompt.notices.isEmpty());
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void what_stops_a_write_is_said_data()
    {
        QTest::addColumn<bool>("there");  // a target database is there already
        QTest::addColumn<bool>("limit");  // a file-size limit of 8 kB, else a folder where the copy goes
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // %1: the working copy
        const QString kept = QStringLiteral("nothing written, the target database is as it was");
        const QString none = QStringLiteral("nothing written, the target database was not created");
        const QString folder = QStringLiteral("the working copy [ %1 ] beside the target cannot be made: Is a directory: ");
        const QString size = QStringLiteral("the file-size limit of the process was reached: ");
        QTest::newRow("size limit, new target") << false << true << int(db_write::size_limit) << size + none;
        QTest::newRow("size limit over a target") << true << true << int(db_write::size_limit) << size + kept;
        QTest::newRow("a folder for the copy, new target") << false << false << int(db_write::cannot_open)
                                                           << folder + none;
        QTest::newRow("a folder for the copy over a target") << true << false << int(db_write::cannot_open)
                                                             << folder + kept;
    }

    // A write stopped by the file-size limit names the limit; one whose working copy cannot be
    // made names the copy and the system's reason; a target that was not there is "not created".
    void what_stops_a_write_is_said()
    {
        QFETCH(bool, there);
        QFETCH(bool, limit);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir here(dir.filePath("stop"));
        const QString target = here.filePath("t.db");
        const QString work = target + ".writing-" + QString::number(QCoreApplication::applicationPid());
        const QByteArray before(16384, 'x'); // larger than the limit: its copy cannot be made
        if (there) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(before), before.size());
        }
        if (!limit)
            QVERIFY(QDir().mkdir(work));
        counting_prompt prompt;
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);
        if (limit) {
            rlimit small = old;
            small.rlim_cur = 8192;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const int got = db_write_pass(target, &prompt, [](QSqlDatabase &db) {
            int failures = 0;
            db_exec(db, QStringLiteral("CREATE TABLE t (v TEXT)"), QString(), failures);
            {
                db_row_batch rows(db, QStringLiteral("t"), 1, failures);
                QString error;
                for (int i = 0; i < 400; ++i)
                    rows.row({QString(100, QChar('a' + i % 26))}, error);
            } // its commit counts too
            return failures;
        });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(got, code);
        QCOMPARE(db_write_reason(got), said.contains("%1") ? said.arg(work) : said);
        QFile f(target);
        QCOMPARE(f.exists(), there);
        if (there) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), there ? QStringList{"t.db"} : QStringList());
        // A code of no pass of its own is said as before.
        QCOMPARE(db_write_reason(db_write::ok), QStringLiteral("database written"));
    }

    void last_catch_data()
    {
        QTest::addColumn<int>("thrown"); // 0 none, 1 bad_alloc, 2 runtime_error, 3 an int
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no exception") << 0 << 0 << QString();
        QTest::newRow("out of memory") << 1 << 1 << "tovu_import_x: the import stopped: std::bad_alloc\n";
        QTest::newRow("standard exception")
            << 2 << 1 << "tovu_import_x: the import stopped: the disk went away\n";
        QTest::newRow("anything else") << 3 << 1 << "tovu_import_x: the import stopped on an unknown exception\n";
    }

    // The program's edge: the reason on standard error and exit code 1, never an abort.
    void last_catch()
    {
        QFETCH(int, thrown);
        QFETCH(int, code);
        QFETCH(QString, printed);
        const QString errFile = dir.filePath("stderr.txt");
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        const int to = ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(saved >= 0 && to >= 0);
        ::dup2(to, STDERR_FILENO);
        ::close(to);
        const int got = dbimport_guarded("tovu_import_x", [thrown]() -> int {
            if (thrown == 1)
                throw std::bad_alloc();
            if (thrown == 2)
                throw std::runtime_error("the disk went away");
            if (thrown == 3)
                throw 3;
            return 0;
        });
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        QCOMPARE(got, code);
        QFile f(errFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), printed);
    }
};

TOVU_TEST_CORE_MAIN(test_import_inputs)
#include "test_import_inputs.moc"
