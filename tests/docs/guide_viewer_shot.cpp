// Not a test: opens the user guide as Help/Docs > User Guide does, at the size it opens at on a
// small laptop's screen, searches for "speciation", goes to a hit and saves a picture of the
// window, for the README.
//   xvfb-run -a -s "-screen 0 1280x800x24" guide_viewer_shot doc/guide-viewer.png

#include "docs/pdfWindow.h"
#include "tovu_test.h"
#include "widget_support.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPdfSearchModel>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    screenshot::prepare(app);
    if (argc < 2) {
        qWarning("usage: guide_viewer_shot <output.png>");
        return 2;
    }

    pdfWindow viewer;
    viewer.set_identifier(QStringLiteral("userguide"));
    viewer.show();
    viewer.open(QUrl::fromLocalFile(QStringLiteral(":/userguide/tovu-userguide-v1-0-3.pdf")));
    if (!QTest::qWaitForWindowExposed(&viewer))
        return 1;

    auto *field = viewer.findChild<QLineEdit *>(QStringLiteral("lineEdit_find"));
    QTest::keyClicks(field, QStringLiteral("speciation"));
    auto *hits = viewer.findChild<QListView *>(QStringLiteral("searchResultsView"))->model();
    // The search runs page by page in the background; wait until its count holds.
    for (int i = 0, last = -1, stable = 0; i < 200 && stable < 8; ++i) {
        QTest::qWait(150);
        stable = hits->rowCount() == last ? stable + 1 : 0;
        last = hits->rowCount();
    }
    // Find Next until the first hit in the chapter on the project page.
    auto *next = viewer.findChild<QAction *>(QStringLiteral("actionFindNext"));
    for (int i = 0; i < hits->rowCount(); ++i) {
        next->trigger();
        if (hits->index(viewer.currentSearchResult(), 0).data(int(QPdfSearchModel::Role::Page)).toInt() >= 5)
            break;
    }
    QTest::qWait(1500);
    return viewer.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
