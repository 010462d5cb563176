#pragma once
// The speciation that the mixing and titration runs ask for, behind a seam: the window
// runs the real engine, tests may drive its runs (a pH bisection among them) with a stand-in.

#include <QList>
#include <QString>

struct sim_data;
struct one_water;

class mixing_engine
{
public:
    virtual ~mixing_engine() = default;

    // Speciates water with the chemical system and control set of chem. On success hangs the
    // new result on water through owner, which owns water, and returns false; on failure
    // leaves water's result as it was, puts the engine's texts in errors and returns true.
    virtual bool speciate(sim_data *chem, sim_data *owner, one_water *water, QList<QString> &errors) = 0;
};

// Speciates a mixture of two waters at its conserved net charge (eq per kg of water): for
// the run the water's H condition gives way to the condition that the charges of the
// species sum to charge, which the engine solves as a linear condition on H (its
// alkalinity row, weighted by the charges). The water's own conditions are put back after
// the run, so it keeps the H condition of the run's start. True when the run failed.
bool speciate_mixture(mixing_engine &engine, sim_data *chem, sim_data *owner, one_water *water, double charge,
                      QList<QString> &errors);

// The speciation engine sim0D: one engine and an empty charge-balance set-up per run, so a
// model water is speciated without a charge-balance condition of the page.
class sim0D_engine : public mixing_engine
{
public:
    bool speciate(sim_data *chem, sim_data *owner, one_water *water, QList<QString> &errors) override;
};
