#pragma once
// Reader of PHREEQC version-3 database files prepared with marker lines ("modified
// phreeqc.dat"): the SOLUTION_MASTER_SPECIES block up to "redox-uncoupled", the
// SOLUTION_SPECIES block in three segments (basis, redox-uncoupled gases, aqueous
// species) and the PHASES block in three (solids, "Gases...", redox-uncoupled gases)
// up to GAS_BINARY_PARAMETERS. Nothing else in the file is read.
//
// The raw records are post-processed into the shared one_dbStd lists: standard names
// from the solutes reference database (or derived from the PHREEQC spelling), charges,
// compositions and molecular weights from the file's own element weights; half
// reactions are set aside and never transferred.
//
// Text can come from a path, an open stream or a string. The reader is itself the
// result and owns every record it makes. Problems go to the debug log ("PHQ: ").

#include "foundation/data_struct.h"
#include "dbsolutes.h"
#include "eq36_tokens.h"
#include "foundation/global.h"
#include "phqc_records.h"
#include "foundation/sim_data.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <initializer_list>

class QTextStream;
class db_prompt;

class dbPHQC3_read : public one_dbStd, private eq36::counted_lines
{
public:
    // Results of fmPHQC3.
    static constexpr int read_ok = 0;
    static constexpr int read_missing = 1001;       // no file, or a keyword block is missing
    static constexpr int read_end_elements = 1101;  // input ends inside SOLUTION_MASTER_SPECIES
    static constexpr int read_end_species = 1201;   // input ends inside SOLUTION_SPECIES
    static constexpr int read_end_phases = 1301;    // input ends inside PHASES
    static constexpr int read_phase_not_gas = 1302; // a phase after a gas marker is no gas
    static constexpr int read_damaged = 1401;       // a NUL byte, or a text over text_limit
    // Longest name or formula the database loader accepts.
    static constexpr qsizetype text_limit = 4096;

    // What a code of fmPHQC3 means, as the message pane and the programs say it.
    static QString reason(int code);

    dbPHQC3_read();
    ~dbPHQC3_read();
    dbPHQC3_read(const dbPHQC3_read &) = delete;
    dbPHQC3_read &operator=(const dbPHQC3_read &) = delete;

    // Notices and the wait cursor go to prompt; null uses db_prompt::installed().
    void setPrompt(db_prompt *prompt);
    // The solutes reference database to use in place of "DBParser"/"file_solutesDB".
    void setSolutesDBPath(const QString &path);

    // Reads the whole file; read_ok or one of the codes above.
    int fmPHQC3(QString path);
    int fmPHQC3(QTextStream *stream);
    int fmPHQC3_text(const QString &text);
    // The line that says where and why the last fmPHQC3 failed; empty after success.
    QString failure() const { return fault; }

    int fmPHQC3_elements(QTextStream *stream);
    int fmPHQC3_species(QTextStream *stream);
    int fmPHQC3_phases(QTextStream *stream);
    // Skips past the first line that holds text; 0, or read_missing at the end.
    int readTo(QTextStream *stream, QString text);
    // Tokens of a line: split at white space with empty parts kept, up to the first
    // part that holds "#", tabs and ";" removed.
    QList<QString> tokenizeLine(QString line);
    // Every token followed by one blank.
    QString resetALine(QList<QString> tokens);
    // Gathers the entries of a block up to the line that holds end: a line with a name
    // (with nameAlone, a name alone will do) opens an entry and its indented option
    // lines join it. A line that holds one of markers starts the next segment after the
    // pending entry. take gets each entry with its segment; false when end never came.
    bool walkEntries(QTextStream *stream, std::initializer_list<const char *> markers, const char *end, bool nameAlone,
                     const std::function<void(const QList<QString> &, int)> &take);

    // One entry each (lines as the blocks gather them); always 0.
    int fmPHQC3_species_basis(QList<QString> entry);
    int fmPHQC3_species_gases(QList<QString> entry);
    int fmPHQC3_species_aqueous(QList<QString> entry);
    int fmPHQC3_phases_solids(QList<QString> entry);
    int fmPHQC3_phases_gases(QList<QString> entry, int group);
    // The species a reaction line defines: its first item that is not a number, a sign
    // or one of the first n species read; empty when there is none.
    QString name_dataset_phqc(QString line, int n);

    // Elemental composition of a name or formula; a new record the reader owns.
    one_comp_elements *parse_compElements(QString formula);
    // Sum of coefficient x element weight of the file; 0 for a null composition.
    double set_solute_MolWt(one_comp_elements *comp);
    // Weight of the first master-species record with that name; 0 when none.
    double find_element_MolWt(QString name);

    int fmPHQC3_postProcess();
    void accumulate_elementsPhqc();
    void retrieve_solutesDB();
    void reset_expression_speciesRxns();
    void set_solute_eComposition();
    QString set_nameStd_aqueous(QString name);
    // Index of the first reference solute with that standard name (or with "(aq)"
    // added), or -9. (set_solute_eComposition keeps indexes of its own.)
    int find_soluteStd(QString name);
    // Index of the last reference solute with the same composition, or -9.
    int match_soluteComp(one_solute_crossRef *solute);
    // Charge from the trailing sign and count of a spelling ("Ca+2", "Fe+++", "(5-)").
    double set_solute_charge(QString name);
    QString set_expressionStd_aqueous(QString line, data_species_type type);
    void set_solute_eComp_ids();
    void prep_gases_phqc();
    void separate_redox_data();
    QList<QString> fmPHQC3_transfer_data();
    // Index of the first shared solute with that name, or -9.
    int find_idx_solute(QString name);

    // True when the reaction line holds the electron as an item of its own ("e-",
    // "4 e-", "4e-"), not inside a name such as HSe-.
    static bool is_half_reaction(const QString &line);

    QList<one_solute_crossRef *> solutesDB;
    int count_solutesDB = 0;
    QList<one_solute_crossRef *> refSolutes;
    QList<phqc_element *> phqcElements;
    QList<phqc_species *> phqcAqueous;
    QList<phqc_species *> phqcGases;
    QList<phqc_reactions *> phqcRxnsAqueous;
    QList<phqc_reactions *> phqcRxnsGases;
    QList<phqc_reactions *> phqcRxnsSolids;
    QList<phqc_reactions *> phqcRxnsAqueousRedox;
    QList<phqc_reactions *> phqcRxnsGasesRedox;
    QList<phqc_reactions *> phqcRxnsSolidsRedox;

private:
    // Where one option keyword's values go: a list, or the first value into a number.
    struct option_slot
    {
        const char *keyword;
        QList<double> *list;
        double *single;
    };
    // Reads the option lines of an entry from line first on into the slots.
    void readOptions(const QList<QString> &entry, qsizetype first, std::initializer_list<option_slot> options,
                     const char *block);
    // Splits one option line of an entry into its keyword and values.
    bool optionValues(const QString &line, QString &keyword, QList<double> &values);
    // The element id of a symbol: position in elements, 0 when absent.
    int elementId(const QString &symbol) const;
    // A new composition owned by the reader.
    one_comp_elements *newComposition();
    void summary();
    // First position of each name in phqcAqueous, kept up with the list as it grows.
    const QHash<QString, qsizetype> &aqueousIndex();
    // set_expressionStd_aqueous with the first reference solute of each spelling at hand.
    QString expressionStd(const QString &line, data_species_type type, const QHash<QString, qsizetype> &byAlt);

    global gl;
    db_prompt *prompt = nullptr;
    QString solutesPath;
    bool solutesPathSet = false;
    dbsolutes reference;   // holds the reference records for the reader's life
    sim_data owner;        // owns every other record the reader makes
    int phases_group1 = 0; // gas phases of each group, for the summary line
    int phases_group2 = 0;
    qint64 entry_line = 0; // line of the entry walkEntries hands on
    QList<QPair<qint64, QString>> segment_markers; // line and text of the marker opening each later segment
    QHash<QString, qsizetype> aqueous_first; // aqueousIndex(): name -> first position
    qsizetype aqueous_indexed = 0;           // how many of phqcAqueous it covers
};
