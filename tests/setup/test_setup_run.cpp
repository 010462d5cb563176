#include "tovu_test.h"
#include <QtTest>
class TestSetupRun : public QObject { Q_OBJECT };
TOVU_TEST_MAIN(TestSetupRun)
#include "test_setup_run.moc"
