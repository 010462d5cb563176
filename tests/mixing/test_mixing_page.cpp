// The mixing window as the set-up page opens it: the result viewer that View Result opens
// goes with the page, since the batch it reads goes when the page is entered again.

#include "dialog_gates_script.h"
#include "mixing_fixture.h"
#include "mixing/model_mixing.h"
#include "setup/setup.h"
#include "tovu_test.h"
#include "results/viewResult_spcn.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The widgets of the class that are windows or sit in one (a viewer in its scroll area).
template <class T>
QList<T *> top_levels()
{
    QList<T *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            out << t;
        else if (auto *area = qobject_cast<QScrollArea *>(w); area && qobject_cast<T *>(area->widget()))
            out << qobject_cast<T *>(area->widget());
    return out;
}

template <class T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

} // namespace

class TestMixingPage : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }

    void viewerGoesWithThePage()
    {
        dialog_gates_script gates;
        auto waters = std::make_unique<mixing_fixture::batch_case>();
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &waters->batch);
        child<QPushButton>(&page, "pushButton_SUMixing")->click();
        QCOMPARE(top_levels<model_mixing>().size(), 1);
        QPointer<model_mixing> window = top_levels<model_mixing>().first();
        window->set_engine(std::make_unique<mixing_fixture::fake_engine>());

        child<QComboBox>(window, "comboBox_waterOne")->setCurrentIndex(1);
        child<QComboBox>(window, "comboBox_waterTwo")->setCurrentIndex(2);
        QLineEdit *percent = child<QLineEdit>(window, "lineEdit_mixPercent_one");
        percent->setText("40");
        emit percent->editingFinished();
        child<QPushButton>(window, "pushButton_mix")->click();
        QVERIFY(window->model_water() && window->model_water()->results);
        child<QPushButton>(window, "pushButton_viewMixingModel")->click();
        const QList<viewResult_spcn *> opened = top_levels<viewResult_spcn>();
        QCOMPARE(opened.size(), 1);
        QPointer<viewResult_spcn> viewer = opened.first();
        QVERIFY(viewer->isVisible());
        // In a window kept inside the screen, as the page's result windows.
        QWidget *held = viewer->window();
        QVERIFY(held != viewer);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(held->frameGeometry()));

        // A Save As on the page names the new file in this viewer too.
        QTemporaryDir dir;
        gates.saveAnswers = {dir.filePath("renamed")};
        child<QPushButton>(&page, "pushButton_SaveAs")->click();
        page.setup_save_status(0); // as the main window answers a written file
        QCOMPARE(child<QLineEdit>(viewer, "lineEdit_configFile")->text(), QStringLiteral("renamed.jsdb"));

        // The page closes and its batch goes, as when the main window enters it again.
        child<QPushButton>(&page, "pushButton_Close")->click();
        waters.reset();
        // A viewer left open reads the freed waters when a water is chosen in it.
        for (viewResult_spcn *v : top_levels<viewResult_spcn>()) {
            child<QComboBox>(v, "comboBox_waters")->setCurrentIndex(2);
            child<QComboBox>(v, "comboBox_waters")->setCurrentIndex(1);
        }
        QVERIFY(viewer.isNull());

        // A new batch on the page: the mixing window opens its viewer afresh.
        mixing_fixture::batch_case next;
        page.set_simType(batchSpcn, nullptr, nullptr, &next.batch);
        child<QPushButton>(&page, "pushButton_SUMixing")->click();
        QVERIFY(window);
        QCOMPARE(top_levels<model_mixing>().size(), 1);
        QVERIFY(!window->model_water());
    }
};

TOVU_TEST_MAIN(TestMixingPage)
#include "test_mixing_page.moc"
