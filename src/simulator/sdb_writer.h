#pragma once
// The sdb input database of the simulator, written from a speciation batch: the header
// with fixed run-control and constants sections, the reaction lists, the solid, solute,
// kinetic and equilibrium data sections, the waters, one lithology and fixed histories.
//
// Each section writer returns its lines, every line ending in "\n". Names are written in
// lower case, with "_" for the blanks, commas and line breaks the reader splits words at.
// The simulator knows the solutes of its reactions only: a solute in use that no exported
// reaction names is left out, with the water rows naming it; so is an aqueous reaction
// that names a species the file cannot hold. `check` lists what the
// reader could not take or the simulator could not start on; `write` refuses such a batch
// and writes through QSaveFile, so a failed export never leaves a truncated file behind.
//
// Qt Core only: the dialog export_sdb shows and chooses, this class writes.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "foundation/water_struct.h"

class sbatch;
struct one_rxn;

class sdb_writer
{
public:
    // Results of write.
    static constexpr int export_done = 0;
    static constexpr int export_refused = 1;      // the batch holds data the reader cannot take
    static constexpr int export_not_written = 2;  // the file could not be written

    sbatch *batch = nullptr;              // not owned
    QList<one_rxn *> rxnsExport;          // solid reactions exported as kinetic ones; not owned
    QList<one_elementComp> elementsComp;  // element rows: only solute and molal are read
    QString sdbRoot;                      // file name, without folder, named in the header
    QDateTime generated;                  // time named in the header; now when not valid

    // The element rows of the batch's current water: for each element but hydrogen and
    // oxygen the result's solute of that element with the largest molality; then the
    // hydrogen ion, water, and dissolved oxygen when the result has it. Empty without result.
    static QList<one_elementComp> element_rows(sbatch *batch);
    // The result solute of that element with the largest positive molality (the first on
    // a tie), with its molality; an empty name and 0 when none holds it.
    static one_elementComp dominant_solute(sbatch *batch, const QString &element);

    // A name as the reader takes it: one word, lower case unless keep_case.
    static QString sdb_name(const QString &name, bool keep_case = false);
    // A real as C's "%g" writes it.
    static QString number(double value);
    // A log K given only by van't Hoff, as the simulator's polynomial in T (degC): the
    // coefficients, power 0 first, of the fit through it at the EQ3/6 temperatures
    // 0 to 300 degC, as written; and the worst deviation of that polynomial from van't
    // Hoff over 0 to 300 degC (log units).
    static QList<double> vant_hoff_polynomial(double lnK25, double dH);
    static double vant_hoff_worst_deviation(double lnK25, double dH);

    QStringList compile_header() const;
    QStringList compile_solids() const;
    QStringList compile_solutes() const;
    QStringList compile_rxns_kinetic() const;
    QStringList compile_rxns_aqueous() const;
    QStringList compile_water() const;
    QStringList compile_lithologies() const;
    QStringList compile_burialHistory() const;
    QStringList compile_watercolumn() const;
    // The whole file: the nine sections, then "#" and "END OF FILE".
    QStringList compile_sdbFile() const;

    // One line per item the reader would refuse, or else per reason the simulator could
    // not start a run on the file (a water it cannot resolve); an export goes ahead only
    // without any.
    QStringList check() const;
    // One line per aqueous reaction, solute and element row left out (the reaction names a
    // species the file cannot hold, no solute holds the element, or no exported reaction
    // names the solute).
    QStringList notes() const;
    // Checks, compiles and writes the file; export_done, export_refused or
    // export_not_written, with the reasons and notes in `lines`.
    int write(const QString &path, QStringList &lines) const;

private:
    // An aqueous reaction in use left out of the file, and why.
    struct left_out
    {
        const one_rxn *rxn;
        QString species; // the species it names that the file cannot hold
        bool in_use;     // that species is a solute in use, itself left out
        QString forms;   // the species the reaction forms, which goes with it
    };
    // The aqueous reactions in use that the file can hold: those whose species are all
    // solutes in use whose own reactions are held too. A reduced water without dissolved
    // oxygen, say, cannot carry a couple written with O2(aq), nor what is built on it.
    QList<const one_rxn *> aqueous_rxns(QList<left_out> *dropped = nullptr) const;
    // The reactions written: the export list, then the aqueous reactions held.
    QList<const one_rxn *> written_rxns() const;
    // The names, as written, of the species of those reactions: the simulator's solutes.
    QSet<QString> reader_solutes() const;
    QStringList rxn_block(const one_rxn *rxn, const QString &keyword, int position, bool rate) const;
};
