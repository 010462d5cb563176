// The mixing run and the two titration runs: the model water, its composition, the engine
// runs and the properties of the result.

#include "model_mixing.h"

#include "foundation/ui/dialog_gates.h"
#include "mixing_model.h"
#include "results/result_completion.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_model_mixing.h"
#include "results/water_list.h"
#include "foundation/water_struct.h"

using mixing_model::number;

// The duplicate is handed to models, and nothing here adds it to the batch's list of waters. The
// fixed name replaces the one the duplication gave, so successive models of one kind share a name.
one_water *model_mixing::new_model_water(one_water *source, const QString &name)
{
    // A duplicate as the water manager makes it, unique in the batch; the model's own name follows.
    one_water *water = models->adopt(water_list::duplicate(source, batch->sdata->waters));
    water->name = name;
    return water;
}

void model_mixing::clear_conditions(one_water *water)
{
    // A swap, a charge balance or an alkalinity of water one would fix the mixture's
    // element, pH or carbon at water one's condition; the mixture keeps its totals.
    for (one_elementComp *c : std::as_const(water->composition)) {
        // Solid and gas conditions turn into plain totals; components with another option keep it
        // and lose only the solid's name.
        c->solidname.clear();
        if (c->compoption == comp_solid || c->compoption == comp_gas)
            c->compoption = comp_total;
    }
    water->chargebalance = false;
    water->alkSet = false;
}

// Records on the model where it came from: the two waters, the temperature and either the volumes
// or the titration target. The values are read from the members at the moment of the call, so
// those must be set before it.
void model_mixing::attach_mixdata(one_water *water, bool titration)
{
    auto *m = models->make<one_water_mixModel>();
    const one_water *one = batch_water(idx_waterOne);
    const one_water *two = batch_water(idx_waterTwo);
    m->idwaterone = idx_waterOne;
    m->idwatertwo = idx_waterTwo;
    // The names are stored next to the positions; a water that cannot be found leaves an empty
    // name.
    m->namewaterone = one ? one->name : QString();
    m->namewatertwo = two ? two->name : QString();
    m->targetTC = TC_target;
    if (!titration) {
        m->volumeone = volume_one;
        m->volumetwo = volume_two;
    } else if (ui->checkBox_H->isChecked()) {
        // A pH titration stores only the flag and the target pH. The element, its symbol and its
        // unit are filled in the other branch.
        m->titrationph = true;
        m->targetph = concn_target;
    } else {
        const QList<one_element *> &elements = batch->sdata->elements;
        m->idelement = idx_element;
        // The index is -1 while the elements box shows its title, hence the range check before the
        // symbol is read.
        m->symbolelement = idx_element >= 0 && idx_element < elements.size() ? elements.at(idx_element)->symbol : QString();
        m->targetconcn = concn_target;
        m->targetcunit = units_concn(idx_concnUnitMix);
    }
    water->mixdata = m;
}

// ------------------------------------------------------------------ mixing

void model_mixing::set_waterComposition(double x)
{
    // x is water one's share as a fraction, so 0.25 means a quarter of water one. Without a model
    // or either water nothing changes, model_charge included.
    const one_water *one = batch_water(idx_waterOne);
    const one_water *two = batch_water(idx_waterTwo);
    if (!water_model || !one || !two)
        return;
    // The charge of the composed mixture is kept because waterMixing_simulate passes it to the
    // engine; composing must therefore come before each run.
    model_charge =
        mixing_model::compose_water(water_model, one, two, x, ui->lineEdit_TC_target->text().toDouble(), batch->sdata)
            .charge;
}

// Builds the model in a fixed order: copy water one, strip the conditions it brought along, then
// write the mixture over it. The return value is always 0.
int model_mixing::waterMixing_prep()
{
    water_model = new_model_water(batch_water(idx_waterOne), QStringLiteral("mixing water model"));
    clear_conditions(water_model);
    // The field holds a percentage and the composition wants a fraction: 25 becomes 0.25.
    set_waterComposition(ui->lineEdit_mixPercent_one->text().toDouble() * 0.01);
    water_model->statmixing = true;
    water_model->stattitrate = false;
    attach_mixdata(water_model, false);
    return 0;
}

// Returns true on failure, and also when there is no water or batch. The water must have been
// composed already, as the run takes model_charge from that step.
bool model_mixing::waterMixing_simulate(one_water *water)
{
    if (!water || !batch)
        return true;
    QList<QString> errors;
    // A true result means the engine failed; its errors go to the log and the completion below is
    // skipped, leaving pHcomp untouched.
    if (speciate_mixture(*engine, batch->sdata, models.get(), water, model_charge, errors)) {
        for (const QString &e : std::as_const(errors))
            log(e);
        return true;
    }
    // The same completion as the set-up page's run, the alkalinity from the model's equation.
    props.setup_alkalinityEqn(batch, *water);
    for (const QString &note : complete_speciation_result(batch, models.get(), water, nullptr, true))
        log(note);
    const one_water_result *r = water->results;
    log("--  model completed, cvg err " + number(r->cvgerror) + "; iteration " + QString::number(r->loops));
    // pHspcn is set by the completion, as for a run of the set-up page.
    water->pHcomp = r->resultpH;
    return false;
}

void model_mixing::manage_results_waterMixing(one_water *water)
{
    // The run has completed the result (alkalinity, TDS and the rest).
    if (!water || !water->results)
        return;
    populate_solutes_columnWater(water, 3);
}

void model_mixing::on_pushButton_mix_clicked()
{
    clear_solutes_columnWater(3);
    // The question appears only if nothing changed since the last successful run; declining it
    // ends the slot with the model column already emptied.
    if (!changed_mixing && !dialog_gates::current().ask(nullptr, tr("Water Mixing Model"),
                                                        tr("No data appears to have changed.\nContinue with new simulation?")))
        return;
    const auto enable = [this](bool on) {
        ui->pushButton_viewMixingModel->setEnabled(on);
        ui->pushButton_saveWater_mixing->setEnabled(on);
    };
    // A true pre-check means the run must not start. The batch is tested first, so the check is
    // not reached without one.
    if (!batch || waterMixing_prepCheck()) {
        enable(false);
        return;
    }
    waterMixing_prep();
    if (waterMixing_simulate(water_model)) {
        enable(false);
        return;
    }
    enable(true);
    // Lowered only after success, so a failed run can be repeated without the question.
    changed_mixing = false;
    manage_results_waterMixing(water_model);
}

// ------------------------------------------------------------------ titration

bool model_mixing::waterTitration_element_prep()
{
    // The title takes entry 0, so the list position is one less; with no element chosen it is -1.
    idx_element = ui->comboBox_elements->currentIndex() - 1;
    water_model = new_model_water(batch_water(idx_waterOne), QStringLiteral("titration model"));
    clear_conditions(water_model);

    // The concentrations come from the fields, in the unit their labels show, not from the waters'
    // results.
    const double c1 = ui->lineEdit_concn_one->text().toDouble();
    const double c2 = ui->lineEdit_concn_two->text().toDouble();
    const double t = ui->lineEdit_concn_target->text().toDouble();
    // What a litre of each water holds of the quantity the fields count the element in.
    const QString unit = ui->label_concnUnit_one->text();
    // Shares are by volume, so each concentration needs a factor to an amount per litre: 1 for
    // Molar, the mass density for ppm, and the water held in a litre for any other unit. A missing
    // water gets 1.
    const auto per_litre = [&](const one_water *w) {
        if (!w || unit == glb.unitConcn_toString(Molar))
            return 1.0;
        if (unit == glb.unitConcn_toString(ppm))
            return w->densitymass;
        return mixing_model::water_per_litre(w, batch->sdata);
    };
    const mixing_model::element_titration found = mixing_model::interpolate_element(
        c1, c2, t, per_litre(batch_water(idx_waterOne)), per_litre(batch_water(idx_waterTwo)));
    percent_one = found.percent_one;
    percent_two = found.percent_two;
    // The ratio is water two to water one: 25 and 75 percent give 3.
    ui->lineEdit_volumeRatio->setText(number(percent_two / percent_one));
    // The composition and the fields are written before the errors are looked at, so they show the
    // interpolation's answer even when this method reports failure.
    set_waterComposition(found.x);
    ui->lineEdit_mixPercent_one->setText(number(percent_one));
    ui->lineEdit_mixPercent_two->setText(number(percent_two));

    if (found.errors.isEmpty())
        return false;
    log(QStringLiteral("mixing water model setting errors:"));
    for (const QString &e : found.errors)
        log("  " + e);
    return true;
}

// Only prepares the copy. Its composition is set by the bisection, once for every trial.
int model_mixing::waterTitration_pH_prep()
{
    water_model =
        new_model_water(batch_water(ui->comboBox_waterOne->currentIndex() - 1), QStringLiteral("titration model"));
    clear_conditions(water_model);
    return 0;
}

bool model_mixing::waterTitration_pH_simulate()
{
    const one_water *one = batch_water(idx_waterOne);
    const one_water *two = batch_water(idx_waterTwo);
    // Both end waters need a result, since their pH values bound the search.
    if (!water_model || !one || !two || !one->results || !two->results)
        return true;
    if (mixing_model::find_solute(one->results, batch->sdata->nameHplus) < 0)
        log(QStringLiteral("ERROR: water titration using pH - [H+] not indexed property"));

    const double target = ui->lineEdit_concn_target->text().toDouble();
    // The search variable u is water two's share, while set_waterComposition wants water one's,
    // hence 1 - u. Each trial recomposes and runs the same model. With u = 0.3 the model gets 0.7
    // of water one, and on convergence percent_one is 70 and percent_two 30.
    const mixing_model::ph_bisection found =
        mixing_model::bisect_pH(one->results->resultpH, two->results->resultpH, target, [this](double u, double &pH) {
            set_waterComposition(1.0 - u);
            const bool failed = waterMixing_simulate(water_model);
            // A failed run leaves the pH of the step before.
            pH = water_model->pHspcn;
            return failed;
        });

    // False reports success here, as in the other run methods.
    if (found.converged) {
        percent_one = (1.0 - found.u) * 100.0;
        percent_two = 100.0 - percent_one;
        log(QStringLiteral("titration on pH completed"));
        log("bisection iteration count = " + QString::number(found.runs));
        log(QStringLiteral("----------"));
        return false;
    }
    log("titration on pH failed after " + QString::number(found.runs) + " iterations");
    log(QStringLiteral("----------"));
    return true;
}

bool model_mixing::waterTitration_element_simulate() { return waterMixing_simulate(water_model); }

// Fills the model column as a mixing run does, then shows the shares that the titration found.
void model_mixing::manage_results_waterTitration(one_water *water)
{
    manage_results_waterMixing(water);
    ui->lineEdit_mixPercent_one->setText(number(percent_one));
    ui->lineEdit_mixPercent_two->setText(number(percent_two));
    ui->lineEdit_volumeRatio->setText(number(percent_two / percent_one));
}

// Despite its name this is called after the simulation. It marks the model as titrated and
// attaches its origin; without a model it does nothing. The return value is always 0.
int model_mixing::waterTitration_prep()
{
    if (!water_model)
        return 0;
    water_model->statmixing = false;
    water_model->stattitrate = true;
    attach_mixdata(water_model, true);
    return 0;
}

void model_mixing::on_pushButton_titrate_clicked()
{
    clear_solutes_columnWater(3);
    if (!changed_titration && !dialog_gates::current().ask(nullptr, tr("Titration Model"),
                                                           tr("No data appears to have changed.\nContinue with new simulation?")))
        return;
    const auto enable = [this](bool on) {
        ui->pushButton_saveWater_titration->setEnabled(on);
        ui->pushButton_viewTitrationModel->setEnabled(on);
    };
    if (!batch || waterTitration_prepCheck()) {
        log(QStringLiteral(">>  ERROR: during titration pre-check"));
        enable(false);
        return;
    }
    // The two kinds of titration part here. For an element, the run starts only if the preparation
    // reported no error; for pH, the runs happen inside the bisection. Either branch returns on
    // success, so the lines after them are reached by failures alone.
    if (ui->checkBox_H->isChecked()) {
        waterTitration_pH_prep();
        if (!waterTitration_pH_simulate()) {
            enable(true);
            manage_results_waterTitration(water_model);
            waterTitration_prep();
            return;
        }
    } else if (!waterTitration_element_prep() && !waterMixing_simulate(water_model)) {
        enable(true);
        changed_titration = false;
        manage_results_waterTitration(water_model);
        waterTitration_prep();
        return;
    }
    log(QStringLiteral(">>  ERROR: titration simulation incomplete."));
    enable(false);
    // A model left by a failed run is still marked as a titration and given its origin.
    waterTitration_prep();
}
