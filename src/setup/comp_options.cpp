/*
 * Offers the solid reactions or redox pairs that can replace an element's composition condition
 * and holds the user's pick until the caller reads it. One of the two set_swap operations has to
 * run first: it binds the data, loads the fields, compiles the candidates and fills the table. The
 * search box rebuilds the table from the same candidates, and a click on a row puts its name into
 * selection and its details into the fields. Save accepts the dialog only with a selection. Batch,
 * database, water and candidates are held as plain pointers, so they have to outlive the dialog's
 * use of them.
 */
#include "comp_options.h"
#include "ui_comp_options.h"

#include "thermodb/dbreader.h"
#include "foundation/ui/dialog_gates.h"
#include "foundation/sbatch.h"
#include "window_geometry.h"

#include <QDebug>
#include <QHeaderView>
#include <QSettings>

namespace {

// Read and write have to name the same group, or a stored window place is not found at the next
// opening.
const char *settingsGroup = "compOptions";
const QString marked = QStringLiteral("QRadioButton::indicator {background-color: #37f;};");

// Six significant digits, with an exponent for large values: 0.12345678 becomes 0.123457 and
// 1234567 becomes 1.23457e+06. The retrieve operations parse the field text, so a number shown
// through here is also handed on at this precision.
QString num(double v) { return QString::number(v, 'g', 6); }

// The name a redox pair is listed and chosen by.
QString pair_name(const one_rxnRedox *p) { return p->redoxpair ? p->redoxpair->name : p->rxnname; }

// One of the water's element conditions names the solid or the pair in field.
bool composition_names(const one_water *water, QString one_elementComp::*field, const QString &name)
{
    // Without a water no name counts as in use.
    if (!water)
        return false;
    // The member pointer lets one loop serve both solidname and redoxname. The condition's option
    // is not looked at here, unlike in o2_condition_names.
    for (const one_elementComp *c : std::as_const(water->composition))
        if (c->*field == name)
            return true;
    return false;
}

// The water's O2(g) condition takes option and names the solid or the pair in field.
bool o2_condition_names(const one_water *water, int option, QString one_elementComp::*field, const QString &name)
{
    // The option has to match as well as the name, so a solid name on a condition set to another
    // option does not count. The pointer tests stand first because the later reads depend on them.
    return water && water->redoxO2g && water->redoxO2g->compoption == option && water->redoxO2g->*field == name;
}

} // namespace

comp_options::comp_options(QWidget *parent) : QDialog(parent), ui(new Ui::comp_options), screen(nullptr)
{
    ui->setupUi(this);
    setWindowTitle(tr("Composition Option"));
    // An auto-default button in a QDialog can be pressed by Enter, so finishing a number with
    // Enter could otherwise close the dialog.
    ui->pushButton_save->setAutoDefault(false);
    ui->pushButton_cancel->setAutoDefault(false);
    for (QLineEdit *f : {ui->lineEdit_symbolElement, ui->lineEdit_selection, ui->lineEdit_redoxSolute0,
                         ui->lineEdit_redoxSolute1}) {
        f->setReadOnly(true);
        f->setAlignment(Qt::AlignCenter);
    }
    ui->lineEdit_satFactor->setAlignment(Qt::AlignCenter);
    ui->textEdit_description->setReadOnly(true);
    QTableWidget *list = ui->tableWidget_list;
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(1);
    list->horizontalHeader()->setVisible(false);
    list->horizontalHeader()->setStretchLastSection(true);
    ui->lineEdit_satFactor->setEnabled(true);
    solid_mode = true;
    // Comes after setupUi, which gives the dialog its designed size; the restored geometry has to
    // replace that size, not be replaced by it.
    settings_read();
}

comp_options::~comp_options() { delete ui; }

bool comp_options::water_pair_element() const
{
    // Both names come from the batch, so without one the answer is false. It compares the bound
    // element and is meaningful only once bind_swap has run.
    return batch && (element == batch->sdata->nameH || element == batch->sdata->nameO2aq);
}

// ------------------------------------------------------------------ set-ups

void comp_options::bind_swap(const QString &elem, const QString &current, sbatch *b, dbreader *reader, one_water *w,
                             bool solids)
{
    // These are set before any list is built: the compile operations read batch and db_reader, and
    // the in-use marks read water and selection.
    element = elem;
    batch = b;
    db_reader = reader;
    water = w;
    selection = current;
    ui->label_compOptions->setText(tr("Alternative Composition Options"));
    ui->lineEdit_symbolElement->setText(element);
    ui->lineEdit_selection->setText(current);
    // Decides whether a click or a search works on the solid candidates or on the redox
    // candidates.
    solid_mode = solids;
    // The kind of swap is fixed by the caller: its button is marked, neither can be changed.
    (solids ? ui->radioButton_optionSolids : ui->radioButton_optionRedox)->setStyleSheet(marked);
    ui->radioButton_optionSolids->setEnabled(false);
    ui->radioButton_optionRedox->setEnabled(false);
}

void comp_options::set_swap_solid(QString elem, QString current, one_elementComp *comp, sbatch *b, dbreader *reader,
                                  one_water *w)
{
    bind_swap(elem, current, b, reader, w, true);
    ui->checkBox_satFactor->setEnabled(true);
    if (comp) {
        // The check box emits stateChanged only when its mark really changes, so the field is
        // enabled or disabled explicitly here instead of relying on the slot.
        ui->checkBox_satFactor->setChecked(comp->statsat);
        ui->lineEdit_satFactor->setEnabled(comp->statsat);
        // The initial copy is kept because a click on a row goes back to it.
        sat_factor = sat_factor_initial = comp->satfactor;
    } else {
        // With no condition to start from, the factor is 1 and switched off.
        sat_factor = sat_factor_initial = 1.0;
        ui->lineEdit_satFactor->setEnabled(false);
        ui->checkBox_satFactor->setChecked(false);
    }
    ui->lineEdit_satFactor->setText(num(sat_factor));

    ui->checkBox_satFactor->show();
    ui->lineEdit_satFactor->show();
    for (QWidget *w2 : std::initializer_list<QWidget *>{ui->label_redoxPair, ui->lineEdit_redoxSolute0,
                                                        ui->lineEdit_redoxSolute1})
        w2->hide();
    for (QWidget *w2 : std::initializer_list<QWidget *>{ui->lineEdit_solRatio, ui->radioButton_solRatio,
                                                        ui->radioButton_nernstEqn}) {
        w2->setEnabled(false);
        w2->hide();
    }

    // Hydrogen is sought in the makeup of a reaction's solutes, O2(aq) as a solute itself, and
    // every other element in the makeup of the solid.
    if (batch && element == batch->sdata->nameH)
        solid_candidates = compile_optionSwap_list_H(element);
    else if (batch && element == batch->sdata->nameO2aq)
        solid_candidates = compile_optionSwap_list_O2aq(batch->sdata->nameO2aq);
    else
        solid_candidates = compile_optionSwap_list(element);
    populate_table_solids();
}

void comp_options::set_swap_redox(QString elem, QString current, one_elementComp *comp, sbatch *b, dbreader *reader,
                                  one_water *w)
{
    bind_swap(elem, current, b, reader, w, false);
    elem_comp = comp;
    ui->radioButton_solRatio->setEnabled(true);
    ui->radioButton_nernstEqn->setEnabled(true);
    // setChecked on a radio button does not emit clicked, so the slots do not run and the ratio
    // field is set here to agree with the marked button.
    if (comp && comp->typeeqn == eqn_solutes_ratio) {
        ui->radioButton_solRatio->setChecked(true);
        ui->lineEdit_solRatio->setEnabled(true);
    } else {
        ui->radioButton_nernstEqn->setChecked(true);
        ui->lineEdit_solRatio->setEnabled(false);
    }
    sol_ratio = sol_ratio_initial = comp ? comp->solratio : 1.0;
    ui->lineEdit_solRatio->setText(num(sol_ratio));
    // For hydrogen and O2(aq) retrieve_eqn_type returns 1 whichever button is marked, so the ratio
    // is not offered.
    if (water_pair_element())
        ui->radioButton_solRatio->setEnabled(false);

    ui->checkBox_satFactor->setEnabled(false);
    ui->lineEdit_satFactor->setEnabled(false);
    ui->checkBox_satFactor->hide();
    ui->lineEdit_satFactor->hide();
    ui->label_redoxPair->show();
    for (QLineEdit *f : {ui->lineEdit_redoxSolute0, ui->lineEdit_redoxSolute1}) {
        // Both names stay empty until a row is clicked; the set-up does not fill them from the
        // present choice.
        f->clear();
        f->show();
    }
    ui->lineEdit_solRatio->show();
    ui->radioButton_solRatio->show();
    ui->radioButton_nernstEqn->show();

    // Emptied first, so that without a batch the table ends up empty and does not show pairs from
    // an earlier set-up.
    redox_candidates.clear();
    if (batch) {
        const sim_data *sd = batch->sdata;
        if (element == sd->nameH || element == sd->nameO2aq) {
            // Pairs carry solutes, so hydrogen is looked up by the solute in nameHplus, while
            // O2(aq) already is a solute name. The water pair, if there is one, goes to the end of
            // the list.
            redox_candidates = compile_optionRedox_list_solute(element == sd->nameH ? sd->nameHplus : sd->nameO2aq);
            if (sd->rxnRedox_h2oRedox)
                redox_candidates.append(sd->rxnRedox_h2oRedox);
        } else {
            redox_candidates = compile_optionRedox_list_element(element);
        }
    }
    populate_table_redox();
}

// ------------------------------------------------------------------ candidates

bool comp_options::all_solutes_in_batch(const one_rxn *rxn)
{
    // A reaction without a composition lists no solute that could be lacking, so it passes. The
    // batch is used unchecked below; the compile operations test it before they call.
    if (!rxn->composition)
        return true;
    // One absent solute is enough to refuse: with solutes A, B and C and a batch holding A and B,
    // the loop returns false at C.
    for (const QString &s : rxn->composition->solute)
        if (batch->find_idxBatch_solute(s) == tovu_not_found)
            return false;
    return true;
}

// The argument is ignored; hydrogen's name is taken from the batch. A reaction qualifies when the
// batch holds all its solutes and the database lists hydrogen in the makeup of at least one of
// them. The solid's own elements are not consulted.
QList<one_rxn *> comp_options::compile_optionSwap_list_H(QString)
{
    QList<one_rxn *> out;
    if (!batch || !db_reader)
        return out;
    const sim_data *db = db_reader->sdata;
    for (one_rxn *r : db->rxnsSolid) {
        if (!r->composition || r->composition->solute.isEmpty() || !all_solutes_in_batch(r))
            continue;
        bool hydrogen = false;
        for (const QString &s : r->composition->solute) {
            const int i = db_reader->find_idxDB_solute(s);
            // The index is tested before at(), which needs a valid position.
            if (i != tovu_not_found && db->solutes.at(i)->composition
                && db->solutes.at(i)->composition->element.contains(batch->sdata->nameH))
                hydrogen = true;
        }
        if (hydrogen)
            out.append(r);
    }
    return out;
}

// The name is compared with the reaction's solutes directly, so it has to be a solute name, not an
// element symbol.
QList<one_rxn *> comp_options::compile_optionSwap_list_O2aq(QString e)
{
    QList<one_rxn *> out;
    if (!batch || !db_reader)
        return out;
    for (one_rxn *r : db_reader->sdata->rxnsSolid)
        if (r->composition && r->composition->solute.contains(e) && all_solutes_in_batch(r))
            out.append(r);
    return out;
}

// Goes from solid to reaction: the solids containing the element give positions in rxnsSolid
// through idrxns, and those reactions are then checked against the batch. The result therefore
// follows the order of the solids, not that of the reactions.
QList<one_rxn *> comp_options::compile_optionSwap_list(QString e)
{
    QList<one_rxn *> out;
    if (!batch || !db_reader)
        return out;
    const sim_data *db = db_reader->sdata;
    QList<int> positions;
    for (const one_solid *s : db->solids)
        if (s->composition && s->composition->element.contains(e))
            positions.append(s->idrxns);
    for (const int i : std::as_const(positions)) {
        // A solid whose idrxns points outside the reaction list is left out, since at() needs a
        // valid position.
        if (i < 0 || i >= db->rxnsSolid.size())
            continue;
        one_rxn *r = db->rxnsSolid.at(i);
        if (all_solutes_in_batch(r))
            out.append(r);
    }
    return out;
}

namespace {

// The batch's redox pairs that keep accepts, in order; none without a batch.
template <class Keep>
QList<one_rxnRedox *> pairs_where(const sbatch *batch, Keep keep)
{
    QList<one_rxnRedox *> out;
    if (!batch)
        return out;
    for (one_rxnRedox *p : batch->sdata->redoxpairs)
        if (keep(p))
            out.append(p);
    return out;
}

} // namespace

QList<one_rxnRedox *> comp_options::compile_optionRedox_list_solute(QString solute)
{
    // A pair with no linked redoxpair or no composition is passed over, as it has no solutes to
    // search.
    return pairs_where(batch, [&](const one_rxnRedox *p) {
        return p->redoxpair && p->redoxpair->composition && p->redoxpair->composition->solute.contains(solute);
    });
}

QList<one_rxnRedox *> comp_options::compile_optionRedox_list_element(QString e)
{
    // The linked element's symbol takes precedence; elemname is compared only for a pair with no
    // linked element.
    return pairs_where(batch, [&](const one_rxnRedox *p) { return (p->element ? p->element->symbol : p->elemname) == e; });
}

// ------------------------------------------------------------------ the list

bool comp_options::solid_in_use(const QString &name) const
{
    return composition_names(water, &one_elementComp::solidname, name);
}

bool comp_options::redox_in_use(const QString &name) const
{
    return composition_names(water, &one_elementComp::redoxname, name);
}

QTableWidgetItem *comp_options::add_row(const QString &text)
{
    QTableWidget *list = ui->tableWidget_list;
    // The count before the insertion is the index of the new last row: with three rows, numbered 0
    // to 2, the new one is row 3. The table owns the item once it is set.
    const int row = list->rowCount();
    list->insertRow(row);
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    list->setItem(row, 0, item);
    return item;
}

void comp_options::add_candidate_row(const QString &name, bool inUse)
{
    QTableWidgetItem *item = add_row(name);
    if (inUse) {
        // A candidate in use elsewhere is shown but cannot be chosen; the present choice can.
        item->setBackground(fmt.tableCell_inUse());
        // The present choice can itself be found in use, because the water's conditions may
        // include the one being edited. If A is the selection and A and B are both in use, both
        // are tinted, but only A can be picked.
        item->setFlags(name == selection ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

void comp_options::populate_table_solids()
{
    // Dropping the old rows first keeps a repeated call from listing the candidates twice.
    ui->tableWidget_list->setRowCount(0);
    for (const one_rxn *r : std::as_const(solid_candidates))
        add_candidate_row(r->name, solid_in_use(r->name)
                                       || o2_condition_names(water, comp_solid, &one_elementComp::solidname, r->name));
}

void comp_options::populate_table_redox()
{
    ui->tableWidget_list->setRowCount(0);
    for (const one_rxnRedox *p : std::as_const(redox_candidates)) {
        // The row text is the key that the click handler later compares with pair_name, so both
        // have to build the name the same way.
        const QString name = pair_name(p);
        add_candidate_row(name, redox_in_use(name)
                                    || o2_condition_names(water, comp_redox, &one_elementComp::redoxname, name));
    }
}

void comp_options::on_lineEdit_search_textChanged(const QString &text)
{
    ui->tableWidget_list->setRowCount(0);
    // Both sides are lowered, so "CAL" finds "Calcite". An empty text is contained in every name,
    // so clearing the search lists all candidates again.
    const QString needle = text.toLower();
    const auto show = [&](const QString &name, bool inUse) {
        if (!name.toLower().contains(needle))
            return;
        QTableWidgetItem *item = add_row(name);
        if (inUse)
            item->setBackground(fmt.tableCell_background());
        else
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    };
    // In redox mode the same rule filters the pairs; the solid list is empty there.
    if (!solid_mode) {
        for (const one_rxnRedox *p : std::as_const(redox_candidates))
            show(pair_name(p), redox_in_use(pair_name(p)));
        return;
    }
    for (const one_rxn *r : std::as_const(solid_candidates))
        show(r->name, solid_in_use(r->name));
}

void comp_options::append_description(const QString &text)
{
    // Escaping has to come before the line feeds are replaced; the other way round, the inserted
    // break tags would be escaped too and appear as text.
    ui->textEdit_description->append(text.toHtmlEscaped().replace('\n', QLatin1String("<br>")));
}

void comp_options::on_tableWidget_list_itemClicked(QTableWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) {
        // The earlier selection is kept, but Save stays off until an enabled row is clicked.
        ui->pushButton_save->setEnabled(false);
        append_description(QStringLiteral(">> The item has already been selected."));
        return;
    }
    ui->pushButton_save->setEnabled(true);
    // Replaces the name the caller handed in and is what retrieve_name_rxn returns from now on.
    selection = item->text();
    if (solid_mode) {
        for (const one_rxn *r : std::as_const(solid_candidates)) {
            if (r->name != selection)
                continue;
            // Choosing a row discards a factor typed before it, so the factor has to be edited
            // after the reaction is picked.
            sat_factor = sat_factor_initial;
            ui->lineEdit_satFactor->setText(num(sat_factor));
            const QString &ex = r->expression;
            // An expression that opens with the equals sign, with or without one character before
            // it, follows the name directly: X and " = A" give "X = A". Otherwise the name is the
            // first reactant: X and "B = A" give "X + B = A". The size test guards at(1).
            const bool joined = ex.startsWith('=') || (ex.size() > 1 && ex.at(1) == '=');
            append_description(">> Selected swap reaction:\n" + r->name + (joined ? QString() : QStringLiteral(" + "))
                               + ex);
            break;
        }
        return;
    }
    for (const one_rxnRedox *p : std::as_const(redox_candidates)) {
        if (pair_name(p) != selection)
            continue;
        // Shows the pair's own element, which can differ from the one being edited; the element
        // member is left unchanged.
        ui->lineEdit_symbolElement->setText(p->element ? p->element->symbol : p->elemname);
        // As with the solid's factor, a ratio typed before the click is dropped.
        sol_ratio = sol_ratio_initial;
        ui->lineEdit_solRatio->setText(num(sol_ratio));
        QList<QString> names;
        // A null solute still adds an empty name, so the second solute keeps its place.
        for (const one_solute *s : p->solutes)
            names.append(s ? s->name : QString());
        if (names.isEmpty())
            names = p->solutenames;
        // value() gives an empty string past the end, so a pair with a single solute leaves the
        // second field blank; "n/a" appears only when neither list has a name.
        ui->lineEdit_redoxSolute0->setText(names.isEmpty() ? QStringLiteral("n/a") : names.value(0));
        ui->lineEdit_redoxSolute1->setText(names.isEmpty() ? QStringLiteral("n/a") : names.value(1));
        append_description(">> Selected redox reaction:\n" + (p->redoxpair ? p->redoxpair->expression : p->expression));
        append_description(" > n(e) = " + num(p->ne));
        break;
    }
}

// ------------------------------------------------------------------ values

bool comp_options::retrieve_stat_satFactor() const { return ui->checkBox_satFactor->isChecked(); }

double comp_options::retrieve_satFactor() const { return ui->lineEdit_satFactor->text().toDouble(); }

double comp_options::retrieve_solutesRatio() const { return ui->lineEdit_solRatio->text().toDouble(); }

QList<QString> comp_options::retrieve_solutesName() const
{
    return {ui->lineEdit_redoxSolute0->text(), ui->lineEdit_redoxSolute1->text()};
}

int comp_options::retrieve_eqn_type()
{
    // Tested before the buttons, so hydrogen and O2(aq) give 1 even if a button is marked. When no
    // case applies, the previous result is returned, which is 0 at first.
    if (water_pair_element())
        eqn_type_last = 1;
    else if (ui->radioButton_nernstEqn->isChecked())
        eqn_type_last = 0;
    else if (ui->radioButton_solRatio->isChecked())
        eqn_type_last = 2;
    else
        qDebug() << "CO: ##  unknown redoxEqn option ";
    return eqn_type_last;
}

void comp_options::mark_field_edited(QLineEdit *field)
{
    field->setStyleSheet("background: " + fmt.field_colorActive() + ";");
}

void comp_options::take_field_value(QLineEdit *field, double &value)
{
    field->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
    // A negative entry leaves the value as it was.
    const double v = field->text().toDouble();
    // Zero is accepted. With a value of 1.5, entering -2 keeps 1.5 and entering 0 stores 0.
    if (v >= 0.0)
        value = v;
    // Rewrites the field from the kept value, so a refused entry disappears and the retrieve
    // operations read the number that was kept.
    field->setText(num(value));
}

// textEdited is emitted for typing but not for setText, so values loaded by a set-up or a click do
// not mark the field as edited.
void comp_options::on_lineEdit_satFactor_textEdited(const QString &) { mark_field_edited(ui->lineEdit_satFactor); }

void comp_options::on_lineEdit_satFactor_editingFinished() { take_field_value(ui->lineEdit_satFactor, sat_factor); }

void comp_options::on_lineEdit_solRatio_textEdited(const QString &) { mark_field_edited(ui->lineEdit_solRatio); }

void comp_options::on_lineEdit_solRatio_editingFinished() { take_field_value(ui->lineEdit_solRatio, sol_ratio); }

void comp_options::on_checkBox_satFactor_stateChanged(int state)
{
    // Only the field is switched; its number stays, so the caller has to ask
    // retrieve_stat_satFactor whether the factor applies.
    ui->lineEdit_satFactor->setEnabled(state == Qt::Checked);
}

void comp_options::on_radioButton_solRatio_clicked(bool) { ui->lineEdit_solRatio->setEnabled(true); }

void comp_options::on_radioButton_nernstEqn_clicked(bool) { ui->lineEdit_solRatio->setEnabled(false); }

// ------------------------------------------------------------------ Save and Cancel

void comp_options::on_pushButton_save_clicked()
{
    // A name handed in at set-up already counts, so Save can confirm the present choice without a
    // click in the list.
    if (!selection.isEmpty()) {
        // Stored while the dialog is still open, before accept() closes it. Cancel does not come
        // through here, so a place changed before cancelling is not kept.
        settings_write();
        accept();
        return;
    }
    dialog_gates::message_box box;
    box.parent = this;
    box.kind = dialog_gates::icon::warning;
    box.title = tr("Swap: Solid Reaction");
    box.text = tr("No solid reaction was chosen");
    box.buttons = {tr("OK")};
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
    box.pos = origin + QPoint(200, 200);
    dialog_gates::current().message(box);
    qDebug() << "CO: ## no reaction has been chosen";
}

void comp_options::on_pushButton_cancel_clicked() { reject(); }

void comp_options::settings_read()
{
    window_geometry::restore(this, settingsGroup);
    // Follows the restore, because a stored place may lie outside the screen in use now.
    screen_info::fit_on_screen(this);
}

void comp_options::settings_write()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    window_geometry::write_place(settings, this, QString());
    settings.endGroup();
    // Writes the values out at once; QSettings would otherwise do so at a time of its own
    // choosing.
    settings.sync();
}
