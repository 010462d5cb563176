#pragma once
// Shared test entry: every test program runs with its own empty settings store,
// so no test reads or writes the user's real settings.

// Tests of core code see no Widgets headers; TOVU_TEST_MAIN is for the others.
#if __has_include(<QApplication>)
#include <QApplication>
#endif
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace tovu_test {

// Points QSettings (native and INI, user and system scope) at a fresh temporary folder.
inline QTemporaryDir &isolateSettings()
{
    static QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, dir.path());
        QSettings::setPath(format, QSettings::SystemScope, dir.path() + "/system");
    }
    return dir;
}

// The program's own settings, which the test main keeps in a temporary folder.
inline QSettings store()
{
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
}

// Forgets every stored preference, so that a test starts from the defaults.
inline void clearStore()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

// The test functions of a test object in their order, as Qt Test picks them from its slots.
inline QStringList test_functions(const QMetaObject &meta)
{
    static const QStringList special{"initTestCase", "initTestCase_data", "cleanupTestCase", "init", "cleanup"};
    QStringList names;
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        const QString name = QString::fromLatin1(m.name());
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private && m.parameterCount() == 0
            && m.returnType() == QMetaType::Void && !name.endsWith("_data") && !special.contains(name))
            names << name;
    }
    return names;
}

// Runs a test object for ctest. A run that fails nothing but skips anything exits with
// skipped_exit, which the registration reads as skipped: a partly skipped run did not check
// all it holds and must not read as passed; a failed run exits with 1. Without arguments,
// the functions named in TOVU_TEST_OTHER_RUNS are left out, as another registration of the
// program runs them. With an output option of its own, or one that only lists and exits
// from within Qt Test, the run is Qt Test's plain one.
inline int run(QObject *test, int argc, char **argv, int skipped_exit)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    static const QStringList plain{"-o", "-txt", "-csv", "-xml", "-lightxml", "-junitxml", "-xunitxml", "-teamcity",
                                   "-tap", "-functions", "-datatags", "-help", "--help"};
    for (const QString &arg : std::as_const(args).mid(1)) {
        if (plain.contains(arg))
            return QTest::qExec(test, args);
    }
    if (argc == 1 && qEnvironmentVariableIsSet("TOVU_TEST_OTHER_RUNS")) {
        QStringList names = test_functions(*test->metaObject());
        const QStringList others = qEnvironmentVariable("TOVU_TEST_OTHER_RUNS").split(' ', Qt::SkipEmptyParts);
        for (const QString &other : others) {
            // A renamed function must not vanish from every run.
            if (!names.removeAll(other)) {
                std::fprintf(stderr, "TOVU_TEST_OTHER_RUNS names no test function: %s\n", qPrintable(other));
                return 1;
            }
        }
        args << names;
    }
    // A second log beside the one on stdout, for its totals line.
    const QTemporaryDir logDir;
    if (!logDir.isValid()) {
        std::fprintf(stderr, "no temporary folder for the test log\n");
        return 1;
    }
    const QString log = logDir.filePath(QStringLiteral("totals.txt"));
    args.insert(1, QStringLiteral("-o"));
    args.insert(2, QStringLiteral("-,txt"));
    args.insert(3, QStringLiteral("-o"));
    args.insert(4, log + QStringLiteral(",txt"));
    if (QTest::qExec(test, args) != 0)
        return 1;
    // Without its totals a run could hide a skip.
    QFile f(log);
    static const QRegularExpression totals(QStringLiteral("Totals: \\d+ passed, \\d+ failed, (\\d+) skipped"));
    const QRegularExpressionMatch m =
        f.open(QIODevice::ReadOnly) ? totals.match(QString::fromUtf8(f.readAll())) : QRegularExpressionMatch();
    if (!m.hasMatch()) {
        std::fprintf(stderr, "no totals line in the test log\n");
        return 1;
    }
    return m.captured(1).toInt() > 0 ? skipped_exit : 0;
}

} // namespace tovu_test

// Stops a test that misses a file it needs. have is one of the build's TOVU_HAVE_* facts:
// with that data in the build a missing file is a fault (a wrong path, a database the build
// did not make) and fails; only a build made without the data skips.
#define TOVU_REQUIRE_DATA(have, present, reason)                                          \
    do {                                                                                  \
        if (!(present)) {                                                                 \
            if (have)                                                                     \
                QFAIL(qPrintable(QStringLiteral("missing though the build has its data: ") \
                                 + QString::fromUtf8(reason)));                           \
            QSKIP(reason);                                                                \
        }                                                                                 \
    } while (false)

// Like QTEST_MAIN, with the organisation and application names of the program
// and an isolated settings store.
#define TOVU_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                 \
    {                                                                \
        tovu_test::isolateSettings();                                \
        QApplication app(argc, argv);                                \
        QCoreApplication::setOrganizationName("Corvane");            \
        QCoreApplication::setApplicationName("Tovu");                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                     \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return tovu_test::run(&tc, argc, argv, TOVU_TEST_SKIP_CODE); \
    }

// For tests of Qt Core code only (no widgets, no platform plugin needed).
#define TOVU_TEST_CORE_MAIN(TestObject)                              \
    int main(int argc, char *argv[])                                 \
    {                                                                \
        tovu_test::isolateSettings();                                \
        QCoreApplication app(argc, argv);                            \
        QCoreApplication::setOrganizationName("Corvane");            \
        QCoreApplication::setApplicationName("Tovu");                \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return tovu_test::run(&tc, argc, argv, TOVU_TEST_SKIP_CODE); \
    }
