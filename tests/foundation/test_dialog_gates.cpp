// The real message box behind the seam: the index of the pressed button comes back, and
// Escape answers the escape button.

#include "tovu_test.h"
#include "foundation/ui/dialog_gates.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class test_dialog_gates : public QObject
{
    Q_OBJECT

    // Acts on the box once it is shown.
    static void whenShown(std::function<void(QMessageBox *)> act)
    {
        QTimer::singleShot(0, [act] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            act(box);
        });
    }

private slots:
    void pressedButtonIndex_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    void pressedButtonIndex()
    {
        QFETCH(int, press);
        whenShown([press](QMessageBox *box) {
            QCOMPARE(box->buttons().size(), 3);
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString::number(press))
                    b->click();
        });
        dialog_gates::message_box box_texts;
        box_texts.text = "pick";
        box_texts.buttons = {"0", "1", "2"};
        QCOMPARE(dialog_gates::current().message(box_texts), press);
    }

    void escapeAnswersEscapeButton()
    {
        whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        dialog_gates::message_box box_texts;
        box_texts.buttons = {"Save", "Discard", "Cancel"};
        QCOMPARE(dialog_gates::current().message(box_texts), 2);

        whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        box_texts.escape_button = 1;
        QCOMPARE(dialog_gates::current().message(box_texts), 1);
    }

    void plainTextByDefault()
    {
        whenShown([](QMessageBox *box) {
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->text(), QString("<b>x</b>"));
            QCOMPARE(box->buttons().size(), 1);
            box->buttons().first()->click();
        });
        dialog_gates::current().inform(nullptr, "t", "<b>x</b>");
    }

    void informativeTextFollowsTheFirst()
    {
        whenShown([](QMessageBox *box) {
            QCOMPARE(box->informativeText(), QString("<i>y</i>"));
            auto *label = box->findChild<QLabel *>("qt_msgbox_informativelabel");
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            box->buttons().first()->click();
        });
        dialog_gates::message_box box_texts;
        box_texts.text = "x";
        box_texts.informative = "<i>y</i>";
        dialog_gates::current().message(box_texts);
    }
};

TOVU_TEST_MAIN(test_dialog_gates)
#include "test_dialog_gates.moc"
