#pragma once
// Reader of EQ3/6 "data0" thermodynamic data files of the 1996 (B-dot) layout.
//
// The reader is itself the result: after fmEQ3v1996 its one_dbStd lists hold the
// elements, the species catalogue, the solids, liquids and gases and the five reaction
// lists, and bdot holds the Debye-Hueckel table of the header. Every record it lists
// is owned by the reader; callers only read through the lists (and fill the fitted
// polynomial fields before the writer runs).
//
// Text can come from a path, an open stream or a string, so that short inline
// snippets serve as test input. Problems go to the debug log; a failed read keeps the
// line it stopped at and why (failure), which the caller shows.

#include "eq36_tokens.h"
#include "foundation/allocate_struct.h"
#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/sim_data.h"

#include <QHash>
#include <QList>
#include <QString>

class QTextStream;

// Property lines of one reaction block.
struct one_elementProps
{
    QString revised;
    int type = 0;              // data_species_type from "sp.type"
    qint64 type_line = 0;      // line of the "sp.type" line; 0 when the block has none
    double mol_wt = 0.0;       // "mol.wt."
    double DHazero = 0.0;      // "DHazero"
    double charge = 0.0;       // "charge"
    double molar_volume = 0.0; // "V0PrTr"
};

class dbEQ36v96_read : public one_dbStd, private eq36::counted_lines
{
public:
    // Result codes of fmEQ3v1996.
    static constexpr int read_ok = 0;
    static constexpr int read_bad_file = 1;            // no file, or a header of another layout
    static constexpr int read_bad_species_type = 111;  // a block whose sp.type is unusable
    static constexpr int read_bad_composition = 112;   // fewer composition pairs than counted
    static constexpr int read_truncated = 120;         // input ends inside a reaction section
    static constexpr int read_damaged = 130;           // a NUL byte, or a text over text_limit
    // Longest name or formula the database loader accepts.
    static constexpr qsizetype text_limit = 4096;

    // What a code of fmEQ3v1996 means, as the message pane and the programs say it.
    static QString reason(int code);
    // The line that says where and why the last fmEQ3v1996 failed; empty after success.
    QString failure() const { return fault; }
    // Grid value that marks a missing log K.
    static constexpr double missing_logK = 500.0;

    dbEQ36v96_read();
    ~dbEQ36v96_read();
    dbEQ36v96_read(const dbEQ36v96_read &) = delete;
    dbEQ36v96_read &operator=(const dbEQ36v96_read &) = delete;

    // Reads the whole file; read_ok or one of the codes above.
    int fmEQ3v1996(QString path);
    // The same on an open stream (a file, or a string in tests).
    int fmEQ3v1996(QTextStream *stream);
    int fmEQ3v1996_text(const QString &text);

    int fmEQ3v1996_header(QTextStream *stream);
    int readTo(QTextStream *stream, QString marker);
    QString get_a_line(QTextStream *stream);
    void set_defaults() {}

    int fmEQ3v1996_BDot(QTextStream *stream);
    int fmEQ3v1996_elements(QTextStream *stream);
    void fmEQ3v1996_redoxElements();
    int fmEQ3v1996_basis(QTextStream *stream);
    // Index of the first element with this symbol, or 0 when there is none.
    int find_idx_element(QString symbol);
    // Index of the first element with this symbol, or -9 when there is none.
    int find_idx_element_strict(const QString &symbol) const;
    one_thermoData *fmEQ3v1996_thermoData(QList<QString> lines);

    int fmEQ3v1996_rxns(QTextStream *stream, QString marker);
    one_elementProps *fmEQ3v1996_elementProps(QTextStream *stream);
    one_rxn_eqk *fmEQ3v1996_eqk(QTextStream *stream, QString name);
    // Index of the first catalogue solute with this name, or -9.
    int find_idx_solute(QString name);

    void patch_formulaFix();
    void patch_replace_O2g();

    QString title;
    one_bdot_properties *bdot = nullptr;

    int n_solutes = 0;
    int n_elements = 0;
    int n_solids = 0;
    int n_liquids = 0;
    int n_gases = 0;
    int n_rxns_aqueous = 0;
    int n_rxns_redox = 0;
    int n_rxns_solid = 0;
    int n_rxns_liquid = 0;
    int n_rxns_gas = 0;

    // Fixed oxidation state of each element, parallel to elements (0 when not fixed).
    QList<int> ox_state;
    // Names of the reactions left out because they carry no log K at all.
    QList<QString> dropped_rxns;
    // Names of basis and aqueous blocks left out because the species catalogue lacks them,
    // and the line each block's name stands on.
    QList<QString> missing_species;
    QList<qint64> missing_lines;

private:
    // The first line of text that holds a NUL byte or a word over text_limit; sets fault.
    bool damaged(QTextStream *stream);
    // The 24 significant header lines and the file line of each; false (and the failure
    // set) when they are not those of a B-dot header.
    bool checkHeader(const QList<QString> &lines, const QList<qint64> &at);
    // The next line into line, counted; false at the end of the input.
    bool next(QTextStream *stream, QString &line);
    // Passes over up to count lines.
    void skip(QTextStream *stream, int count);
    // Reads an element-count line and its pairs; false when the pairs run short. declared
    // gets the count the line gives.
    bool readComposition(QTextStream *stream, one_comp_elements *comp, bool *eof, int *declared);
    bool readStoichiometry(QTextStream *stream, one_comp_solutes *comp, bool logMissing, bool *eof, int *declared);
    // Fails the read: the input ended inside the block of name, which began at line begun.
    int cut_short(const QString &name, qint64 begun);
    void markBasis(one_solute *solute, int catalogueIdx);

    global gl;
    allocate_struct alloc;
    sim_data owner; // owns every record the reader makes
    QHash<QString, int> solute_index; // name -> first catalogue position
    qsizetype solute_index_size = -1;
};
