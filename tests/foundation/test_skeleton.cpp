#include "tovu_test.h"

#include <QSettings>

// The settings store of a test is a private temporary folder.
class TestSkeleton : public QObject
{
    Q_OBJECT
private slots:
    void settingsAreIsolated()
    {
        QSettings settings;
        QVERIFY(settings.fileName().startsWith(tovu_test::isolateSettings().path()));
    }
};

TOVU_TEST_CORE_MAIN(TestSkeleton)
#include "test_skeleton.moc"
