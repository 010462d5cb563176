// The speciation run of the current water: the alkalinity equation, the consistency and
// completeness check, one engine run and its completion (results_core's
// complete_speciation_result, shared with the mixing window) and the run-status field.

#include "setup.h"

#include "engine/one_chargeBalance_setup.h"
#include "results/result_completion.h"
#include "foundation/sbatch.h"
#include "engine/sim0D.h"
#include "ui_setup.h"

#include <QDebug>


namespace {

const QString style_done = QStringLiteral("background-color: #adf;");
const QString style_error = QStringLiteral("background-color: #fd7;");

QString num(double v) { return QString::number(v, 'g', 6); }

} // namespace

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
    engine_first_error.clear();

    // Carbonate-alkalinity equation; its failure matters only with the alkalinity condition.
    water->alkSolutes.clear();
    water->alkCoeffs.clear();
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
    if (const one_water_result *r = water->results) {
        message_append("   convergence value " + num(r->cvgerror));
        message_append("   iteration count " + QString::number(r->loops));
        message_append("   net charge balance " + num(r->chargebalance));
    }
    ui->pushButton_viewResult->setEnabled(true);
}

bool setup::check_dataConsistency(int index)
{
    sim_data *sd = batch->sdata;
    if (index < 0 || index >= sd->waters.size())
        return true;
    one_water *water = sd->waters.at(index);
    QList<QString> errors;
    QList<QString> unused;
    bool failure = false;
    const auto fail = [&](const QString &text) {
        errors.append(text);
        failure = true;
    };

    if (water->TC < 1.0)
        fail(QStringLiteral("temperature: current value is less than 1 degrees C"));

    // Composition conditions: one per entry, and one for O2(aq) when it is a solute.
    int conditions = int(water->composition.size());
    bool hasO2aq = false;
    for (const one_solute *s : std::as_const(sd->solutes))
        if (s->name == sd->nameO2aq) {
            hasO2aq = true;
            break;
        }
    if (hasO2aq)
        ++conditions;

    // Reactions and solutes in use.
    int reactions = 0;
    for (qsizetype i = 0; i < sd->rxnsAq.size(); ++i) {
        if (sd->rxnsAq.at(i)->inuse)
            ++reactions;
        else
            unused.append("SS: equil. rxn " + QString::number(i) + "." + sd->rxnsAq.at(i)->name + " not in use");
    }
    for (qsizetype i = 0; i < sd->rxnsGas.size(); ++i) {
        if (sd->rxnsGas.at(i)->inuse)
            ++reactions;
        else
            unused.append("SS: gas. rxn " + QString::number(i) + "." + sd->rxnsGas.at(i)->name + " not in use");
    }
    int solutes = 0;
    for (qsizetype i = 0; i < sd->solutes.size(); ++i) {
        if (sd->solutes.at(i)->inuse)
            ++solutes;
        else
            unused.append("SS: solute " + QString::number(i) + "." + sd->solutes.at(i)->name + " not in use");
    }
    if (!unused.isEmpty()) {
        qDebug() << "-----  rxns and solutes not inUse list";
        for (const QString &item : std::as_const(unused))
            qDebug().noquote() << "*" + item;
    }

    // Completeness: unknowns (solutes in use and every gas) against equations.
    const int unknowns = solutes + int(sd->gases.size());
    if (unknowns != reactions + conditions) {
        fail(QStringLiteral("  INCOMPLETE SYSTEM"));
        fail("  no. solutes in use: " + QString::number(unknowns) + "  rxns in use: " + QString::number(reactions)
             + "  comp. conditions: " + QString::number(conditions));
    }

    // O2(aq) accounting: reported, not blocking.
    if (!hasO2aq && water->redox)
        errors.append(QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) not among solute; stat_O2aq set to 'true'"));
    else if (hasO2aq && !water->redox)
        errors.append(QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) among solute; stat_O2aq set to 'false'"));

    for (const one_elementComp *c : std::as_const(water->composition))
        if (c->molal <= 0.0)
            fail("composition set for [ " + c->element + " ] is " + num(c->molal));
    if (water->redox && water->redoxO2g && water->redoxO2g->molal <= 0.0)
        fail("composition set for [ O2(aq) ] is " + num(water->redoxO2g->molal));

    // The last entry of an element, as the checks below take it.
    const auto last_entry = [&](const QString &element) -> one_elementComp * {
        one_elementComp *found = nullptr;
        for (one_elementComp *c : std::as_const(water->composition))
            if (c->element == element)
                found = c;
        return found;
    };
    const auto swapped_to_solid = [&](const one_elementComp *c) {
        return batch->find_idxBatch_solidRxn(c->solidname) != tovu_not_found;
    };

    if (water->alkSet) {
        if (water->alkmmeq <= 0.0 || water->alkmgeq <= 0.0) {
            fail(QStringLiteral("alkalinity value must be greater than zero"));
            fail(" mmol/kg " + num(water->alkmmeq) + " mg/kg " + num(water->alkmgeq));
        }
        if (water->alkElem == sd->nameH) {
            if (const one_elementComp *h = last_entry(sd->nameH)) {
                if (swapped_to_solid(h)) {
                    fail(QStringLiteral("H element composition condition uses both swap reaction and alkalinity condition"));
                    fail("  swap reaction in use: " + h->solidname);
                }
                if (water->chargebalance && water->chargebalanceElement == h->element)
                    fail(QStringLiteral("H is used for both charge balance and alkalinity"));
            }
        } else if (water->alkElem == sd->nameC) {
            const one_elementComp *c = last_entry(sd->nameC);
            if (!c) {
                fail(QStringLiteral("C (carbon) is not used in this system; alkalinity for carbon cannot be used"));
            } else {
                if (swapped_to_solid(c)) {
                    fail(QStringLiteral("C element composition condition cannot uses both swap reaction and alkalinity "
                                        "condition"));
                    fail("  swap reaction in use: " + c->solidname);
                }
                if (water->chargebalance && water->chargebalanceElement == c->element)
                    fail(QStringLiteral("C is used for both charge balance and alkalinity"));
            }
        } else {
            fail("alkalinity-fixed element [ " + water->alkElem + " ] is unrecognized");
        }
    }

    if (water->chargebalance) {
        if (batch->find_idxBatch_solute(ui->comboBox_chargeBalance->currentText()) == tovu_not_found)
            fail(QStringLiteral("charge balance: solute has not been selected"));
        const one_elementComp *cb = last_entry(water->chargebalanceElement);
        if (!cb)
            fail(QStringLiteral("charge blance element cannot be found in data set"));
        else if (swapped_to_solid(cb))
            fail(QStringLiteral("element assigned for charge balance is also set with swap reaction"));
    }

    if (!errors.isEmpty()) {
        // The pane may lie below the fold: the first reason shows beside the status. The
        // count line belongs to the incomplete-system report.
        QString first = errors.first().trimmed();
        if (errors.first() == QLatin1String("  INCOMPLETE SYSTEM") && errors.size() > 1)
            first += "\n" + errors.at(1).trimmed();
        show_run_outcome(QStringLiteral("Config ERR"), style_error, first);
        status_reset = false;
        message_append(QStringLiteral("#####  ERROR: speciation data consistency/completeness check:"));
        for (const QString &line : std::as_const(errors))
            message_append(line);
    }
    return failure;
}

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
    if (engine_first_error.isEmpty() && !texts.isEmpty())
        engine_first_error = texts.first().trimmed();
    modified = true;
}

void setup::show_run_outcome(const QString &text, const QString &style, const QString &reason)
{
    ui->lineEdit_spcnStat->setText(text);
    ui->lineEdit_spcnStat->setStyleSheet(style);
    show_run_reason(reason);
    if (const one_water *water = current_water())
        run_outcomes.insert(water, {text, style, reason, system_fingerprint()});
}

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
    if (found == run_outcomes.constEnd() || found->system != system_fingerprint()) {
        ui->lineEdit_spcnStat->clear();
        ui->lineEdit_spcnStat->setStyleSheet(QStringLiteral("background-color: #bbb;"));
        show_run_reason(QString());
        return;
    }
    ui->lineEdit_spcnStat->setText(found->text);
    ui->lineEdit_spcnStat->setStyleSheet(found->style);
    show_run_reason(found->reason);
}

void setup::show_run_reason(const QString &reason)
{
    const QString tip = tr("Shows status of speciation simulation");
    ui->label_spcnReason->setText(reason);
    ui->label_spcnReason->setVisible(!reason.isEmpty());
    ui->lineEdit_spcnStat->setToolTip(reason.isEmpty() ? tip : reason + "\n\n" + tip);
}
