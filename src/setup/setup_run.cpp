// The speciation run of the current water: the alkalinity equation, the consistency and
// completeness check (the rules in run_check; the page paints what they found), one engine
// run and its completion (results_core's complete_speciation_result, shared with the
// mixing window) and the run-status field.

#include "setup.h"

#include "engine/one_chargeBalance_setup.h"
#include "results/result_completion.h"
#include "run_check.h"
#include "foundation/sbatch.h"
#include "engine/sim0D.h"
#include "ui_setup.h"

namespace {

const QString style_done = QStringLiteral("background-color: #adf;");
const QString style_error = QStringLiteral("background-color: #fd7;");
const QString style_cleared = QStringLiteral("background-color: #bbb;");

QString num(double v) { return QString::number(v, 'g', 6); }

} // namespace

// Runs the speciation of the current water in a fixed order: reset the status, build the
// alkalinity equation, refresh the in-use flags, check the set-up, then call the engine. Faults
// from the preparation are gathered and reported together, and they stop the run before the
// engine.
void setup::on_pushButton_run_clicked()
{
    one_water *water = current_water_for(QStringLiteral("Run"));
    if (!water)
        return;
    sim_data *sd = batch->sdata;
    const int index = sd->iwater;
    QList<QString> preparation;

    status_reset = false;
    show_run_reason(QString());
    // statusDriver_error fills this only while it is empty, so an old text left here would be
    // shown as this run's reason.
    engine_first_error.clear();

    // Carbonate-alkalinity equation; its failure matters only with the alkalinity condition.
    water->alkSolutes.clear();
    water->alkCoeffs.clear();
    // The equation is built first and alkSet tested second, so the equation is set up even when
    // the condition is off. A true result means failure.
    if (water_props.setup_alkalinityEqn(batch, *water) && water->alkSet)
        preparation.append(QStringLiteral("SWS: ## Failed to construct alkalinity equation."));

    // The in-use flags of the solutes follow the reactions in use.
    rxnsMatrix_rxns_status();
    rxnsMatrix_solutes_status();

    if (check_dataConsistency(index))
        preparation.append(QStringLiteral("inconsistency found in simulation setup"));

    if (!preparation.isEmpty()) {
        message_append(QStringLiteral("## error found while preparing for speciation simulation"));
        for (const QString &line : std::as_const(preparation))
            message_append(line);
        // The check has shown its own first reason; a failed alkalinity equation alone shows its.
        if (ui->label_spcnReason->text().isEmpty())
            show_run_reason(preparation.first());
        return;
    }

    const bool failed = speciation_driver(index);
    if (failed) {
        message_append(QStringLiteral(">> #### Failed to converge"));
        show_run_outcome(QStringLiteral("   CVG ERR"), style_error,
                         engine_first_error.isEmpty() ? QStringLiteral("Failed to converge") : engine_first_error);
    } else {
        message_append(QStringLiteral(">> Speciation completed"));
        show_run_outcome(QStringLiteral("     DONE"), style_done, QString());
    }
    // A run that failed may have attached a result too, so its figures are printed in both cases.
    if (const one_water_result *r = water->results) {
        message_append("   convergence value " + num(r->cvgerror));
        message_append("   iteration count " + QString::number(r->loops));
        message_append("   net charge balance " + num(r->chargebalance));
    }
    ui->pushButton_viewResult->setEnabled(true);
}

bool setup::check_dataConsistency(int index)
{
    const sim_data *sd = batch->sdata;
    // An index out of range blocks the run without painting a status; the caller then shows its
    // first preparation line as the reason.
    if (index < 0 || index >= sd->waters.size())
        return true;
    const run_check::outcome found =
        run_check::check_water(batch, sd->waters.at(index), ui->comboBox_chargeBalance->currentText());
    if (found.decision() != run_check::passed) {
        // The pane may lie below the fold: the first reason shows beside the status.
        show_run_outcome(QStringLiteral("Config ERR"), style_error, found.first_reason());
        status_reset = false;
        message_append(QStringLiteral("#####  ERROR: speciation data consistency/completeness check:"));
        for (const QString &line : found.lines())
            message_append(line);
    }
    // Only a blocked result stops the run. Another finding is reported above, but the run goes on
    // and its outcome replaces this status.
    return found.decision() == run_check::blocked;
}

// Returns true on failure, which is either the engine's own verdict or any error message it has
// listed. The result is attached even then, and the completion step is told whether the run
// succeeded.
bool setup::speciation_driver(int index)
{
    sim_data *sd = batch->sdata;
    one_water *water = sd->waters.at(index);
    const std::unique_ptr<one_chargeBalance_setup> cb = chargeBalance_system_setup();

    sim0D engine;
    const bool engineFailed = engine.driver(sd, cb.get(), water);
    const QList<QString> errors = engine.listErrorMsgs();
    const bool failed = engineFailed || !errors.isEmpty();
    sd->attach_result(water, engine.results());
    // The new result replaces the stored one: Close must ask before dropping it.
    modified = true;
    for (const QString &note : complete_speciation_result(batch, sd, water, db_reader, !failed))
        message_append(note);

    if (failed)
        statusDriver_error(errors);
    return failed;
}

// Makes one entry for each element but oxygen, and lists every solute in each, so a solute's place
// in an entry equals its index in sd->solutes. With 3 elements, oxygen among them, and 5 solutes
// this gives 2 entries of 5. Solutes without the element keep the default stoich and charge.
std::unique_ptr<one_chargeBalance_setup> setup::chargeBalance_system_setup()
{
    auto cb = std::make_unique<one_chargeBalance_setup>();
    const sim_data *sd = batch->sdata;
    for (const one_element *e : sd->elements) {
        if (e->symbol == sd->nameO)
            continue;
        one_chargeBalance_element entry;
        entry.element = e->symbol;
        for (qsizetype i = 0; i < sd->solutes.size(); ++i) {
            const one_solute *s = sd->solutes.at(i);
            one_chargeBalance_solute cs;
            cs.index = int(i);
            cs.solute = s->name;
            const qsizetype at = s->composition ? s->composition->element.indexOf(e->symbol) : -1;
            if (at >= 0) {
                cs.stoich = s->composition->stoich.value(at);
                cs.charge = s->charge;
            }
            entry.solutes.append(cs);
        }
        cb->elements.append(entry);
    }
    return cb;
}

void setup::setup_waterResults_list_solids() { fresh_reaction_lists(batch, batch ? batch->sdata : nullptr, current_water()); }

void setup::statusDriver_error(const QList<QString> &texts)
{
    for (const QString &line : texts)
        message_append(line);
    // Only the first text of a run is kept as the reason; the later ones go to the messages alone.
    if (engine_first_error.isEmpty() && !texts.isEmpty())
        engine_first_error = texts.first().trimmed();
    modified = true;
}

void setup::paint_status(const QString &text, const QString &style, const QString &reason)
{
    ui->lineEdit_spcnStat->setText(text);
    ui->lineEdit_spcnStat->setStyleSheet(style);
    show_run_reason(reason);
}

void setup::clear_status() { paint_status(QString(), style_cleared, QString()); }

// Paints the outcome and also stores it under the current water, with the system it was reached
// on, so that show_water_status can bring it back. paint_status alone stores nothing.
void setup::show_run_outcome(const QString &text, const QString &style, const QString &reason)
{
    paint_status(text, style, reason);
    if (const one_water *water = current_water())
        run_outcomes.insert(water, {text, style, reason, system_fingerprint()});
}

// Builds a text that does not depend on the order of the lists. The kind before each name keeps a
// gas and a solute of the same name apart. Aqueous and gas reactions count only while in use;
// solids and pairs are listed in any case.
QString setup::system_fingerprint() const
{
    const sim_data *sd = batch->sdata;
    QStringList parts;
    for (const one_element *e : sd->elements)
        parts << "element " + e->symbol;
    for (const one_solute *s : sd->solutes)
        parts << "solute " + s->name;
    for (const one_gas *g : sd->gases)
        parts << "gas " + g->name;
    for (const one_rxn *r : sd->rxnsAq)
        if (r->inuse)
            parts << "aqueous " + r->name;
    for (const one_rxn *r : sd->rxnsGas)
        if (r->inuse)
            parts << "gas reaction " + r->name;
    for (const one_rxn *r : sd->rxnsSolid)
        parts << "solid " + r->name;
    for (const one_rxnRedox *p : sd->redoxpairs)
        parts << "pair " + p->rxnname;
    // A sort is no change of the system; an accepted control set is a new record.
    parts.sort();
    parts << "control " + QString::number(quintptr(sd->ctrlset));
    return parts.join('\n');
}

void setup::show_water_status(const one_water *water)
{
    const auto found = run_outcomes.constFind(water);
    // An outcome from another system is hidden, not erased: with a reaction switched off the field
    // clears, and with it switched on again the outcome returns the next time this is called.
    if (found == run_outcomes.constEnd() || found->system != system_fingerprint())
        clear_status();
    else
        paint_status(found->text, found->style, found->reason);
}

void setup::show_run_reason(const QString &reason)
{
    const QString tip = tr("Shows status of speciation simulation");
    // The run handler reads this label to learn whether the check has already given a reason, so
    // it must be empty when there is none.
    ui->label_spcnReason->setText(reason);
    ui->label_spcnReason->setVisible(!reason.isEmpty());
    ui->lineEdit_spcnStat->setToolTip(reason.isEmpty() ? tip : reason + "\n\n" + tip);
}
