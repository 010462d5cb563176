#pragma once
// Interpolating polynomial through n points, by the master-polynomial method
// (Lagrange interpolation without a linear system; Press et al., Numerical Recipes,
// "polcoe"). Used to turn tabulated log K and Debye-Hückel values into temperature fits.

#include <QList>

class polynom
{
public:
    polynom() = default;

    // Coefficients c[0..n-1], power 0 first, of the polynomial through (x[i], y[i]).
    // Values first, abscissae second. An empty x gives [0.0]; lists of different
    // lengths (an empty y among them) give an empty list.
    QList<double> polynom_curvFit(QList<double> y, QList<double> x);

    // New zero-initialised array of n coefficients through (x[i], y[i]); the caller
    // releases it with delete[]. Equal abscissae give non-finite coefficients.
    double *polynomial_line_fit(double *x, double *y, int n);
};
