// Saves the example projects of the project page's browser through the set-up page itself:
// the chemical system is taken from a loaded database, the water is entered through the
// page's fields, tables and dialogs, the water is run once and the page saves the project.
//
//   tovu_make_examples <folder of the built databases> <swmaj.3i> <output folder>
//
// Examples: the major-ion sea water of the EQ3NR test case swmaj (cmp database), a dilute
// river water entered in ppm (sup database), and an iron water with the Fe++/Fe+++ redox
// pair as a solutes ratio and a calcite swap (cmp database, redox on).

#include "setup/comp_options.h"
#include "thermodb/dbreader.h"
#include "foundation/ui/dialog_gates.h"
#include "eq3nr_input.h"
#include "project/jsdbfile_mgr.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Dialogs are played by the generator; boxes take their first button.
struct scripted_gates : dialog_gates
{
    // A dialog that no step has scripted is cancelled. The swap methods replace this function just
    // before they open theirs, and the last one set stays in force for later dialogs.
    std::function<int(QDialog *)> play = [](QDialog *d) { d->reject(); return d->result(); };
    int message(const message_box &box) override
    {
        // The text goes to stderr because nobody sees the box; 0 is the index of the first button.
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return 0;
    }
    // The dialog is handed to play without exec(), so no event loop waits for a user; the script
    // works its widgets directly and returns the result.
    int run_dialog(QDialog *dialog) override { return play(dialog); }
};

using eq3nr::constraint;
using eq3nr::read_constraints;

// A loaded database and the request it was loaded with. The chemical systems and projects below
// hold pointers to its records, so it must outlive them; each make_ function therefore declares it
// before its example.
struct database
{
    // Declared before the reader so that it is destroyed after it, since the reader is given a raw
    // pointer to it.
    std::unique_ptr<sim_data> given;
    std::unique_ptr<dbreader> reader;

    bool load(const QString &path, thermo_data_type type, bool redox)
    {
        // Type, path and control set, with its redox switch, are filled in before the reader is
        // called, because this record is all it gets to work from.
        given = std::make_unique<sim_data>();
        given->ctrlset = given->make<one_ctrlset>();
        given->ctrlset->redox = redox;
        given->dbtype = type;
        given->dbref = path;
        reader = std::make_unique<dbreader>();
        if (reader->db_retrieve_data(given.get()) != dbreader::load_ok)
            return false;
        // The two follow-up steps run only on a complete load. After a false return the object is
        // not to be used, and the callers stop with status 1.
        reader->db_manage_data(given.get());
        reader->db_set_solid_multipleRxns();
        return true;
    }

    // Exact name match by a walk through the list, first hit wins, null when there is none. It
    // reads the reader's data, so load() must have succeeded.
    one_solute *solute(const QString &name) const
    {
        for (one_solute *s : reader->sdata->solutes)
            if (s->name == name)
                return s;
        return nullptr;
    }
};

// The chemical system of an element set: its elements, and the aqueous reactions (with
// their solutes) that can be formed from water, H+ and the elements' basis species.
struct chemical_system
{
    // The pointers in all four lists are borrowed from the database; nothing here owns or frees
    // them.
    QList<one_element *> elements;
    QList<one_solute *> solutes;
    QList<one_rxn *> rxns;
    // These are the reactions of the solids, not the solids themselves; the example constructor
    // looks those up.
    QList<one_rxn *> solids;
};

// Works in stages: elements, then candidate reactions by element, then those that can be built up
// from the basis, then the solutes and solids this leaves. The lists of elements, solutes and
// aqueous reactions keep the database's order.
chemical_system choose_system(const database &db, const QSet<QString> &symbols, const QSet<QString> &extraSpecies,
                              const QStringList &solidNames)
{
    const sim_data *d = db.reader->sdata;
    chemical_system out;
    QSet<QString> set = symbols;
    // Hydrogen and oxygen belong to every system, since water and H+ do, so callers need not list
    // them.
    set.insert(d->nameH);
    set.insert(d->nameO);
    for (one_element *e : d->elements)
        if (set.contains(e->symbol))
            out.elements.append(e);
    // A species counts as inside when each of its elements is in the set. One that is unknown or
    // has no composition counts as outside, which drops its reactions.
    const auto inside = [&](const QString &species) {
        const one_solute *s = db.solute(species);
        if (!s || !s->composition)
            return false;
        for (const QString &e : s->composition->element)
            if (!set.contains(e))
                return false;
        return true;
    };
    // The starting species from which everything else must be reachable. The basis species of O
    // and H are left out because water and H+ stand for them; O2(aq) can be asked for through
    // extraSpecies.
    QSet<QString> names{d->nameH2O, d->nameHplus};
    names.unite(extraSpecies);
    for (const one_element *e : std::as_const(out.elements))
        if (e->symbol != d->nameO && e->symbol != d->nameH)
            names.insert(e->basis);
    QList<one_rxn *> candidates;
    for (one_rxn *r : d->rxnsAq) {
        // Later steps call solute.first(), which needs a non-empty list, so reactions without
        // solutes go here.
        if (!r->composition || r->composition->solute.isEmpty())
            continue;
        bool ok = true;
        for (const QString &sp : r->composition->solute)
            ok = ok && inside(sp);
        if (ok)
            candidates.append(r);
    }
    // Repeats until a pass adds nothing, so the order of the candidates does not matter. Say X is
    // known, Z forms from Y and Y from X, listed in that order: pass 1 skips Z and takes Y, pass 2
    // takes Z, pass 3 finds nothing and ends.
    QSet<const one_rxn *> taken;
    for (bool grew = true; grew;) {
        grew = false;
        for (one_rxn *r : std::as_const(candidates)) {
            // The first solute is the one the reaction forms. If it is already known the reaction
            // is passed over, so a basis species gets no forming reaction and any other species
            // gets just one.
            if (taken.contains(r) || names.contains(r->composition->solute.first()))
                continue;
            bool known = true;
            // Starts at 1, since entry 0 is the product; all the others must be known before it
            // can be formed.
            for (qsizetype j = 1; j < r->composition->solute.size(); ++j)
                known = known && names.contains(r->composition->solute.at(j));
            if (known) {
                taken.insert(r);
                names.insert(r->composition->solute.first());
                grew = true;
            }
        }
    }
    // A second walk over the candidates gives the reactions in database order and not in the order
    // the passes happened to take them.
    for (one_rxn *r : std::as_const(candidates))
        if (taken.contains(r))
            out.rxns.append(r);
    for (one_solute *s : d->solutes)
        if (names.contains(s->name))
            out.solutes.append(s);
    // A solid is kept only if all the species of its reaction are in the system. One that is
    // missing from the database or cannot be formed is left out silently, so the solids list can
    // be shorter than the names asked for.
    for (const QString &n : solidNames)
        for (one_rxn *r : d->rxnsSolid)
            if (r->name == n) {
                bool ok = r->composition != nullptr;
                if (ok)
                    for (const QString &sp : r->composition->solute)
                        ok = ok && names.contains(sp);
                if (ok)
                    out.solids.append(r);
                // Only the first reaction of that name is considered, even when it was turned
                // down.
                break;
            }
    return out;
}

// A water whose redox state one couple sets alone: O2(aq) leaves the system, since its
// condition would fix the oxygen apart from the couple. So do the reactions that need it,
// except the couple's own (the couple's condition takes its row), and what they formed.
void drop_dissolved_oxygen(const database &db, chemical_system &cs, const QString &couple)
{
    // Grows with each removal. If Y forms from O2(aq) and Z from Y, removing Y's reaction adds Y
    // to the set, and Z's then goes too, in the same pass or the next.
    QSet<QString> gone{db.reader->sdata->nameO2aq};
    for (bool shrank = true; shrank;) {
        shrank = false;
        // Walks backwards, so removeAt() shifts only entries already looked at.
        for (qsizetype i = cs.rxns.size() - 1; i >= 0; --i) {
            const QList<QString> &species = cs.rxns.at(i)->composition->solute;
            bool needs = false;
            for (qsizetype j = 1; j < species.size(); ++j)
                needs = needs || gone.contains(species.at(j));
            // The couple's reaction stays although it uses O2(aq), and so does the species it
            // forms, because that name never gets into gone.
            if (!needs || cs.rxns.at(i)->name == couple)
                continue;
            gone.insert(species.first());
            cs.rxns.removeAt(i);
            shrank = true;
        }
    }
    // Only the system's list gets shorter; the records stay in the database. Elements and solids
    // are not changed here.
    cs.solutes.removeIf([&gone](const one_solute *s) { return gone.contains(s->name); });
}

// One example: a project of the chosen system with one water, opened on the page.
struct example
{
    QString file;
    // The page is given pointers to mgr and batch, so both are declared before it and destroyed
    // after it.
    jsdbfile_mgr mgr;
    sbatch batch;
    setup page;
    scripted_gates gates;

    example(const QString &path, const database &db, const chemical_system &cs, const QString &waterName,
            const QString &notes)
        : file(path)
    {
        // Installed before the page is set up, so boxes and dialogs raised by the calls below go
        // to the script and not to a screen.
        dialog_gates::install(&gates);
        sim_data *project = mgr.sdata;
        // Both records are initialised before they are filled: the project that mgr holds and the
        // batch's own working record.
        batch.simData_init(project);
        batch.simData_init(batch.sdata);
        project->dbtype = db.given->dbtype;
        project->ctrlset->redox = db.given->ctrlset->redox;
        project->description = notes;
        // Copies lists of pointers only, so the project shares its element, solute and reaction
        // records with the database.
        project->elements = cs.elements;
        project->solutes = cs.solutes;
        project->rxnsAq = cs.rxns;
        project->rxnsSolid = cs.solids;
        // A solid reaction goes with the solid it forms, as the page's own rules add them.
        for (const one_rxn *r : cs.solids) {
            // The reaction may carry the solid's name separately in name_species; when that is
            // empty its own name serves. A solid not found is skipped while its reaction stays.
            const int at = db.reader->find_idxDB_solid(r->name_species.isEmpty() ? r->name : r->name_species);
            if (at != dbreader::not_found)
                project->solids.append(db.reader->sdata->solids.at(at));
        }
        project->waters.first()->name = waterName;

        sim_data *sd = batch.sdata;
        sd->file = path;
        sd->dbtype = project->dbtype;
        sd->dbref = db.given->dbref;
        // The batch gets its own copy of the control set, so a change made to it does not reach
        // the project's.
        sd->ctrlset = sd->adopt(copy_struct().copy_ctrlset(project->ctrlset));
        db.reader->db_manage_data(sd);
        // The page needs its project, reader and batch before it can read settings or build the
        // system, and the tab is chosen only once its contents exist.
        page.set_simType(batchSpcn, &mgr, db.reader.get(), &batch);
        page.settings_read();
        page.setup_system();
        page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
    }
    // The body runs before the members are destroyed, so the gate is taken out while gates still
    // exists.
    ~example() { dialog_gates::install(nullptr); }

    // findChild gives null for a name or type that does not match, and the helpers below use the
    // result directly, so the names must be those of the page's widgets.
    template <class T>
    T *child(const char *name) { return page.findChild<T *>(QLatin1String(name)); }

    void field(const char *name, double value)
    {
        // setText alone does not emit editingFinished, so it is sent by hand as if the user had
        // left the field. Ten digits carry a density such as 1.02336 through unrounded.
        auto *f = child<QLineEdit>(name);
        f->setText(QString::number(value, 'g', 10));
        emit f->editingFinished();
    }

    // The page is told through currentIndexChanged, which is emitted only when the index differs
    // from the current one.
    void combo(const char *name, int index) { child<QComboBox>(name)->setCurrentIndex(index); }

    void unit(const QString &text) { child<QComboBox>("comboBox_elementUnits")->setCurrentText(text); }

    void pH(double value)
    {
        // The choice in the row's combo box comes first and the number second, so the number is
        // entered under that choice. Setting the item's data raises the table's change signals, as
        // typing would.
        auto *h = child<QTableWidget>("tableWidgetWaters_element_H");
        qobject_cast<QComboBox *>(h->cellWidget(0, 0))->setCurrentIndex(1);
        h->item(0, 1)->setData(Qt::EditRole, value);
    }

    // Compares the first entry of each row's combo box, not the selected one, so a row is still
    // found when another entry is chosen. Gives -1 for an element without a row.
    int row_of(const QString &element)
    {
        auto *t = child<QTableWidget>("tableWidgetWaters_elements");
        for (int r = 0; r < t->rowCount(); ++r)
            if (auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0)); box && box->itemText(0) == element)
                return r;
        return -1;
    }

    bool concentration(const QString &element, double value)
    {
        // The number is taken in whatever unit the page has selected, so unit() must be called
        // before it. False means the system has no row for this element.
        const int r = row_of(element);
        if (r < 0)
            return false;
        child<QTableWidget>("tableWidgetWaters_elements")->item(r, 1)->setData(Qt::EditRole, value);
        return true;
    }

    // The element's solid swap, chosen in the composition option dialog.
    bool swap_solid(const QString &element, const QString &solid)
    {
        const int r = row_of(element);
        if (r < 0)
            return false;
        // The script must be in place before the combo box is changed below, because that change
        // opens the dialog. The name is captured by value, since the function outlives this call.
        gates.play = [solid](QDialog *d) {
            auto *list = d->findChild<QTableWidget *>(QStringLiteral("tableWidget_list"));
            // Setting a row from code would not emit itemClicked, so the dialog's slot is called
            // by name with the matching item. Save is then pressed whether or not a row matched;
            // the true returned below says only that the element has a row.
            for (int i = 0; i < list->rowCount(); ++i)
                if (list->item(i, 0)->text() == solid)
                    QMetaObject::invokeMethod(d, "on_tableWidget_list_itemClicked", Q_ARG(QTableWidgetItem *, list->item(i, 0)));
            d->findChild<QPushButton *>(QStringLiteral("pushButton_save"))->click();
            return d->result();
        };
        auto *t = child<QTableWidget>("tableWidgetWaters_elements");
        // Column 2 holds the row's swap choice: index 2 opens the solid list, index 3 the redox
        // pairs.
        qobject_cast<QComboBox *>(t->cellWidget(r, 2))->setCurrentIndex(2);
        return true;
    }

    // The element's redox-pair swap, balanced by the ratio of the pair's first solute to
    // its second.
    bool swap_redox_ratio(const QString &element, const QString &pair, double ratio)
    {
        const int r = row_of(element);
        if (r < 0)
            return false;
        gates.play = [pair, ratio](QDialog *d) {
            auto *list = d->findChild<QTableWidget *>(QStringLiteral("tableWidget_list"));
            for (int i = 0; i < list->rowCount(); ++i)
                if (list->item(i, 0)->text() == pair)
                    QMetaObject::invokeMethod(d, "on_tableWidget_list_itemClicked", Q_ARG(QTableWidgetItem *, list->item(i, 0)));
            // The ratio option is picked before its field is filled, in the order a user would go.
            // The field then needs editingFinished sent by hand, as in field().
            d->findChild<QRadioButton *>(QStringLiteral("radioButton_solRatio"))->click();
            auto *field = d->findChild<QLineEdit *>(QStringLiteral("lineEdit_solRatio"));
            field->setText(QString::number(ratio, 'g', 10));
            emit field->editingFinished();
            d->findChild<QPushButton *>(QStringLiteral("pushButton_save"))->click();
            return d->result();
        };
        auto *t = child<QTableWidget>("tableWidgetWaters_elements");
        qobject_cast<QComboBox *>(t->cellWidget(r, 2))->setCurrentIndex(3);
        return true;
    }

    // Runs the water and saves the project as the main window does for the page's Save.
    int run_and_save()
    {
        child<QPushButton>("pushButton_run")->click();
        // Read as soon as click() returns. Any status but DONE brings the page's messages to
        // stderr, and the save still goes ahead, so the value returned tells about the save alone.
        const QString status = child<QLineEdit>("lineEdit_spcnStat")->text();
        std::fprintf(stderr, "%s: run status \"%s\"\n", qPrintable(QFileInfo(file).fileName()), qPrintable(status));
        if (status.trimmed() != QLatin1String("DONE"))
            std::fprintf(stderr, "%s\n", qPrintable(child<QTextEdit>("textEdit_Messages")->toPlainText()));
        // Stays -1, which counts as a failure, if the page never asks for the save. The connection
        // is direct, so the handler runs inside click() and rc has its final value when click()
        // returns.
        int rc = -1;
        QObject::connect(&page, &setup::signal_setup_save, &page, [&] {
            rc = jsdbfile_mgr::jsdbfile_json_save(page.retrieve_sbatch());
            // The result goes back to the page too, which otherwise would not learn how its save
            // request ended.
            page.setup_save_status(rc);
        });
        child<QPushButton>("pushButton_Save")->click();
        return rc;
    }
};

// Statuses: 1 for a database that does not load, 2 for an input without constraints, 3 for a
// species the database lacks, 4 for an element without a row; otherwise the result of the save.
int make_swmaj(const QString &dbDir, const QString &input, const QString &out)
{
    database db;
    if (!db.load(dbDir + "/db-EQ3v1996-cmp.db", eq36_96_cmp, false))
        return 1;
    const QList<constraint> cons = read_constraints(input);
    if (cons.isEmpty())
        return 2;
    // The system's elements come from the input itself: each constrained species adds all elements
    // of its composition. An unknown species is passed over here and stops the run with 3 further
    // down.
    QSet<QString> symbols;
    for (const constraint &c : cons)
        if (const one_solute *s = db.solute(c.species); s && s->composition)
            for (const QString &e : s->composition->element)
                symbols.insert(e);
    const chemical_system cs = choose_system(db, symbols, {}, {"Calcite", "Aragonite", "Dolomite", "Gypsum", "Anhydrite", "Halite"});
    example ex(out + "/swmaj-seawater.jsdb", db, cs, "swmaj",
               "Sea water, major ions only: the EQ3NR test case swmaj (B-dot activity coefficients).");
    ex.field("lineEdit_temperature", 25.0);
    ex.field("lineEdit_waterMassDensity", 1.02336);
    // The enumerators serve directly as positions in the combo boxes, so their values and the
    // order of the entries must agree.
    ex.combo("comboBox_acSolutes", ac_dh_bdot);
    ex.combo("comboBox_acWater", acw_dh_bdot);
    const sim_data *d = db.reader->sdata;
    for (const constraint &c : cons) {
        const one_solute *s = db.solute(c.species);
        if (!s)
            return 3;
        // The value on the H+ line is entered as the pH just as it stands, without a unit
        // conversion.
        if (c.species == d->nameHplus) {
            ex.pH(c.value);
            continue;
        }
        QString element;
        // The species stands for its element other than H and O, so SO4-- is entered in the row of
        // S. With more than one such element the last would win.
        for (const QString &e : s->composition->element)
            if (e != d->nameH && e != d->nameO)
                element = e;
        // The case gives no dissolved solids, so a kg of solution stands for a kg of water.
        const double molal = c.unit == QLatin1String("mg/kg.sol") ? c.value / (1000.0 * s->molwt) : c.value;
        // Milligrams per kg divided by 1000 times the molar mass give mol per kg: 411 mg at 40.08
        // g/mol is 411 / 40080, about 0.01025. Values in other units are passed on unchanged.
        if (!ex.concentration(element, molal))
            return 4;
    }
    return ex.run_and_save();
}

int make_river(const QString &dbDir, const QString &out)
{
    database db;
    if (!db.load(dbDir + "/db-EQ3v1996-sup.db", eq36_96_sup, false))
        return 1;
    // The elements are named outright, and no extra species are needed because redox is off.
    const chemical_system cs = choose_system(db, {"Na", "K", "Ca", "Mg", "Cl", "S", "C", "Si"}, {},
                                             {"Calcite", "Dolomite", "Gypsum", "Quartz", "Chalcedony"});
    example ex(out + "/river-water.jsdb", db, cs, "river",
               "A dilute river water near the world average (mg per kg), entered in ppm, at 15 degrees C.");
    ex.field("lineEdit_temperature", 15.0);
    ex.field("lineEdit_waterMassDensity", 1.0);
    ex.pH(7.5);
    // Chosen before the values, since the table takes each number in the current unit; typed under
    // molal, 15.0 for Ca would mean 15 mol per kg.
    ex.unit("ppm");
    const QList<QPair<QString, double>> ppm{{"Ca", 15.0}, {"Mg", 4.1}, {"Na", 6.3}, {"K", 2.3}, {"Cl", 7.8},
                                            {"S", 3.74},  {"C", 11.5}, {"Si", 6.12}};
    for (const auto &[e, v] : ppm)
        if (!ex.concentration(e, v))
            return 4;
    // Goes back to molal only when all eight values are in, and before the run.
    ex.unit("molal");
    return ex.run_and_save();
}

int make_redox(const QString &dbDir, const QString &out)
{
    database db;
    // The redox switch given here goes with the database's control set into the project and from
    // there into the batch's copy.
    if (!db.load(dbDir + "/db-EQ3v1996-cmp.db", eq36_96_cmp, true))
        return 1;
    // O2(aq) is let in first because the Fe+++ reaction is written with it and would not be taken
    // otherwise. Once the reaction is in, the next call takes O2(aq) out again.
    chemical_system cs = choose_system(db, {"Na", "Cl", "Ca", "C", "Fe"}, {"O2(aq)"}, {"Calcite", "Siderite"});
    drop_dissolved_oxygen(db, cs, QStringLiteral("Fe+++"));
    example ex(out + "/iron-redox-calcite.jsdb", db, cs, "iron water",
               "A ferrous water: Fe+++/Fe++ = 1e-13 set by the redox pair as a solutes ratio; calcium fixed "
               "by calcite saturation. The pair is the water's only redox condition (it has no dissolved-oxygen "
               "condition), so the Solution Eh field is not used and the result viewer shows no Eh rows. The "
               "Eh of the Fe couple, near 0 V, is kept with the result: the plots window shows it as the water "
               "property \"Eh (volts)\", and the saved project holds it as the result's \"resultEh\".");
    // The pair of the Fe+++ reaction, bound to the batch's records as a project's pair is.
    sim_data *sd = ex.batch.sdata;
    for (one_rxn *r : std::as_const(sd->rxnsAq))
        if (r->name == QLatin1String("Fe+++")) {
            auto *pair = sd->make<one_rxnRedox>();
            pair->elemname = QStringLiteral("Fe");
            pair->rxnname = r->name;
            pair->redoxpair = r;
            pair->expression = r->expression;
            pair->ne = r->ne;
            // The order matters: the ratio is the first solute over the second, so 1e-13 means
            // Fe+++ over Fe++.
            pair->solutenames = {QStringLiteral("Fe+++"), QStringLiteral("Fe++")};
            // The element and solutes are looked up in the batch and not in the database. An
            // element not found leaves a null pointer; a solute not found is skipped, so solutes
            // can be shorter than solutenames.
            const int e = ex.batch.find_idxBatch_element(pair->elemname);
            pair->element = e >= 0 ? sd->elements.at(e) : nullptr;
            for (const QString &n : pair->solutenames)
                if (const int i = ex.batch.find_idxBatch_solute(n); i >= 0)
                    pair->solutes.append(sd->solutes.at(i));
            sd->redoxpairs.append(pair);
        }
    // Empty when the Fe+++ reaction is not in the batch; without the pair the swap further down
    // would have nothing to choose.
    if (sd->redoxpairs.isEmpty())
        return 5;
    // The constructor left the page on tab 2, so selecting 2 again would emit nothing. Going to 0
    // and back makes two real tab changes, now that the pair is in the batch.
    ex.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(0);
    ex.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
    ex.field("lineEdit_temperature", 25.0);
    ex.field("lineEdit_waterMassDensity", 1.0);
    ex.pH(7.0);
    for (const auto &[e, v] : QList<QPair<QString, double>>{{"Na", 0.01}, {"Cl", 0.01}, {"Ca", 0.002}, {"C", 0.004},
                                                           {"Fe", 1e-4}})
        if (!ex.concentration(e, v))
            return 4;
    // The totals are in their rows before the swaps. The calls run left to right, and the Fe swap
    // is not tried if Ca has no row.
    if (!ex.swap_solid("Ca", "Calcite") || !ex.swap_redox_ratio("Fe", "Fe+++", 1e-13))
        return 6;
    return ex.run_and_save();
}

} // namespace

int main(int argc, char *argv[])
{
    // A wrong call ends with 2, which keeps it apart from the 1 given when an example could not be
    // saved.
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovu_make_examples <database folder> <swmaj.3i> <output folder>\n");
        return 2;
    }
    // The page keeps settings; the generator keeps them away from the user's own.
    QTemporaryDir settingsDir;
    // Set before the application and the pages exist, so no QSettings object has been made with
    // the user's paths yet. The folder is declared ahead of app, so it is removed only after app
    // is gone.
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
    // The platform is picked while QApplication is constructed, so this must come first. A
    // platform already set in the environment is kept, which lets one watch the pages on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QSettings objects made without names use these two, so they are set before the first page is
    // built.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    const QString dbDir = QString::fromLocal8Bit(argv[1]);
    const QString input = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);

    // The lambdas refer to the local paths, which outlive them because the jobs run within main.
    const std::pair<const char *, std::function<int()>> jobs[] = {
        {"swmaj-seawater", [&] { return make_swmaj(dbDir, input, out); }},
        {"river-water", [&] { return make_river(dbDir, out); }},
        {"iron-redox-calcite", [&] { return make_redox(dbDir, out); }},
    };
    int failures = 0;
    for (const auto &[name, job] : jobs) {
        // A failed job is reported and counted, and the remaining ones still run; a single failure
        // is enough for exit status 1.
        const int rc = job();
        if (rc != 0) {
            std::fprintf(stderr, "example %s not saved (status %d)\n", name, rc);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
