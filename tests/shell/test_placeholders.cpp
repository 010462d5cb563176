// The stand-in of the plots window, not built yet: its note is shown whole.

#include "dialog_gates_script.h"
#include "global.h"
#include "mainwindow.h"
#include "shell_startup.h"
#include "tovu_test.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>

class test_placeholders : public QObject
{
    Q_OBJECT

    // Whether every line of the label's text fits inside the label and the label inside the
    // visible part of its window.
    static bool shown_whole(QLabel *label)
    {
        const QFontMetrics fm(label->font());
        for (const QString &line : label->text().split('\n'))
            if (fm.horizontalAdvance(line) > label->contentsRect().width())
                return false;
        const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
        QRect visible = label->window()->rect();
        for (QWidget *w = label->parentWidget(); w; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w))
                visible = visible.intersected(QRect(area->viewport()->mapTo(label->window(), QPoint(0, 0)),
                                                    area->viewport()->size()));
        return visible.contains(inWindow);
    }

private slots:
    void init()
    {
        QSettings().clear();
        QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
        QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
    }

    void plots_window_shows_its_whole_note_data()
    {
        QTest::addColumn<bool>("styled"); // the program's style sheet, applied after the window is made
        QTest::newRow("plain") << false;
        QTest::newRow("styled") << true;
    }

    void plots_window_shows_its_whole_note()
    {
        QFETCH(bool, styled);
        dialog_gates_script gates;
        MainWindow w;
        if (styled)
            QVERIFY(shell_startup::apply_style_sheet(*qApp));
        const auto unstyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.on_pushButton_Plots_clicked();
        auto *label = w.findChild<QLabel *>("label_placeholder");
        QVERIFY(label);
        QVERIFY(QTest::qWaitForWindowExposed(label->window()));
        QVERIFY(label->text().endsWith("not available in this build"));
        QVERIFY2(shown_whole(label), qPrintable(label->text()));
    }
};

TOVU_TEST_MAIN(test_placeholders)
#include "test_placeholders.moc"
