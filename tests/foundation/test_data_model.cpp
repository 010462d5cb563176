/*
 * Pins the start values of the simulation records and the rules by which a sim_data owns them. The
 * first slots check what the plain constructors and the allocate_struct factory give; the later
 * ones pass records through adopt, make, attach_result and release, then ask owns, owner_of and
 * the record counts who holds what. Adopting takes a record together with the unowned records
 * hanging on it, and releasing lets go of them so that another set can take them. Several slots
 * destroy a data set midway and then write to records handed away, so a wrong owner surfaces as a
 * memory error.
 */
#include "tovu_test.h"

#include "foundation/allocate_struct.h"
#include "foundation/sim_data.h"

#include <QDateTime>

#include <vector>

// Record defaults, the factory and the ownership of records by their data set.
// Leaks and double frees show up under the sanitizer build.
class TestDataModel : public QObject
{
    Q_OBJECT

private:
    // Shared by the slots. What a setup call returns still has to be adopted by a data set, which
    // then frees it.
    allocate_struct factory;

private slots:
    void recordDefaults()
    {
        // These records live on the stack without a data set, so nothing but their own member
        // defaults is measured.
        one_element e;
        QCOMPARE(e.iduse, true);
        QCOMPARE(e.redoxuse, false);
        QCOMPARE(e.basis_id, -9);
        QCOMPARE(e.cvtmtoppm, 1.0);

        one_rxn r;
        QCOMPARE(r.inuse, true);
        QCOMPARE(r.satfactor, 1.0);
        QCOMPARE(r.rdxcratio, 1.0);
        QCOMPARE(r.adjust, 1.0);
        // The nested pointers start null, thermo included. A reaction from the factory differs: it
        // comes with a thermo record, as factoryRecords checks.
        QVERIFY(!r.elemental && !r.composition && !r.eqk && !r.thermo);

        one_rxn_eqk k;
        QCOMPARE(k.type_eqn, 0);
        QCOMPARE(k.factor, 1.0);

        one_rxnRedox p;
        QCOMPARE(p.statredox, true);
        QCOMPARE(p.direction, 2);
        QCOMPARE(p.concnratio, 1.0);

        one_elementComp c;
        QCOMPARE(c.satfactor, 1.0);
        QCOMPARE(c.solratio, 1.0);
        // QCOMPARE allows doubles a tiny relative error, which shrinks to nothing against 0.0:
        // this value has to be exactly zero.
        QCOMPARE(c.molal, 0.0);
        QVERIFY(!c.gascomp);
    }

    void freshControlSet()
    {
        one_ctrlset c;
        QCOMPARE(c.dbaccess, true);
        QCOMPARE(c.redox, false);
        // The limit and its Def twin are separate fields with different starts, 301 against 101
        // and 1e-140 against 1e-42, so one cannot be read in place of the other.
        QCOMPARE(c.csolvitmax, 301);
        QCOMPARE(c.csolvitmaxDef, 101);
        // The comparison is relative to the size of the values, so it still tells 1e-140 from
        // 1e-42 and from zero. A fixed tolerance would take all three as equal.
        QCOMPARE(c.csolvcmin, 1e-140);
        QCOMPARE(c.csolvcminDef, 1e-42);
        QCOMPARE(c.csolvitmaxRedox, 301.0);
        QCOMPARE(c.csolvcminRedox, 1e-140);
        QVERIFY(c.pivottolchkb && c.csolvcvgchkb && c.csolvclipchkb && c.csdxchkb && c.cstrimchkb);
        QCOMPARE(c.tlimithigh, 350.0);
        QCOMPARE(c.tlimitlow, 0.1);
    }

    void freshDataSet()
    {
        sim_data d;
        QCOMPARE(d.formatcode, 240101);
        // A new set has no control set yet, so code that gets a fresh sim_data must set these
        // pointers before following them.
        QVERIFY(!d.ctrlset && !d.bdot && !d.rxnH2ORedox);
        QVERIFY(d.waters.isEmpty() && d.solutes.isEmpty() && d.elements.isEmpty());
        QCOMPARE(d.nwaters + d.nelements + d.nsolutes + d.nrxnsAq, 0);
        QVERIFY(d.nameH.isEmpty() && d.nameO2aq.isEmpty() && d.nameOHrxn.isEmpty());
    }

    void factoryRecords()
    {
        sim_data d;
        // Two solutes from the same factory, so that the check on their thermo records below has
        // something to compare.
        one_solute *s = d.adopt(factory.setup_one_solute());
        one_solute *s2 = d.adopt(factory.setup_one_solute());
        one_solid *solid = d.adopt(factory.setup_one_solid());
        one_liquid *liquid = d.adopt(factory.setup_one_liquid());
        one_gas *g = d.adopt(factory.setup_one_gas());
        one_rxn *r = d.adopt(factory.setup_one_rxn());

        // The thermo record exists while hasthermo is still false, so a non-null pointer cannot
        // stand in for the flag.
        QVERIFY(s->inuse && !s->hasthermo && s->thermo);
        QVERIFY(!s->composition);
        // Each call has to allocate its own thermo record. With a shared one, a change to one
        // solute would show in the other.
        QVERIFY(s->thermo != s2->thermo);
        QVERIFY(solid->inuse && solid->usable && solid->thermo);
        QCOMPARE(solid->densitymass, 0.0);
        QCOMPARE(solid->densitymolar, 0.0);
        QVERIFY(liquid->inuse && liquid->thermo && !liquid->composition);
        QVERIFY(g->inuse && g->thermo);
        QCOMPARE(g->usable, 1);
        QVERIFY(r->inuse && r->thermo && !r->eqk && !r->composition && !r->elemental);
        QVERIFY(r->thermo != g->thermo && g->thermo != solid->thermo);

        s->charge = -2;
        QCOMPARE(s->charge, -2.0);
    }

    void factoryWater()
    {
        // Taken before the water is made. Together with the clock read at the check it brackets
        // the stamp, so a second that ticks over in between does no harm.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        sim_data d;
        one_water *w = d.adopt(factory.setup_one_water());
        QCOMPARE(w->name, QString("default set"));
        QCOMPARE(w->densitymass, 1.0);
        QCOMPARE(w->TC, 25.0);
        QCOMPARE(w->activitymethod, ac_dh_bdot);
        QCOMPARE(w->activitywater, acw_mol_fr);
        QCOMPARE(w->typeH, units_H::pH);
        QCOMPARE(w->pHcomp, 7.0);
        // These agree with the pH above: 7.0 stands for 10 to the power -7, which is 1e-7 on both
        // scales.
        QCOMPARE(w->Hmolal, 1e-7);
        QCOMPARE(w->HMolar, 1e-7);
        QCOMPARE(w->pHspcn, 7.0);
        QCOMPARE(w->alkElem, QString("H"));
        QCOMPARE(w->alkmeq, 0.001);
        QCOMPARE(w->alkUnit, 1);
        QCOMPARE(w->concnunitGas, 1);
        QVERIFY(w->composition.isEmpty() && w->compositiongas.isEmpty());
        QVERIFY(!w->mixdata && !w->results);
        // Unlike mixdata and results, this nested record is made along with the water, with an
        // element list that is still empty.
        QVERIFY(w->redoxO2g);
        QCOMPARE(w->redoxO2g->satfactor, 1.0);
        QVERIFY(w->redoxO2g->element.isEmpty());
        QVERIFY(w->date_utc >= before && w->date_utc <= QDateTime::currentSecsSinceEpoch());
        // The text and the count must name the same second. Qt reads an ISO text without an offset
        // as local time, so a UTC text lacking its mark would fail here wherever local time is not
        // UTC.
        QCOMPARE(QDateTime::fromString(w->date_str, Qt::ISODate).toSecsSinceEpoch(), w->date_utc);
    }

    void datesAre64Bit()
    {
        // Past 2038 a 32-bit count wraps.
        one_water w;
        one_water_result r;
        // This is 4102444800 seconds, above the signed 32-bit limit of 2147483647; squeezed into
        // 32 bits it would come back as -192522496. The explicit UTC keeps the number the same on
        // every machine.
        const qint64 y2100 = QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        w.date_utc = y2100;
        w.date_utcUpdated = y2100;
        r.date_utc = y2100;
        QCOMPARE(qint64(w.date_utc), y2100);
        QCOMPARE(qint64(w.date_utcUpdated), y2100);
        QCOMPARE(qint64(r.date_utc), y2100);
    }

    void sharedCompositionIsOneRecord()
    {
        // A reaction linked to its species holds the species' very composition.
        sim_data d;
        // The solute is adopted before it has a composition, so the data set first meets the
        // composition through the reaction adopted below.
        one_solute *s = d.adopt(factory.setup_one_solute());
        s->composition = new one_comp_elements();
        one_rxn *r = factory.setup_one_rxn();
        r->elemental = s->composition;
        d.adopt(r);
        // Written through the reaction and read back through the solute: a copy made while
        // adopting would leave the solute's list empty.
        r->elemental->element.append("Fe");
        QCOMPARE(s->composition->element, QList<QString>{"Fe"});
        QVERIFY(d.owns(s->composition));
        // Adopted twice over, freed once: the sanitizer checks the destructor.
    }

    void nestedRecordsAreAdopted()
    {
        sim_data d;
        // The whole tree is built before anything is adopted, so the single adopt below has to
        // reach every nested record. The gas component hangs in two places, under the element
        // component and in the gas list, and must still be registered once.
        one_water *w = factory.setup_one_water();
        auto *gc = new one_gasComp();
        auto *c = new one_elementComp();
        c->gascomp = gc;
        w->composition.append(c);
        w->compositiongas.append(gc);
        w->results = new one_water_result();
        w->results->soln_aq.append(new one_waterResult_solute());
        w->results->soln_rxnH2O = new one_waterResult_rxn();
        w->mixdata = new one_water_mixModel();
        d.adopt(w);
        // The casts give the braced list a single element type, without which the loop could not
        // deduce it.
        for (const void *p : {(const void *)w, (const void *)c, (const void *)gc, (const void *)w->redoxO2g,
                              (const void *)w->results, (const void *)w->results->soln_aq.first(),
                              (const void *)w->results->soln_rxnH2O, (const void *)w->mixdata})
            QVERIFY(d.owns(p));

        // Hung on later, taken over by adopting the water again.
        auto *later = new one_elementComp();
        w->composition.append(later);
        // Ownership is settled when adopt runs; appending to a list of an owned water does not
        // register the new entry.
        QVERIFY(!d.owns(later));
        d.adopt(w);
        QVERIFY(d.owns(later));
    }

    void recordsStayWithTheirOwner()
    {
        // The batch points at the loader's records; only the loader frees them.
        auto loader = std::make_unique<sim_data>();
        sim_data batch;
        one_element *fe = loader->make<one_element>();
        one_solute *s = loader->adopt(factory.setup_one_solute());

        // The pair mixes both cases: its element and solute already belong to the loader, while
        // the reaction under redoxpair has no owner yet. Adopting the pair must take the reaction
        // with its thermo record and leave the other two.
        auto *pair = new one_rxnRedox();
        pair->element = fe;
        pair->solutes.append(s);
        pair->redoxpair = factory.setup_one_rxn();
        batch.adopt(pair);
        QCOMPARE(sim_data::owner_of(fe), loader.get());
        QCOMPARE(sim_data::owner_of(pair), &batch);
        QCOMPARE(sim_data::owner_of(pair->redoxpair), &batch);
        QCOMPARE(sim_data::owner_of(pair->redoxpair->thermo), &batch);
        QVERIFY(!batch.owns(s));

        batch.adopt(fe); // already the loader's
        QCOMPARE(sim_data::owner_of(fe), loader.get());

        // The loader goes first, although it was declared first and would otherwise outlive the
        // batch. The pair now points at freed records, so the batch's own cleanup must not follow
        // those pointers, and owner_of has to answer from the address alone.
        loader.reset();
        QCOMPARE(sim_data::owner_of(fe), nullptr);
    }

    void releaseHandsOver()
    {
        // A control set read with a project file moves to the batch with its nested records.
        auto file = std::make_unique<sim_data>();
        sim_data batch;
        one_ctrlset *c = file->make<one_ctrlset>();
        one_rxn *r = file->adopt(factory.setup_one_rxn());
        // Made separately, so it is already registered in its own right when the reaction is
        // released; it must still travel with the reaction.
        r->eqk = file->make<one_rxn_eqk>();

        // Release comes before adopt because a record that has an owner is not taken over, as
        // recordsStayWithTheirOwner shows.
        batch.adopt(file->release(c));
        batch.adopt(file->release(r));
        QVERIFY(batch.owns(c) && batch.owns(r) && batch.owns(r->eqk) && batch.owns(r->thermo));
        QVERIFY(!file->owns(r->eqk));
        // Destroying the old owner before the writes below proves that it kept no claim on what it
        // released.
        file.reset();
        c->csolvitmax = 7; // still valid
        QCOMPARE(r->eqk->factor, 1.0);
    }

    // A result is registered once, whatever its entries; they are owned with it, move
    // with it, and entries made one by one into it stay with their own owner. Freed
    // twice or lost, LeakSanitizer and AddressSanitizer say so.
    void resultIsOneRecordWithItsEntries()
    {
        // Held by pointer so that it can be destroyed before the end of the slot, while the other
        // set lives on.
        auto d = std::make_unique<sim_data>();
        one_water *water = d->make<one_water>();
        // Each call gives one result with 3 solutes, 2 solid reactions and 1 water reaction, which
        // makes 7 records in all.
        auto makeResult = [] {
            auto *r = new one_water_result();
            for (int i = 0; i < 3; ++i)
                r->soln_aq.append(new one_waterResult_solute());
            r->soln_solidrxns = {new one_waterResult_rxn(), new one_waterResult_rxn()};
            r->soln_rxnH2O = new one_waterResult_rxn();
            return r;
        };
        // The live count spans all data sets, so it is compared with a starting value instead of a
        // fixed number.
        const std::size_t live = sim_data::live_record_count();
        const std::size_t records = d->record_count();
        one_water_result *first = d->attach_result(water, makeResult());
        // The two counts differ in what they measure: the live count rises by 1 for the whole
        // result, the set's own count by all 7 records.
        QCOMPARE(sim_data::live_record_count(), live + 1);
        QCOMPARE(d->record_count(), records + 7);
        QVERIFY(d->owns(first->soln_aq.at(2)) && d->owns(first->soln_rxnH2O));
        QCOMPARE(sim_data::owner_of(first), d.get());

        // A list replaced by entries made one by one: the old entries stay readable.
        one_waterResult_rxn *old = first->soln_solidrxns.first();
        // The new entry comes from make and so has its own registration. The two entries it
        // displaces are no longer in any list, yet must stay readable through old.
        first->soln_solidrxns = {d->make<one_waterResult_rxn>()};
        d->attach_result(water, makeResult());
        old->sat = 2.0;
        QCOMPARE(d->record_count(), records + 7 + 2);

        // Hung on later, taken over by adopting the result again.
        auto *later = new one_waterResult_solute();
        water->results->soln_aq.append(later);
        QVERIFY(!d->owns(later));
        // The result is owned already, but adopting it again walks its lists and picks up the
        // newcomer, raising the count by exactly one.
        d->adopt(water->results);
        QVERIFY(d->owns(later));
        QCOMPARE(d->record_count(), records + 8 + 2);

        // The water moves to another data set with its result and every entry.
        sim_data other;
        other.adopt(d->release(water));
        QVERIFY(other.owns(water->results) && other.owns(later) && other.owns(water->results->soln_rxnH2O));
        QVERIFY(!d->owns(later));
        // The entries are now 3 solutes, the later one, 2 solid reactions and 1 water reaction: 7,
        // plus the water and its result.
        QCOMPARE(other.record_count(), std::size_t(2 + 7)); // water, result, entries
        d.reset();
        later->cmolal = 1.0; // still valid
        QCOMPARE(sim_data::owner_of(water->results), &other);
    }

    // Thousands of records, half of them handed over in a scattered order: every record
    // still knows its owner, and the counts come back.
    void manyRecordsHandedOverInAnyOrder()
    {
        const std::size_t before = sim_data::live_record_count();
        auto loader = std::make_unique<sim_data>();
        // A reservation below the 5000 records made here forces growth along the way, which must
        // not lose an owner.
        loader->reserve_records(3000); // room for some, growing for the rest
        sim_data batch;
        std::vector<one_element *> records;
        for (int i = 0; i < 5000; ++i)
            records.push_back(loader->make<one_element>());
        QCOMPARE(loader->record_count(), std::size_t(5000));
        std::vector<bool> handed(records.size(), false);
        // Steps of 7919 modulo 5000 visit the records in a scattered order.
        for (std::size_t k = 0, i = 0; k < records.size() / 2; ++k, i = (i + 7919) % records.size()) {
            // The index runs 0, 2919, 838, 3757 and so on. 7919 and 5000 share no factor, so no
            // index repeats within the 2500 steps and no record is released twice.
            batch.adopt(loader->release(records[i]));
            handed[i] = true;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const sim_data *owner = handed[i] ? &batch : loader.get();
            QCOMPARE(sim_data::owner_of(records[i]), owner);
            QCOMPARE(loader->owns(records[i]), !handed[i]);
        }
        QCOMPARE(loader->record_count() + batch.record_count(), std::size_t(5000));
        // Handing a record over moves it between sets without changing how many are alive.
        QCOMPARE(sim_data::live_record_count(), before + 5000);
        loader.reset();
        // Just the records left with the loader die. The last loop therefore skips the others,
        // whose pointers now dangle.
        QCOMPARE(sim_data::live_record_count(), before + batch.record_count());
        for (std::size_t i = 0; i < records.size(); ++i)
            if (handed[i])
                QCOMPARE(sim_data::owner_of(records[i]), &batch);
    }

    void makeForwardsValues()
    {
        sim_data d;
        // Checks the first and the last of the four values, so a shift in the order of the members
        // would show.
        auto *e = d.make<one_waterResult_element>(one_waterResult_element{"Na", 1.0, 2.0, 3.0});
        QCOMPARE(e->element, QString("Na"));
        QCOMPARE(e->cppm, 3.0);
        QVERIFY(d.owns(e));
    }

    void dbStdLeavesItsRecords()
    {
        sim_data d;
        one_element *e = d.make<one_element>();
        one_rxn *r = d.adopt(factory.setup_one_rxn());
        {
            // The inner block ends the life of this object before the records are used again. It
            // just points at them, so the writes that follow must still reach live memory.
            one_dbStd std;
            std.elements.append(e);
            std.rxns_aqueous.append(r);
        }
        e->symbol = "Fe";
        r->name = "Fe+3";
        QCOMPARE(e->symbol, QString("Fe"));
    }
};

// The moc output is included below because the Q_OBJECT class sits in a source file; without it
// the class has no meta-object code to link.
TOVU_TEST_CORE_MAIN(TestDataModel)
#include "test_data_model.moc"
