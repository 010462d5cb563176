#pragma once
// Reader of the solutes reference database (tables solutes and stoich_solutes): the
// species of one EQ3/6 data set under a standard and an alternative name, from which
// the PHREEQC importer takes standard names, formulas, charges and compositions.
//
// The file is opened read-only, so a missing path never leaves an empty file behind.
// The reader owns every record it makes, for as long as it lives; callers that keep
// the records keep the reader too.

#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/sim_data.h"

#include <QList>
#include <QString>

class QSqlDatabase;
class db_prompt;

// One species of the reference. A new record is zero and empty, without composition.
struct one_solute_crossRef
{
    int id = 0;                 // row id
    QString name_std;           // standard name
    QString name_alt;           // the same species as another source spells it
    QString formula;
    int type = 0;               // data_species_type
    one_comp_elements *composition = nullptr; // elements and coefficients; ids are 0 as read
    double mol_wt = 0.0;        // not stored in the file; 0 as read
    double charge = 0.0;
};

class dbsolutes
{
public:
    // Results of setup.
    static constexpr int setup_ok = 0;
    static constexpr int setup_cannot_open = 1;

    dbsolutes();
    ~dbsolutes();
    dbsolutes(const dbsolutes &) = delete;
    dbsolutes &operator=(const dbsolutes &) = delete;

    // Notices go to prompt; null uses db_prompt::installed().
    void setPrompt(db_prompt *prompt);

    // Opens the file and reads it; setup_ok when it opened. An empty path or a missing
    // file gives an empty list and no notice; a file the driver cannot open shows one.
    int setup(QString path);
    // Copy of the pointer list of the last read; the records stay with the reader.
    QList<one_solute_crossRef *> retrieve_solutesDB() const { return list_solutes; }
    QList<QString> retrieve_errMessages() const { return errMessages; }

    QList<one_solute_crossRef *> list_solutes;
    QString path_solutesDB;
    QList<QString> errMessages;

private:
    int read_solutesDB(QSqlDatabase &db);

    global gl;
    db_prompt *prompt = nullptr;
    sim_data owner; // owns every record and composition made here
};
