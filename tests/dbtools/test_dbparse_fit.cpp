// Log K and B-dot polynomial fits of a parsed EQ3/6 data set.
#include "tovu_test.h"

#include "importers/dbEQ36v96_read.h"
#include "dbtools/dbparse_fit.h"

#include <QLoggingCategory>

#include <cmath>

namespace {

// Fits tables of log K against temperature and checks the polynomials that come back. fit() builds
// one reaction by hand with tabulated(), gives it to set_eqk_polynom_eq36 through a reader, and
// compares evaluate() with the table. evaluate_reports() and report_lines() skip the fit and set
// the coefficients themselves, so that set_eqk_evaluate meets a known error. The last test parses
// a fixture file and checks its B-dot table and reaction lists. The fitter reports a poor fit
// through its messages list, so an empty list means success.
const QList<double> grid = {0.01, 25, 60, 100, 150, 200, 250, 300};

// Takes the powers from quotient instead of assuming 0, 1, 2: coeff {2.0, 0.1} with quotient {0,
// 1} gives 2.0 + 0.1 * 10 = 3.0 at t = 10.
double evaluate(const one_rxn_eqk &e, double t)
{
    double v = 0.0;
    for (qsizetype k = 0; k < e.coeff.size(); ++k)
        v += e.coeff.at(k) * std::pow(t, e.quotient.at(k));
    return v;
}

// A reaction as the reader leaves it: placeholders and the pair type.
one_rxn *tabulated(const QString &name, const QList<double> &logK, const QList<double> &temps, one_rxn &r,
                   one_rxn_eqk &e)
{
    r.name = name;
    e.type_eqn = eqkLog10_TC_pair;
    e.eqkLog10 = logK;
    e.temperature = temps;
    e.count = int(logK.size());
    // The placeholder powers are all 1.0, so a fit that left them alone would fail the comparison
    // with 0, 1, 2 and so on in fit().
    for (int k = 0; k < e.count; ++k) {
        e.order_idx.append(k);
        e.coeff.append(0.0);
        e.quotient.append(1.0);
    }
    // The reaction points at the caller's e, so e has to stay alive as long as r is read.
    r.eqk = &e;
    return &r;
}

} // namespace

class test_dbparse_fit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data to fill the table for the slot it is named after; it is
    // not a test itself.
    void fit_data();
    void fit();
    void evaluate_reports_data();
    void evaluate_reports();
    void report_lines();
    void bdot_table_reproduces_its_values();
};

void test_dbparse_fit::fit_data()
{
    QTest::addColumn<QList<double>>("logK");
    QTest::addColumn<QList<double>>("temps");

    QTest::newRow("eight points") << QList<double>{14.94, 14.0, 13.03, 12.26, 11.63, 11.28, 11.17, 11.30} << grid;
    QTest::newRow("two highest missing")
        << QList<double>{-6.58, -6.34, -6.27, -6.39, -6.72, -7.20} << grid.mid(0, 6);
    QTest::newRow("gap inside the grid") << QList<double>{0.5, 0.4, 0.0} << QList<double>{0.01, 100, 150};
    QTest::newRow("single point") << QList<double>{3.25} << QList<double>{25.0};
    // Zeros are values here, not gaps: eight of them still have to give eight coefficients.
    QTest::newRow("all zero (O2(g) gas)") << QList<double>(8, 0.0) << grid;
    QTest::newRow("large values") << QList<double>{146.79, 132.52, 116.01, 100.81, 85.71, 73.65, 63.73, 55.30} << grid;
}

void test_dbparse_fit::fit()
{
    QFETCH(QList<double>, logK);
    QFETCH(QList<double>, temps);

    dbEQ36v96_read reader;
    one_rxn r;
    one_rxn_eqk e;
    reader.rxns_aqueous.append(tabulated(QStringLiteral("R"), logK, temps, r, e));
    dbparse_fit f;
    f.set_eqk_polynom_eq36(&reader);

    // n points fix a polynomial of degree n - 1, so there is one coefficient for each point and
    // the powers run from 0 to n - 1.
    const qsizetype n = logK.size();
    QCOMPARE(e.type_eqn, int(eqkLog10_polynom));
    QCOMPARE(e.coeff.size(), n);
    QList<double> powers;
    for (qsizetype p = 0; p < n; ++p)
        powers.append(double(p));
    QCOMPARE(e.quotient, powers);
    // The fit has to leave the table it was made from unchanged.
    QCOMPARE(e.eqkLog10, logK);
    QCOMPARE(e.temperature, temps);
    QCOMPARE(e.order_idx.size(), n);
    // The polynomial passes through every tabulated point.
    for (qsizetype i = 0; i < n; ++i)
        QVERIFY2(std::abs(evaluate(e, temps.at(i)) - logK.at(i)) <= 1e-6 * std::max(1.0, std::abs(logK.at(i))),
                 qPrintable(QStringLiteral("point %1").arg(i)));
    if (n == 1)
        QCOMPARE(e.coeff.first(), logK.first());
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
}

void test_dbparse_fit::evaluate_reports_data()
{
    QTest::addColumn<double>("logK");
    QTest::addColumn<double>("coeff");
    QTest::addColumn<bool>("reported");

    // Relative tolerance 1e-4; exactly at it is not reported.
    QTest::newRow("exact") << 2.0 << 2.0 << false;
    QTest::newRow("relative 1e-4") << 1.0 << 0.9999 << false;
    QTest::newRow("relative 2e-4") << 1.0 << 0.9998 << true;
    // Near zero the deviation is taken absolutely.
    QTest::newRow("zero fitted as zero") << 0.0 << 0.0 << false;
    QTest::newRow("zero, tiny residue") << 0.0 << 5e-5 << false;
    QTest::newRow("zero, real miss") << 0.0 << 3e-4 << true;
    // The miss is 5e-5. Taken relative to log K it would be 1.0 and reported; taken absolutely it
    // stays under 1e-4.
    QTest::newRow("small value, small miss") << 5e-5 << 1e-4 << false;
}

void test_dbparse_fit::evaluate_reports()
{
    QFETCH(double, logK);
    QFETCH(double, coeff);
    QFETCH(bool, reported);

    one_rxn r;
    one_rxn_eqk e;
    tabulated(QStringLiteral("R"), {logK}, {25.0}, r, e);
    e.coeff = {coeff};
    // With power 0 the fitted value is the coefficient itself, whatever the temperature.
    e.quotient = {0.0};
    dbparse_fit f;
    f.set_eqk_evaluate(&r);
    QCOMPARE(!f.messages.isEmpty(), reported);
}

void test_dbparse_fit::report_lines()
{
    one_rxn r;
    one_rxn_eqk e;
    tabulated(QStringLiteral("Calcite"), {2.0, 4.0}, {0.0, 10.0}, r, e);
    e.coeff = {2.0, 0.1}; // 3.0 at 10 C where the table says 4.0
    dbparse_fit f;
    // The quotients are still the placeholders 1.0, yet the expected 3 is 2.0 + 0.1 * 10, so the
    // power has to come from the coefficient's position. The error is |4 - 3| / 4 = 0.25, at point
    // 1.
    f.set_eqk_evaluate(&r);
    QCOMPARE(f.messages, (QList<QString>{
        "##  polynomial fit error, rxn [ Calcite ], n terms 2",
        "  0 eqkLog10 2 coeff 2",
        "  1 eqkLog10 4 coeff 0.1",
        "  err 0.25 : [ 1. 3 / 4 ]"}));
    // Without points there is nothing to check.
    one_rxn empty;
    one_rxn_eqk none;
    empty.eqk = &none;
    f.set_eqk_evaluate(&empty);
    // Messages pile up over calls, so a count still at four shows that the empty reaction added
    // none.
    QCOMPARE(f.messages.size(), 4);
}

void test_dbparse_fit::bdot_table_reproduces_its_values()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    dbEQ36v96_read reader;
    QCOMPARE(reader.fmEQ3v1996(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0")), 0);
    dbparse_fit f;
    f.set_eqk_polynom_eq36(&reader);
    const one_bdot_properties *b = reader.bdot;
    QCOMPARE(b->adh.size(), 8);
    QCOMPARE(b->bdh.size(), 8);
    QCOMPARE(b->bdot.size(), 8);
    // The B-dot coefficient lists carry no powers of their own; position k is the power.
    auto at = [](const QList<double> &c, double t) {
        double v = 0.0;
        for (qsizetype k = 0; k < c.size(); ++k)
            v += c.at(k) * std::pow(t, double(k));
        return v;
    };
    // Every point is used, the zero B-dot at 300 C included.
    for (qsizetype i = 0; i < b->TC.size(); ++i) {
        QVERIFY(std::abs(at(b->adh, b->TC.at(i)) - b->DHa.at(i)) < 1e-9);
        QVERIFY(std::abs(at(b->bdh, b->TC.at(i)) - b->DHb.at(i)) < 1e-9);
        QVERIFY(std::abs(at(b->bdot, b->TC.at(i)) - b->DHbdot.at(i)) < 1e-9);
    }
    // Every reaction of the fixture is fitted; its grid passes the check.
    for (const QList<one_rxn *> *l : {&reader.rxns_aqueous, &reader.rxns_redox, &reader.rxns_gases,
                                      &reader.rxns_liquids, &reader.rxns_solids})
        for (const one_rxn *r : *l)
            QCOMPARE(r->eqk->type_eqn, int(eqkLog10_polynom));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
}

TOVU_TEST_CORE_MAIN(test_dbparse_fit)
#include "test_dbparse_fit.moc"
