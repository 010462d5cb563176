// The real message box behind the seam: the index of the pressed button comes back, Escape
// answers the escape button, and a text taller than the screen scrolls inside the box.

#include "tovu_test.h"
#include "foundation/ui/dialog_gates.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

// Each slot opens a real modal box, and the call that opens it does not return until the box is
// answered. The answer therefore has to be queued through whenShown beforehand.
class test_dialog_gates : public QObject
{
    Q_OBJECT

    // Acts on the box once it is shown.
    static void whenShown(std::function<void(QMessageBox *)> act)
    {
        // The zero timer fires in the event loop that the modal box runs, so this must be called
        // before message or inform, once for each box. The action is copied into the lambda
        // because the parameter is gone by then.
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
        // Buttons are picked by their text, which equals their index, so the check does not depend
        // on the order in which Qt lists them.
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
        // With no escape button named, Escape answers 2, the index of Cancel; naming button 1
        // below moves the answer to Discard.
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
        // Left to detect the format itself, Qt would take this text as rich and show a bold x. The
        // tags must reach the user as written.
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
            // QMessageBox offers no access to this label, so it is found by the name Qt gives it
            // internally. The name is not public interface and may change with Qt.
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

    // The notes of an export can run to hundreds of lines: the box stays on the screen with
    // its buttons, and the whole text can be scrolled to.
    void longTextScrollsInsideTheBox_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        // A short text must not get a scroll area at all; the long one must.
        QTest::newRow("a few lines") << 3 << false;
        QTest::newRow("more than the screen holds") << 300 << true;
    }
    void longTextScrollsInsideTheBox()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("note %1: solid Calcite has no data block of its own").arg(i);
        // What the user sees, taken while the box is up; checked once it is answered.
        QRect available, frame, ok;
        QString shownText;
        // -1 means that no scroll area was found, which keeps it apart from 0, an area with
        // nothing to scroll.
        int scrollRange = -1, sideRange = -1;
        // Captures by reference work because message returns only after the box is answered.
        // Checks are kept out of here: a failing one would leave the lambda before the click, and
        // the box would stay open.
        whenShown([&](QMessageBox *box) {
            available = box->screen()->availableGeometry();
            frame = box->frameGeometry();
            QAbstractButton *button = box->buttons().value(0);
            if (auto *area = box->findChild<QScrollArea *>("scrolled_text")) {
                if (auto *label = qobject_cast<QLabel *>(area->widget()))
                    shownText = label->text();
                scrollRange = area->verticalScrollBar()->maximum();
                sideRange = area->horizontalScrollBar()->maximum();
            }
            // A hidden button leaves the rectangle empty, which the check below reports as a
            // failure. Global coordinates make it comparable with the screen area.
            if (button && button->isVisible())
                ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            // Clicking comes last, since it closes the box that all the readings are taken from.
            if (button)
                button->click();
        });
        dialog_gates::message_box box_texts;
        box_texts.text = text.join('\n');
        box_texts.buttons = {"OK", "Cancel"};
        QCOMPARE(dialog_gates::current().message(box_texts), 0);
        // The frame includes the title bar and borders, so the whole window has to fit, not just
        // its contents. The message gives the size on failure.
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        QVERIFY(!ok.isEmpty() && available.contains(ok));
        QCOMPARE(scrollRange >= 0, scrolls);
        if (scrolls) {
            QCOMPARE(shownText, text.join('\n'));
            // A range above zero means the text is taller than the visible part; a sideways range
            // of zero means that its lines fit the width.
            QVERIFY(scrollRange > 0);
            QCOMPARE(sideRange, 0);
        }
    }
};

// The boxes are widgets, so this test needs a QApplication and a screen to measure against.
TOVU_TEST_MAIN(test_dialog_gates)
#include "test_dialog_gates.moc"
