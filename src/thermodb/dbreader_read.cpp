// Reading every table of a load once, on worker threads, and the per-name queries of the
// detail tables.

#include "dbreader.h"
#include "dbreader_private.h"
#include "foundation/sql_names.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>

namespace {

// A column of a table and how a row fills its record from it: the name and the member
// stand together, and a scan selects the columns of its table in this order.
template <class R>
struct column
{
    const char *name;
    void (*read)(const table_scan &, int, R &);
};

template <class T>
struct list_of : std::false_type
{
};
template <class T>
struct list_of<QList<T>> : std::true_type
{
    using item = T;
};

template <class V>
V cell(const table_scan &s, int i)
{
    if constexpr (std::is_same_v<V, int>)
        return s.integer(i);
    else if constexpr (std::is_same_v<V, double>)
        return s.real(i);
    else
        return s.text(i);
}

template <auto M>
struct record_of;
template <class R, class V, V R::*M>
struct record_of<M>
{
    using type = R;
};

// The column that fills the member reached by First, then More (a member of a member);
// a list member takes one value a row.
template <auto First, auto... More>
constexpr column<typename record_of<First>::type> col(const char *name)
{
    using R = typename record_of<First>::type;
    return {name, [](const table_scan &s, int i, R &r) {
                auto &m = ((r.*First) .* ... .* More);
                using V = std::remove_cvref_t<decltype(m)>;
                if constexpr (list_of<V>::value)
                    m.append(cell<typename list_of<V>::item>(s, i));
                else
                    m = cell<V>(s, i);
            }};
}

template <class R, std::size_t N>
std::array<const char *, N> names_of(const column<R> (&columns)[N])
{
    std::array<const char *, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = columns[i].name;
    return names;
}

// Fills r from the current row, column by column from first, in table order.
template <class R, std::size_t N>
void read_row(const table_scan &s, const column<R> (&columns)[N], R &r, std::size_t first = 0)
{
    for (std::size_t i = first; i < N; ++i)
        columns[i].read(s, int(i), r);
}

template <class R, std::size_t N>
constexpr int width(const column<R> (&)[N])
{
    return int(N);
}

// Marks the table read, or keeps SQLite's reason; true when its rows follow.
template <class T>
bool started(const table_scan &s, table_rows<T> &into)
{
    into.read = s.ok();
    if (!into.read)
        into.error = s.error();
    return into.read;
}

// A table of one record a row.
template <class R, std::size_t N>
void read_rows(const sqlite_file *file, scan_context *context, const row_range *range, const char *table,
               const column<R> (&columns)[N], table_rows<R> &into)
{
    const auto names = names_of(columns);
    table_scan s(file, context, QString::fromLatin1(table), names, range);
    if (!started(s, into))
        return;
    while (s.next()) {
        R r;
        read_row(s, columns, r);
        into.rows.push_back(std::move(r));
    }
}

// INFO: the last row counts.
constexpr column<info_row> info_columns[] = {
    col<&info_row::source>("source"), col<&info_row::version>("version"), col<&info_row::format>("format"),
    col<&info_row::time>("time"),     col<&info_row::comment>("comment"),
};

void read_info(const sqlite_file *file, scan_context *context, const row_range *, table_rows<info_row> &into)
{
    const auto names = names_of(info_columns);
    table_scan s(file, context, QStringLiteral("INFO"), names);
    if (!started(s, into))
        return;
    info_row row;
    while (s.next()) {
        row = info_row();
        read_row(s, info_columns, row);
    }
    into.rows.push_back(row);
}

// bdot: one record, a list entry of each column a row.
constexpr column<one_bdot_properties> bdot_columns[] = {
    col<&one_bdot_properties::TC>("TC"),         col<&one_bdot_properties::DHa>("DHa"),
    col<&one_bdot_properties::adh>("adh"),       col<&one_bdot_properties::DHb>("DHb"),
    col<&one_bdot_properties::bdh>("bdh"),       col<&one_bdot_properties::DHbdot>("DHbdot"),
    col<&one_bdot_properties::bdot>("bdot"),     col<&one_bdot_properties::ehLogK>("ehLogK"),
};

void read_bdot(const sqlite_file *file, scan_context *context, const row_range *,
               table_rows<one_bdot_properties> &into)
{
    const auto names = names_of(bdot_columns);
    table_scan s(file, context, QStringLiteral("bdot"), names);
    if (!started(s, into))
        return;
    one_bdot_properties table;
    while (s.next())
        read_row(s, bdot_columns, table);
    into.rows.push_back(std::move(table));
}

constexpr column<one_element> element_columns[] = {
    col<&one_element::id>("id"),           col<&one_element::tag>("tag"),
    col<&one_element::symbol>("name"),     col<&one_element::molwt>("mol_wt"),
    col<&one_element::basis_id>("basis_id"), col<&one_element::basis>("basis_name"),
};

void read_elements(const sqlite_file *file, scan_context *context, const row_range *range,
                   table_rows<one_element> &into)
{
    read_rows(file, context, range, "elements", element_columns, into);
}

// The columns every species table shares, at the front of each species table.
#define TOVU_SPECIES_COLUMNS                                                                                       \
    col<&species_row::id>("id"), col<&species_row::tag>("tag"), col<&species_row::type>("type"),                  \
        col<&species_row::name>("name"), col<&species_row::formula>("formula"),                                    \
        col<&species_row::formulaSTD>("formulaSTD"), col<&species_row::molwt>("mol_wt"),                           \
        col<&species_row::date>("date"), col<&species_row::date_revised>("date_revised"),                          \
        col<&species_row::comment>("comment")

constexpr column<species_row> solute_columns[] = {TOVU_SPECIES_COLUMNS, col<&species_row::real>("DHazero"),
                                                  col<&species_row::integer>("charge")};
constexpr column<species_row> solid_columns[] = {TOVU_SPECIES_COLUMNS, col<&species_row::real>("molar_volume")};
constexpr column<species_row> gas_columns[] = {TOVU_SPECIES_COLUMNS};
#undef TOVU_SPECIES_COLUMNS

void read_solutes(const sqlite_file *file, scan_context *context, const row_range *range,
                  table_rows<species_row> &into)
{
    read_rows(file, context, range, "solutes", solute_columns, into);
}

void read_solids(const sqlite_file *file, scan_context *context, const row_range *range,
                 table_rows<species_row> &into)
{
    read_rows(file, context, range, "solids", solid_columns, into);
}

void read_liquids(const sqlite_file *file, scan_context *context, const row_range *range,
                  table_rows<species_row> &into)
{
    read_rows(file, context, range, "liquids", solid_columns, into);
}

void read_gases(const sqlite_file *file, scan_context *context, const row_range *range,
                table_rows<species_row> &into)
{
    read_rows(file, context, range, "gases", gas_columns, into);
}

constexpr column<reaction_row> reaction_columns[] = {
    col<&reaction_row::id>("id"),
    col<&reaction_row::tag>("tag"),
    {"type",
     [](const table_scan &s, int i, reaction_row &r) {
         r.typeIsText = s.isText(i);
         r.type = s.text(i);
     }},
    col<&reaction_row::name>("name"),
    col<&reaction_row::formula>("formula"),
    col<&reaction_row::formulaSTD>("formulaSTD"),
    col<&reaction_row::date>("date"),
    col<&reaction_row::date_revised>("date_revised"),
    col<&reaction_row::comment>("comment"),
};

void read_reactions(const sqlite_file *file, scan_context *context, const row_range *range,
                    table_rows<reaction_row> &into)
{
    read_rows(file, context, range, "reaction", reaction_columns, into);
}

constexpr column<one_thermoData> thermodata_columns[] = {
    col<&one_thermoData::id>("id"),
    col<&one_thermoData::tag>("tag"),
    {"type", [](const table_scan &s, int i,
                one_thermoData &t) { t.type = global().speciesType_toEnum(s.text(i)); }},
    col<&one_thermoData::name>("name"),
    col<&one_thermoData::id_species>("id_species"),
    col<&one_thermoData::gibbsFm>("gibbsFm"),
    col<&one_thermoData::unitGFm>("unitGFm"),
    col<&one_thermoData::enthalpyFm>("enthalpyFm"),
    col<&one_thermoData::unitHFm>("unitHFm"),
    col<&one_thermoData::entropyFm>("entropyFm"),
    col<&one_thermoData::unitSFm>("unitSFm"),
    col<&one_thermoData::date>("date"),
    col<&one_thermoData::date_revised>("date_revised"),
    col<&one_thermoData::comment>("comment"),
};

void read_thermodata(const sqlite_file *file, scan_context *context, const row_range *range,
                     table_rows<one_thermoData> &into)
{
    read_rows(file, context, range, "thermodata", thermodata_columns, into);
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

// The detail tables: "name" first, the key of the group a row joins; the list members
// take one value a row.
constexpr column<one_comp_elements> comp_columns[] = {
    {"name", nullptr},
    col<&one_comp_elements::element>("element"),
    col<&one_comp_elements::element_id>("element_id"),
    col<&one_comp_elements::stoich>("stoich"),
};

void read_comp(const sqlite_file *file, scan_context *context, const row_range *range,
               detail_part<one_comp_elements> &into)
{
    const auto names = names_of(comp_columns);
    table_scan s(file, context, QStringLiteral("comp_elements"), names, range);
    read_by_name(s, into, [&s](one_comp_elements &comp) {
        if (comp.count == 0) {
            comp.element.reserve(4);
            comp.element_id.reserve(4);
            comp.stoich.reserve(4);
        }
        read_row(s, comp_columns, comp, 1);
        ++comp.count;
    });
}

constexpr column<one_comp_solutes> stoich_columns[] = {
    {"name", nullptr},
    col<&one_comp_solutes::solute>("solute"),
    col<&one_comp_solutes::formulaSTD>("formulaSTD"),
    col<&one_comp_solutes::solute_id>("solute_id"),
    col<&one_comp_solutes::stoich>("stoich"),
};

void read_stoich(const sqlite_file *file, scan_context *context, const row_range *range,
                 detail_part<one_comp_solutes> &into)
{
    const auto names = names_of(stoich_columns);
    table_scan s(file, context, QStringLiteral("rxn_stoich"), names, range);
    read_by_name(s, into, [&s](one_comp_solutes &comp) {
        if (comp.count == 0) {
            comp.solute.reserve(6);
            comp.formulaSTD.reserve(6);
            comp.solute_id.reserve(6);
            comp.stoich.reserve(6);
        }
        read_row(s, stoich_columns, comp, 1);
        ++comp.count;
    });
}

// The header fields of a log K come from the first row of its name.
constexpr column<eqk_rows> eqk_columns[] = {
    {"name", nullptr},
    {"id", [](const table_scan &s, int i, eqk_rows &r) {
         if (r.terms.count == 0)
             r.terms.id = s.integer(i);
     }},
    {"tag", [](const table_scan &s, int i, eqk_rows &r) {
         if (r.terms.count == 0)
             r.terms.tag = s.integer(i);
     }},
    {"type_eqn", [](const table_scan &s, int i, eqk_rows &r) {
         if (r.terms.count == 0)
             r.typeText = s.text(i);
     }},
    col<&eqk_rows::terms, &one_rxn_eqk::order_idx>("order_idx"),
    col<&eqk_rows::terms, &one_rxn_eqk::coeff>("coeff"),
    col<&eqk_rows::terms, &one_rxn_eqk::quotient>("quotient"),
    col<&eqk_rows::terms, &one_rxn_eqk::eqkLog10>("eqkLog10"),
    col<&eqk_rows::terms, &one_rxn_eqk::temperature>("temperature"),
};

void read_eqk(const sqlite_file *file, scan_context *context, const row_range *range, detail_part<eqk_rows> &into)
{
    const auto names = names_of(eqk_columns);
    table_scan s(file, context, QStringLiteral("eqk"), names, range);
    read_by_name(s, into, [&s](eqk_rows &rows) {
        one_rxn_eqk &k = rows.terms;
        // The shipped databases hold eight rows for each name.
        if (k.count == 0) {
            for (QList<double> *terms : {&k.coeff, &k.quotient, &k.eqkLog10, &k.temperature})
                terms->reserve(8);
            k.order_idx.reserve(8);
        }
        read_row(s, eqk_columns, rows, 1);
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
    comp.plan(*load, "comp_elements", read_comp, width(comp_columns), many, jobs);
    stoich.plan(*load, "rxn_stoich", read_stoich, width(stoich_columns), many, jobs);
    eqk.plan(*load, "eqk", read_eqk, width(eqk_columns), many, jobs);
    reactions.plan(*load, "reaction", read_reactions, width(reaction_columns), many, jobs);
    info.plan(*load, "INFO", read_info, width(info_columns), 1, jobs);
    bdot.plan(*load, "bdot", read_bdot, width(bdot_columns), 1, jobs);
    elements.plan(*load, "elements", read_elements, width(element_columns), many, jobs);
    solutes.plan(*load, "solutes", read_solutes, width(solute_columns), many, jobs);
    solids.plan(*load, "solids", read_solids, width(solid_columns), many, jobs);
    liquids.plan(*load, "liquids", read_liquids, width(solid_columns), many, jobs);
    gases.plan(*load, "gases", read_gases, width(gas_columns), many, jobs);
    thermodata.plan(*load, "thermodata", read_thermodata, width(thermodata_columns), many, jobs);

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
