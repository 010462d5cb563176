#pragma once
// A small thermodynamic database of the EQ3/6 layout, written with SQL into a folder.
// It carries the quirks the loader must cope with: "aux" reactions, a solid with two
// reactions, an oxygen-gas solute named like the gas (detail rows are keyed by name, so
// it reads the gas's rows too) with a stray element before its oxygen, the 500.0
// molar-volume placeholder, a NULL liquid formula, a reaction without species, a species
// name with an apostrophe, elements out of order and differing only in case.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace loader_fixture {

struct comp_row { const char *element; double stoich; };
struct stoich_row { const char *solute; const char *formula; double stoich; };

// Runs one statement with bound values; false (and the error in *error) on failure.
inline bool exec(QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    return true;
}

// Writes the database to path; `changes` are statements run afterwards to make a variant
// (drop a table or a column, change the version, a view in place of a table...).
// Returns an empty text or the error.
inline QString build(const QString &path, const QStringList &changes = {})
{
    QString error;
    const QString name = QStringLiteral("loader_fixture_build");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return db.lastError().text();
        auto run = [&](const QString &sql, const QVariantList &values = {}) {
            return error.isEmpty() && exec(db, sql, values, &error);
        };
        // One transaction: a commit per row would make every build wait on the disk.
        run("BEGIN");

        run("CREATE TABLE INFO (id INTEGER PRIMARY KEY, source TEXT, version TEXT, format TEXT,"
            " time TEXT, comment TEXT)");
        run("INSERT INTO INFO (source, version, format, time, comment) VALUES (?,?,?,?,?)",
            {"fixture", "vdb.1.0.3", "EQ3/6", "now", ""});

        run("CREATE TABLE bdot (id INTEGER PRIMARY KEY, tag TEXT, TC REAL, DHa REAL, adh REAL,"
            " DHb REAL, bdh REAL, DHbdot REAL, bdot REAL, ehLogK REAL)");
        const double bdot[3][8] = {{0.01, 0.4939, 0.49, 0.3253, 0.32, 0.0394, 0.039, -91.0},
                                   {25.0, 0.5114, 1e-3, 0.3288, 1e-4, 0.041, 1e-5, -83.1},
                                   {60.0, 0.5465, 2e-6, 0.3346, 3e-7, 0.0438, 4e-8, -73.0}};
        for (const auto &r : bdot)
            run("INSERT INTO bdot (tag, TC, DHa, adh, DHb, bdh, DHbdot, bdot, ehLogK)"
                " VALUES ('t',?,?,?,?,?,?,?,?)",
                {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});

        run("CREATE TABLE elements (id INTEGER PRIMARY KEY, tag INTEGER, name TEXT, mol_wt REAL,"
            " basis_id INTEGER, basis_name TEXT, source TEXT)");
        // Out of order on purpose; "fe" and "Fe" compare equal without case.
        const std::pair<const char *, double> elements[] = {
            {"Na", 22.99}, {"ag", 107.87}, {"Ca", 40.08}, {"fe", 0.0}, {"H", 1.008},
            {"O", 15.999}, {"Cl", 35.45},  {"C", 12.011},  {"Fe", 55.845}};
        int id = 0;
        for (const auto &[symbol, molwt] : elements) {
            ++id;
            run("INSERT INTO elements (id, tag, name, mol_wt, basis_id, basis_name, source)"
                " VALUES (?,?,?,?,?,?,'fixture')",
                {id, 100 + id, symbol, molwt, id, QString(symbol) + "+"});
        }

        run("CREATE TABLE comp_elements (id INTEGER PRIMARY KEY, type TEXT, solute_id INTEGER,"
            " name TEXT, element TEXT, element_id INTEGER, stoich REAL, date TEXT)");
        run("CREATE INDEX comp_name ON comp_elements (name)");
        auto comp = [&](const char *species, std::initializer_list<comp_row> rows) {
            for (const comp_row &r : rows)
                run("INSERT INTO comp_elements (type, solute_id, name, element, element_id,"
                    " stoich) VALUES ('x', 0, ?, ?, 7, ?)",
                    {species, r.element, r.stoich});
        };

        run("CREATE TABLE solutes (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " formula TEXT, formulaSTD TEXT, mol_wt REAL, DHazero REAL, charge INTEGER,"
            " date TEXT, date_revised TEXT, comment TEXT)");
        auto solute = [&](const char *type, const char *sname, double molwt, int charge,
                          std::initializer_list<comp_row> rows) {
            run("INSERT INTO solutes (tag, type, name, formula, formulaSTD, mol_wt, DHazero,"
                " charge, date, date_revised, comment) VALUES (7,?,?,?,?,?,4.5,?,'d1','d2','c')",
                {type, sname, QString(sname) + "_f", sname, molwt, charge});
            comp(sname, rows);
        };
        solute("basis", "H2O", 18.015, 0, {{"H", 2}, {"O", 1}});
        solute("basis", "H+", 1.008, 1, {{"H", 1}});
        solute("basis", "Ca++", 40.08, 2, {{"Ca", 1}});
        solute("basis", "Na+", 22.99, 1, {{"Na", 1}});
        solute("basis", "Cl-", 35.45, -1, {{"Cl", 1}});
        solute("basis", "HCO3-", 61.017, -1, {{"H", 1}, {"C", 1}, {"O", 3}});
        solute("basis", "O2(aq)", 31.998, 0, {{"O", 2}});
        solute("basis", "Fe++", 0.0, 2, {{"Fe", 1}});
        solute("aqueous", "OH-", 17.007, -1, {{"O", 1}, {"H", 1}});
        solute("aqueous", "CaCl+", 0.0, 1, {{"Ca", 1}, {"Cl", 1}});
        solute("aux", "Fe+++", 55.845, 3, {{"Fe", 1}});
        solute("aux", "O2(g)", 31.998, 0, {{"Cl", 1}, {"O", 2}});
        solute("redox", "H2(aq)", 2.016, 0, {{"H", 2}});
        solute("aqueous", "CH3COO-", 59.044, -1, {{"C", 2}, {"H", 3}, {"O", 2}});
        solute("aqueous", "NaCH3COO(aq)", 82.034, 0, {{"Na", 1}, {"C", 2}, {"H", 3}, {"O", 2}});
        solute("aqueous", "CaCl'+", 0.0, 1, {{"Ca", 1}, {"Cl", 1}});

        run("CREATE TABLE solids (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " formula TEXT, formulaSTD TEXT, mol_wt REAL, molar_volume REAL, date TEXT,"
            " date_revised TEXT, comment TEXT)");
        auto solid = [&](const char *sname, const char *formula, double molwt, double volume,
                         std::initializer_list<comp_row> rows) {
            run("INSERT INTO solids (tag, type, name, formula, formulaSTD, mol_wt, molar_volume)"
                " VALUES (3, 'solid', ?, ?, ?, ?, ?)",
                {sname, formula, formula, molwt, volume});
            comp(sname, rows);
        };
        solid("Calcite", "CaCO3", 100.0, 25.0, {{"Ca", 1}, {"C", 1}, {"O", 3}});
        solid("Halite", "NaCl", 58.44, 500.0, {{"Na", 1}, {"Cl", 1}});
        solid("Lime", "CaO", 0.0, 20.0, {{"Ca", 1}, {"O", 1}});
        solid("Sodium-acetate", "NaCH3COO", 82.034, 50.0,
              {{"Na", 1}, {"C", 2}, {"H", 3}, {"O", 2}});

        run("CREATE TABLE liquids (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " formula TEXT, formulaSTD TEXT, mol_wt REAL, molar_volume REAL, date TEXT,"
            " date_revised TEXT, comment TEXT)");
        run("INSERT INTO liquids (tag, type, name, formula, formulaSTD, mol_wt, molar_volume)"
            " VALUES (1, 'liquid', 'Mercury', 'Hg', NULL, 200.59, 14.8)");

        run("CREATE TABLE gases (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " formula TEXT, formulaSTD TEXT, mol_wt REAL, molar_volume REAL, date TEXT,"
            " date_revised TEXT, comment TEXT)");
        auto gas = [&](const char *type, const char *gname, double molwt,
                       std::initializer_list<comp_row> rows) {
            run("INSERT INTO gases (tag, type, name, formula, formulaSTD, mol_wt) VALUES"
                " (2, ?, ?, ?, ?, ?)",
                {type, gname, gname, gname, molwt});
            comp(gname, rows);
        };
        gas("gas", "O2(g)", 31.998, {{"O", 2}});
        gas("aqueous", "CO2(g)", 44.01, {{"C", 1}, {"O", 2}});

        run("CREATE TABLE reaction (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " formula TEXT, formulaSTD TEXT, nEh INTEGER, id_species INTEGER, date TEXT,"
            " date_revised TEXT, comment TEXT)");
        run("CREATE TABLE rxn_stoich (id INTEGER PRIMARY KEY, type TEXT, rxn_id INTEGER,"
            " name TEXT, solute TEXT, formulaSTD TEXT, solute_id INTEGER, stoich REAL, date TEXT)");
        run("CREATE INDEX stoich_name ON rxn_stoich (name)");
        run("CREATE TABLE eqk (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, id_reaction"
            " INTEGER, name TEXT, type_eqn TEXT, order_idx INTEGER, coeff REAL, quotient REAL,"
            " eqkLog10 REAL, temperature REAL, date TEXT, date_revised TEXT, comment TEXT)");
        run("CREATE INDEX eqk_name ON eqk (name)");
        // Each reaction gets one log K term per entry of logK, at temperatures 0, 1, 2...
        auto reaction = [&](const char *type, const char *rname, const char *formulaSTD,
                            std::initializer_list<stoich_row> rows,
                            std::initializer_list<double> logK) {
            run("INSERT INTO reaction (tag, type, name, formula, formulaSTD, nEh, id_species)"
                " VALUES (5, ?, ?, ?, ?, NULL, 0)",
                {type, rname, QString(rname) + "_row", formulaSTD});
            for (const stoich_row &r : rows)
                run("INSERT INTO rxn_stoich (type, rxn_id, name, solute, formulaSTD, solute_id,"
                    " stoich) VALUES ('x', 0, ?, ?, ?, 11, ?)",
                    {rname, r.solute, r.formula, r.stoich});
            int order = 0;
            for (double v : logK) {
                run("INSERT INTO eqk (tag, type, id_reaction, name, type_eqn, order_idx, coeff,"
                    " quotient, eqkLog10, temperature) VALUES (?, 'x', 0, ?, 'eqkLog10_polynom',"
                    " ?, ?, ?, ?, ?)",
                    {40 + order, rname, order, v * 0.5, double(order), v, double(order)});
                ++order;
            }
        };
        // The "aux" rows come first, so every pass lists them before its own rows.
        reaction("aux", "Fe+++", "Fe+++",
                 {{"Fe+++", "Fe+++", -1}, {"H2O", "H2O", -0.5}, {"Fe++", "Fe++", 1},
                  {"H+", "H+", 1}, {"O2(aq)", "O2(aq)", 0.25}},
                 {-8.5});
        reaction("aux", "O2(g)", "O2", {{"O2(g)", "O2(g)", -1}, {"O2(aq)", "O2(aq)", 1}},
                 {-2.9});
        reaction("aqueous", "OH-", "OH-",
                 {{"OH-", "OH-", -1}, {"H+", "H+", -1}, {"H2O", "H2O", 1}},
                 {14.9, 14.0, 13.3, 12.3, 11.6, 11.3, 11.2, 11.3});
        reaction("aqueous", "CaCl+", "CaCl+",
                 {{"CaCl+", "CaCl+", -1}, {"Ca++", "Ca++", 1}, {"Cl-", "Cl-", 1}}, {0.7});
        reaction("aqueous", "CH3COO-", "CH3COO-",
                 {{"CH3COO-", "CH3COO-", -1}, {"O2(aq)", "O2(aq)", -2},
                  {"HCO3-", "HCO3-", 2}, {"H+", "H+", 1}},
                 {-140.0});
        reaction("aqueous", "NaCH3COO(aq)", "NaCH3COO",
                 {{"NaCH3COO(aq)", "NaCH3COO", -1}, {"Na+", "Na+", 1},
                  {"CH3COO-", "CH3COO-", 1}},
                 {0.2});
        // No solute of this name, and a formula the reaction-line reader rejects.
        reaction("aqueous", "CaX+", "CaX+", {{"CaX+", "Ca#X+", -1}, {"Ca++", "Ca++", 1}},
                 {1.0});
        reaction("aqueous", "CaCl'+", "CaCl+",
                 {{"CaCl'+", "CaCl+", -1}, {"Ca++", "Ca++", 1}, {"Cl-", "Cl-", 1}}, {0.6});
        reaction("redox", "H2(aq)", "H2",
                 {{"H2(aq)", "H2", -1}, {"O2(aq)", "O2(aq)", -0.5}, {"H2O", "H2O", 1}},
                 {46.1});
        reaction("solid", "Calcite", "CaCO3",
                 {{"H+", "H+", -1}, {"Ca++", "Ca++", 1}, {"HCO3-", "HCO3-", 1}}, {1.85});
        reaction("solid", "Halite", "NaCl", {{"Na+", "Na+", 1}, {"Cl-", "Cl-", 1}}, {1.58});
        reaction("solid", "Calcite", "CaCO3",
                 {{"H+", "H+", -1}, {"Ca++", "Ca++", 1}, {"HCO3-", "HCO3-", 1}}, {1.9});
        reaction("solid", "Sodium-acetate", "NaCH3COO",
                 {{"Na+", "Na+", 1}, {"CH3COO-", "CH3COO-", 1}}, {0.1});
        reaction("gas", "CO2(g)", "CO2",
                 {{"CO2(g)", "CO2", -1}, {"H2O", "H2O", -1}, {"H+", "H+", 1},
                  {"HCO3-", "HCO3-", 1}},
                 {-7.8});

        run("CREATE TABLE thermodata (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, name TEXT,"
            " id_species INTEGER, gibbsFm REAL, unitGFm TEXT, enthalpyFm REAL, unitHFm TEXT,"
            " entropyFm REAL, unitSFm TEXT, date TEXT, date_revised TEXT, comment TEXT)");
        auto thermo = [&](const char *type, const char *tname, double g) {
            run("INSERT INTO thermodata (tag, type, name, id_species, gibbsFm, unitGFm,"
                " enthalpyFm, unitHFm, entropyFm, unitSFm) VALUES (9, ?, ?, 3, ?, 'cal/mol',"
                " -1.5, 'cal/mol', 2.5, 'cal/mol/K')",
                {type, tname, g});
        };
        thermo("basis", "Ca++", -132120.0);
        thermo("gas", "O2(g)", 11.0);
        thermo("solid", "Calcite", -269880.0);
        thermo("gas", "H2O", -1.0);        // a solute's name, but no gas has it
        thermo("mineral", "Halite", -2.0); // no species type of that name

        run("COMMIT");
        // Outside the transaction: some changes (the journal mode) cannot run inside one.
        for (const QString &sql : changes)
            run(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace loader_fixture
