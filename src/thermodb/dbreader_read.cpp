// Reading every table of a load once, on worker threads, and the per-name queries of the
// detail tables.

#include "dbreader.h"
#include "dbreader_private.h"
#include "sql_names.h"

#include <QDebug>

#include <algorithm>
#include <functional>

namespace {

// Marks the table read, or keeps SQLite's reason; true when its rows follow.
template <class T>
bool started(const table_scan &s, table_rows<T> &into)
{
    into.read = s.ok();
    if (!into.read)
        into.error = s.error();
    return into.read;
}

void read_info(const sqlite_file *file, scan_context *context, const row_range *, table_rows<info_row> &into)
{
    table_scan s(file, context, QStringLiteral("INFO"), {"source", "version", "format", "time", "comment"});
    if (!started(s, into))
        return;
    info_row row;
    while (s.next())
        row = {s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)};
    into.rows.push_back(row);
}

void read_bdot(const sqlite_file *file, scan_context *context, const row_range *,
               table_rows<one_bdot_properties> &into)
{
    table_scan s(file, context, QStringLiteral("bdot"), {"TC", "DHa", "adh", "DHb", "bdh", "DHbdot", "bdot", "ehLogK"});
    if (!started(s, into))
        return;
    one_bdot_properties table;
    while (s.next()) {
        table.TC.append(s.real(0));
        table.DHa.append(s.real(1));
        table.adh.append(s.real(2));
        table.DHb.append(s.real(3));
        table.bdh.append(s.real(4));
        table.DHbdot.append(s.real(5));
        table.bdot.append(s.real(6));
        table.ehLogK.append(s.real(7));
    }
    into.rows.push_back(std::move(table));
}

void read_elements(const sqlite_file *file, scan_context *context, const row_range *range,
                   table_rows<one_element> &into)
{
    table_scan s(file, context, QStringLiteral("elements"), {"id", "tag", "name", "mol_wt", "basis_id", "basis_name"},
                 range);
    if (!started(s, into))
        return;
    while (s.next()) {
        one_element e;
        e.id = s.integer(0);
        e.tag = s.integer(1);
        e.symbol = s.text(2);
        e.molwt = s.real(3);
        e.basis_id = s.integer(4);
        e.basis = s.text(5);
        into.rows.push_back(std::move(e));
    }
}

// The columns every species table shares, in this order at the front of each scan.
#define TOVU_SPECIES_COLUMNS "id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", \
                             "date", "date_revised", "comment"
constexpr int species_columns = 10;

void read_species(table_scan &s, table_rows<species_row> &into, int reals, int integers)
{
    if (!started(s, into))
        return;
    while (s.next()) {
        species_row r;
        r.id = s.integer(0);
        r.tag = s.integer(1);
        r.type = s.text(2);
        r.name = s.text(3);
        r.formula = s.text(4);
        r.formulaSTD = s.text(5);
        r.molwt = s.real(6);
        r.date = s.text(7);
        r.date_revised = s.text(8);
        r.comment = s.text(9);
        if (reals > 0)
            r.real = s.real(species_columns);
        if (integers > 0)
            r.integer = s.integer(species_columns + reals);
        into.rows.push_back(std::move(r));
    }
}

void read_solutes(const sqlite_file *file, scan_context *context, const row_range *range,
                 table_rows<species_row> &into)
{
    table_scan s(file, context, QStringLiteral("solutes"), {TOVU_SPECIES_COLUMNS, "DHazero", "charge"}, range);
    read_species(s, into, 1, 1);
}

void read_solids(const sqlite_file *file, scan_context *context, const row_range *range,
                 table_rows<species_row> &into)
{
    table_scan s(file, context, QStringLiteral("solids"), {TOVU_SPECIES_COLUMNS, "molar_volume"}, range);
    read_species(s, into, 1, 0);
}

void read_liquids(const sqlite_file *file, scan_context *context, const row_range *range,
                 table_rows<species_row> &into)
{
    table_scan s(file, context, QStringLiteral("liquids"), {TOVU_SPECIES_COLUMNS, "molar_volume"}, range);
    read_species(s, into, 1, 0);
}

void read_gases(const sqlite_file *file, scan_context *context, const row_range *range,
                 table_rows<species_row> &into)
{
    table_scan s(file, context, QStringLiteral("gases"), {TOVU_SPECIES_COLUMNS}, range);
    read_species(s, into, 0, 0);
}

void read_reactions(const sqlite_file *file, scan_context *context, const row_range *range,
                    table_rows<reaction_row> &into)
{
    table_scan s(file, context, QStringLiteral("reaction"),
                 {"id", "tag", "type", "name", "formula", "formulaSTD", "date", "date_revised", "comment"}, range);
    if (!started(s, into))
        return;
    while (s.next()) {
        reaction_row r;
        r.id = s.integer(0);
        r.tag = s.integer(1);
        r.typeIsText = s.isText(2);
        r.type = s.text(2);
        r.name = s.text(3);
        r.formula = s.text(4);
        r.formulaSTD = s.text(5);
        r.date = s.text(6);
        r.date_revised = s.text(7);
        r.comment = s.text(8);
        into.rows.push_back(std::move(r));
    }
}

void read_thermodata(const sqlite_file *file, scan_context *context, const row_range *range,
                     table_rows<one_thermoData> &into)
{
    table_scan s(file, context, QStringLiteral("thermodata"),
                 {"id", "tag", "type", "name", "id_species", "gibbsFm", "unitGFm", "enthalpyFm", "unitHFm",
                  "entropyFm", "unitSFm", "date", "date_revised", "comment"},
                 range);
    if (!started(s, into))
        return;
    global gl;
    while (s.next()) {
        one_thermoData t;
        t.id = s.integer(0);
        t.tag = s.integer(1);
        t.type = gl.speciesType_toEnum(s.text(2));
        t.name = s.text(3);
        t.id_species = s.integer(4);
        t.gibbsFm = s.real(5);
        t.unitGFm = s.text(6);
        t.enthalpyFm = s.real(7);
        t.unitHFm = s.text(8);
        t.entropyFm = s.real(9);
        t.unitSFm = s.text(10);
        t.date = s.text(11);
        t.date_revised = s.text(12);
        t.comment = s.text(13);
        into.rows.push_back(std::move(t));
    }
}

// The rows of one part of a detail table, one group for each run of rows of one name, in
// row order; ok when its selection ran.
template <class T>
struct detail_part
{
    bool ok = false;
    std::vector<std::pair<QString, T>> groups;
};

// The group of the current row's name: the tables hold each name's rows together, so a
// new group starts only where the name changes.
template <class T>
T &group_of(const table_scan &s, detail_part<T> &part, std::string &lastName)
{
    const std::string_view bytes = s.utf8(0);
    if (part.groups.empty() || bytes != lastName) {
        lastName.assign(bytes);
        part.groups.emplace_back(s.text(0), T());
    }
    return part.groups.back().second;
}

// Reads the rows of a detail table into groups by name; fill adds the current row to the
// group of its name.
template <class T, class Fill>
void read_by_name(table_scan &s, detail_part<T> &into, Fill fill)
{
    into.ok = s.ok() && s.has(0);
    std::string lastName;
    while (into.ok && s.next()) {
        // Rows are found by an exact text match of their name, never by a NULL.
        if (s.isText(0))
            fill(group_of(s, into, lastName));
    }
}

void read_comp(const sqlite_file *file, scan_context *context, const row_range *range,
               detail_part<one_comp_elements> &into)
{
    table_scan s(file, context, QStringLiteral("comp_elements"), {"name", "element", "element_id", "stoich"}, range);
    read_by_name(s, into, [&s](one_comp_elements &comp) {
        if (comp.count == 0) {
            comp.element.reserve(4);
            comp.element_id.reserve(4);
            comp.stoich.reserve(4);
        }
        comp.element.append(s.text(1));
        comp.element_id.append(s.integer(2));
        comp.stoich.append(s.real(3));
        ++comp.count;
    });
}

void read_stoich(const sqlite_file *file, scan_context *context, const row_range *range,
                 detail_part<one_comp_solutes> &into)
{
    table_scan s(file, context, QStringLiteral("rxn_stoich"), {"name", "solute", "formulaSTD", "solute_id", "stoich"},
                 range);
    read_by_name(s, into, [&s](one_comp_solutes &comp) {
        if (comp.count == 0) {
            comp.solute.reserve(6);
            comp.formulaSTD.reserve(6);
            comp.solute_id.reserve(6);
            comp.stoich.reserve(6);
        }
        comp.solute.append(s.text(1));
        comp.formulaSTD.append(s.text(2));
        comp.solute_id.append(s.integer(3));
        comp.stoich.append(s.real(4));
        ++comp.count;
    });
}

void read_eqk(const sqlite_file *file, scan_context *context, const row_range *range, detail_part<eqk_rows> &into)
{
    table_scan s(file, context, QStringLiteral("eqk"),
                 {"name", "id", "tag", "type_eqn", "order_idx", "coeff", "quotient", "eqkLog10", "temperature"},
                 range);
    read_by_name(s, into, [&s](eqk_rows &rows) {
        one_rxn_eqk &k = rows.terms;
        // The header fields come from the first row; the shipped databases hold eight rows
        // for each name.
        if (k.count == 0) {
            for (QList<double> *terms : {&k.coeff, &k.quotient, &k.eqkLog10, &k.temperature})
                terms->reserve(8);
            k.order_idx.reserve(8);
            k.id = s.integer(1);
            k.tag = s.integer(2);
            rows.typeText = s.text(3);
        }
        k.order_idx.append(s.integer(4));
        k.coeff.append(s.real(5));
        k.quotient.append(s.real(6));
        k.eqkLog10.append(s.real(7));
        k.temperature.append(s.real(8));
        ++k.count;
    });
}

// Appends the rows of a later group of a name to those of the earlier ones.
void append_rows(one_comp_elements &to, const one_comp_elements &from)
{
    to.element += from.element;
    to.element_id += from.element_id;
    to.stoich += from.stoich;
    to.count += from.count;
}

void append_rows(one_comp_solutes &to, const one_comp_solutes &from)
{
    to.solute += from.solute;
    to.formulaSTD += from.formulaSTD;
    to.solute_id += from.solute_id;
    to.stoich += from.stoich;
    to.count += from.count;
}

void append_rows(eqk_rows &to, const eqk_rows &from)
{
    one_rxn_eqk &k = to.terms;
    k.order_idx += from.terms.order_idx;
    k.coeff += from.terms.coeff;
    k.quotient += from.terms.quotient;
    k.eqkLog10 += from.terms.eqkLog10;
    k.temperature += from.terms.temperature;
    k.count += from.terms.count;
}

// The parts in rowid order make the table, by name: true when every part was read.
template <class T>
bool merge_parts(std::vector<detail_part<T>> &parts, QHash<QString, T> &into)
{
    bool ok = true;
    std::size_t groups = 0;
    for (const detail_part<T> &p : parts) {
        ok = ok && p.ok;
        groups += p.groups.size();
    }
    into.reserve(qsizetype(groups));
    for (detail_part<T> &p : parts) {
        for (auto &[name, rows] : p.groups) {
            const auto at = into.find(name);
            if (at == into.end())
                into.emplace(std::move(name), std::move(rows));
            else
                append_rows(at.value(), rows);
        }
    }
    return ok;
}

// The parts of a table of rows, in rowid order, make the table.
template <class T>
void merge_parts(std::vector<table_rows<T>> &parts, table_rows<T> &into)
{
    into = std::move(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (into.read && !parts[i].read) {
            into.read = false;
            into.error = parts[i].error;
        }
        for (T &row : parts[i].rows)
            into.rows.push_back(std::move(row));
    }
}

// Rowid ranges that cut a table into parts of some rows_per_part rows each (no more than
// max_parts), or none, to read it whole: when it is small, has no rowid, or a column that
// takes its name.
std::vector<row_range> rowid_parts(const sqlite_file &file, const QString &table, const QStringList &columns,
                                   qint64 rows_per_part, int max_parts, std::atomic<int> *rows)
{
    std::vector<row_range> ranges;
    if (max_parts < 2)
        return ranges;
    for (const char *alias : {"rowid", "_rowid_", "oid"})
        if (columns.contains(QLatin1String(alias)))
            return ranges;
    // Asked apart, each is one step down the table's tree; together they would scan it.
    sqlite_rows low(&file, QStringLiteral("SELECT min(rowid) FROM ") + db_quoted(table));
    sqlite_rows high(&file, QStringLiteral("SELECT max(rowid) FROM ") + db_quoted(table));
    if (!low.next() || !high.next() || low.type(0) != sqlite_rows::kind::integer
        || high.type(0) != sqlite_rows::kind::integer)
        return ranges;
    // Rowids may take the whole 64-bit range: the span is counted unsigned.
    const qint64 first = low.integer64(0), last = high.integer64(0);
    const quint64 span = quint64(last) - quint64(first);
    const quint64 parts = std::min<quint64>(quint64(max_parts), span / quint64(rows_per_part) + 1);
    if (parts < 2)
        return ranges;
    const quint64 step = span / parts + 1;
    for (quint64 i = 0; i < parts; ++i) {
        const quint64 from = quint64(first) + i * step;
        ranges.push_back({qint64(from), i + 1 == parts ? last : qint64(from + step - 1), rows});
    }
    return ranges;
}

// One task of the read: a table or a part of it. The cost, rows times columns read, puts
// the large tasks first, so that no thread is left with a large one at the end.
struct read_job
{
    std::function<void(const sqlite_file *, scan_context *)> read;
    qint64 cost = 0;
};

// A table read in rowid parts into parts of its result, one task for each.
template <class Part, class Reader>
struct split_read
{
    std::atomic<int> rows{0};
    std::vector<row_range> ranges;
    std::vector<Part> parts;

    // Plans the parts of a table of that many columns read, and queues their tasks; a
    // table of one part is read whole (INFO's last row counts, bdot is one record).
    void plan(const dbreader_load &load, const char *table, Reader reader, int columns, int max_parts,
              std::vector<read_job> &jobs)
    {
        // Parts of some 2 000 rows: a few milliseconds each.
        constexpr qint64 rows_per_part = 2000;
        const QString name = QString::fromLatin1(table);
        ranges = rowid_parts(*load.file, name, load.columns.value(name.toLower()), rows_per_part, max_parts,
                             &rows);
        parts.resize(std::max<std::size_t>(ranges.size(), 1));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const row_range *range = ranges.empty() ? nullptr : &ranges[i];
            const qint64 span = range ? qint64(std::min<quint64>(quint64(range->last) - quint64(range->first),
                                                                 quint64(rows_per_part)))
                                      : rows_per_part / 2;
            Part *part = &parts[i];
            jobs.push_back({[reader, range, part](const sqlite_file *f, scan_context *c) { reader(f, c, range, *part); },
                            span * columns});
        }
    }
};

} // namespace

void dbreader::read_tables()
{
    // The tables in the order the load used to read them one after another: of two
    // refusals, the one of the earlier table is reported.
    std::vector<read_job> jobs;
    split_read<detail_part<one_comp_elements>, decltype(&read_comp)> comp;
    split_read<detail_part<one_comp_solutes>, decltype(&read_stoich)> stoich;
    split_read<detail_part<eqk_rows>, decltype(&read_eqk)> eqk;
    split_read<table_rows<reaction_row>, decltype(&read_reactions)> reactions;
    split_read<table_rows<info_row>, decltype(&read_info)> info;
    split_read<table_rows<one_bdot_properties>, decltype(&read_bdot)> bdot;
    split_read<table_rows<one_element>, decltype(&read_elements)> elements;
    split_read<table_rows<species_row>, decltype(&read_solutes)> solutes, solids, liquids, gases;
    split_read<table_rows<one_thermoData>, decltype(&read_thermodata)> thermodata;
    constexpr int many = 64;
    comp.plan(*load, "comp_elements", read_comp, 4, many, jobs);
    stoich.plan(*load, "rxn_stoich", read_stoich, 5, many, jobs);
    eqk.plan(*load, "eqk", read_eqk, 9, many, jobs);
    reactions.plan(*load, "reaction", read_reactions, 9, many, jobs);
    info.plan(*load, "INFO", read_info, 5, 1, jobs);
    bdot.plan(*load, "bdot", read_bdot, 8, 1, jobs);
    elements.plan(*load, "elements", read_elements, 6, many, jobs);
    solutes.plan(*load, "solutes", read_solutes, 12, many, jobs);
    solids.plan(*load, "solids", read_solids, 11, many, jobs);
    liquids.plan(*load, "liquids", read_liquids, 11, many, jobs);
    gases.plan(*load, "gases", read_gases, 10, many, jobs);
    thermodata.plan(*load, "thermodata", read_thermodata, 14, many, jobs);

    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&jobs](std::size_t a, std::size_t b) { return jobs[a].cost > jobs[b].cost; });

    // Each task has a scan context of its own, so a refusal stops that task alone; every
    // table is bounded.
    std::vector<scan_context> contexts(jobs.size());
    for (scan_context &c : contexts) {
        c.columns = &load->columns;
        c.stopped = load->stopped;
    }
    // Each thread takes the next task while any is left, reading through a connection of
    // its own to the immutable file.
    const QString path = load->path;
    std::atomic<std::size_t> next{0};
    load->pool.run(load->pool.size(), [&](int thread) {
        std::unique_ptr<sqlite_file> own;
        if (thread > 0)
            own = std::make_unique<sqlite_file>(path, true);
        const sqlite_file *f = thread > 0 ? own.get() : load->file.get();
        for (std::size_t k = next++; k < order.size(); k = next++)
            jobs[order[k]].read(f, &contexts[order[k]]);
    });

    // The three tables by name are built on threads of their own, the rest here.
    load_tables &into = load->tables;
    load->pool.run(4, [&](int i) {
        switch (i) {
        case 0:
            into.compRead = merge_parts(comp.parts, into.comp);
            break;
        case 1:
            into.stoichRead = merge_parts(stoich.parts, into.stoich);
            break;
        case 2:
            into.eqkRead = merge_parts(eqk.parts, into.eqk);
            break;
        default:
            merge_parts(reactions.parts, into.reactions);
            merge_parts(info.parts, into.info);
            merge_parts(bdot.parts, into.bdot);
            merge_parts(elements.parts, into.elements);
            merge_parts(solutes.parts, into.solutes);
            merge_parts(solids.parts, into.solids);
            merge_parts(liquids.parts, into.liquids);
            merge_parts(gases.parts, into.gases);
            merge_parts(thermodata.parts, into.thermodata);
        }
    });
    for (const scan_context &c : contexts) {
        if (c.stopped) {
            load->stopped = true;
            problemLines += c.problems;
            break;
        }
    }
}

// ---------------------------------------------------------------- per-name queries

one_comp_elements *dbreader::db_comp_elements_fmEQ3v1996(const QString &name)
{
    if (!load || !load->tables.compRead) {
        qDebug() << "DD : #### query of elemental composition data returned error.";
        return new one_comp_elements();
    }
    return new one_comp_elements(load->tables.comp.value(name));
}

one_comp_solutes *dbreader::db_comp_solutes_fmEQ3v1996(const QString &name)
{
    if (!load || !load->tables.stoichRead) {
        qDebug() << "DD : #### query of solute stoichiometric composition data returned error.";
        return new one_comp_solutes();
    }
    return new one_comp_solutes(load->tables.stoich.value(name));
}

one_rxn_eqk *dbreader::db_rxn_eqk_fmEQ3v1996(const QString &name)
{
    if (!load || !load->tables.eqkRead) {
        qDebug() << "DD : #### query of log K data returned error.";
        return new one_rxn_eqk();
    }
    const auto it = load->tables.eqk.constFind(name);
    if (it == load->tables.eqk.constEnd())
        return new one_rxn_eqk();
    auto *eqk = new one_rxn_eqk(it->terms);
    eqk->type_eqn = gl.eqkType_toEnum(it->typeText);
    return eqk;
}
