#include "tovu_test.h"
#include <QtTest>
class TestSetupSwaps : public QObject { Q_OBJECT };
TOVU_TEST_MAIN(TestSetupSwaps)
#include "test_setup_swaps.moc"
