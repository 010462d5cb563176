// Not a test: the pictures of the user guide and the plots guide, taken as a new user would
// take the steps. The shipped swmaj example is opened on the set-up page and run; a river
// water is entered beside it through the water manager and the composition table; the two
// are mixed in five proportions and each mixture kept as a water; the project is saved and
// drawn in the plots window. The iron example shows the element browser with redox pairs
// and a swap dialog; the Database Manager shows the default databases and the Data Parser
// the redox reactions of a copy of the cmp database.
// Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" guide_pictures <folder for the PNG files>

#include "tovu_test.h"

#include "importers/db_prompt.h"
#include "dbtools/dbevaluate.h"
#include "dbtools/dbmanager.h"
#include "dbtools/dbparse_driver.h"
#include "dialog_gates_script.h"
#include "foundation/global.h"
#include "project/jsdbfile_mgr.h"
#include "mixing/model_mixing.h"
#include "charts2d/RadarChartDriver.h"
#include "charts2d/ScatterPlotDriver.h"
#include "charts2d/StackedBarChartDriver.h"
#include "plots/plots_driver.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"
#include "results/viewResult_spcn.h"
#include "water_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Drives the program's own windows by finding widgets by object name, setting them and emitting
// their signals, then grabs them into PNG files. main() runs in one fixed order and later steps
// rest on earlier ones: the plots window loads the project that the set-up page saved, with the
// mixtures made before. A modal dialog is played by gates.onDialog, which is set before the action
// that opens it. A failed step is printed and counted in failures and the run goes on, while a
// missing widget, menu entry or tree item ends it at once.
QString out_folder;
int failures = 0;

// Searches the whole tree below w for this type and object name. qFatal ends the program on a
// miss, so callers use the result without a null test. A renamed widget therefore shows up when
// this runs, not when it is compiled.
template <typename T> T *child(const QObject *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Each round handles the waiting events and then pauses 40 ms, so work that one round posts is met
// by the next. The default of six rounds takes about a quarter of a second.
void settle(int rounds = 6)
{
    for (int k = 0; k < rounds; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
}

// Saves the picture in 256 colours: screens of flat controls lose nothing and the guide stays small.
void save(const QPixmap &picture, const QString &name)
{
    // ThresholdDither takes the closest colour for each pixel instead of scattering dots, so flat
    // areas stay flat and compress well.
    const QImage indexed = picture.toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QString path = QDir(out_folder).filePath(name);
    // For PNG a low quality number in Qt means stronger compression, not lost pixels, so 9 asks
    // for a small file.
    if (!indexed.save(path, "PNG", 9)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s %dx%d\n", qPrintable(name), indexed.width(), indexed.height());
}

// Settles first, so that pending layout and repaints are done before the grab. part is in the
// widget's own coordinates; the default null rectangle takes the whole widget.
void save(QWidget *w, const QString &name, const QRect &part = QRect())
{
    settle();
    save(part.isNull() ? w->grab() : w->grab(part), name);
}

// Records the failure and returns, so a caller that goes on to use a pointer has to test it again
// itself.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "step failed: %s\n", what);
        ++failures;
    }
}

// Waits until the window system has shown the window, for at most Qt's default time-out, and
// counts a time-out as a failed step.
void expose(QWidget *w) { check(QTest::qWaitForWindowExposed(w), "show a window"); }

// The entry of one of the page's tool-bar menus.
QAction *menu_entry(QWidget *page, const QString &menu, const QString &entry)
{
    // Matches the visible texts and not object names, so a reworded menu or entry has to be
    // changed in the calls as well.
    for (QToolButton *b : page->findChildren<QToolButton *>())
        if (b->text() == menu && b->menu())
            for (QAction *a : b->menu()->actions())
                if (a->text() == entry)
                    return a;
    qFatal("no menu entry %s / %s", qPrintable(menu), qPrintable(entry));
}

// Row of the composition table whose element list names the element.
int element_row(QTableWidget *t, const QString &element)
{
    // Compares the first item of the list, not the chosen one, so the row is found whatever is
    // selected in it. Rows without a combo box in column 0 are passed over, and -1 means no match.
    for (int r = 0; r < t->rowCount(); ++r)
        if (auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0)); box && box->itemText(0) == element)
            return r;
    return -1;
}

void type_into(QLineEdit *field, const QString &text)
{
    // setText() does not raise editingFinished, so it is emitted by hand; slots waiting for the
    // user to leave the field would not run otherwise.
    field->setText(text);
    emit field->editingFinished();
}

QScrollArea *visible_result_area()
{
    // The result viewer sits in a top-level scroll area of its own, so it is looked for among the
    // application's windows and recognised by the type of its content. Null means that none is
    // visible.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<QScrollArea *>(top); a && a->isVisible() && qobject_cast<viewResult_spcn *>(a->widget()))
            return a;
    return nullptr;
}

QTreeWidgetItem *tree_child(QTreeWidgetItem *parent, const QString &name)
{
    // Looks at direct children only. The loop also tests parent, so a null parent ends in qFatal
    // just as a missing name does.
    for (int k = 0; parent && k < parent->childCount(); ++k)
        if (parent->child(k)->text(0) == name)
            return parent->child(k);
    qFatal("no tree item %s", qPrintable(name));
}

// The river water of the world-average major ions (after Meybeck), in mg/kg: sulfate and
// bicarbonate entered as sulfur and carbon.
struct amount
{
    const char *element;
    double ppm;
};
// 3.74 mg of S stands for about 11.2 mg of sulfate (3.74 * 96.06 / 32.06), and 11.6 mg of C for
// about 58.9 mg of bicarbonate (11.6 * 61.02 / 12.01). The order is free, since rows are looked up
// by symbol.
const amount river[] = {{"Na", 6.3}, {"K", 2.3}, {"Ca", 15.0}, {"Mg", 4.1}, {"Cl", 7.8}, {"S", 3.74}, {"C", 11.6}};

} // namespace

// Returns 2 when the folder argument or the built input files are missing, before a window is
// opened, 1 when a step failed, and 0 otherwise.
int main(int argc, char *argv[])
{
    // Comes before the application and the first QSettings object, because the Database Manager
    // section below writes settings of its own.
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    // These two names decide which store a QSettings object without arguments opens, so they are
    // set before one is made.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: guide_pictures <folder>\n");
        return 2;
    }
    out_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out_folder);
    const QString sea = QStringLiteral("swmaj-seawater.jsdb");
    const QString iron = QStringLiteral("iron-redox-calcite.jsdb");
    if (!QFile::exists(setup_fixture::cmp_path()) || !QFile::exists(water_fixture::example_path(sea))
        || !QFile::exists(water_fixture::example_path(iron))) {
        std::fprintf(stderr, "the default databases or the example projects are not built\n");
        return 2;
    }
    QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));

    // Files are named relative to a scratch folder, so no picture shows a path of this machine.
    QTemporaryDir scratch;
    // Relative names used further down, such as db-cmp-redox.db, land in this folder, which
    // QTemporaryDir removes at the end.
    QDir::setCurrent(scratch.path());
    // From here on message boxes are answered with button 0 and a dialog is rejected unless
    // onDialog says otherwise. Declared before the windows, it is destroyed after them.
    dialog_gates_script gates;

    // ------------------------------------------------------------ the sea water on the set-up page
    setup_fixture::project p = setup_fixture::open_project(water_fixture::example_document(sea), sea);
    check(p.reader != nullptr, "open the sea-water example");
    auto *page = new setup(nullptr);
    QScrollArea area;
    // The scroll area takes ownership of the page and deletes it at the end of main().
    area.setWidget(page);
    area.resize(1028, 1000);
    area.move(10, 10);
    area.show();
    setup_fixture::show_on(*page, p);
    // Does the saving for the page: writes its current sbatch to the file and hands the outcome
    // back. Sender and receiver share a thread, so this runs inside the emit, and the file can be
    // looked for right after the Save As click below.
    QObject::connect(page, &setup::signal_setup_save, page, [page] {
        page->setup_save_status(jsdbfile_mgr::jsdbfile_json_save(page->retrieve_sbatch()));
    });
    expose(&area);
    auto *tabs = child<QTabWidget>(page, "tabWidget_Setup");

    tabs->setCurrentIndex(0);
    // The page is grabbed, not the scroll area, so the cut does not depend on scrolling. It starts
    // 130 pixels below the top of the page, and a change of layout there means new numbers.
    save(page, QStringLiteral("setup-chemical-system.png"), QRect(0, 130, 1000, 555));

    // The reaction matrix of the carbon reactions, with one reaction's species marked.
    tabs->setCurrentIndex(1);
    settle();
    auto *group = child<QComboBox>(page, "comboBox_rxnsMatrix_elements");
    // findText() gives -1 for a text that is not in the list, and that clears the combo box
    // instead of raising an error.
    group->setCurrentIndex(group->findText(QStringLiteral("C")));
    settle();
    auto *matrix = child<QTableWidget>(page, "tableWidget_rxnsMatrix");
    // The signal is emitted by hand, as a mouse click on the cell would do. Row 1 needs a table of
    // at least two rows.
    if (matrix->rowCount() > 1)
        emit matrix->cellClicked(1, 0);
    save(page, QStringLiteral("setup-reaction-matrix.png"), QRect(0, 130, 940, 420));

    // The water page after Run.
    tabs->setCurrentIndex(2);
    settle();
    QTest::mouseClick(child<QPushButton>(page, "pushButton_run"), Qt::LeftButton);
    // The status is read straight after the click, so the run has to be finished when the click
    // handler returns.
    check(child<QLineEdit>(page, "lineEdit_spcnStat")->text().trimmed() == QStringLiteral("DONE"), "run the sea water");
    save(page, QStringLiteral("setup-water-composition.png"), QRect(0, 130, 1000, 530));

    // The control parameters, as Settings > Control Parameters shows them.
    gates.onDialog = [](QDialog *d) {
        d->move(60, 60);
        d->show();
        expose(d);
        save(d, QStringLiteral("control-parameters.png"));
        d->reject();
        return int(QDialog::Rejected);
    };
    menu_entry(page, QStringLiteral("Settings"), QStringLiteral("Control Parameters"))->trigger();

    // The result viewer: the solutes in activities, then the solids by saturation ratio.
    QTest::mouseClick(child<QPushButton>(page, "pushButton_viewResult"), Qt::LeftButton);
    settle();
    QScrollArea *resultArea = visible_result_area();
    check(resultArea != nullptr, "open the result viewer");
    if (resultArea) {
        // The cast cannot give null, since visible_result_area() returned this area because of
        // that very type.
        auto *viewer = qobject_cast<viewResult_spcn *>(resultArea->widget());
        resultArea->move(30, 30);
        save(viewer, QStringLiteral("result-solutes.png"), QRect(0, 90, 767, 580));
        child<QTabWidget>(viewer, "tabWidget_view")->setCurrentIndex(1);
        auto *sat = child<QTableWidget>(viewer, "tableWidget_saturation");
        // There is no break, so if several names begin with Calcite, the last of them ends up as
        // the current row.
        for (int r = 0; r < sat->rowCount(); ++r)
            if (sat->item(r, 0) && sat->item(r, 0)->text().startsWith(QStringLiteral("Calcite"))) {
                sat->setCurrentCell(r, 0);
                emit sat->cellClicked(r, 0);
            }
        save(viewer, QStringLiteral("result-saturation.png"), QRect(0, 90, 767, 540));
        resultArea->close();
    }

    // A river water beside it: duplicated and renamed in the water manager.
    gates.onDialog = [](QDialog *d) {
        d->move(60, 60);
        d->show();
        expose(d);
        auto *list = child<QTableWidget>(d, "tableWidget_waters");
        list->setCurrentCell(0, 0);
        emit list->cellClicked(0, 0);
        child<QPushButton>(d, "pushButton_duplicate")->click();
        const int copy = list->currentRow();
        emit list->cellClicked(copy, 0);
        type_into(child<QLineEdit>(d, "lineEdit_waterName"), QStringLiteral("river water"));
        child<QPushButton>(d, "pushButton_saveName")->click();
        emit list->cellClicked(copy, 0);
        child<QTextEdit>(d, "textEdit_description")
            ->setPlainText(QStringLiteral("World-average river water, major ions after Meybeck."));
        save(d, QStringLiteral("water-manager.png"), QRect(0, 20, 740, 440));
        child<QPushButton>(d, "pushButton_save")->click();
        return d->result();
    };
    QTest::mouseClick(child<QPushButton>(page, "pushButton_waterMgr"), Qt::LeftButton);
    settle();
    auto *waters = child<QComboBox>(page, "comboBox_waters");
    waters->setCurrentIndex(waters->findText(QStringLiteral("river water")));
    // Comparing the text also catches a rename that did not arrive: findText() would then give -1
    // and the current text would be empty.
    check(waters->currentText() == QStringLiteral("river water"), "choose the river water");
    settle();

    // Its composition typed in ppm, its pH and density.
    child<QComboBox>(page, "comboBox_elementUnits")->setCurrentIndex(2);
    settle();
    auto *elements = child<QTableWidget>(page, "tableWidgetWaters_elements");
    // Setting the edit role raises the table's change signals, so the page sees each number as if
    // it had been typed. Elements without an entry in river keep what the duplicate brought along,
    // and a missing row is counted while the others are still filled in.
    for (const amount &a : river) {
        const int row = element_row(elements, QString::fromLatin1(a.element));
        check(row >= 0, a.element);
        if (row >= 0)
            elements->item(row, 1)->setData(Qt::EditRole, a.ppm);
    }
    child<QTableWidget>(page, "tableWidgetWaters_element_H")->item(0, 1)->setData(Qt::EditRole, 7.0);
    type_into(child<QLineEdit>(page, "lineEdit_waterMassDensity"), QStringLiteral("1.0"));
    QTest::mouseClick(child<QPushButton>(page, "pushButton_run"), Qt::LeftButton);
    check(child<QLineEdit>(page, "lineEdit_spcnStat")->text().trimmed() == QStringLiteral("DONE"), "run the river water");

    // Mixtures of the two: 10 to 90 % sea water, each kept as a water of the project.
    QTest::mouseClick(child<QPushButton>(page, "pushButton_SUMixing"), Qt::LeftButton);
    settle();
    model_mixing *mixing = nullptr;
    // The mixing window is a top-level window, so it is found by type and visibility among the
    // application's windows.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<model_mixing *>(top); m && m->isVisible())
            mixing = m;
    check(mixing != nullptr, "open the mixing window");
    if (mixing) {
        mixing->move(40, 40);
        auto *one = child<QComboBox>(mixing, "comboBox_waterOne");
        auto *two = child<QComboBox>(mixing, "comboBox_waterTwo");
        one->setCurrentIndex(one->findText(QStringLiteral("swmaj")));
        two->setCurrentIndex(two->findText(QStringLiteral("river water")));
        type_into(child<QLineEdit>(mixing, "lineEdit_TC_target"), QStringLiteral("25"));
        // The two shares are entered so that they add up to 100: 90 goes with 10, 75 with 25. Each
        // pass mixes, checks and saves before the next one overwrites the fields.
        for (const int percent : {90, 75, 50, 25, 10}) {
            type_into(child<QLineEdit>(mixing, "lineEdit_mixPercent_one"), QString::number(percent));
            type_into(child<QLineEdit>(mixing, "lineEdit_mixPercent_two"), QString::number(100 - percent));
            child<QPushButton>(mixing, "pushButton_mix")->click();
            settle(2);
            // An enabled save button is taken as the sign that the mix gave a result.
            check(child<QPushButton>(mixing, "pushButton_saveWater_mixing")->isEnabled(), "mix the waters");
            if (percent == 50)
                save(mixing, QStringLiteral("mixing-window.png"), QRect(0, 120, 830, 600));
            // Gives "mix 90% sea" for 90, since arg() replaces just the %1. The plots section
            // picks the waters by these names, so the two have to be changed together.
            const QString name = QStringLiteral("mix %1% sea").arg(percent);
            // Set anew in each pass, because the lambda holds its own copy of the name; the click
            // below plays it.
            gates.onDialog = [name](QDialog *d) {
                type_into(child<QLineEdit>(d, "lineEdit_newWater"), name);
                child<QPushButton>(d, "pushButton_save")->click();
                return d->result();
            };
            child<QPushButton>(mixing, "pushButton_saveWater_mixing")->click();
        }
        mixing->close();
    }

    // Saved, as Save As does it, for the plots window.
    const QString plotsFolder = scratch.filePath(QStringLiteral("projects"));
    QDir().mkpath(plotsFolder);
    // The answer is queued before the click that asks for it. With an empty queue save_file()
    // returns an empty string, which counts as cancel.
    gates.saveAnswers << QDir(plotsFolder).filePath(QStringLiteral("sea-and-river.jsdb"));
    QTest::mouseClick(child<QPushButton>(page, "pushButton_SaveAs"), Qt::LeftButton);
    check(QFile::exists(QDir(plotsFolder).filePath(QStringLiteral("sea-and-river.jsdb"))), "save the project");
    area.hide();

    // ------------------------------------------------------------ the iron example: redox pairs and swaps
    setup_fixture::project q = setup_fixture::open_project(water_fixture::example_document(iron), iron);
    check(q.reader != nullptr, "open the iron example");
    // A second page beside the first. No save handler is connected to it, since this project is
    // looked at and not written.
    auto *ironPage = new setup(nullptr);
    QScrollArea ironArea;
    ironArea.setWidget(ironPage);
    ironArea.resize(1028, 1000);
    ironArea.show();
    setup_fixture::show_on(*ironPage, q);
    expose(&ironArea);

    // Sulfur's redox pairs in the Elements Browser.
    gates.onDialog = [](QDialog *d) {
        d->move(40, 40);
        d->show();
        expose(d);
        auto *table = child<QTableWidget>(d, "tableWidget_elements");
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == QStringLiteral("S"))
                emit table->cellClicked(r, 0);
        auto *redox = child<QCheckBox>(d, "checkBox_redox");
        // click() toggles the box, so it is used only when the box is off; otherwise it would hide
        // the pairs that the picture is meant to show.
        if (redox->isEnabled() && !redox->isChecked())
            redox->click();
        save(d, QStringLiteral("element-browser-redox.png"));
        d->reject();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(child<QPushButton>(ironPage, "pushButton_addElement"), Qt::LeftButton);

    // The swap of calcium for calcite, as the option list of its row opens it.
    child<QTabWidget>(ironPage, "tabWidget_Setup")->setCurrentIndex(2);
    settle();
    save(ironPage, QStringLiteral("setup-iron-water.png"), QRect(0, 160, 1000, 580));
    // Replaced before the option list is changed below, because the dialog opens while that call
    // is running. Rejecting it closes the dialog without accepting the swap.
    gates.onDialog = [](QDialog *d) {
        d->move(40, 40);
        d->show();
        expose(d);
        save(d, QStringLiteral("swap-solid.png"));
        d->reject();
        return int(QDialog::Rejected);
    };
    auto *ironElements = child<QTableWidget>(ironPage, "tableWidgetWaters_elements");
    // The row is looked up by symbol and the option list is the combo box in column 2 of the same
    // row; its entry 2 opens the dialog.
    const int ca = element_row(ironElements, QStringLiteral("Ca"));
    check(ca >= 0, "find calcium");
    if (ca >= 0)
        if (auto *option = qobject_cast<QComboBox *>(ironElements->cellWidget(ca, 2)))
            option->setCurrentIndex(2);
    settle();
    ironArea.hide();

    // ------------------------------------------------------------ the Database Manager
    {
        // Lays down what the manager reads in settings_read(): the type names, the chosen type and
        // an array of database files. The block ends before the manager is made, so the QSettings
        // object has written its values out by then.
        QSettings s;
        const QList<QString> names = global().dbtypes_list();
        s.beginGroup(QStringLiteral("DEFAULT"));
        s.beginWriteArray(QStringLiteral("DBTypes"), int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("aDBType"), names.at(i));
        }
        s.endArray();
        s.endGroup();
        s.beginGroup(QStringLiteral("DB"));
        s.setValue(QStringLiteral("dbtype_index"), 0);
        const QStringList files{QStringLiteral("cmp"), QStringLiteral("geo"), QStringLiteral("sup"), QStringLiteral("ymp")};
        s.beginWriteArray(QStringLiteral("file_DBTypes"), int(files.size()));
        for (int i = 0; i < files.size(); ++i) {
            s.setArrayIndex(i);
            // For cmp the name ends in thermo/db-EQ3v1996-cmp.db, under the build folder.
            s.setValue(QStringLiteral("file"), QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-%1.db").arg(files.at(i)));
            s.setValue(QStringLiteral("user"), QStringLiteral("db_UserLocal.db"));
        }
        s.endArray();
        s.endGroup();
    }
    {
        dbmanager manager(nullptr);
        manager.settings_read();
        manager.move(40, 40);
        manager.show();
        expose(&manager);
        auto *types = child<QComboBox>(&manager, "comboBox_DBTypes");
        // Setting the index a combo box already has raises no signal. Going to 1 first makes sure
        // that the step to 0 is a change and is acted on.
        types->setCurrentIndex(1);
        types->setCurrentIndex(0);
        save(&manager, QStringLiteral("database-manager.png"));
    }

    // ------------------------------------------------------------ the Data Parser's redox reactions
    {
        db_prompt_headless ok(true);
        // Installs a pointer to the local ok, so it has to be taken out again before this block
        // ends.
        db_prompt::install(&ok);
        // The later steps save reactions, so they work on a copy and leave the built database as
        // it is. QFile::copy() does not overwrite, which is no hindrance in a fresh folder.
        check(QFile::copy(setup_fixture::cmp_path(), QStringLiteral("db-cmp-redox.db")), "copy the cmp database");
        dbparse_driver parser(nullptr);
        parser.setWindowTitle(QStringLiteral("Database Parser"));
        parser.move(40, 40);
        parser.show();
        expose(&parser);
        // The enumerator serves directly as the position in the type list, so the order of the two
        // has to agree.
        child<QComboBox>(&parser, "comboBox_DBTypes")->setCurrentIndex(eq36_96_cmp);
        // Queued for the Target button, which then takes this file without asking.
        gates.saveAnswers << QStringLiteral("db-cmp-redox.db");
        child<QPushButton>(&parser, "pushButton_Target")->click();
        child<QRadioButton>(&parser, "radioButton_dbSaved")->setEnabled(true);
        child<QPushButton>(&parser, "pushButton_readDB")->click();
        child<QPushButton>(&parser, "pushButton_evaluateRedox")->click();
        dbevaluate *redoxPage = nullptr;
        // The parser can hold more than one page of this type, so the visible one is picked.
        for (dbevaluate *candidate : parser.findChildren<dbevaluate *>())
            if (candidate->isVisible())
                redoxPage = candidate;
        check(redoxPage && redoxPage->isVisible(), "open the redox reactions page");
        if (redoxPage) {
            child<QComboBox>(redoxPage, "comboBox_rxnType")->setCurrentIndex(2);
            // Comes before the rows are marked, because four reactions are to be selected
            // together. They are recognised by column 1, while the selection and the click go to
            // column 0.
            child<QRadioButton>(redoxPage, "radioButton_redoxRxns_multiple")->click();
            auto *list = child<QTableWidget>(redoxPage, "tableWidget_listRedoxRxns");
            const QStringList couples{QStringLiteral("Fe+++"), QStringLiteral("HS-"), QStringLiteral("Mn+++"),
                                      QStringLiteral("NO2-")};
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->item(r, 1) && couples.contains(list->item(r, 1)->text())) {
                    list->item(r, 0)->setSelected(true);
                    emit list->cellClicked(r, 0);
                }
            child<QPushButton>(redoxPage, "pushButton_evaluate")->click();
            child<QPushButton>(redoxPage, "pushButton_save_redoxRxns")->click();
        }
        // The page is wider than the parser's first size: widened as a user would.
        parser.resize(700, parser.height());
        save(&parser, QStringLiteral("dbevaluate.png"), QRect(0, 0, 700, 580));
        db_prompt::install(nullptr);
    }

    // ------------------------------------------------------------ the plots window
    {
        plots_driver w;
        w.move(20, 20);
        w.show();
        expose(&w);
        w.load_files(plotsFolder);
        settle();
        auto *tree = child<QTreeWidget>(&w, "treeWidget_directory");
        auto *wtabs = child<QTabWidget>(&w, "tabWidget");
        wtabs->setCurrentIndex(0);
        // Toggle keeps the items picked before and adds this one, but a second pick of the same
        // item takes it out again.
        const auto pick = [tree](QTreeWidgetItem *it) {
            tree->setCurrentItem(it, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        };
        QTreeWidgetItem *file = tree_child(tree->topLevelItem(0), QStringLiteral("sea-and-river.jsdb"));
        // The file is picked first and events are handled before its waters are looked up, because
        // tree_child() ends the program if an item is not there yet.
        pick(file);
        settle();
        const QStringList three{QStringLiteral("swmaj"), QStringLiteral("mix 50% sea"), QStringLiteral("river water")};
        for (const QString &name : three)
            pick(tree_child(file, name));
        check(w.stack().size() == 3, "stack three waters");
        settle();
        save(&w, QStringLiteral("plots-file-browser.png"), QRect(0, 30, 493, 670));

        // Radar chart of the major ions as log10 molalities.
        wtabs->setCurrentIndex(1);
        auto *category = child<QComboBox>(&w, "comboBox_category");
        category->setCurrentIndex(1);
        settle();
        auto *solutes = child<QTableWidget>(&w, "tableWidget_solutes");
        // setSelected() adds to the selection, so the ions gather one by one. Names have to match
        // in full, with the charge written as repeated signs.
        for (const char *ion : {"Na+", "K+", "Mg++", "Ca++", "Cl-", "SO4--", "HCO3-"})
            for (int r = 0; r < solutes->rowCount(); ++r)
                if (solutes->item(r, 0) && solutes->item(r, 0)->text() == QLatin1String(ion))
                    solutes->item(r, 0)->setSelected(true);
        child<QPushButton>(&w, "pushButton_radarChart")->click();
        child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(true);
        child<QPushButton>(&w, "pushButton_plot")->click();
        RadarChartDriver *radar = w.lastRadar();
        // Read right after plotting, because the bar chart and the scatter plot below fetch their
        // own docks through the same call.
        QDockWidget *radarDock = w.lastDock();
        check(radar && radarDock, "open the radar chart");
        save(&w, QStringLiteral("plots-variables.png"), QRect(0, 30, 493, 710));
        if (radar && radarDock) {
            type_into(child<QLineEdit>(radar, "lineEdit_title"), QStringLiteral("Sea, river and mixed water"));
            type_into(child<QLineEdit>(radar, "lineEdit_subTitle"), QStringLiteral("major ions, log10 molality"));
            radarDock->move(40, 40);
            expose(radarDock);
            save(radarDock, QStringLiteral("radar-chart.png"));
            radarDock->hide();
        }

        // The same ions as shares of each water, on a bar chart scaled to 100 %.
        child<QPushButton>(&w, "pushButton_stackedBarChart")->click();
        // The ions are still selected from the radar chart. The log setting has to go, since
        // shares of a sum need the molalities themselves and not their mostly negative logarithms.
        child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(false);
        child<QPushButton>(&w, "pushButton_plot")->click();
        StackedBarChartDriver *bars = w.lastBar();
        QDockWidget *barDock = w.lastDock();
        check(bars && barDock, "open the bar chart");
        if (bars && barDock) {
            type_into(child<QLineEdit>(bars, "lineEdit_title"), QStringLiteral("Major ions"));
            type_into(child<QLineEdit>(bars, "lineEdit_subTitle"), QStringLiteral("share of the summed molalities"));
            child<QComboBox>(bars, "chartModeCombo")->setCurrentIndex(0);
            child<QCheckBox>(bars, "normalizePercentCheck")->setChecked(true);
            barDock->move(40, 40);
            expose(barDock);
            save(barDock, QStringLiteral("bar-chart.png"));
            barDock->hide();
        }

        // The activity coefficients of the major ions against ionic strength, over every water
        // of the file: the B-dot model from river water to sea water.
        wtabs->setCurrentIndex(0);
        // Needed because pick() toggles: the file and the three waters still marked from the first
        // charts would be switched off instead of added.
        child<QPushButton>(&w, "pushButton_filesClearSelection")->click();
        settle();
        pick(file);
        for (const char *name : {"swmaj", "mix 90% sea", "mix 75% sea", "mix 50% sea", "mix 25% sea", "mix 10% sea",
                                 "river water"})
            pick(tree_child(file, QString::fromLatin1(name)));
        // Five mixtures and the two waters they were made from.
        check(w.stack().size() == 7, "stack seven waters");
        wtabs->setCurrentIndex(1);
        category->setCurrentIndex(1);
        child<QComboBox>(&w, "comboBox_solutesType")->setCurrentIndex(3);
        settle();
        // Clears the seven ions of the earlier charts, which would otherwise be drawn along with
        // the four chosen here.
        solutes->clearSelection();
        for (const char *ion : {"Na+", "Cl-", "Ca++", "SO4--"})
            for (int r = 0; r < solutes->rowCount(); ++r)
                if (solutes->item(r, 0) && solutes->item(r, 0)->text() == QLatin1String(ion))
                    solutes->item(r, 0)->setSelected(true);
        child<QPushButton>(&w, "pushButton_xyPlot")->click();
        // Chooses the X variable. The radio button changes what the list offers, so events are
        // handled before the rows are searched. This list is driven by itemClicked, not by
        // cellClicked as the tables above are.
        gates.onDialog = [](QDialog *d) {
            d->move(60, 60);
            d->show();
            expose(d);
            child<QRadioButton>(d, "radioButton_waterProp")->click();
            settle();
            auto *list = child<QTableWidget>(d, "tableWidget_variables");
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->item(r, 0) && list->item(r, 0)->text() == QStringLiteral("ionic strength")) {
                    list->setCurrentCell(r, 0);
                    emit list->itemClicked(list->item(r, 0));
                }
            save(d, QStringLiteral("axis-chooser.png"));
            child<QPushButton>(d, "pushButton_select")->click();
            return d->result();
        };
        child<QPushButton>(&w, "pushButton_setVariableX")->click();
        // A filled field shows that the choice reached the plots window, and it is checked before
        // the plot is drawn.
        check(!child<QLineEdit>(&w, "lineEdit_variableX")->text().isEmpty(), "choose the X variable");
        child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(true);
        child<QPushButton>(&w, "pushButton_plot")->click();
        ScatterPlotDriver *scatter = w.lastScatter();
        QDockWidget *scatterDock = w.lastDock();
        check(scatter && scatterDock, "open the scatter plot");
        if (scatter && scatterDock) {
            type_into(child<QLineEdit>(scatter, "titleEdit"), QStringLiteral("Activity coefficients, river water to sea water"));
            type_into(child<QLineEdit>(scatter, "xLabelEdit"), QStringLiteral("log10 ionic strength"));
            type_into(child<QLineEdit>(scatter, "yLabelEdit"), QStringLiteral("activity coefficient"));
            scatterDock->move(40, 40);
            expose(scatterDock);
            save(scatterDock, QStringLiteral("scatter-plot.png"));
        }
        w.close();
    }

    // The boxes were answered without being seen, so their texts are printed here to show which
    // messages the run met. They do not count as failures.
    for (const QString &line : gates.texts())
        std::printf("box: %s\n", qPrintable(line));
    return failures == 0 ? 0 : 1;
}
