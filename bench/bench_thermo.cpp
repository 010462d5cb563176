// Cost of the thermodynamic evaluations of a speciation: log10 K of each reaction (once
// per run) and the Debye-Hückel A, B and B-dot at the water temperature (every pass).

#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/thermo_prop.h"

#include <benchmark/benchmark.h>

namespace {

// An eight-term log K polynomial in the shape of the shipped databases.
one_rxn_eqk polynomialEqk()
{
    one_rxn_eqk eqk;
    eqk.type_eqn = eqkLog10_polynom;
    eqk.coeff = {-9.5, 0.0321, -1.7e-4, 6.2e-7, -1.4e-9, 2.1e-12, -1.6e-15, 5.0e-19};
    eqk.quotient = {0, 1, 2, 3, 4, 5, 6, 7};
    return eqk;
}

void BM_eqkLog10_polynom(benchmark::State &state)
{
    thermo_prop tp;
    one_rxn_eqk eqk = polynomialEqk();
    double T = 25.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tp.eqk_Log10(&eqk, T));
        T = T < 300.0 ? T + 0.5 : 0.01;
    }
}
BENCHMARK(BM_eqkLog10_polynom);

void BM_eqkLog10_vantHoff(benchmark::State &state)
{
    thermo_prop tp;
    one_rxn_eqk eqk;
    eqk.type_eqn = eqkLog10_vantHoff;
    eqk.lnK25 = -191.6;
    eqk.dH = 133.8;
    double T = 25.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tp.eqk_Log10(&eqk, T));
        T = T < 300.0 ? T + 0.5 : 0.01;
    }
}
BENCHMARK(BM_eqkLog10_vantHoff);

// The three Debye-Hückel parameters of one activity-coefficient block.
void BM_DebyeHuckel_parameters(benchmark::State &state)
{
    thermo_prop tp;
    const QList<double> molalities(state.range(0), 1e-3);
    double T = 25.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tp.DebyeHuckel_coefA(molalities, T));
        benchmark::DoNotOptimize(tp.DebyeHuckel_coefB(molalities, T));
        benchmark::DoNotOptimize(tp.DebyeHuckel_bDot(molalities, T));
        T = T < 300.0 ? T + 0.5 : 0.01;
    }
}
BENCHMARK(BM_DebyeHuckel_parameters)->Arg(10)->Arg(200);

} // namespace

BENCHMARK_MAIN();
