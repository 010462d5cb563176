// Not a test: plays a new user's first session with the whole program, as main() builds it,
// and saves a picture after each step. Boxes and dialogs go through a script that prints them;
// the modal dialogs are shown and clicked through like a user would.
//   xvfb-run -a -s "-screen 0 1280x800x24" user_trial <picture folder> [<sup.d0>]
// Each step lists the windows on screen and marks any that does not fit it.
// The program folder (the driver's own: "DBSET" and the examples' "JSDB") should hold the
// examples; the database check installs the default databases there.

#include "dialog_gates_script.h"
#include "shell/mainwindow.h"
#include "docs/pdfWindow.h"
#include "plots/plots_driver.h"
#include "setup/setup.h"
#include "shell/shell_startup.h"
#include "project/simfile.h"
#include "tovu_test.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfSearchModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

QString pictures;
int picture_count = 0;

void say(const QString &text) { std::fprintf(stderr, "TRIAL: %s\n", qPrintable(text)); }

void settle(int ms = 300) { QTest::qWait(ms); }

void picture(QWidget *w, const QString &name)
{
    settle();
    const QString file =
        QDir(pictures).filePath(QStringLiteral("%1-%2.png").arg(++picture_count, 2, 10, QChar('0')).arg(name));
    say(w->grab().save(file) ? "picture " + file : "could not save " + file);
}

// The whole screen, every window on it.
void screen_picture(const QString &name)
{
    settle();
    const QString file =
        QDir(pictures).filePath(QStringLiteral("%1-%2.png").arg(++picture_count, 2, 10, QChar('0')).arg(name));
    say(QGuiApplication::primaryScreen()->grabWindow(0).save(file) ? "picture " + file : "could not save " + file);
}

// Names every window on screen that does not lie whole inside the screen's available area.
void report_fit(const QString &step)
{
    settle();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QRect frame = top->frameGeometry();
        const QRect available = top->screen()->availableGeometry();
        say(QStringLiteral("%1: %2 \"%3\" %4,%5 %6x%7%8")
                .arg(step, QString::fromLatin1(top->metaObject()->className()), top->windowTitle())
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(available.contains(frame) ? QString() : QStringLiteral(" #### OUTSIDE THE SCREEN")));
    }
}

// What the project page shows, field by field.
QString project_page_fields(simfile *page)
{
    QStringList fields;
    fields << page->findChild<QComboBox *>(QStringLiteral("comboBox_DBTypes"))->currentText();
    for (const char *name : {"lineEdit_configFile", "lineEdit_DBRef", "lineEdit_DBUser"})
        fields << page->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    return fields.join(" | ");
}

// Prints every box as the user would read it, then shows the real box: it is pictured,
// checked against the screen and answered from the script by a click on its button, or by
// Enter where that button lies off the screen.
struct trial_gates : dialog_gates_script
{
    int message(const message_box &box) override
    {
        say("BOX [" + box.title + "] " + QString(box.text).replace('\n', " / ") + " | " + box.informative
            + " buttons: " + box.buttons.join(','));
        const int answer = dialog_gates_script::message(box);
        const QStringList texts = box.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : box.buttons;
        const QString press = texts.value(answer);
        const QString name = "box-" + QString(box.title.isEmpty() ? QStringLiteral("untitled") : box.title)
                                          .replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        QTimer::singleShot(500, [press, name] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!shown) {
                say("#### the box is not on screen");
                return;
            }
            report_fit(name);
            screen_picture(name);
            for (QAbstractButton *b : shown->buttons()) {
                if (b->text() != press)
                    continue;
                const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
                if (shown->screen()->availableGeometry().contains(at)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                } else {
                    say("#### button \"" + press + "\" lies off the screen; Enter pressed");
                    QTest::keyClick(shown, Qt::Key_Return);
                }
                return;
            }
        });
        return dialog_gates::message(box);
    }
    QString open_file(QWidget *p, const QString &c, const QString &start, const QString &f) override
    {
        const QString answer = dialog_gates_script::open_file(p, c, start, f);
        say("OPEN FILE dialog [" + c + "] from " + start + " -> " + answer);
        return answer;
    }
    QString save_file(QWidget *p, const QString &c, const QString &start, const QString &f) override
    {
        const QString answer = dialog_gates_script::save_file(p, c, start, f);
        say("SAVE FILE dialog [" + c + "] from " + start + " -> " + answer);
        return answer;
    }
    void quit() override
    {
        say("QUIT");
        dialog_gates_script::quit();
    }
};

QAction *tool_entry(QWidget *holder, const QString &text)
{
    for (QToolButton *b : holder->findChildren<QToolButton *>())
        if (b->menu())
            for (QAction *a : b->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

template <class T>
T *child(QObject *o, const char *name)
{
    T *c = o->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        say(QStringLiteral("#### no widget ") + name);
    return c;
}

QString pane_text(QWidget *w)
{
    auto *pane = w->findChild<QTextEdit *>(QStringLiteral("textEdit_Messages"));
    return pane ? pane->toPlainText() : QString();
}

// The visible top-level window that holds a widget of the class (the result viewer sits in a scroll area).
QWidget *window_holding(const char *className)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->inherits(className))
            return top;
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->inherits(className))
                return top;
    }
    return nullptr;
}

// Opens a project on the project page through Find, loads its database, and runs its first water.
setup *speciate(MainWindow &window, trial_gates &gates, const QString &project, const QString &tag)
{
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Speciation"))->click();
    auto *page = window.findChild<simfile *>();
    picture(&window, tag + "-project-page");
    gates.openAnswers << project;
    child<QPushButton>(page, "pushButton_Find")->click();
    picture(&window, tag + "-project-opened");
    child<QPushButton>(page, "pushButton_Load")->click();
    settle(800);
    auto *su = window.findChild<setup *>();
    if (!su || !su->isVisible()) {
        say("#### the set-up page did not open; project page says:\n" + pane_text(page));
        return nullptr;
    }
    // The whole page, not only the part the window shows at this screen's height.
    picture(su, tag + "-setup-page");
    child<QTabWidget>(su, "tabWidget_Setup")->setCurrentIndex(2);
    settle();
    child<QPushButton>(su, "pushButton_run")->click();
    say(tag + ": run status \"" + child<QLineEdit>(su, "lineEdit_spcnStat")->text() + "\"");
    picture(su, tag + "-water-page");
    child<QPushButton>(su, "pushButton_viewResult")->click();
    settle(800);
    if (QWidget *viewer = window_holding("viewResult_spcn")) {
        viewer->raise();
        // Activities beside the saturation states, most supersaturated first: one picture of both tabs.
        auto *units = child<QComboBox>(viewer, "comboBox_soluteUnits");
        units->setCurrentIndex(units->findText(QStringLiteral("activity")));
        settle();
        const QPixmap solutes = viewer->grab();
        child<QTabWidget>(viewer, "tabWidget_view")->setCurrentIndex(1);
        auto *order = child<QComboBox>(viewer, "comboBox_sortSaturation");
        order->setCurrentIndex(order->findText(QStringLiteral("saturation index")));
        settle();
        const QPixmap saturation = viewer->grab();
        QPixmap both(solutes.width() + saturation.width() + 10, qMax(solutes.height(), saturation.height()));
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, solutes);
        painter.drawPixmap(solutes.width() + 10, 0, saturation);
        painter.end();
        const QString file = QDir(pictures).filePath(
            QStringLiteral("%1-%2.png").arg(++picture_count, 2, 10, QChar('0')).arg(tag + "-result-viewer"));
        say(both.save(file) ? "picture " + file : "could not save " + file);
        for (const char *name : {"tableWidget_properties", "tableWidget_saturation"}) {
            auto *table = child<QTableWidget>(viewer, name);
            for (int r = 0; r < qMin(table->rowCount(), 10); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << (table->item(r, c) ? table->item(r, c)->text().replace('\n', ' ') : QString());
                say(QString::fromLatin1(name) + ": " + cells.join(" | "));
            }
        }
        auto *solutesTable = child<QTableWidget>(viewer, "tableWidget_solutes");
        for (int r = 0; r < solutesTable->rowCount(); ++r)
            if (solutesTable->item(r, 0) && solutesTable->item(r, 0)->text() == QStringLiteral("H2O"))
                say("activity of H2O: " + solutesTable->item(r, 1)->text());
    } else {
        say("#### no result viewer");
    }
    report_fit(tag + " result viewer");
    say(tag + ": unsaved edits after the run: " + QString(su->is_modified() ? "yes" : "no"));
    child<QPushButton>(su, "pushButton_Save")->click();
    settle();
    QFile saved(project);
    const bool hasResults = saved.open(QIODevice::ReadOnly) && saved.readAll().contains("\"soln_aq\"");
    say(tag + ": saved; unsaved edits: " + QString(su->is_modified() ? "yes" : "no")
        + "; recent files: " + QSettings().value("Files/recentFiles").toStringList().join(", ")
        + "; file holds results: " + (hasResults ? "yes" : "no"));
    say(tag + ": set-up page messages:\n" + pane_text(su));
    return su;
}

// Back from the set-up page to the main menu, answering the close question with its first button.
void back_to_main_menu(MainWindow &window)
{
    if (auto *su = window.findChild<setup *>(); su && su->isVisible())
        child<QPushButton>(su, "pushButton_Close")->click();
    settle();
    if (auto *page = window.findChild<simfile *>(); page && page->isVisible())
        child<QPushButton>(page, "pushButton_Close")->click();
    settle();
}

// On from a run to the exports: Export Data, then Export SDB with a file chosen and written;
// every window and box on the way pictured and checked against the screen.
void export_road(setup *su, trial_gates &gates, const QString &tag)
{
    tool_entry(su, QStringLiteral("Export Data"))->trigger();
    settle(800);
    report_fit(tag + " export data");
    if (QWidget *w = window_holding("export_data")) {
        screen_picture(tag + "-export-data");
        w->close();
    } else {
        say("#### no export data window");
    }
    tool_entry(su, QStringLiteral("Export SDB File"))->trigger();
    settle(800);
    report_fit(tag + " sdb export");
    if (QWidget *w = window_holding("export_sdb")) {
        screen_picture(tag + "-sdb-export");
        gates.saveAnswers << QDir(pictures).filePath(tag + ".sdb");
        child<QPushButton>(w, "pushButton_locate")->click();
        child<QPushButton>(w, "pushButton_export")->click();
        settle();
        say(tag + ": sdb export says \"" + child<QLabel>(w, "label_written")->text() + "\"");
        child<QPushButton>(w, "pushButton_close")->click();
    } else {
        say("#### no sdb export window");
    }
}

// A hydrogen value typed as [H+] while the unit is ppm, which the page cannot store.
void hydrogen_in_ppm(setup *su, const QString &tag)
{
    child<QTabWidget>(su, "tabWidget_Setup")->setCurrentIndex(2);
    auto *h = child<QTableWidget>(su, "tableWidgetWaters_element_H");
    auto *type = qobject_cast<QComboBox *>(h->cellWidget(0, 0));
    auto *units = child<QComboBox>(su, "comboBox_elementUnits");
    auto *status = child<QLineEdit>(su, "lineEdit_spcnStat");
    const int typeBefore = type->currentIndex();
    type->setCurrentIndex(type->findText(QStringLiteral("[H+]")));
    units->setCurrentIndex(units->findText(QStringLiteral("ppm")));
    settle();
    child<QPushButton>(su, "pushButton_run")->click();
    settle();
    say(tag + ": [H+] in ppm, run status before the edit \"" + status->text() + "\"");
    // The page in front, scrolled so that the H row and the run status are on screen.
    su->window()->raise();
    su->window()->activateWindow();
    if (auto *area = qobject_cast<QScrollArea *>(su->parentWidget() ? su->parentWidget()->parentWidget() : nullptr))
        area->ensureWidgetVisible(h);
    h->scrollToItem(h->item(0, 1));
    QTest::mouseMove(h->viewport(), h->visualItemRect(h->item(0, 1)).center());
    h->item(0, 1)->setData(Qt::EditRole, 3e-7);
    settle(200);
    say(tag + ": after typing 3e-7: cell \"" + h->item(0, 1)->text() + "\", tip \""
        + h->item(0, 1)->toolTip().replace('\n', " / ") + "\", run status \"" + status->text() + "\"");
    screen_picture(tag + "-hydrogen-ppm");
    say(tag + ": set-up page messages:\n" + pane_text(su));
    units->setCurrentIndex(units->findText(QStringLiteral("molal")));
    type->setCurrentIndex(typeBefore);
}

} // namespace

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationDomain(shell_startup::organisation_domain);
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    if (argc < 2) {
        say("usage: user_trial <picture folder> [<sup.d0>]");
        return 2;
    }
    pictures = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(pictures);
    const QString supSource = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    qInstallMessageHandler(shell_startup::message_handler);
    shell_startup::install_core_prompts();
    // No update or news request leaves this machine.
    QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
    QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");

    trial_gates gates;
    // Every dialog the program runs modally is shown, pictured and answered by clicks.
    std::function<void(QDialog *)> play_next;
    gates.onDialog = [&](QDialog *d) {
        const QString name = QString::fromLatin1(d->metaObject()->className());
        say("DIALOG " + name + " [" + d->windowTitle() + "]");
        d->show();
        if (!QTest::qWaitForWindowExposed(d))
            say("#### dialog not exposed");
        if (name == "eula_handler") {
            picture(d, "agreement");
            child<QPushButton>(d, "pushButton_accept")->click();
        } else if (name == "install_check") {
            picture(d, "installer");
            child<QPushButton>(d, "pushButton_setDB_skip")->click();
            settle();
            picture(d, "installer-step-2");
            child<QPushButton>(d, "pushButton_continue")->click();
        } else if (play_next) {
            auto play = std::move(play_next);
            play_next = nullptr;
            play(d);
        } else {
            picture(d, "dialog-" + name);
            d->reject();
        }
        d->hide();
        return d->result();
    };

    if (!shell_startup::agreement_gate()) {
        say("#### agreement declined");
        return 1;
    }
    MainWindow window;
    shell_startup::apply_style_sheet(app);
    window.setWindowTitle(QStringLiteral("Main Window"));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        say("#### main window not exposed");
    // The database check asks to install the default databases: YES.
    window.firstInstall_patch();
    picture(&window, "login");

    // a. Login is off: Login goes straight to the main menu.
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Login"))->click();
    picture(&window, "main-menu");
    const QString examples = simfile::examples_folder();
    say("examples folder " + examples + ": " + QDir(examples).entryList(QDir::Files).join(", "));
    setup *su = speciate(window, gates, QDir(examples).filePath(QStringLiteral("swmaj-seawater.jsdb")), "swmaj");
    if (!su)
        return 3;
    export_road(su, gates, "swmaj");

    // e. Help/Docs > User Guide from the set-up page, and a search.
    if (QAction *guide = tool_entry(su, QStringLiteral("User Guide")))
        guide->trigger();
    settle(1000);
    if (auto *viewer = qobject_cast<pdfWindow *>(window_holding("pdfWindow"))) {
        auto *field = child<QLineEdit>(viewer, "lineEdit_find");
        QTest::keyClicks(field, QStringLiteral("speciation"));
        auto *hits = child<QListView>(viewer, "searchResultsView")->model();
        for (int i = 0, last = -1, stable = 0; i < 200 && stable < 8; ++i) {
            settle(150);
            stable = hits->rowCount() == last ? stable + 1 : 0;
            last = hits->rowCount();
        }
        say(QStringLiteral("guide search hits: %1").arg(hits->rowCount()));
        auto *next = child<QAction>(viewer, "actionFindNext");
        for (int i = 0; i < hits->rowCount(); ++i) {
            next->trigger();
            if (hits->index(viewer->currentSearchResult(), 0).data(int(QPdfSearchModel::Role::Page)).toInt() >= 5)
                break;
        }
        settle(1500);
        picture(viewer, "guide-viewer");
        say("guide title: " + viewer->windowTitle());
        report_fit("user guide");
        viewer->close();
    } else {
        say("#### no guide viewer");
    }

    // f. Plots from the main menu on the examples folder: a radar and a scatter chart; About
    // and the plots guide; then Exit to Login and back: the same windows and project page.
    back_to_main_menu(window);
    picture(&window, "main-menu-again");
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Plots"))->click();
    settle(800);
    if (auto *plots = window.findChild<plots_driver *>()) {
        plots->load_files(examples);
        plots->setup_chart_panel(plot_radar);
        plots->setup_chart_panel(plot_scatter);
        picture(plots, "plots-window");
    }
    tool_entry(window.findChild<QToolBar *>(QStringLiteral("toolBar")), QStringLiteral("About Tovu"))->trigger();
    tool_entry(window.findChild<QToolBar *>(QStringLiteral("toolBar")), QStringLiteral("Plots Utility"))->trigger();
    settle(1000);
    report_fit("main menu with plots, charts, About and plots guide");
    screen_picture("screen-before-exit");
    if (QWidget *about = window_holding("doc_about"))
        picture(about, "about");
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Speciation"))->click();
    const QString pageBefore = project_page_fields(window.findChild<simfile *>());
    child<QPushButton>(window.findChild<simfile *>(), "pushButton_Close")->click();
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Exit"))->click();
    settle();
    report_fit("login page after Exit to Login");
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Login"))->click();
    settle();
    report_fit("main menu after the next login");
    screen_picture("screen-after-login");
    window.findChild<QPushButton *>(QStringLiteral("pushButton_Speciation"))->click();
    picture(&window, "project-page-after-login");
    const QString pageAfter = project_page_fields(window.findChild<simfile *>());
    say("project page before Exit to Login: " + pageBefore);
    say("project page after the next login: " + pageAfter + (pageAfter == pageBefore ? "" : " #### CHANGED"));
    say("project page messages:\n" + pane_text(window.findChild<simfile *>()));
    // Open takes the project shown, and Load goes on with the database the page holds.
    child<QPushButton>(window.findChild<simfile *>(), "pushButton_Open")->click();
    child<QPushButton>(window.findChild<simfile *>(), "pushButton_Load")->click();
    settle(800);
    if (auto *again = window.findChild<setup *>(); again && again->isVisible())
        say("the set-up page opened again on " + child<QLineEdit>(again, "lineEdit_configFile")->text());
    else
        say("#### the set-up page did not open again; project page says:\n" + pane_text(window.findChild<simfile *>()));
    back_to_main_menu(window);

    // g. The iron example on to its exports, and a hydrogen value the page cannot store.
    if (setup *iron = speciate(window, gates, QDir(examples).filePath(QStringLiteral("iron-redox-calcite.jsdb")),
                               "iron")) {
        export_road(iron, gates, "iron");
        hydrogen_in_ppm(iron, "iron");
    }
    back_to_main_menu(window);

    // d. Utilities > Database Parser: sup.d0 into a new database; the manager makes it the sup reference.
    // Files named relative to the program folder, so the pictures show no path of this machine.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const QString parsed = QStringLiteral("DBSET/db-sup-parsed.db");
    if (!supSource.isEmpty()) {
        QFile::remove(parsed);
        play_next = [&](QDialog *parser) {
            child<QComboBox>(parser, "comboBox_DBTypes")->setCurrentIndex(2);
            gates.openAnswers << supSource;
            child<QPushButton>(parser, "pushButton_Source")->click();
            gates.saveAnswers << parsed;
            child<QPushButton>(parser, "pushButton_Target")->click();
            child<QPushButton>(parser, "pushButton_Parse")->click();
            settle(800);
            picture(parser, "data-parser");
            say("parser messages:\n" + pane_text(parser));
            child<QPushButton>(parser, "pushButton_Close")->click();
        };
        tool_entry(window.findChild<QToolBar *>(QStringLiteral("toolBar")), QStringLiteral("Database Parser"))
            ->trigger();
        play_next = [&](QDialog *manager) {
            child<QComboBox>(manager, "comboBox_DBTypes")->setCurrentIndex(2);
            gates.openAnswers << parsed;
            child<QPushButton>(manager, "pushButton_DBRef_Select")->click();
            settle();
            picture(manager, "database-manager");
            say("manager messages:\n" + pane_text(manager));
            child<QPushButton>(manager, "pushButton_Save")->click();
        };
        window.findChild<QPushButton *>(QStringLiteral("pushButton_DBManager"))->click();
        settle();
        picture(&window, "main-menu-after-manager");
        setup *river = speciate(window, gates, QDir(examples).filePath(QStringLiteral("river-water.jsdb")), "river");
        if (!river)
            return 4;
        export_road(river, gates, "river");
        back_to_main_menu(window);
    }

    say("boxes shown: " + QString::number(gates.boxes.size()) + ", dialogs: " + gates.dialogs.join(", "));
    window.findChild<QPushButton *>(QStringLiteral("pushButton_MWQuit"))->click();
    return 0;
}
