#pragma once
// Shared test entry: every test program runs with its own empty settings store,
// so no test reads or writes the user's real settings.

// Tests of core code see no Widgets headers; TOVU_TEST_MAIN is for the others.
#if __has_include(<QApplication>)
#include <QApplication>
#endif
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace tovu_test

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
        return QTest::qExec(&tc, argc, argv);                        \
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
        return QTest::qExec(&tc, argc, argv);                        \
    }
