// Every field of every record has its place: in the record's table of stored fields, among its
// nested records, or beside the table by name. A field added to a record and placed nowhere
// fails here; so does a table entry whose write and read do not meet, a copy that loses a
// stored value, and a nested record that adopting, releasing or copying skips.

#include "tovu_test.h"

#include "foundation/copy_struct.h"
#include "project/jsdb_fields.h"
#include "foundation/record_nested.h"
#include "foundation/sim_data.h"

#include <QJsonObject>

#include <type_traits>

namespace {

// Converts to any member type; only ever named in unevaluated checks.
struct any_value
{
    template <class T>
    operator T() const;
};

// Number of fields of an aggregate record: the most initialisers it accepts.
template <class R, class... A>
constexpr std::size_t field_count()
{
    if constexpr (requires { R{A{}..., any_value{}}; })
        return field_count<R, A..., any_value>();
    else
        return sizeof...(A);
}

// Texts that every kind of stored value accepts: numbers, then the enums' texts.
const QStringList candidates = {"ac_dh_davies", "acw_ideal", "pH", "Molar", "atm", "basis", "eqkLog10_vantHoff"};

// A distinct text for each field of the table that reads back as itself and differs from what
// an absent key reads as, so that every key is seen to reach its own member.
template <class R, std::size_t N>
QJsonObject distinct_values(const jsdb::field<R> (&table)[N])
{
    QJsonObject o;
    for (std::size_t i = 0; i < N; ++i) {
        const jsdb::field<R> &f = table[i];
        // Small numbers last, for the options stored as numbers of a few values.
        QStringList tries = {QString::number(i + 2), QString::number(i + 2) + ".25", "3", "2", "1"};
        tries += candidates;
        R absent{};
        bool bad = false;
        f.read(absent, QString(), bad);
        for (const QString &t : tries) {
            R r{};
            f.read(r, t, bad);
            const QJsonValue back = f.write(r);
            if (back.toString() == t && back != f.write(absent)) {
                o.insert(f.key, t);
                break;
            }
        }
    }
    return o;
}

template <class R, class Table>
QJsonObject written(const R &r, const Table &table)
{
    QJsonObject o;
    jsdb::write_fields(o, r, table);
    return o;
}

// Fills r from distinct values, checks that they all were taken and that writing gives them back.
template <class R, std::size_t N>
bool round_trip(R &r, const jsdb::field<R> (&table)[N])
{
    const QJsonObject values = distinct_values(table);
    if (values.size() != qsizetype(N)) {
        qWarning() << "no distinct value for some keys of" << values.keys();
        return false;
    }
    QStringList problems;
    jsdb::read_fields(r, values, table, jsdb::problems(&problems, QStringLiteral("test")));
    if (!problems.isEmpty() || written(r, table) != values) {
        qWarning() << problems << written(r, table) << values;
        return false;
    }
    return true;
}

} // namespace

class test_record_fields : public QObject
{
    Q_OBJECT

private slots:
    void every_field_is_placed_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("placed");
        using namespace jsdb;
        const auto row = [](const char *name, std::size_t fields, std::size_t placed) {
            QTest::newRow(name) << int(fields) << int(placed);
        };
        const std::size_t species = std::size(species_fields<one_solute>);
        row("one_ctrlset", field_count<one_ctrlset>(), std::size(ctrlset_fields) + ctrlset_beside);
        row("one_element", field_count<one_element>(), std::size(element_fields) + element_beside);
        row("one_solute", field_count<one_solute>(),
            species + std::size(solute_fields) + nested_count<one_solute> + solute_beside);
        row("one_gas", field_count<one_gas>(), species + std::size(gas_fields) + nested_count<one_gas> + gas_beside);
        row("one_solid", field_count<one_solid>(),
            species + std::size(solid_fields) + nested_count<one_solid> + solid_beside);
        row("one_rxn", field_count<one_rxn>(),
            std::size(rxn_fields) + std::size(rxn_rate_fields) + nested_count<one_rxn> + rxn_beside);
        row("one_rxn_eqk", field_count<one_rxn_eqk>(), std::size(eqk_fields) + eqk_beside);
        row("one_rxnRedox", field_count<one_rxnRedox>(),
            std::size(pair_fields<one_rxnRedox>) + nested_count<one_rxnRedox> + pair_beside);
        row("one_rxnRedoxGas", field_count<one_rxnRedoxGas>(),
            std::size(pair_fields<one_rxnRedoxGas>) + nested_count<one_rxnRedoxGas> + pair_beside);
        row("one_water", field_count<one_water>(), std::size(water_fields) + nested_count<one_water> + water_beside);
        row("one_elementComp", field_count<one_elementComp>(),
            std::size(element_comp_fields) + nested_count<one_elementComp> + element_comp_beside);
        row("one_gasComp", field_count<one_gasComp>(), std::size(gas_comp_fields) + gas_comp_beside);
        row("one_water_mixModel", field_count<one_water_mixModel>(), std::size(mix_fields) + mix_beside);
        row("one_water_result", field_count<one_water_result>(),
            std::size(result_fields) + nested_count<one_water_result> + result_beside);
        row("one_waterResult_element", field_count<one_waterResult_element>(), std::size(result_element_fields));
        row("one_waterResult_solute", field_count<one_waterResult_solute>(),
            std::size(result_solute_fields) + std::size(result_activity_field) + result_solute_beside);
        row("one_waterResult_rxn", field_count<one_waterResult_rxn>(),
            std::size(result_rxn_fields) + result_rxn_beside);
    }

    void every_field_is_placed()
    {
        QFETCH(int, fields);
        QFETCH(int, placed);
        QCOMPARE(placed, fields);
    }

    // Each table's keys reach their own members and come back; the copies carry them all.
    void stored_fields_round_trip_and_copy()
    {
        using namespace jsdb;
        copy_struct cpy;
        sim_data owner; // every copy, with its nested records, is freed with it
        const auto copies = [&owner](auto *copy, const auto &source, const auto &table) {
            return written(*owner.adopt(copy), table) == written(source, table);
        };

        one_ctrlset cs;
        QVERIFY(round_trip(cs, ctrlset_fields));
        QVERIFY(copies(cpy.copy_ctrlset(&cs), cs, ctrlset_fields));

        one_element el;
        QVERIFY(round_trip(el, element_fields));
        QVERIFY(copies(cpy.copy_element(&el), el, element_fields));

        one_gas gas;
        QVERIFY(round_trip(gas, species_fields<one_gas>));
        QVERIFY(round_trip(gas, gas_fields));
        one_gas *gasCopy = owner.adopt(cpy.copy_gas(&gas));
        QCOMPARE(written(*gasCopy, species_fields<one_gas>), written(gas, species_fields<one_gas>));
        QVERIFY(copies(gasCopy, gas, gas_fields));

        one_solute solute;
        QVERIFY(round_trip(solute, species_fields<one_solute>));
        QVERIFY(round_trip(solute, solute_fields));
        one_solid solid;
        QVERIFY(round_trip(solid, species_fields<one_solid>));
        QVERIFY(round_trip(solid, solid_fields));

        one_rxn rxn;
        QVERIFY(round_trip(rxn, rxn_fields));
        QVERIFY(round_trip(rxn, rxn_rate_fields));
        one_rxn *rxnCopy = owner.adopt(cpy.copy_rxn(&rxn));
        // rdxcratio is deliberately left at a new reaction's value.
        QJsonObject expected = written(rxn, rxn_fields);
        expected.insert(u"rdxcratio", of(1.0));
        QCOMPARE(written(*rxnCopy, rxn_fields), expected);
        QVERIFY(copies(rxnCopy, rxn, rxn_rate_fields));

        one_rxn_eqk eqk;
        QVERIFY(round_trip(eqk, eqk_fields));
        QVERIFY(copies(cpy.copy_rxn_eqk(&eqk), eqk, eqk_fields));

        one_rxnRedox pair;
        QVERIFY(round_trip(pair, pair_fields<one_rxnRedox>));
        one_rxnRedox *pairCopy = owner.adopt(cpy.copy_redoxRxn(&pair));
        // concnratio is deliberately left at a new pair's value.
        expected = written(pair, pair_fields<one_rxnRedox>);
        expected.insert(u"concnratio", of(1.0));
        QCOMPARE(written(*pairCopy, pair_fields<one_rxnRedox>), expected);
        one_rxnRedoxGas gasPair;
        QVERIFY(round_trip(gasPair, pair_fields<one_rxnRedoxGas>));

        one_elementComp comp;
        QVERIFY(round_trip(comp, element_comp_fields));
        QVERIFY(copies(cpy.copy_elementComp(&comp), comp, element_comp_fields));
        QCOMPARE(written(comp, o2_comp_fields()).keys(),
                 (QStringList{"Molar", "compoption", "molal", "ppm", "satfactor", "solratio", "statsat",
                              "swapredox", "swapsolid", "typeeqn"}));
        // The pair's solute names, beside the table: written only when there are any, read
        // back in order, carried by the copy; a row copied from one with names loses them.
        QJsonObject row;
        redox_solutes_write(row, comp);
        QVERIFY(row.isEmpty());
        comp.solutenames = {"Fe+++", "Fe++"};
        redox_solutes_write(row, comp);
        one_elementComp back;
        back.solutenames = {"stale"};
        redox_solutes_read(back, row);
        QCOMPARE(back.solutenames, comp.solutenames);
        QCOMPARE(owner.adopt(cpy.copy_elementComp(&comp))->solutenames, comp.solutenames);
        redox_solutes_write(row, one_elementComp{});
        QVERIFY(!row.contains(u"solutenames"));
        redox_solutes_read(back, QJsonObject{});
        QVERIFY(back.solutenames.isEmpty());

        one_gasComp gc;
        QVERIFY(round_trip(gc, gas_comp_fields));
        one_water_mixModel mix;
        QVERIFY(round_trip(mix, mix_fields));
        QVERIFY(copies(cpy.copy_water_mixModel(&mix), mix, mix_fields));

        one_water_result result;
        QVERIFY(round_trip(result, result_fields));
        QVERIFY(copies(cpy.copy_water_result(&result), result, result_fields));
        one_waterResult_element re;
        QVERIFY(round_trip(re, result_element_fields));
        QVERIFY(copies(cpy.copy_waterResult_element(&re), re, result_element_fields));
        one_waterResult_solute rs;
        QVERIFY(round_trip(rs, result_solute_fields));
        QVERIFY(round_trip(rs, result_activity_field));
        QVERIFY(copies(cpy.copy_waterResult_solute(&rs), rs, result_solute_fields));
        one_waterResult_rxn rr;
        QVERIFY(round_trip(rr, result_rxn_fields));
        QVERIFY(copies(cpy.copy_waterResult_rxn(&rr), rr, result_rxn_fields));

        one_water water;
        QVERIFY(round_trip(water, water_fields));
        QVERIFY(copies(cpy.copy_water(&water), water, water_fields));
    }

    // Adopting takes over every nested record, releasing gives every one back, and a deep copy
    // holds new records in each nested place.
    void nested_records_are_walked()
    {
        sim_data d;
        copy_struct cpy;
        auto *rxn = new one_rxn;
        for_each_nested(*rxn, [](auto *&p) { p = new std::remove_reference_t<decltype(*p)>(); });
        QCOMPARE(nested_count<one_rxn>, std::size_t(4));
        d.adopt(rxn);
        QCOMPARE(d.record_count(), std::size_t(1 + nested_count<one_rxn>));

        one_rxn *copy = d.adopt(cpy.copy_rxn(rxn));
        for_each_nested(*copy, [&](auto *p) {
            QVERIFY(p);
            QVERIFY(d.owns(p));
        });
        QVERIFY(copy->elemental != rxn->elemental && copy->eqk != rxn->eqk);

        auto *result = new one_water_result;
        result->soln_aq = {new one_waterResult_solute, new one_waterResult_solute};
        result->soln_solidrxns = {new one_waterResult_rxn};
        result->soln_rxnH2O = new one_waterResult_rxn;
        auto *water = d.make<one_water>();
        const std::size_t before = d.record_count();
        d.attach_result(water, result);
        QCOMPARE(d.record_count(), before + 5);
        d.release(water);
        QCOMPARE(d.record_count(), before - 1);
        QVERIFY(!d.owns(result->soln_solidrxns.first()));
        d.adopt(water);
        QCOMPARE(d.record_count(), before + 5);
        d.attach_result(water, new one_water_result);
        QCOMPARE(d.record_count(), before + 1);
    }
};

TOVU_TEST_CORE_MAIN(test_record_fields)
#include "test_record_fields.moc"
