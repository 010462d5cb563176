// End to end on public data: chemical systems built by the collection rules from the cmp
// database that our importer writes, checked against the EQ3/6 data file it came from.

#include "setup/chemsys_rules.h"
#include "cmp_d0.h"
#include "tovu_test.h"

#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

QString cmp_db() { return QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db"); }
QString cmp_source() { return QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/cmp.d0"); }

template <class T>
QStringList sorted_names(const QList<T *> &list)
{
    QStringList out;
    for (const T *r : list)
        out << r->name;
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestChemsysCmp : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim_data> given;
    std::unique_ptr<dbreader> reader;
    QList<cmp_d0::block> source;
    QHash<QString, const cmp_d0::block *> species; // basis, auxiliary and aqueous species

    // A batch with redox reactions on, as the page makes it.
    std::unique_ptr<sbatch> new_batch()
    {
        auto b = std::make_unique<sbatch>();
        b->simData_init(b->sdata);
        b->sdata->ctrlset->redox = true;
        return b;
    }

    // The importer writes the gas O2(g) of the data file's reactions as O2(aq).
    static QString loaded_name(const QString &name) { return name == "O2(g)" ? QStringLiteral("O2(aq)") : name; }
    QSet<QString> elements_of(const QString &name) const
    {
        QSet<QString> out;
        if (const cmp_d0::block *b = species.value(name))
            for (auto it = b->elements.cbegin(); it != b->elements.cend(); ++it)
                out.insert(it.key());
        return out;
    }
    // Auxiliary basis species are the database's redox species; so is O2(aq).
    bool is_redox_species(const QString &name) const
    {
        return name == "O2(g)" || (species.value(name) && species.value(name)->section == "aux");
    }

    // The aqueous reactions the rules must collect for the element set: every species a
    // loaded solute, every element in the set, one element besides H and O, and no redox
    // reaction or species (no redox pair was chosen); then the hydration reaction.
    QStringList expected_aqueous(const QSet<QString> &elements) const
    {
        QStringList out{QStringLiteral("OH-")};
        for (const cmp_d0::block &b : source) {
            if (b.section != "aqueous" || b.species.isEmpty())
                continue;
            QSet<QString> used;
            bool ok = true;
            for (const auto &[name, nu] : b.species) {
                ok = ok && reader->find_idxDB_solute(loaded_name(name)) != tovu_not_found && !is_redox_species(name);
                used.unite(elements_of(name));
            }
            if (ok && used.subtract(elements).isEmpty() && !elements_of(b.name).subtract({"H", "O"}).isEmpty())
                out << b.name;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The solids the rules must collect: elements in the set (one besides H and O), a
    // solute other than water shared with the batch, and every species a batch solute or
    // unknown to the loaded data; organic solids are left to the saturation list.
    QStringList expected_solids(const QSet<QString> &elements, const QSet<QString> &solutes) const
    {
        QStringList out;
        for (const cmp_d0::block &b : source) {
            if (b.section != "solid" || b.elements.isEmpty())
                continue;
            QSet<QString> own;
            for (auto it = b.elements.cbegin(); it != b.elements.cend(); ++it)
                own.insert(it.key());
            if (!QSet<QString>(own).subtract(elements).isEmpty() || own.subtract({"H", "O"}).isEmpty())
                continue;
            const int r = reader->find_idxDB_rxn(b.name, data_species_type::solid);
            if (r == tovu_not_found || reader->sdata->rxnsSolid.at(r)->type != data_species_type::solid)
                continue;
            bool shares = false;
            bool complete = true;
            for (qsizetype k = 1; k < b.species.size(); ++k) {
                const QString name = loaded_name(b.species.at(k).first);
                shares = shares || (name != "H2O" && solutes.contains(name));
                complete = complete && (solutes.contains(name) || reader->find_idxDB_solute(name) == tovu_not_found);
            }
            if (shares && complete)
                out << b.name;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private slots:
    void initTestCase()
    {
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(cmp_db()), "the cmp database is not built");
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFileInfo::exists(cmp_source()),
                          "the EQ3/6 data file cmp.d0 is not available");
        given = std::make_unique<sim_data>();
        given->ctrlset = given->make<one_ctrlset>();
        given->ctrlset->redox = true;
        given->dbtype = eq36_96_cmp;
        given->dbref = cmp_db();
        reader = std::make_unique<dbreader>();
        QCOMPARE(reader->db_retrieve_data(given.get()), 0);
        QCOMPARE(reader->db_manage_data(given.get()), 0);
        reader->db_set_solid_multipleRxns();
        source = cmp_d0::read(cmp_source());
        QVERIFY(source.size() > 2900);
        for (const cmp_d0::block &b : std::as_const(source))
            if (b.section == "basis" || b.section == "aux" || b.section == "aqueous")
                species.insert(b.name, &b);
    }

    void secondElementUnlocksItsReactions()
    {
        auto batch = new_batch();
        chemsys_rules rules(batch.get(), reader.get());
        QCOMPARE(rules.assemble_system({"C"}), 0);
        const sim_data *sd = batch->sdata;
        for (const char *name : {"CaCO3(aq)", "CaHCO3+"})
            QVERIFY(batch->find_idxBatch_rxn(name, data_species_type::aqueous) == tovu_not_found);
        QVERIFY(batch->find_idxBatch_solidRxn("Calcite") == tovu_not_found);
        QVERIFY(batch->find_idxBatch_rxn("CO2(aq)", data_species_type::aqueous) != tovu_not_found);

        one_element *ca = reader->sdata->elements.at(reader->find_idxDB_element("Ca"));
        rules.append_element(ca, false);
        QVERIFY(!rules.collect_data_on_element(ca));
        for (const char *name : {"CaCO3(aq)", "CaHCO3+"})
            QVERIFY2(batch->find_idxBatch_rxn(name, data_species_type::aqueous) != tovu_not_found, name);
        QVERIFY(batch->find_idxBatch_solidRxn("Calcite") != tovu_not_found);
        QVERIFY(batch->find_idxBatch_solid("Calcite") != tovu_not_found);
        QVERIFY(batch->find_idxBatch_solute("Ca++") != tovu_not_found);
        // Records are the loader's own, in use.
        const int i = batch->find_idxBatch_rxn("CaCO3(aq)", data_species_type::aqueous);
        QCOMPARE(sd->rxnsAq.at(i), reader->sdata->rxnsAq.at(reader->find_idxDB_rxn("CaCO3(aq)", data_species_type::aqueous)));
        QVERIFY(sd->rxnsAq.at(i)->inuse);
        QCOMPARE(sd->nrxnsAq, int(sd->rxnsAq.size()));
        QCOMPARE(sd->nsolutes, int(sd->solutes.size()));
    }

    void systemMatchesTheDataFile()
    {
        const QSet<QString> elements{"H", "O", "C", "Ca", "Na", "Cl", "Fe"};
        auto batch = new_batch();
        chemsys_rules rules(batch.get(), reader.get());
        QCOMPARE(rules.assemble_system({"C", "Ca", "Na", "Cl", "Fe"}), 0);
        const sim_data *sd = batch->sdata;
        QCOMPARE(sd->elements.size(), 7);
        QVERIFY(sd->elements.at(0)->fixed && sd->elements.at(1)->fixed && !sd->elements.at(2)->fixed);

        const QStringList aqueous = expected_aqueous(elements);
        QVERIFY(aqueous.contains("CaCO3(aq)") && aqueous.contains("FeCl+") && aqueous.contains("NaCl(aq)"));
        QCOMPARE(sorted_names(sd->rxnsAq), aqueous);

        // The solutes are exactly the species of those reactions, O2(aq) added with redox on.
        QSet<QString> solutes{QStringLiteral("O2(aq)")};
        for (const one_rxn *r : sd->rxnsAq)
            for (const QString &name : r->composition->solute)
                solutes.insert(name);
        QStringList expectedSolutes(solutes.begin(), solutes.end());
        std::sort(expectedSolutes.begin(), expectedSolutes.end());
        QCOMPARE(sorted_names(sd->solutes), expectedSolutes);

        const QStringList solids = expected_solids(elements, solutes);
        QVERIFY(solids.contains("Calcite") && solids.contains("Halite") && solids.contains("Siderite"));
        QVERIFY(!solids.contains("Hematite")); // needs Fe+++, which no chosen pair brings
        QCOMPARE(sorted_names(sd->rxnsSolid), solids);
        QCOMPARE(sorted_names(sd->solids), solids);

        QVERIFY(sd->rxnH2ORedox && sd->rxnRedox_h2oRedox);
        QCOMPARE(rules.verify_water_redox(), 0);
    }

    void ironRedoxPairsMatchTheDataFile()
    {
        auto batch = new_batch();
        chemsys_rules rules(batch.get(), reader.get());
        QCOMPARE(rules.assemble_system({"C", "Ca", "Na", "Cl", "Fe"}), 0);
        rules.compile_redoxPairsList();

        // The file's iron couples: a reaction with O2(g) and a species whose only element
        // besides H, O and C is iron on each side.
        const auto iron_only = [this](const QString &name) {
            return elements_of(name).subtract({"H", "O", "C"}) == QSet<QString>{"Fe"} && name != "H2O";
        };
        QStringList expected;
        for (const cmp_d0::block &b : std::as_const(source)) {
            if ((b.section != "aux" && b.section != "aqueous"))
                continue;
            bool oxygen = false, left = false, right = false;
            for (const auto &[name, nu] : b.species) {
                oxygen = oxygen || name == "O2(g)";
                left = left || (nu < 0 && iron_only(name));
                right = right || (nu > 0 && iron_only(name));
            }
            if (oxygen && left && right)
                expected << b.name;
        }
        QVERIFY(!expected.isEmpty());

        QStringList found;
        for (const one_rxnRedox *p : batch->sdata->redoxpairs_compiled) {
            if (p->element->symbol != "Fe")
                continue;
            found << p->rxnname;
            QCOMPARE(p->solutes.size(), 2);
            // The lower charge first: Fe++ before Fe+++.
            QVERIFY(p->solutes.at(0)->charge < p->solutes.at(1)->charge);
            QCOMPARE(p->solutenames.at(0), p->solutes.at(0)->name);
            // Bound to the batch's own records where it has them.
            QCOMPARE(p->element, batch->sdata->elements.at(batch->find_idxBatch_element("Fe")));
        }
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);

        const int fe = int(batch->sdata->redoxpairs_compiled.indexOf(
            *std::find_if(batch->sdata->redoxpairs_compiled.cbegin(), batch->sdata->redoxpairs_compiled.cend(),
                          [](const one_rxnRedox *p) { return p->rxnname == "Fe+++"; })));
        QCOMPARE(batch->sdata->redoxpairs_compiled.at(fe)->solutenames, (QList<QString>{"Fe++", "Fe+++"}));
        // Carbon never pairs: no compiled pair names it.
        for (const one_rxnRedox *p : batch->sdata->redoxpairs_compiled)
            QVERIFY(p->element->symbol != "C" && p->element->symbol != "H" && p->element->symbol != "O");
    }
};

TOVU_TEST_CORE_MAIN(TestChemsysCmp)
#include "test_chemsys_cmp.moc"
