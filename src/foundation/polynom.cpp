#include "polynom.h"

QList<double> polynom::polynom_curvFit(QList<double> y, QList<double> x)
{
    if (x.isEmpty())
        return {0.0};
    // A length mismatch would read past the end of the shorter list.
    if (y.size() != x.size())
        return {};

    const int n = int(y.size());
    double *c = polynomial_line_fit(x.data(), y.data(), n);
    QList<double> coeffs(c, c + n);
    delete[] c;
    return coeffs;
}

double *polynom::polynomial_line_fit(double *x, double *y, int n)
{
    if (n <= 0)
        return new double[1]{0.0};

    double *c = new double[n]();
    if (n == 1) {
        c[0] = y[0];
        return c;
    }

    const int m = n - 1;
    QList<double> s(n, 0.0);

    // Master polynomial P(x) = prod (x - x_i), leading coefficient left out.
    s[m] = -x[0];
    for (int i = 1; i <= m; ++i) {
        for (int j = m - i; j <= m - 1; ++j)
            s[j] -= x[i] * s[j + 1];
        s[m] -= x[i];
    }

    for (int j = 0; j <= m; ++j) {
        // phi = P'(x_j)
        double phi = n;
        for (int k = m; k >= 1; --k)
            phi = k * s[k] + x[j] * phi;
        const double f = y[j] / phi;
        // Synthetic division of P by (x - x_j), weighted by y_j / P'(x_j).
        double b = 1.0;
        for (int k = m; k >= 0; --k) {
            c[k] += b * f;
            b = s[k] + x[j] * b;
        }
    }
    return c;
}
