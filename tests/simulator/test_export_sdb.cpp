// The sdb export window: its tables over a small batch, the choice of the solid reactions,
// Locate, Export with what it reports, and its settings, whose file belongs to its project.
#include "tovu_test.h"

#include "dialog_gates_script.h"
#include "export_fixture.h"
#include "simulator/export_sdb.h"
#include "sim_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

using export_fixture::chemistry;
using sim_fixture::file_text;

namespace {

// The fixture with a second solid, aragonite.
struct window_case
{
    chemistry c;
    export_sdb window;

    explicit window_case(const QString &project = QString())
    {
        c.sd->file = project;
        auto *aragonite = c.sd->make<one_solid>();
        aragonite->name = "Aragonite";
        c.sd->solids.append(aragonite);
        one_rxn *r = c.rxn("Aragonite", {{"H+", -1}, {"Ca++", 1}, {"HCO3-", 1}}, {1.99});
        r->elemental = c.sd->make<one_comp_elements>();
        r->expression = "H+ = Ca++ + HCO3-";
        c.sd->rxnsSolid << r;
        window.show();
        window.setup_dataSource(&c.batch);
    }
    template <class T>
    T *child(const char *name) const
    {
        return window.findChild<T *>(QLatin1String(name));
    }
    QTableWidget *table(const char *name) const { return child<QTableWidget>(name); }
    QStringList column(const char *name, int col) const
    {
        QStringList out;
        QTableWidget *t = table(name);
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, col)->text();
        return out;
    }
    void kind(int index) { child<QComboBox>("comboBox_rxnType")->setCurrentIndex(index); }
    void click_cell(int row, int col)
    {
        QTableWidget *t = table("tableWidget_rxns");
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, col)).center());
    }
    QStringList selected_names() const
    {
        QStringList out;
        QTableWidget *t = table("tableWidget_rxns");
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->isSelected() && t->item(r, 1)->isSelected())
                out << t->item(r, 0)->text();
        return out;
    }
    QStringList exported() const
    {
        QStringList out;
        for (const one_rxn *r : window.exported_reactions())
            out << r->name;
        return out;
    }
    void button(const char *name) { child<QPushButton>(name)->click(); }
};

} // namespace

class test_export_sdb : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }
    void opens_unbound();
    void tables_of_the_batch();
    void choosing_solid_reactions();
    void locate();
    void export_reports();
    void close_writes_settings();
    void export_file_belongs_to_its_project();
};

void test_export_sdb::opens_unbound()
{
    QSettings().setValue("jsdbPath/prevDir", "/projects/sea");
    export_sdb w;
    QCOMPARE(w.windowTitle(), QString("Form"));
    // The form's size, where the screen has room for it.
    const QRect room = static_cast<QWidget &>(w).screen()->availableGeometry().marginsRemoved(screen_info::unknownFrame);
    QCOMPARE(w.size(), QSize(1060, 717).boundedTo(room.size()));
    auto *kinds = w.findChild<QComboBox *>("comboBox_rxnType");
    QCOMPARE(kinds->count(), 4);
    QCOMPARE(kinds->itemText(3), QString("Solids Export"));
    QVERIFY(w.findChild<QLineEdit *>("lineEdit_fileName")->isReadOnly());
    for (auto *b : w.findChildren<QPushButton *>())
        QVERIFY(!b->autoDefault() && !b->isDefault());
    QVERIFY(!w.findChild<QPushButton *>("pushButton_rxnsSelect")->isEnabled());
    // Without a batch the kinds change nothing but the selection mode.
    kinds->setCurrentIndex(2);
    QCOMPARE(w.findChild<QTableWidget *>("tableWidget_rxns")->rowCount(), 0);
    QVERIFY(!w.findChild<QPushButton *>("pushButton_rxnsSelect")->isEnabled());
    QCOMPARE(w.data_source(), nullptr);

    // Locate starts at the last project's folder until a folder of its own is stored.
    dialog_gates_script gates;
    w.findChild<QPushButton *>("pushButton_locate")->click();
    QCOMPARE(gates.fileStarts, QStringList{"/projects/sea"});
}

void test_export_sdb::tables_of_the_batch()
{
    window_case w;
    QCOMPARE(w.column("tableWidget_elements", 0), (QStringList{"Ca", "C", "Na", "H", "O"}));
    QCOMPARE(w.column("tableWidget_elements", 1), (QStringList{"Ca++", "HCO3-", "", "H+", "H2O"}));
    QCOMPARE(w.column("tableWidget_elements", 2),
             (QStringList{"9.800e-03", "1.900e-03", "0.000e+00", "4.200e-09", "1.000e+00"}));
    QCOMPARE(w.window.element_rows().size(), 5);
    // The solutes in use, in the batch's order (Na+ is not).
    QCOMPARE(w.column("tableWidget_solutes", 0),
             (QStringList{"H2O", "H+", "OH-", "Ca++", "HCO3-", "CO3--", "CaCO3(aq)"}));
    // The equilibrium reactions in use, with their expressions.
    QCOMPARE(w.column("tableWidget_rxns", 0), (QStringList{"OH-", "CO3--", "CaCO3(aq)"}));
    QCOMPARE(w.table("tableWidget_rxns")->horizontalHeaderItem(0)->text(), QString("Reaction"));
    QCOMPARE(w.table("tableWidget_rxns")->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(w.table("tableWidget_rxns")->verticalHeader()->defaultSectionSize(), 28);
    w.kind(1);
    QCOMPARE(w.column("tableWidget_rxns", 0), QStringList{"CO2(g)"});

    // The name columns show their longest names whole, even in a narrow window.
    w.window.resize(300, 300);
    w.kind(2);
    w.window.setup_dataSource(&w.c.batch);
    for (const auto &[name, col] : {std::pair{"tableWidget_elements", 0}, std::pair{"tableWidget_elements", 1},
                                    std::pair{"tableWidget_rxns", 0}}) {
        QTableWidget *t = w.table(name);
        for (int r = 0; r < t->rowCount(); ++r)
            QVERIFY2(t->columnWidth(col) >= t->fontMetrics().horizontalAdvance(t->item(r, col)->text()),
                     qPrintable(t->item(r, col)->text()));
    }
}

void test_export_sdb::choosing_solid_reactions()
{
    window_case w;
    w.kind(2);
    QCOMPARE(w.column("tableWidget_rxns", 0), (QStringList{"Calcite", "Aragonite"}));
    QVERIFY(w.child<QPushButton>("pushButton_rxnsSelect")->isEnabled());
    QVERIFY(w.child<QPushButton>("pushButton_rxnsClear")->isEnabled());
    // A click on the expression selects the name with it; both rows stay selected.
    w.click_cell(1, 1);
    w.click_cell(0, 0);
    QCOMPARE(w.selected_names(), (QStringList{"Calcite", "Aragonite"}));
    w.click_cell(1, 0); // and a second click takes the row out again
    QCOMPARE(w.selected_names(), QStringList{"Calcite"});
    w.click_cell(1, 0);
    w.button("pushButton_rxnsSelect");
    QCOMPARE(w.exported(), (QStringList{"Calcite", "Aragonite"})); // in table order

    w.kind(3);
    QCOMPARE(w.column("tableWidget_rxns", 0), (QStringList{"Calcite", "Aragonite"}));
    QVERIFY(!w.child<QPushButton>("pushButton_rxnsSelect")->isEnabled());
    w.kind(2);
    QCOMPARE(w.selected_names(), (QStringList{"Calcite", "Aragonite"}));

    // Clear Selection clears the table only: the saved choice is what Export writes.
    w.button("pushButton_rxnsClear");
    QVERIFY(w.selected_names().isEmpty());
    QCOMPARE(w.exported(), (QStringList{"Calcite", "Aragonite"}));
    const QString text = w.window.compile_sdbFile().join(QString());
    QVERIFY(text.contains("NRXN 2 : \nID calcite : \nID aragonite : \n"));

    // Saving an empty selection empties the export list.
    w.button("pushButton_rxnsSelect");
    QVERIFY(w.exported().isEmpty());
}

void test_export_sdb::locate()
{
    window_case w;
    dialog_gates_script gates;
    w.button("pushButton_locate"); // cancelled
    QCOMPARE(w.window.file_name(), QString());
    gates.saveAnswers << "/data/runs/calcite.sdb";
    w.button("pushButton_locate");
    QCOMPARE(w.window.file_name(), QString("/data/runs/calcite.sdb"));
    QCOMPARE(w.child<QLineEdit>("lineEdit_fileName")->text(), QString("/data/runs/calcite.sdb"));
    QVERIFY(w.window.compile_header().join(QString()).contains("file generated from [ calcite.sdb ]\n"));
    w.button("pushButton_locate"); // cancelled again: nothing changes
    QCOMPARE(w.window.file_name(), QString("/data/runs/calcite.sdb"));
    QCOMPARE(gates.fileStarts.last(), QString("/data/runs"));
}

void test_export_sdb::export_reports()
{
    window_case w;
    dialog_gates_script gates;
    QTemporaryDir dir;

    // Without a file: said once, with nothing about a file that was never tried.
    w.button("pushButton_export");
    QCOMPARE(gates.boxes.size(), 1);
    QCOMPARE(gates.boxes.last().kind, dialog_gates::icon::warning);
    QCOMPARE(gates.boxes.last().text, QString("No file is chosen: use Locate first."));
    QCOMPARE(w.child<QLabel>("label_written")->text(),
             QString("Nothing written: No file is chosen: use Locate first."));

    // Written, with the note of the element that no solute holds.
    const QString path = dir.path() + "/calcite.sdb";
    gates.saveAnswers << path;
    w.button("pushButton_locate");
    w.kind(2);
    w.click_cell(0, 0);
    w.button("pushButton_rxnsSelect");
    w.button("pushButton_export");
    QCOMPARE(gates.boxes.size(), 2);
    QCOMPARE(gates.boxes.last().kind, dialog_gates::icon::information);
    QVERIFY(gates.boxes.last().text.contains("Element [ Na ]: no solute of the water's result holds it"));
    const QString written = file_text(path);
    QVERIFY(written.startsWith(QString(50, '=') + "\nHEADER_INFORMATION\n"));
    QVERIFY(written.endsWith("#\nEND OF FILE\n"));
    QVERIFY(written.contains("ID calcite : \n"));
    // The window says where the file went and how big it is.
    QCOMPARE(w.child<QLabel>("label_written")->text(),
             QString("Written to %1 (%2 bytes)").arg(QDir::toNativeSeparators(path)).arg(QFileInfo(path).size()));

    // Refused: the reason shown, the earlier file kept.
    w.c.sd->rxnsAq.first()->eqk->coeff.clear();
    w.button("pushButton_export");
    QCOMPARE(gates.boxes.size(), 3);
    QCOMPARE(gates.boxes.last().kind, dialog_gates::icon::warning);
    QVERIFY(gates.boxes.last().text.contains("Reaction [ OH- ]: it has no log K polynomial."));
    QCOMPARE(file_text(path), written);
    QCOMPARE(w.child<QLabel>("label_written")->text(),
             QString("Nothing written: Reaction [ OH- ]: it has no log K polynomial."));
}

void test_export_sdb::close_writes_settings()
{
    dialog_gates_script gates;
    QTemporaryDir dir;
    {
        window_case w;
        gates.saveAnswers << dir.path() + "/calcite.sdb";
        w.button("pushButton_locate");
        w.button("pushButton_close");
        QVERIFY(!w.window.isVisible());
    }
    QSettings settings;
    settings.beginGroup("ExportSDB");
    QCOMPARE(settings.value("sdbFile").toString(), dir.path() + "/calcite.sdb");
    QCOMPARE(settings.value("sdbPath").toString(), dir.path());
    QCOMPARE(settings.value("sdbRoot").toString(), QString("calcite.sdb"));
    for (const char *key : {"geometry", "wx", "wy", "width", "height"})
        QVERIFY2(settings.contains(key), key);
    settings.endGroup();

    // A new window starts from them.
    export_sdb again;
    QCOMPARE(again.file_name(), dir.path() + "/calcite.sdb");
    QCOMPARE(again.findChild<QLineEdit *>("lineEdit_fileName")->text(), dir.path() + "/calcite.sdb");
    again.findChild<QPushButton *>("pushButton_locate")->click();
    QCOMPARE(gates.fileStarts.last(), dir.path());
}

void test_export_sdb::export_file_belongs_to_its_project()
{
    dialog_gates_script gates;
    QTemporaryDir dir;
    const QString first = dir.path() + "/first.jsdb", second = dir.path() + "/second/second.jsdb";
    const QString chosen = dir.path() + "/first-run.sdb";
    {
        window_case w(first);
        gates.saveAnswers << chosen;
        w.button("pushButton_locate");
        w.button("pushButton_close");
    }
    // The next project is not offered the first one's file: Export refuses, Locate starts
    // in its own folder.
    {
        window_case w(second);
        QCOMPARE(w.window.file_name(), QString());
        QCOMPARE(w.child<QLineEdit>("lineEdit_fileName")->text(), QString());
        w.button("pushButton_export");
        QCOMPARE(gates.boxes.last().text, QString("No file is chosen: use Locate first."));
        QVERIFY(!QFile::exists(chosen));
        w.button("pushButton_locate"); // cancelled
        QCOMPARE(gates.fileStarts.last(), dir.path() + "/second");
        w.button("pushButton_close"); // keeps what the first project chose
    }
    // Neither is a project not saved yet.
    {
        window_case w;
        QCOMPARE(w.window.file_name(), QString());
    }
    // The first project gets its own back.
    window_case w(first);
    QCOMPARE(w.window.file_name(), chosen);
    QCOMPARE(w.child<QLineEdit>("lineEdit_fileName")->text(), chosen);
}

TOVU_TEST_MAIN(test_export_sdb)
#include "test_export_sdb.moc"
