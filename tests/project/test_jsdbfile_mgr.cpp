// Project files: the ".jsdb" document written from a batch and read back.

#include "tovu_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "project/jsdb_fields.h"
#include "jsdb_fixture.h"
#include "project/jsdbfile_mgr.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#include <sys/stat.h>

namespace {

using namespace jsdb_fixture;

// The macro has to expand to a string literal, because it is joined to "/project/" at compile
// time. The name is read as Latin-1, so fixture names stay plain ASCII. "old_format.jsdb" gives
// the data folder followed by "/project/old_format.jsdb".
QString data_file(const char *name)
{
    return QStringLiteral(TOVU_TEST_DATA_DIR "/project/") + QLatin1String(name);
}

// Tests can leave what they wrote in a folder of the caller's choice: the fuzzer's seeds.
void keep_seed(const QString &path, const QString &suffix = QString())
{
    const QString dir = qEnvironmentVariable("TOVU_JSDB_SEED_DIR");
    // Without the variable, or with an empty one, nothing is copied, so an ordinary test run
    // leaves no files outside its temporary folder.
    if (dir.isEmpty())
        return;
    // A run of characters other than letters and digits becomes one underscore, which makes a row
    // name usable in a file name. The row "control parameters" of missing_section_codes gives
    // "missing_section_codes-control_parameters.jsdb". A test without rows has no data tag, so the
    // tag stays empty and gets no dash.
    QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    if (!tag.isEmpty())
        tag.prepend('-');
    const QString target = dir + "/" + QString::fromLatin1(QTest::currentTestFunction()) + tag
                           + suffix + ".jsdb";
    // QFile::copy does not overwrite, so a seed left by an earlier run has to go first or the old
    // contents would stay.
    QFile::remove(target);
    QFile::copy(path, target);
}

// A file that does not open, text that does not parse and a root that is not an object give an
// empty object alike. Callers notice this through the keys they then fail to find.
QJsonObject read_json(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Replaces whatever the file held. Success means at least one byte went out; even an empty object
// gives some text, so false points to the file and not to the document.
bool write_json(const QString &path, const QJsonObject &top)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(QJsonDocument(top).toJson()) > 0;
}

// The value at a path of object keys and array positions.
QJsonValue dig(QJsonValue v, const QStringList &path)
{
    // A step is taken as a position when the value reached is an array, and as a key otherwise. A
    // key or position that does not exist gives an undefined value, and the steps after it stay
    // undefined, so a wrong path ends in an empty result and not in a crash.
    for (const QString &p : path)
        v = v.isArray() ? v.toArray().at(p.toInt()) : v.toObject().value(p);
    return v;
}

// Removes a member at a path of object keys ("waters/allwaters/water_idx_0/index").
QJsonObject without(QJsonObject o, const QStringList &path)
{
    // The path needs at least one key, since first() is called on it at each level. The last key
    // is where the recursion stops and the member is removed.
    if (path.size() == 1) {
        o.remove(path.first());
        return o;
    }
    // QJsonObject is a value type and value() hands out a copy, so the changed child has to be
    // inserted again at each level on the way back up. A parent that does not exist is created
    // empty by the same insert.
    o.insert(path.first(), without(o.value(path.first()).toObject(), path.mid(1)));
    return o;
}

// Walks down like without() and puts the value at the last key, creating parents that are not
// there. It knows objects only: an array on the way would be replaced by an object. To change an
// array entry, take the array out with dig(), edit it and put it back whole, as read_fixups does.
QJsonObject with(QJsonObject o, const QStringList &path, const QJsonValue &value)
{
    if (path.size() == 1) {
        o.insert(path.first(), value);
        return o;
    }
    o.insert(path.first(), with(o.value(path.first()).toObject(), path.mid(1), value));
    return o;
}

// The keys of a field table whose stored values differ between two records, what a round trip
// through the file changed; empty when none. The values are compared as the table writes them.
template <class R, class Table>
QString differing(const R &a, const R &b, const Table &table)
{
    // Both records go through the table's own write function, so two values that give the same
    // written form count as equal here. Where the stored digits matter, as for the log K
    // coefficients, the tests compare the members directly as well.
    QStringList keys;
    for (const jsdb::field<R> &f : table) {
        if (f.write(a) != f.write(b))
            keys << f.key.toString();
    }
    // Callers compare this with an empty string, so a failed check prints the names of the keys
    // that changed, such as "molwt tag", and not just that something did.
    return keys.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Most tests start from full_batch, turn it into
// a file or a JSON document, change one thing in it, read it with a new jsdbfile_mgr and check the
// data or the report. Many of them also expect the debug lines that the manager prints on the way.
class test_jsdbfile_mgr : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object. Tests that use a file
    // name again for several rows either overwrite the file or remove it first.
    QTemporaryDir dir;
    // Joins the names and nothing more: the file need not exist, which the tests for missing files
    // and folders rely on.
    QString path(const QString &name) const { return dir.filePath(name); }

    // Writes top to a file, reads it with a new manager and returns that manager.
    std::unique_ptr<jsdbfile_mgr> read_back(const QJsonObject &top, const QString &name, bool *flag = nullptr)
    {
        const QString p = path(name);
        // A null result means the document could not be written, so callers check the pointer
        // before they use it.
        if (!write_json(p, top))
            return nullptr;
        keep_seed(p);
        auto mgr = std::make_unique<jsdbfile_mgr>();
        // The reader returns true when something went wrong and false after a clean read, the
        // opposite of a usual success flag. missing_section_codes expects true in just those rows
        // that also expect an error code.
        const bool f = mgr->jsdbfile_json_read(p);
        if (flag)
            *flag = f;
        return mgr;
    }

private slots:
    // Qt Test calls this before the other tests and skips them if it fails, so they can take the
    // temporary folder for granted.
    void initTestCase() { QVERIFY(dir.isValid()); }
    void full_document_round_trip();
    void saves_byte_identical_data();
    void saves_byte_identical();
    void save_streams_the_whole_document_data();
    void save_streams_the_whole_document();
    void problem_lines_data();
    void problem_lines();
    void sections_in_sorted_order_and_stable_save();
    void missing_section_codes_data();
    void missing_section_codes();
    void unreadable_file_reports_every_code();
    void what_is_no_file_is_not_opened_data();
    void what_is_no_file_is_not_opened();
    void invalid_utf8_is_replaced();
    void water_placement_data();
    void water_placement();
    void old_format_file();
    void control_corrections_data();
    void control_corrections();
    void scalar_conventions_data();
    void scalar_conventions();
    void read_fixups();
    void result_ratios_data();
    void result_ratios();
    void faults_data();
    void faults();
    void non_finite_text_named_with_its_byte_data();
    void non_finite_text_named_with_its_byte();
    void non_finite_numbers_are_never_saved_data();
    void non_finite_numbers_are_never_saved();
};

// Saves the full batch, reads the file with a new manager and compares the two data sets, a as
// written and b as read. The field tables cover the plain members; what lies outside them, such as
// compositions, links, counts and lists, is compared by hand below. A new stored field that is in
// no table needs its own check here.
void test_jsdbfile_mgr::full_document_round_trip()
{
    const QString file = path("full.jsdb");
    auto batch = full_batch(file);
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
    keep_seed(file);

    jsdbfile_mgr mgr;
    QVERIFY(!mgr.jsdbfile_json_read(file));
    const sim_data *a = batch->sdata;
    const sim_data *b = mgr.sdata;
    // The project name is the file name without folder and suffix: "full.jsdb" gives "full".
    QCOMPARE(mgr.project_name(), QString("full"));

    // Header: the writer's own tags, the batch's texts.
    QCOMPARE(b->file, a->file);
    QCOMPARE(b->versionSim, QString("1.0.3"));
    QCOMPARE(b->format, QString("jsdb.260801"));
    // The format code is the number after the dot of the format tag: "jsdb.260801" gives 260801.
    QCOMPARE(b->formatcode, 260801);
    QCOMPARE(b->compTag, 1784593476);
    QCOMPARE(mgr.simtype, batchKin);
    QCOMPARE(b->dbtype, a->dbtype);
    QCOMPARE(b->versionDB, QString("vdb.1.0.3"));
    QCOMPARE(b->dbref, a->dbref);
    QCOMPARE(b->dbuser, a->dbuser);
    QCOMPARE(b->description, a->description);

    // Control parameters: every stored value and flag.
    const one_ctrlset *x = a->ctrlset, *y = b->ctrlset;
    // The reader must have made its own control set. If both pointers were the same, the
    // comparison below would hold an object against itself and pass whatever the file says.
    QVERIFY(y && y != x);
    QCOMPARE(differing(*y, *x, jsdb::ctrlset_fields), QString());
    // Default halves come from the reader, not the file.
    QCOMPARE(y->csolvitmaxDef, 101);
    QCOMPARE(y->csolvcminDef, 1e-42);

    // The null checks come first, so a composition the reader did not create shows up as a failed
    // check and not as a crash.
    const auto same_comp = [](const one_comp_elements *p, const one_comp_elements *q) {
        return p && q && p->stoich == q->stoich && p->element == q->element && p->element_id == q->element_id;
    };

    QCOMPARE(b->nelements, 4);
    // QCOMPARE leaves the function when the sizes differ, so the loop can index both lists with
    // one counter. The same check stands before the other record loops. Records are matched by
    // place, so the fixture has to list them in the order in which the reader returns them.
    QCOMPARE(b->elements.size(), a->elements.size());
    for (qsizetype i = 0; i < a->elements.size(); ++i) {
        const one_element *p = a->elements.at(i), *q = b->elements.at(i);
        QCOMPARE(differing(*q, *p, jsdb::element_fields), QString());
    }

    QCOMPARE(b->nsolutes, a->nsolutes);
    QCOMPARE(b->solutes.size(), a->solutes.size());
    for (qsizetype i = 0; i < a->solutes.size(); ++i) {
        const one_solute *p = a->solutes.at(i), *q = b->solutes.at(i);
        QCOMPARE(differing(*q, *p, jsdb::species_fields<one_solute>), QString());
        QCOMPARE(differing(*q, *p, jsdb::solute_fields), QString());
        QVERIFY(same_comp(q->composition, p->composition));
        // Nothing inside thermo is compared; the reader just has to have given the solute such an
        // object.
        QVERIFY(q->thermo);
    }

    QCOMPARE(b->ngases, a->ngases);
    QCOMPARE(b->gases.size(), a->gases.size());
    for (qsizetype i = 0; i < a->gases.size(); ++i) {
        const one_gas *p = a->gases.at(i), *q = b->gases.at(i);
        QCOMPARE(differing(*q, *p, jsdb::species_fields<one_gas>), QString());
        QCOMPARE(differing(*q, *p, jsdb::gas_fields), QString());
        QVERIFY(same_comp(q->composition, p->composition));
    }

    QCOMPARE(b->nsolids, a->nsolids);
    QCOMPARE(b->solids.size(), a->solids.size());
    for (qsizetype i = 0; i < a->solids.size(); ++i) {
        const one_solid *p = a->solids.at(i), *q = b->solids.at(i);
        QCOMPARE(differing(*q, *p, jsdb::species_fields<one_solid>), QString());
        QCOMPARE(differing(*q, *p, jsdb::solid_fields), QString());
        // These are positions in the list of solid reactions, so they hold only as long as both
        // lists have the same order. The row "solid reaction links follow the re-sorted list" in
        // faults() covers the case where the order changes.
        QCOMPARE(q->idrxns, p->idrxns);
        QCOMPARE(q->nrxns, p->nrxns);
        QVERIFY(same_comp(q->composition, p->composition));
    }

    // Compares two reaction lists, the written one first. It serves the aqueous, gas and solid
    // lists, whose records have the same type.
    const auto same_rxns = [&](const QList<one_rxn *> &pl, const QList<one_rxn *> &ql) {
        QCOMPARE(ql.size(), pl.size());
        for (qsizetype i = 0; i < pl.size(); ++i) {
            const one_rxn *p = pl.at(i), *q = ql.at(i);
            QCOMPARE(differing(*q, *p, jsdb::rxn_fields), QString());
            QCOMPARE(differing(*q, *p, jsdb::rxn_rate_fields), QString());
            QVERIFY(same_comp(q->elemental, p->elemental));
            QCOMPARE(q->composition->stoich, p->composition->stoich);
            QCOMPARE(q->composition->solute, p->composition->solute);
            QCOMPARE(q->composition->solute_id, p->composition->solute_id);
            QCOMPARE(q->composition->count, p->composition->count);
            QCOMPARE(differing(*q->eqk, *p->eqk, jsdb::eqk_fields), QString());
            QCOMPARE(q->eqk->count, p->eqk->count);
            QCOMPARE(q->eqk->order_idx, p->eqk->order_idx);
            QCOMPARE(q->eqk->coeff, p->eqk->coeff); // every digit
            QCOMPARE(q->eqk->quotient, p->eqk->quotient);
            QCOMPARE(q->eqk->eqkLog10, p->eqk->eqkLog10);
            QCOMPARE(q->eqk->temperature, p->eqk->temperature);
        }
    };
    same_rxns(a->rxnsAq, b->rxnsAq);
    same_rxns(a->rxnsGas, b->rxnsGas);
    same_rxns(a->rxnsSolid, b->rxnsSolid);
    // A QCOMPARE that fails inside the lambda returns from the lambda only, and this function
    // would run on. Without this check the lines below could index reaction lists that are shorter
    // than expected.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(b->nrxnsAq, 2);
    QCOMPARE(b->nrxnsGas, 1);
    QCOMPARE(b->nrxnsSolid, 2);
    // Element lists come from the species of the stoichiometry, first appearance first.
    QCOMPARE(b->rxnsAq.at(0)->elements, (QList<QString>{"Ca", "H", "C", "O"}));

    QCOMPARE(b->redoxpairs.size(), 1);
    const one_rxnRedox *rp = b->redoxpairs.at(0), *ap = a->redoxpairs.at(0);
    QCOMPARE(differing(*rp, *ap, jsdb::pair_fields<one_rxnRedox>), QString());
    QCOMPARE(rp->elemname, QString("Fe"));
    QCOMPARE(rp->rxnname, QString("Fe+++"));
    QCOMPARE(rp->solutenames, (QList<QString>{"Fe+++", "Fe++"}));
    // A pair read from a file carries names; its pointers to the element, the reaction and the
    // solutes stay unset. The writer has to manage with the names alone, which faults() checks in
    // the row on a pair without links.
    QVERIFY(!rp->element && !rp->redoxpair && rp->solutes.isEmpty());
    QCOMPARE(b->redoxgases.size(), 1);
    const one_rxnRedoxGas *rg = b->redoxgases.at(0), *ag = a->redoxgases.at(0);
    QCOMPARE(differing(*rg, *ag, jsdb::pair_fields<one_rxnRedoxGas>), QString());
    QCOMPARE(rg->elemname, QString("O2(g)"));
    QCOMPARE(rg->rxnname, QString("Fe+++"));
    QCOMPARE(rg->solutenames, (QList<QString>{"Fe++"}));

    QCOMPARE(b->nwaters, 2);
    QCOMPARE(b->waters.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const one_water *p = a->waters.at(i), *q = b->waters.at(i);
        // The index counts from 1 while the list and the file's member keys count from 0: the
        // water under "water_idx_0" has index 1.
        QCOMPARE(q->index, int(i + 1));
        QCOMPARE(differing(*q, *p, jsdb::water_fields), QString());
        QCOMPARE(q->alkElem, p->alkElem);
        QCOMPARE(q->statmixing, p->statmixing);
        QCOMPARE(q->stattitrate, p->stattitrate);
        QCOMPARE(q->redox, p->redox);
        QCOMPARE(q->composition.size(), p->composition.size());
        for (qsizetype k = 0; k < p->composition.size(); ++k) {
            const one_elementComp *c = p->composition.at(k), *d = q->composition.at(k);
            QCOMPARE(differing(*d, *c, jsdb::element_comp_fields), QString());
            QCOMPARE(d->solute, c->solute);
        }
        QCOMPARE(q->compositiongas.size(), p->compositiongas.size());
        for (qsizetype k = 0; k < p->compositiongas.size(); ++k) {
            const one_gasComp *g = p->compositiongas.at(k), *h = q->compositiongas.at(k);
            QCOMPARE(differing(*h, *g, jsdb::gas_comp_fields), QString());
        }
    }
    const one_water *w = b->waters.at(0), *v = a->waters.at(0);
    // The water's pH stays its own, apart from its result's.
    QCOMPARE(w->pHspcn, 8.05);
    QCOMPARE(w->results->resultpH, 8.04);
    // The gas swap is linked to the water's gas condition of that name.
    QCOMPARE(w->composition.at(0)->gascomp, w->compositiongas.at(0));
    const one_elementComp *o2 = w->redoxO2g, *o2a = v->redoxO2g;
    QCOMPARE(differing(*o2, *o2a, jsdb::o2_comp_fields()), QString());
    const one_water_mixModel *m = w->mixdata, *ma = v->mixdata;
    QVERIFY(m);
    QCOMPARE(differing(*m, *ma, jsdb::mix_fields), QString());
    // The second water has neither a mix model nor results. Both have to come back as null, since
    // code tells "none" from "present" by the pointer.
    QVERIFY(!b->waters.at(1)->mixdata);
    QVERIFY(!b->waters.at(1)->results);

    const one_water_result *r = w->results, *ra = v->results;
    QVERIFY(r);
    QCOMPARE(differing(*r, *ra, jsdb::result_fields), QString());
    QCOMPARE(r->soln_elem.size(), 2); // an empty element entry stays
    QCOMPARE(r->soln_elem.at(0)->element, QString("Ca"));
    QCOMPARE(r->soln_elem.at(0)->cMolar, 0.0102);
    QCOMPARE(r->soln_elem.at(0)->cmolal, 0.0104);
    QCOMPARE(r->soln_elem.at(0)->cppm, 412.5);
    const one_waterResult_solute *s = r->soln_aq.at(0);
    QCOMPARE(s->solute, QString("Ca++"));
    QCOMPARE(s->formula, QString("Ca+2"));
    QCOMPARE(s->cMolar, 0.009);
    QCOMPARE(s->cmolal, 0.0092);
    QCOMPARE(s->gamma, 0.25);
    QCOMPARE(s->activity, 0.0023);
    QCOMPARE(r->soln_gas.at(0)->solute, QString("CO2(g)"));
    QCOMPARE(r->soln_gas.at(0)->gamma, 0.99);
    QCOMPARE(r->soln_aqrxns.at(0)->name, QString("OH-"));
    QCOMPARE(r->soln_aqrxns.at(0)->formula, QString("OH-"));
    QCOMPARE(r->soln_aqrxns.at(0)->eqk10, -13.99);
    QCOMPARE(r->soln_solidrxns.at(0)->name, QString("Calcite"));
    QCOMPARE(r->soln_solidrxns.at(0)->eqk10, 1.85);
    QCOMPARE(r->soln_solidrxns.at(0)->sat, 0.62);
    // Redox on: the dissolved-oxygen ratio (k = 0), then the redox-pair entry (k = 1).
    QCOMPARE(r->comp, (QList<double>{0.5, 0.25}));
    QCOMPARE(r->label, (QList<QString>{"redox O2(g) solutes ratio ", "redox Fe+++ solutes ratio "}));
}

void test_jsdbfile_mgr::saves_byte_identical_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("source"); // read first and saved again; empty: the full batch
    QTest::addColumn<QString>("file");   // the project file the fixture names
    // The two rows cover different paths: the first checks the writer alone, the second also takes
    // an old file through the reader before it is saved.
    QTest::newRow("every stored field") << "full.jsdb" << "" << "full.jsdb";
    QTest::newRow("old format read and saved") << "old_format_saved.jsdb" << "old_format.jsdb"
                                               << "old_format.jsdb";
}

// The fixtures were written by the field-by-field writers that came before the field tables:
// what the program saves may not change by a byte.
void test_jsdbfile_mgr::saves_byte_identical()
{
    QFETCH(QString, fixture);
    QFETCH(QString, source);
    QFETCH(QString, file);
    // The batch of the second row is built from this manager's data. Declared first, the manager
    // is destroyed last and outlives the batch.
    jsdbfile_mgr mgr;
    std::unique_ptr<sbatch> batch;
    if (source.isEmpty()) {
        batch = full_batch(QString());
    } else {
        mgr.jsdbfile_json_read(data_file(qPrintable(source)));
        batch = batch_of(*mgr.sdata, QString());
    }
    // Saved through the real writer, with a relative target as the fixtures name it.
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process. The guard below puts it back even when a
    // check returns early, so later tests do not run inside the temporary folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    // The path is itself stored in the header. A relative name gives the same bytes on each run,
    // where the path of the temporary folder would differ from run to run.
    batch->sdata->file = file;
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    // The header carries the time of saving, the one part that differs between runs. It is
    // replaced by the constant date the fixtures hold before the bytes are compared.
    bytes.replace(QRegularExpression(R"("date": "[^"]*")").match(QString::fromUtf8(bytes)).captured().toUtf8(),
                  R"("date": "2026-01-01T00:00:00")");
    QFile expected(data_file(qPrintable(fixture)));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(bytes, expected.readAll());
}

void test_jsdbfile_mgr::save_streams_the_whole_document_data()
{
    // The row's word selects a change in the test body. A word the body does not know leaves the
    // batch as it is, which is how the first row, with no word, works.
    QTest::addColumn<QString>("change");
    QTest::newRow("every stored field") << "";
    QTest::newRow("no waters") << "no waters";
    QTest::newRow("twelve waters, keys out of number order") << "twelve";
    QTest::newRow("a water slot without water") << "null";
    QTest::newRow("texts to escape") << "escapes";
    QTest::newRow("any top object, written as given") << "object";
}

// A save writes its document piece by piece, a water at a time: the text must be the one the
// whole document gives, byte for byte.
void test_jsdbfile_mgr::save_streams_the_whole_document()
{
    QFETCH(QString, change);
    const QString file = path("streamed.jsdb");
    auto batch = full_batch(file);
    sim_data *sd = batch->sdata;
    if (change == "no waters")
        sd->waters.clear();
    if (change == "twelve") {
        // Ten more waters beside the fixture's two give the keys water_idx_0 to water_idx_11.
        // Sorted as text, water_idx_10 and water_idx_11 stand before water_idx_2, so writing the
        // waters simply in list order would give a different text from the whole document.
        for (int i = 0; i < 10; ++i) {
            auto *w = sd->adopt(batch->simData_init_water());
            w->name = QString("extra %1").arg(i);
            sd->waters.append(w);
        }
    }
    // The list may hold a null between two waters. The piecewise writer has to treat that slot
    // exactly as the whole document does.
    if (change == "null")
        sd->waters.insert(1, nullptr);
    if (change == "escapes") {
        // The two texts hold quotes, a backslash, line ends, a tab, a control character, a slash
        // and characters of two, three and four UTF-8 bytes, so that escaping is tried for each
        // kind.
        sd->waters.at(0)->name = QString::fromUtf8("sea \"water\"\n\t\\ \xc3\xa9 \xe4\xb8\xad \x01 /");
        sd->description = QString::fromUtf8("line one\r\nline \"two\" \xf0\x9f\x92\xa7");
    }
    // The count is a member of its own and does not follow the list. After the changes it is 0
    // without waters, 12 in the "twelve" row and 3 with the null slot.
    sd->nwaters = int(sd->waters.size());

    QByteArray expected;
    if (change == "object") {
        // An object that is no project at all, made to try the layout: empty arrays and objects at
        // several depths, arrays with mixed entries, booleans, null and a very small number.
        const QJsonObject top = QJsonDocument::fromJson(R"({"b": [], "a": {}, "c": {"d": [[], [{}], 1, true, null,
            "x", {"z": {"y": []}}], "e": 2.5, "f": -1e-300}, "header": {"compTag": 17}})").object();
        // A typing mistake in the literal would parse to an empty object, which the writer refuses
        // as nothing to write. This check shows the real cause.
        QVERIFY(!top.isEmpty());
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_write(batch.get(), top), 0);
        expected = QJsonDocument(top).toJson(QJsonDocument::Indented);
    } else {
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        // saved_bytes gives the text of the whole document to compare with, with the fixed date
        // already in its header.
        expected = saved_bytes(batch.get());
    }
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    const QString date = QRegularExpression(R"("date": "[^"]*")").match(QString::fromUtf8(bytes)).captured();
    // The "object" row has no date in its header, so the search finds nothing and there is nothing
    // to replace.
    if (!date.isEmpty())
        bytes.replace(date.toUtf8(), R"("date": "2026-01-01T00:00:00")");
    QCOMPARE(bytes, expected);
}

void test_jsdbfile_mgr::problem_lines_data()
{
    QTest::addColumn<QStringList>("path"); // where the document is changed; empty: nowhere
    QTest::addColumn<QJsonValue>("value");
    // A value that cannot be used costs just that value and leaves the status at 0. The rows with
    // another status are a missing section, a count of waters that is refused and texts that are
    // too long.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    // The common start of the lines about the first water. The x delimiter of the raw strings lets
    // the texts hold quotes and brackets in any order.
    const QString water = R"x(section "waters", "water_idx_0", key )x";
    QTest::newRow("clean document") << QStringList() << QJsonValue() << 0 << QString();
    // Scalars are stored as texts throughout, so even a sensible JSON number such as 25 is the
    // wrong kind of value. It is reported and read as empty.
    QTest::newRow("number for a text")
        << QStringList{"waters", "allwaters", "water_idx_0", "TC"} << QJsonValue(25) << 0
        << water + R"x("TC": holds a number, not a text; read as empty)x";
    QTest::newRow("list for a text")
        << QStringList{"solutes", "allsolutes", "Ca++", "charge"} << QJsonValue(QJsonArray{2}) << 0
        << R"x(section "solutes", "Ca++", key "charge": holds a list, not a text; read as empty)x";
    QTest::newRow("text that is no number")
        << QStringList{"control parameters", "csolvitmax"} << QJsonValue("ten") << 0
        << R"x(section "control parameters", key "csolvitmax": "ten" is not a valid value; the default is used)x";
    // "nan" and "inf" read as numbers, but no calculation can use them.
    QTest::newRow("NaN for a real")
        << QStringList{"waters", "allwaters", "water_idx_0", "pHspcn"} << QJsonValue("nan") << 0
        << water + R"x("pHspcn": "nan" is not a finite number; the default is used)x";
    QTest::newRow("infinity in capitals")
        << QStringList{"elements", "properties", "C", "molwt"} << QJsonValue("-INF") << 0
        << R"x(section "elements", "C", key "molwt": "-INF" is not a finite number; the default is used)x";
    // The line names the section, the record and the key. The levels between them, here "aqueous",
    // "allrxns" and "eqk", do not appear in it.
    QTest::newRow("infinity beside the table")
        << QStringList{"reactions", "aqueous", "allrxns", "OH-", "eqk", "satfactor"} << QJsonValue("+inf") << 0
        << R"x(section "reactions", "OH-", key "satfactor": "+inf" is not a finite number; the default is used)x";
    // The largest double is about 1.8e308, so the conversion of this text fails. It is therefore
    // reported as not valid, unlike "inf", which converts but is not finite.
    QTest::newRow("beyond the largest real")
        << QStringList{"waters", "allwaters", "water_idx_0", "pHcomp"} << QJsonValue("1e309") << 0
        << water + R"x("pHcomp": "1e309" is not a valid value; the default is used)x";
    QTest::newRow("unknown model")
        << QStringList{"waters", "allwaters", "water_idx_0", "activitymethod"} << QJsonValue("hueckel") << 0
        << water + R"x("activitymethod": "hueckel" is not a valid value; the default is used)x";
    // Options stored as numbers hold only the values their enums name.
    QTest::newRow("swap option beyond the four")
        << QStringList{"waters", "allwaters", "water_idx_0", "redoxO2g", "compoption"} << QJsonValue("7") << 0
        << water + R"x("compoption": "7" is not a valid value; the default is used)x";
    QTest::newRow("negative redox equation")
        << QStringList{"waters", "allwaters", "water_idx_0", "redoxO2g", "typeeqn"} << QJsonValue("-1") << 0
        << water + R"x("typeeqn": "-1" is not a valid value; the default is used)x";
    QTest::newRow("unknown species type")
        << QStringList{"reactions", "aqueous", "allrxns", "OH-", "type"} << QJsonValue("mineral") << 0
        << R"x(section "reactions", "OH-", key "type": "mineral" is not a valid value; the default is used)x";
    QTest::newRow("unknown database type")
        << QStringList{"header", "dbtype"} << QJsonValue("eq36_99") << 0
        << R"x(section "header", key "dbtype": unknown database type "eq36_99"; read as "eq36_96_cmp")x";
    // The section is there but empty, and that counts as missing. The status is the code of the
    // section.
    QTest::newRow("section missing") << QStringList{"elements"} << QJsonValue(QJsonObject()) << 1301
                                     << R"x(section "elements": missing or empty (code 1301))x";
    // The declared count is checked against the records but does not decide how many are read: the
    // two gases stay and the status stays 0.
    QTest::newRow("count that does not match")
        << QStringList{"gases", "ngases"} << QJsonValue("5") << 0 << R"x(section "gases": declares 5 records, 2 found)x";
    // Valid places for two waters are 1 and 2. With 7 the water is dropped, yet the status stays 0
    // because the rest of the document is good.
    QTest::newRow("water beyond the list")
        << QStringList{"waters", "allwaters", "water_idx_1", "index"} << QJsonValue("7") << 0
        << R"x(section "waters", "water_idx_1", key "index": 7 is not a place among the 2 waters listed; the water is not read)x";
    // Emptying the list of gas conditions leaves the condition of C naming a gas that can no
    // longer be found, so the link between the two cannot be made.
    QTest::newRow("gas condition without its gas")
        << QStringList{"waters", "allwaters", "water_idx_0", "compositiongas"} << QJsonValue(QJsonArray()) << 0
        << R"x(section "waters", "sea water": the condition of C names the gas "CO2(g)", which is not among its gas conditions)x";
    // Refused: a count that places no water, texts longer than the pages hold.
    const QString noCount =
        R"x(section "waters", key "nwaters": "%1" is not a count of waters; the waters are not read (code 1802))x";
    // "1e12" is not written as an integer, "-1" is negative and "99999999999" is beyond the
    // 2147483647 an int can hold. A count that merely exceeds the list, such as 2000000000, is
    // accepted; faults() has a row for it.
    for (const char *count : {"1e12", "-1", "99999999999"})
        QTest::newRow(qPrintable(QString("count %1").arg(count)))
            << QStringList{"waters", "nwaters"} << QJsonValue(count) << 1802 << noCount.arg(count);
    // The number 2 is even the right count, but as a JSON number and not a text it is refused like
    // the others.
    QTest::newRow("count that is no text")
        << QStringList{"waters", "nwaters"} << QJsonValue(2) << 1802
        << R"x(section "waters", key "nwaters": is not a count of waters written as a text; the waters are not read (code 1802))x";
    // 32768 is one more than the limit, so this is the shortest name that is refused. In contrast
    // to a value that does not parse, a text that is too long stops the reading of the whole file.
    QTest::newRow("water name longer than a name field")
        << QStringList{"waters", "allwaters", "water_idx_1", "name"} << QJsonValue(QString(32768, 'n')) << 1002
        << R"x(section "waters", "water_idx_1", key "name": a text of 32768 characters, more than the 32767 a name can hold; the file is not read)x";
    // 1 << 20 is 1048576, the longest description allowed, and one character is added to pass it.
    QTest::newRow("description longer than a notes box")
        << QStringList{"header", "description"} << QJsonValue(QString((1 << 20) + 1, 'd')) << 1002
        << R"x(section "header", key "description": a text of 1048577 characters, more than the 1048576 a description can hold; the file is not read)x";
    // Keys have the same limit as names, and a key has no key of its own to report, so the line
    // gives just the section and the length. with() adds the long key as a new solute.
    QTest::newRow("species key longer than a name")
        << QStringList{"solutes", "allsolutes", QString(32768, 'k')} << QJsonValue(QJsonObject()) << 1002
        << R"x(section "solutes": a key of 32768 characters, more than the 32767 a name can hold; the file is not read)x";
}

// Every problem is a readable line naming the section, the record and the key.
void test_jsdbfile_mgr::problem_lines()
{
    // This local hides the member function path(). The test needs no file name, as it hands the
    // document to the manager as bytes.
    QFETCH(QStringList, path);
    QFETCH(QJsonValue, value);
    QFETCH(int, status);
    QFETCH(QString, line);
    auto batch = full_batch(QString());
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    if (!path.isEmpty())
        top = with(top, path, value);
    jsdbfile_mgr mgr;
    const jsdb_report report = mgr.read_document(QJsonDocument(top).toJson());
    QCOMPARE(report.status, status);
    // The clean document has to give an empty report. The other rows just look for their line
    // among the problems, because one change may bring further lines with it.
    if (line.isEmpty())
        QCOMPARE(report.problems, QStringList());
    else
        QVERIFY2(report.problems.contains(line), qPrintable(report.problems.join('\n')));
    // The report handed back and the one the manager keeps have to agree, as callers may use
    // either.
    QCOMPARE(mgr.last_report().problems, report.problems);
}

void test_jsdbfile_mgr::sections_in_sorted_order_and_stable_save()
{
    const QString file = path("order.jsdb");
    auto batch = full_batch(file);
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_new(batch.get()), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    // A UTF-8 byte order mark in front would be three extra bytes before the opening brace.
    QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
    QVERIFY(text.contains("\n    \"control parameters\": {"));
    const QStringList order = {"control parameters", "elements", "gases", "header", "reactions",
                               "redox", "solids", "solutes", "waters"};
    // The search starts at -1, which is also what indexOf gives for a key that is not found.
    // Demanding a greater position each time therefore catches a missing section as well as one
    // out of order.
    qsizetype at = -1;
    for (const QString &key : order) {
        // The order has to be looked for in the bytes. QJsonObject sorts its keys itself, so the
        // keys of a parsed file would come out sorted whatever order the file has.
        const qsizetype next = text.indexOf("\n    \"" + key.toUtf8() + "\": {");
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }
    QCOMPARE(read_json(file).keys(), order);
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                .match(dig(read_json(file), {"header", "date"}).toString())
                .hasMatch());
    // The tag is written as a JSON number, while an old file holds it as text; old_format_file
    // covers the reading of that form.
    QCOMPARE(dig(read_json(file), {"header", "compTag"}), QJsonValue(1784593476));

    // Reading and saving again changes nothing but the header's date.
    jsdbfile_mgr mgr;
    QVERIFY(!mgr.jsdbfile_json_read(file));
    sbatch again;
    again.simtype = mgr.simtype;
    // The batch borrows the data just read by exchanging pointers, without a copy. A second
    // exchange after the save gives both objects back what they started with before they are
    // destroyed.
    std::swap(again.sdata, mgr.sdata);
    again.sdata->file = path("order2.jsdb");
    again.sdata->nameO2aq = "O2(aq)"; // a batch's essential names come from its database
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(&again), 0);
    std::swap(again.sdata, mgr.sdata);
    keep_seed(file, "-first");
    keep_seed(path("order2.jsdb"), "-second");
    QJsonObject first = read_json(file), second = read_json(path("order2.jsdb"));
    first = without(first, {"header", "date"});
    // The second save went to another path, and the header stores that path. The first document
    // gets the same value, so that the comparison is about everything else.
    first = with(first, {"header", "file"}, path("order2.jsdb"));
    second = without(second, {"header", "date"});
    QCOMPARE(second, first);
}

void test_jsdbfile_mgr::missing_section_codes_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("flag");
    // The flag is true exactly where a code is expected. Solids and redox pairs may be absent from
    // a project, so their rows expect neither.
    QTest::newRow("none missing") << QString() << 0 << false;
    QTest::newRow("header") << "header" << 1101 << true;
    QTest::newRow("control parameters") << "control parameters" << 1201 << true;
    QTest::newRow("elements") << "elements" << 1301 << true;
    QTest::newRow("gases") << "gases" << 1401 << true;
    QTest::newRow("solutes") << "solutes" << 1501 << true;
    QTest::newRow("solids report none") << "solids" << 0 << false;
    QTest::newRow("reactions") << "reactions" << 1601 << true;
    QTest::newRow("redox reports none") << "redox" << 0 << false;
    QTest::newRow("waters") << "waters" << 1801 << true;
}

void test_jsdbfile_mgr::missing_section_codes()
{
    QFETCH(QString, section);
    QFETCH(int, code);
    QFETCH(bool, flag);
    auto batch = full_batch(path("sections.jsdb"));
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    if (!section.isEmpty())
        top.insert(section, QJsonObject()); // present but empty counts as missing
    // ignoreMessage does more than keep the output quiet: the test also fails if the message never
    // comes. This checks that the debug line ends with the code of the section.
    if (code != 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: errors count reading jsdb file .*"
                                                            + QString::number(code)));
    bool result = false;
    auto mgr = read_back(top, "missing.jsdb", &result);
    QVERIFY(mgr);
    QCOMPARE(result, flag);

    jsdbfile_mgr fresh;
    // The single readers share the state of one manager. Header and control parameters go first
    // because later readers build on them; the format code, for example, decides how waters are
    // placed.
    fresh.json_read_header(top);
    fresh.json_read_ctrlparameters(top);
    // The lambdas refer to the local manager, so the table may be used only inside this function.
    // It maps the section name of a row to the reader whose return value is checked.
    const QHash<QString, std::function<int(QJsonObject)>> readers = {
        {"header", [&](QJsonObject t) { return fresh.json_read_header(t); }},
        {"control parameters", [&](QJsonObject t) { return fresh.json_read_ctrlparameters(t); }},
        {"elements", [&](QJsonObject t) { return fresh.json_read_elements(t); }},
        {"gases", [&](QJsonObject t) { return fresh.json_read_gases(t); }},
        {"solutes", [&](QJsonObject t) { return fresh.json_read_solutes(t); }},
        {"solids", [&](QJsonObject t) { return fresh.json_read_solids(t); }},
        {"reactions", [&](QJsonObject t) { return fresh.json_read_rxns(t); }},
        {"redox", [&](QJsonObject t) { return fresh.json_read_redox(t); }},
        {"waters", [&](QJsonObject t) { return fresh.json_read_waters(t); }},
    };
    if (!section.isEmpty())
        QCOMPARE(readers.value(section)(top), code);
    // A missing header leaves the old-format code and the preset tags.
    if (section == "header") {
        QCOMPARE(mgr->sdata->formatcode, 240101);
        QCOMPARE(mgr->sdata->dbtype, thermo_data_type(7));
        QCOMPARE(mgr->sdata->versionSim, QString("1.0.3"));
    }
    // With the whole section missing the presets stay, 101 and 1e-42. With the section present but
    // a key absent or zero, other values apply, 31 and 1e-36, as control_corrections shows.
    if (section == "control parameters") {
        QCOMPARE(mgr->sdata->ctrlset->csolvitmax, 101);
        QCOMPARE(mgr->sdata->ctrlset->csolvcmin, 1e-42);
        QVERIFY(mgr->sdata->ctrlset->dbaccess);
    }
    // The other sections are read all the same.
    if (section != "elements")
        QCOMPARE(mgr->sdata->elements.size(), 4);
    if (section != "waters")
        QCOMPARE(mgr->sdata->waters.size(), 2);
}

void test_jsdbfile_mgr::unreadable_file_reports_every_code()
{
    // A file that does not exist and one that does not parse are treated alike: each section that
    // has a code is reported, and solids and redox, which have none, do not appear.
    for (const QString &p : {path("does-not-exist.jsdb"), data_file("not_json.jsdb")}) {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "^JM: errors count reading jsdb file .*QList\\(1101, 1201, 1301, 1401, 1501, 1601, 1801\\)$"));
        jsdbfile_mgr mgr;
        QVERIFY(mgr.jsdbfile_json_read(p));
        QCOMPARE(mgr.sdata->formatcode, 240101);
        QVERIFY(mgr.sdata->waters.isEmpty());
        // Even after a failed read there is a control set, so code that uses it need not check for
        // a failed file first.
        QVERIFY(mgr.sdata->ctrlset);
    }
}

void test_jsdbfile_mgr::what_is_no_file_is_not_opened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("directory") << "directory" << "a directory";
    QTest::newRow("FIFO") << "FIFO" << "a FIFO (named pipe)";
    QTest::newRow("device") << "device" << "a character device";
}

// Read as a file that cannot be opened, naming the path and what it is; a FIFO is not
// opened at all, where the open would wait for a writer until killed.
void test_jsdbfile_mgr::what_is_no_file_is_not_opened()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    // Given a name as template, QTemporaryDir makes a folder with a unique ending. Each row gets a
    // new one, so mkdir and mkfifo do not meet a leftover of the same name.
    QTemporaryDir here(path("kinds"));
    QString p = here.filePath("p.jsdb");
    if (kind == "directory")
        QVERIFY(QDir().mkdir(p));
    else if (kind == "FIFO")
        QVERIFY(::mkfifo(QFile::encodeName(p).constData(), 0600) == 0);
    else
        p = "/dev/null";
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### jsdb file not read "));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: errors count reading jsdb file "));
    jsdbfile_mgr mgr;
    const jsdb_report r = mgr.read_file(p);
    QCOMPARE(r.codes, (QList<int>{1101, 1201, 1301, 1401, 1501, 1601, 1801}));
    // value(0) gives an empty text when there are no problems, so the check then fails with a
    // readable difference, where at(0) would stop the program.
    QCOMPARE(r.problems.value(0), QStringLiteral("the file \"%1\" cannot be read: it is %2, not a regular file").arg(p, what));
    QVERIFY(mgr.sdata->waters.isEmpty());
}

void test_jsdbfile_mgr::invalid_utf8_is_replaced()
{
    jsdbfile_mgr mgr;
    // Reading an empty header first reports its code and leaves the presets in place; the parse
    // after it has to replace them.
    QCOMPARE(mgr.json_read_header(QJsonObject()), 1101);
    // The byte 0xff cannot occur in UTF-8. It becomes one replacement character, and the format
    // tag after it is still read, so one bad byte does not cost the rest of the header.
    mgr.jsdbfile_json_parse("{\"header\": {\"description\": \"caf\xff\", \"format\": \"jsdb.260801\"}}");
    QCOMPARE(mgr.sdata->description, QString("caf") + QChar(QChar::ReplacementCharacter));
    QCOMPARE(mgr.sdata->formatcode, 260801);
}

void test_jsdbfile_mgr::water_placement_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("nwaters");
    QTest::addColumn<QStringList>("list");
    // Blocks as "key=name:index" (index absent: no "index" key).
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QString>("log");

    QStringList twelve, twelveNames, twelveList;
    QList<int> twelveIdx;
    for (int i = 0; i < 12; ++i) {
        // Block i has index i + 1. The keys come sorted as text, water_idx_10 right after
        // water_idx_1, yet the names are expected in number order: the place is taken from "index"
        // and not from the order of the keys.
        twelve << QString("water_idx_%1=w%1:%2").arg(i).arg(i + 1);
        twelveNames << QString("w%1").arg(i);
        twelveIdx << i + 1;
    }
    QTest::newRow("current: twelve waters by index") << "jsdb.260801" << "12" << twelveNames << twelve
                                                     << twelveNames << twelveIdx << QString();
    // Both blocks claim place 1, and b, read second, replaces a. Nothing fills the second slot, so
    // it is removed. The log counts slots from 0 and gives the listed name of the slot, hence "1"
    // and "b".
    QTest::newRow("current: later block of one index wins")
        << "jsdb.260801" << "2" << QStringList{"a", "b"}
        << QStringList{"water_idx_0=a:1", "water_idx_1=b:1"} << QStringList{"b"} << QList<int>{1}
        << "JR ## removing allocated space for water  1 \"b\"";
    // The slot without a block is removed, but the waters that remain keep their indexes: 1 and 3,
    // without closing the gap.
    QTest::newRow("current: missing block removes its slot")
        << "jsdb.260801" << "3" << QStringList{"a", "b", "c"}
        << QStringList{"water_idx_0=a:1", "water_idx_2=c:3"} << QStringList{"a", "c"}
        << QList<int>{1, 3} << "JR ## removing allocated space for water  1 \"b\"";
    // Old files have no index. The place comes from the name in the list, the index from the order
    // of the keys: alpha sorts before sw, so alpha gets 1 and sw gets 2 although sw is listed
    // first.
    QTest::newRow("old: placed by name, indexes follow key order")
        << "jsdb.240101" << "2" << QStringList{"sw", "alpha"}
        << QStringList{"sw=sw:", "alpha=alpha:"} << QStringList{"sw", "alpha"} << QList<int>{2, 1}
        << QString();
    QTest::newRow("old: names compared with case ignored")
        << "" << "1" << QStringList{"Sea"} << QStringList{"x=sea:"} << QStringList{"sea"}
        << QList<int>{1} << QString();
    // Both blocks match the first "a" of the list, and the later one stays there with index 2. The
    // second slot of the list remains empty and is removed.
    QTest::newRow("old: two blocks of one name keep the later")
        << "jsdb.240101" << "2" << QStringList{"a", "a"} << QStringList{"k1=a:", "k2=a:"}
        << QStringList{"a"} << QList<int>{2} << "JR ## removing allocated space for water  1 \"a\"";
    QTest::newRow("old: name not listed is dropped")
        << "jsdb.240101" << "1" << QStringList{"a"} << QStringList{"a=a:", "b=b:"}
        << QStringList{"a"} << QList<int>{1} << "JR: ## water names mismatch : [ \"b\" ]";
}

void test_jsdbfile_mgr::water_placement()
{
    QFETCH(QString, format);
    QFETCH(QString, nwaters);
    QFETCH(QStringList, list);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, indexes);
    QFETCH(QString, log);

    QJsonObject all;
    for (const QString &b : blocks) {
        const QString key = b.section('=', 0, 0);
        const QString name = b.section('=', 1).section(':', 0, 0);
        // "water_idx_0=a:1" splits into the key water_idx_0, the name a and the index 1. "sw=sw:"
        // leaves the index empty, and the block is then built without that key, as old files have
        // it.
        const QString index = b.section(':', 1);
        QJsonObject w{{"name", name}};
        if (!index.isEmpty())
            w.insert("index", index);
        all.insert(key, w);
    }
    const QJsonObject top{{"header", QJsonObject{{"format", format}}},
                          {"waters", QJsonObject{{"nwaters", nwaters},
                                                 {"list", QJsonArray::fromStringList(list)},
                                                 {"allwaters", all}}}};
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    jsdbfile_mgr mgr;
    // The header has to be read before the waters, since its format code chooses between placing
    // by index and placing by name.
    mgr.json_read_header(top);
    mgr.json_read_ctrlparameters(top);
    // A dropped or replaced water is not an error of the section, so the result is 0 in all rows.
    QCOMPARE(mgr.json_read_waters(top), 0);
    QStringList got;
    QList<int> idx;
    for (const one_water *w : mgr.sdata->waters) {
        got << w->name;
        idx << w->index;
    }
    QCOMPARE(got, names);
    QCOMPARE(idx, indexes);
    // The count is corrected to the waters really kept and does not stay at what the file
    // declared: "3" with one block missing becomes 2.
    QCOMPARE(mgr.sdata->nwaters, int(names.size()));
}

void test_jsdbfile_mgr::old_format_file()
{
    // A file of an older release: no format tag, waters keyed by name without index,
    // element "name" in place of "symbol", "compTag" as text, no dates, "aux" types.
    jsdbfile_mgr mgr;
    QVERIFY(!mgr.jsdbfile_json_read(data_file("old_format.jsdb")));
    const sim_data *sd = mgr.sdata;
    QCOMPARE(sd->formatcode, 240101);
    QCOMPARE(sd->compTag, 17);
    QCOMPARE(mgr.project_name(), QString("old_format"));

    QCOMPARE(sd->elements.size(), 2);
    QCOMPARE(sd->elements.at(0)->symbol, QString("Ca"));
    QCOMPARE(sd->elements.at(0)->cvtmtoppm, 40078.0); // derived from molwt
    QCOMPARE(sd->elements.at(1)->symbol, QString("H"));
    QCOMPARE(sd->elements.at(1)->basis_id, 0);

    QCOMPARE(sd->solutes.size(), 2);
    QCOMPARE(sd->solutes.at(0)->type, int(redox)); // "aux"
    QCOMPARE(sd->solutes.at(1)->composition->element.size(), 0);

    QCOMPARE(sd->rxnsAq.size(), 2);
    QCOMPARE(sd->rxnsAq.at(0)->name, QString("CaOH+"));
    QCOMPARE(sd->rxnsAq.at(0)->satfactor, 1.0);
    QCOMPARE(sd->rxnsAq.at(0)->rdxcratio, 0.0);
    QCOMPARE(sd->rxnsAq.at(0)->adjust, 0.0);
    QCOMPARE(sd->rxnsAq.at(0)->composition->solute_id, QList<int>{0});
    QCOMPARE(sd->rxnsAq.at(1)->eqk->coeff, QList<double>{-0.0434435});
    QVERIFY(sd->rxnsGas.isEmpty());

    QCOMPARE(sd->waters.size(), 2);
    const one_water *sw = sd->waters.at(0);
    QCOMPARE(sw->name, QString("sw"));
    // sw comes first in the list but second among the sorted keys, after alpha. Without a stored
    // index it is numbered by key order, as in the old-format rows of water_placement.
    QCOMPARE(sw->index, 2);
    QCOMPARE(sw->alkElem, QString("H"));
    QCOMPARE(sw->alkmeq, 0.002);
    QCOMPARE(sw->activitymethod, ac_dh_bdot); // unknown text, then the default
    QCOMPARE(sw->composition.size(), 1);           // the entry without element is dropped
    QCOMPARE(sw->composition.at(0)->solute, QString("Ca"));
    QCOMPARE(sw->composition.at(0)->satfactor, 0.0);
    QVERIFY(sw->mixdata);
    QCOMPARE(sw->mixdata->symbolelement, QString("Ca"));
    QVERIFY(sw->mixdata->titrationph);
    QVERIFY(!sw->results);
    QCOMPARE(sd->waters.at(1)->name, QString("alpha"));
    QCOMPARE(sd->waters.at(1)->index, 1);
    QVERIFY(sd->waters.at(1)->results);
    QVERIFY(sd->waters.at(1)->results->converged);
}

void test_jsdbfile_mgr::control_corrections_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "-" removes the key
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    // Zero, a negative number, a text that is no number and an absent key all end in the same
    // value, 31. The later row with 301 shows that a large count is kept as it stands.
    QTest::newRow("csolvitmax 0") << "csolvitmax" << "0" << "csolvitmax" << 31.0;
    QTest::newRow("csolvitmax -5") << "csolvitmax" << "-5" << "csolvitmax" << 31.0;
    QTest::newRow("csolvitmax abc") << "csolvitmax" << "abc" << "csolvitmax" << 31.0;
    QTest::newRow("csolvitmax absent") << "csolvitmax" << "-" << "csolvitmax" << 31.0;
    QTest::newRow("csolvitmax 301") << "csolvitmax" << "301" << "csolvitmax" << 301.0;
    QTest::newRow("pivottol 0 sets its flag") << "pivottol" << "0" << "pivottolchkb" << 1.0;
    // One bad value can correct two members: a zero csolvcmin sets csolvcmax to 25 as well as
    // itself to 1e-36, so that the pair fits together. A row checks one member, hence two rows for
    // one change.
    QTest::newRow("csolvcmin 0 resets cmax") << "csolvcmin" << "0" << "csolvcmax" << 25.0;
    QTest::newRow("csolvcmin 0 resets cmin") << "csolvcmin" << "0" << "csolvcmin" << 1e-36;
    QTest::newRow("csolvcmax 0 sets clip") << "csolvcmax" << "0" << "csolvclip" << 1.0;
    QTest::newRow("csdxreset 0 resets bound") << "csdxreset" << "0" << "csdxbound" << 5.0;
    QTest::newRow("csjtrim 0") << "csjtrim" << "0" << "csjtrim" << 1e-12;
    QTest::newRow("csjtrim 0 sets its flag") << "csjtrim" << "0" << "csjtrimflag" << 1.0;
    QTest::newRow("cscbtrim absent") << "cscbtrim" << "-" << "cscbtrim" << 1e-10;
    QTest::newRow("csalktrim 0 sets trim flag") << "csalktrim" << "0" << "cstrimchkb" << 1.0;
    // Not every key has a correction. This one simply stays at zero when it is absent.
    QTest::newRow("tlimithigh absent stays 0") << "tlimithigh" << "-" << "tlimithigh" << 0.0;
    // Flags are read as integers and anything other than zero is true. The word "true" is not an
    // integer and therefore gives false.
    QTest::newRow("dbaccess 2 is true") << "dbaccess" << "2" << "dbaccess" << 1.0;
    QTest::newRow("dbaccess true is false") << "dbaccess" << "true" << "dbaccess" << 0.0;
}

void test_jsdbfile_mgr::control_corrections()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(double, expected);
    auto batch = full_batch(QString());
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    top = value == "-" ? without(top, {"control parameters", key})
                       : with(top, {"control parameters", key}, value);
    jsdbfile_mgr mgr;
    QCOMPARE(mgr.json_read_ctrlparameters(top), 0);
    const one_ctrlset *cs = mgr.sdata->ctrlset;
    // The table is built after the read and so holds the corrected values. Flags and integers are
    // converted to double, which lets one column of expected values serve them all.
    const QHash<QString, double> fields = {
        {"csolvitmax", cs->csolvitmax}, {"pivottolchkb", cs->pivottolchkb},
        {"csolvcmax", cs->csolvcmax},   {"csolvcmin", cs->csolvcmin},
        {"csolvclip", cs->csolvclip},   {"csdxbound", cs->csdxbound},
        {"csjtrim", cs->csjtrim},       {"csjtrimflag", cs->csjtrimflag},
        {"cscbtrim", cs->cscbtrim},     {"cstrimchkb", cs->cstrimchkb},
        {"tlimithigh", cs->tlimithigh}, {"dbaccess", cs->dbaccess},
    };
    // value() gives 0 for a name that is not in the table, and some rows expect 0. Without this
    // check a misspelt field name in such a row would pass.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
}

void test_jsdbfile_mgr::non_finite_text_named_with_its_byte_data()
{
    // The text has to match the saved file exactly, spaces and digits included, because it is
    // searched for in the raw bytes. A change of these values in the fixture batch has to be
    // repeated here.
    QTest::addColumn<QByteArray>("from"); // a member of the saved file
    QTest::addColumn<QByteArray>("to");   // what it becomes
    QTest::addColumn<QString>("line");    // the end of the problem line; %1 the byte of the text
    QTest::newRow("pH of a water") << QByteArray(R"x("pHspcn": "8.05")x") << QByteArray(R"x("pHspcn": "nan")x")
                                   << R"x(key "pHspcn": "nan" at byte %1 is not a finite number; the default is used)x";
    QTest::newRow("log K coefficient beside the table")
        << QByteArray(R"x("coeff": "12.345678901234567")x") << QByteArray(R"x("coeff": "-INF")x")
        << R"x(key "coeff": "-INF" at byte %1 is not a finite number; the default is used)x";
    QTest::newRow("a control parameter")
        << QByteArray(R"x("tlimithigh": "275.5")x") << QByteArray(R"x("tlimithigh": "inf")x")
        << R"x(section "control parameters", key "tlimithigh": "inf" at byte %1 is not a finite number; the default is used)x";
}

void test_jsdbfile_mgr::non_finite_text_named_with_its_byte()
{
    // A project file read in parts names the byte where a number that is not finite stands.
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, line);
    const QString file = path("bytes.jsdb");
    QFile::remove(file);
    auto batch = full_batch(file);
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The first occurrence is the one replaced, so exactly one value in the file is not finite.
    const qsizetype member = bytes.indexOf(from);
    QVERIFY2(member >= 0, from.constData());
    bytes.replace(member, from.size(), to);
    // The reported byte is that of the opening quote of the value, counted from 0. In "pHspcn":
    // "nan" the key with its quotes takes 8 bytes, the colon stands at 8 and the quote at 10, so
    // the line has to name member + 10.
    const qsizetype quote = member + to.indexOf(": \"") + 2;
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    jsdbfile_mgr mgr;
    // The byte is named when a file is read. read_document, used in problem_lines, gives the same
    // kind of line without it.
    const jsdb_report report = mgr.read_file(file);
    const QString expected = line.arg(quote);
    // The expected text is the end of the line; section and record may stand before it.
    QVERIFY2(std::any_of(report.problems.cbegin(), report.problems.cend(),
                         [&](const QString &p) { return p.endsWith(expected); }),
             qPrintable(expected + "\n" + report.problems.join('\n')));
    // The changed value must be the sole complaint, so the rest of the file was read without
    // trouble.
    QCOMPARE(report.problems.size(), 1);
}

void test_jsdbfile_mgr::non_finite_numbers_are_never_saved_data()
{
    QTest::addColumn<int>("which"); // the value made not finite
    QTest::addColumn<QString>("line");
    const QString refused = "; no reader takes it, nothing is saved";
    QTest::newRow("pH of a water NaN") << 0 << R"x(section "waters", "water_idx_0", key "pHspcn": the number nan is not finite)x" + refused;
    QTest::newRow("molar mass infinite") << 1 << R"x(section "elements", "C", key "molwt": the number inf is not finite)x" + refused;
    // The name of the reaction is filled in by the test from the batch itself, so the row does not
    // depend on which reaction comes first.
    QTest::newRow("log K coefficient, every digit, -inf")
        << 2 << R"x(section "reactions", "%1", key "coeff": the number -inf is not finite)x" + refused;
}

void test_jsdbfile_mgr::non_finite_numbers_are_never_saved()
{
    // A save with a real that is not finite is refused naming it; the old file stays whole.
    QFETCH(int, which);
    QFETCH(QString, line);
    const QString file = path("finite.jsdb");
    QFile::remove(file);
    auto batch = full_batch(file);
    sim_data *sd = batch->sdata;
    // A good save comes first, to have a file that the refused one must leave alone.
    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    if (which == 0)
        sd->waters.at(0)->pHspcn = std::nan("");
    else if (which == 1)
        sd->elements.at(0)->molwt = std::numeric_limits<double>::infinity();
    else
        sd->rxnsAq.at(0)->eqk->coeff[1] = -std::numeric_limits<double>::infinity();
    // Just one row has the placeholder; calling arg() on the others would print a Qt warning about
    // a missing argument.
    if (line.contains("%1"))
        line = line.arg(sd->rxnsAq.at(0)->name);
    QTest::ignoreMessage(QtDebugMsg, qPrintable("JM: #### " + line));
    const jsdb_report r = jsdbfile_mgr::write_file(batch.get());
    QCOMPARE(r.status, jsdbfile_mgr::err_write_not_finite);
    QCOMPARE(r.problems, QStringList{line});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // The pattern also matches names that go on after ".jsdb", and hidden files are included, so a
    // temporary left beside the project would appear in the list.
    QCOMPARE(QDir(dir.path()).entryList({"finite.jsdb*"}, QDir::Files | QDir::Hidden), QStringList{"finite.jsdb"});

    // What reads "nan" from a file holds a number a calculation can use.
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    // The same rule seen from the reader: a "NaN" in the document is not taken over, and each
    // water that was read has a finite pH.
    top = with(top, {"waters", "allwaters", "water_idx_0", "pHspcn"}, QJsonValue("NaN"));
    jsdbfile_mgr mgr;
    mgr.read_document(QJsonDocument(top).toJson());
    QVERIFY(mgr.sdata->waters.size() > 0);
    // as_const keeps the loop from detaching, that is copying, the shared Qt list.
    for (const one_water *w : std::as_const(mgr.sdata->waters))
        QVERIFY(std::isfinite(w->pHspcn));
}

void test_jsdbfile_mgr::scalar_conventions_data()
{
    // Element values as read: each row sets one key of the first element.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    QTest::newRow("flag 1") << "inuse" << QJsonValue("1") << "inuse" << 1.0;
    QTest::newRow("flag -1") << "inuse" << QJsonValue("-1") << "inuse" << 1.0;
    // A flag has to be a text. The JSON number 1 and the JSON boolean true are of the wrong kind
    // and are read as empty, which means false.
    QTest::newRow("flag as JSON number") << "inuse" << QJsonValue(1) << "inuse" << 0.0;
    QTest::newRow("flag as JSON boolean") << "inuse" << QJsonValue(true) << "inuse" << 0.0;
    QTest::newRow("flag yes") << "inuse" << QJsonValue("yes") << "inuse" << 0.0;
    QTest::newRow("six digits exact") << "molwt" << QJsonValue("2e-15") << "molwt" << 2e-15;
    QTest::newRow("real as JSON number") << "molwt" << QJsonValue(40.0) << "molwt" << 0.0;
    // 3000000000 is above the 2147483647 an int can hold. The result is 0, not a number wrapped
    // round to a negative one.
    QTest::newRow("integer out of range") << "tag" << QJsonValue("3000000000") << "tag" << 0.0;
    // An undefined value is the mark for removing the key; the test body checks for it.
    QTest::newRow("basis_id absent") << "basis_id" << QJsonValue(QJsonValue::Undefined) << "basis_id" << 0.0;
    // The stored -1 is replaced by the molar mass times 1000: 12.011 for carbon gives 12011. A
    // positive value such as the 55 of the next row is left as it is.
    QTest::newRow("cvtmtoppm -1 derived") << "cvtmtoppm" << QJsonValue("-1") << "cvtmtoppm" << 12011.0;
    QTest::newRow("cvtmtoppm 55 kept") << "cvtmtoppm" << QJsonValue("55") << "cvtmtoppm" << 55.0;
}

void test_jsdbfile_mgr::scalar_conventions()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, field);
    QFETCH(double, expected);
    auto batch = full_batch(QString());
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    top = value.isUndefined() ? without(top, {"elements", "properties", "C", key})
                              : with(top, {"elements", "properties", "C", key}, value);
    jsdbfile_mgr mgr;
    QCOMPARE(mgr.json_read_elements(top), 0);
    // The patch works on elements that are already in memory, so it has to follow their reading.
    mgr.json_read_patch();
    const one_element *el = mgr.sdata->elements.at(0);
    QCOMPARE(el->symbol, QString("C"));
    const QHash<QString, double> fields = {{"inuse", el->iduse},     {"molwt", el->molwt},
                                           {"tag", double(el->tag)}, {"basis_id", double(el->basis_id)},
                                           {"cvtmtoppm", el->cvtmtoppm}};
    QCOMPARE(fields.value(field), expected);
}

void test_jsdbfile_mgr::read_fixups()
{
    auto batch = full_batch(QString());
    QJsonObject top = jsdbfile_mgr::json_document(batch.get());
    // Unknown activity models and swap options become the defaults; a gas name differing in
    // case stays unlinked.
    top = with(top, {"waters", "allwaters", "water_idx_0", "activitymethod"}, "nonsense");
    top = with(top, {"waters", "allwaters", "water_idx_0", "activitywater"}, "");
    top = with(top, {"waters", "allwaters", "water_idx_0", "redoxO2g", "compoption"}, "4");
    // with() cannot step into an array, so the list is taken out, its first entry is changed and
    // the whole list is put back.
    QJsonArray comp = dig(top, {"waters", "allwaters", "water_idx_0", "composition"}).toArray();
    QJsonObject c0 = comp.at(0).toObject();
    // The water's gas condition is named "CO2(g)". The link needs the exact spelling, although the
    // species lookups further down ignore case.
    c0.insert("gasname", "co2(g)");
    comp.replace(0, c0);
    top = with(top, {"waters", "allwaters", "water_idx_0", "composition"}, comp);
    QTest::ignoreMessage(QtDebugMsg, "JFM: #### gas composition condition error");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JFM: ## solute activity correction method"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JFM: ## water activity correction method"));
    auto mgr = read_back(top, "fixups.jsdb");
    QVERIFY(mgr);
    const one_water *w = mgr->sdata->waters.at(0);
    QCOMPARE(w->activitymethod, ac_dh_bdot);
    QCOMPARE(w->activitywater, acw_mol_fr);
    QCOMPARE(w->redoxO2g->compoption, comp_total);
    QVERIFY(!w->composition.at(0)->gascomp);

    // Lookups ignore case; a species found nowhere is skipped with its line.
    QCOMPARE(mgr->find_idxSD_solute("hco3-"), 4);
    QCOMPARE(mgr->find_idxSD_gas("o2(G)"), 1);
    // -9 is the answer for "not found". CO2(g) exists, but as a gas, and the liquid lookup does
    // not search there.
    QCOMPARE(mgr->find_idxSD_liquid("CO2(g)"), -9);
    QCOMPARE(mgr->find_idxSD_solute("nothing"), -9);
    one_comp_solutes stoich;
    // H+ brings H, CO2(g) brings C and O, the unknown name is skipped with its line, and HCO3-
    // adds nothing new. The result is H, C, O, in order of first appearance.
    stoich.solute = {"H+", "CO2(g)", "nowhere", "HCO3-"};
    QTest::ignoreMessage(QtDebugMsg, "DD ####  solute [  \"nowhere\"  ] not found in the database");
    QCOMPARE(mgr->rxn_compile_list_elements(&stoich), (QList<QString>{"H", "C", "O"}));
}

void test_jsdbfile_mgr::result_ratios_data()
{
    QTest::addColumn<bool>("redox");
    QTest::addColumn<redox_eqn_type>("o2eqn");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("redox off: no ratios") << false << eqn_solutes_ratio << QStringList{};
    QTest::newRow("redox on: oxygen first") << true << eqn_solutes_ratio << QStringList{"comp-0", "comp-1"};
    // The numbers in the keys are fixed places: 0 belongs to dissolved oxygen and the pairs follow
    // from 1. With the Nernst equation oxygen has no ratio to write, and the pair still stays
    // under "comp-1".
    QTest::newRow("redox on: oxygen by Nernst") << true << eqn_nernst << QStringList{"comp-1"};
}

void test_jsdbfile_mgr::result_ratios()
{
    QFETCH(bool, redox);
    QFETCH(redox_eqn_type, o2eqn);
    QFETCH(QStringList, keys);
    auto batch = full_batch(path("ratios.jsdb"));
    batch->sdata->ctrlset->redox = redox;
    batch->sdata->waters.at(0)->redoxO2g->typeeqn = o2eqn;
    const QJsonObject res = jsdbfile_mgr::json_write_water_result(batch->sdata->waters.at(0), batch.get());
    QStringList got;
    // keys() returns the names sorted, so comp-0 comes before comp-1 and the lists can be compared
    // directly.
    for (const QString &k : res.keys())
        if (k.startsWith("comp-"))
            got << k;
    QCOMPARE(got, keys);
    // mid(5) cuts off "comp-", so "comp-1" asks for "label-1": a ratio has to come with its label.
    for (const QString &k : keys)
        QVERIFY(res.contains("label-" + k.mid(5)));

    QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
    jsdbfile_mgr mgr;
    mgr.jsdbfile_json_read(path("ratios.jsdb"));
    // The lists read back have no gap for a ratio that was not written: with "comp-1" alone both
    // hold one entry, at place 0.
    QCOMPARE(mgr.sdata->waters.at(0)->results->comp.size(), keys.size());
    QCOMPARE(mgr.sdata->waters.at(0)->results->label.size(), keys.size());
}

// The mended faults, one row each.
void test_jsdbfile_mgr::faults_data()
{
    QTest::addColumn<QString>("fault");
    // The row name is also the text that selects the branch in faults(). The two have to match
    // letter for letter, or the row ends in the final QFAIL.
    for (const char *f : {
             "save to a missing folder fails",
             "save with an empty path fails",
             "save onto a folder fails",
             "save that runs out of space keeps the old file",
             "save of a name longer than a name field is refused",
             "save above the size limit is refused",
             "a large file that must be read whole is refused",
             "dissolved oxygen survives read and re-save",
             "huge nwaters reserves no more than the blocks",
             "index outside 1..n is not assigned",
             "redox pair without links is written from its names",
             "two reactions of one name are both kept",
             "two solids of one name are both kept",
             "old duplicate keys read unchanged",
             "solid reaction links follow the re-sorted list",
             "log K coefficients read back exactly",
         })
        QTest::newRow(f) << QString(f);
}

void test_jsdbfile_mgr::faults()
{
    QFETCH(QString, fault);
    const QString file = path("fault.jsdb");
    // Rows share the file name, so each starts without the file of the row before it and with a
    // new batch.
    QFile::remove(file);
    auto batch = full_batch(file);
    sim_data *sd = batch->sdata;

    if (fault == "save to a missing folder fails") {
        // The writer does not create folders on the way: the save is refused and leaves no file.
        sd->file = path("no/such/folder/p.jsdb");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### cannot open jsdb file"));
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), jsdbfile_mgr::err_write_open);
        QVERIFY(!QFile::exists(sd->file));
    } else if (fault == "save with an empty path fails") {
        // An empty path and an empty document are told apart: the first gives err_write_open, the
        // second err_write_empty, even though the path is still empty.
        sd->file.clear();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### no jsdb file name"));
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), jsdbfile_mgr::err_write_open);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### nothing to write"));
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_write(batch.get(), QJsonObject()), jsdbfile_mgr::err_write_empty);
    } else if (fault == "save onto a folder fails") {
        sd->file = dir.path();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### cannot open jsdb file"));
        QVERIFY(jsdbfile_mgr::jsdbfile_json_save(batch.get()) != 0);
        QVERIFY(QFileInfo(dir.path()).isDir());
    } else if (fault == "save that runs out of space keeps the old file") {
#ifdef Q_OS_UNIX
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // Grow the project past a file-size limit, the way a full disk stops a write.
        for (int i = 0; i < 200; ++i) {
            // The two hundred waters make the new document longer than the old file, whose size
            // becomes the limit below.
            auto *w = sd->adopt(batch->simData_init_water());
            w->name = QString("extra %1").arg(i);
            sd->waters.append(w);
        }
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        // Only the soft limit is lowered, to the size of the file already saved. The hard limit
        // stays, since a process without special rights could not raise it again.
        small.rlim_cur = rlim_t(before.size());
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead, as it would on a full disk.
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### writing the jsdb file failed"));
        // The result is kept and checked after the limit and the signal handler are back. A failed
        // QCOMPARE returns at once and would leave both in force for the rest of the run.
        const int status = jsdbfile_mgr::jsdbfile_json_save(batch.get());
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(status, jsdbfile_mgr::err_write_failed);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // No stray temporary is left beside the project.
        QCOMPARE(QDir(dir.path()).entryList({"fault.jsdb*"}, QDir::Files | QDir::Hidden),
                 QStringList{"fault.jsdb"});
#else
        QSKIP("needs a file-size limit");
#endif
    } else if (fault == "save of a name longer than a name field is refused"
               || fault == "save above the size limit is refused") {
        // What the reader would refuse is never written: the old file stays, no temporary.
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        int expected = jsdbfile_mgr::err_write_too_large;
        QStringList why{
            R"x(the project would be 1.1 MB, above the 1 MB a project may be to be opened again (setting "Files/jsdbMaxSizeMB"); nothing is saved)x"};
        if (fault == "save of a name longer than a name field is refused") {
            // The name is stored twice, in the water's own record and in the section's "list", so
            // one long name gives the two problem lines below.
            sd->waters.at(1)->name = QString(40000, 'n');
            expected = jsdbfile_mgr::err_write_text_too_long;
            const QString text = "a text of 40000 characters, more than the 32767 a name can hold; the project "
                                 "could not be opened again, nothing is saved";
            why = QStringList{R"x(section "waters", "water_idx_1", key "name": )x" + text,
                              R"x(section "waters", key "list": )x" + text};
        } else {
            QSettings().setValue("Files/jsdbMaxSizeMB", 1);
            sd->description = QString(1000000, 'd'); // a description the notes box holds
            // With the description alone the project would stay close to the limit; the sixty
            // waters bring it to the 1.1 MB named in the expected line.
            for (int i = 0; i < 60; ++i) {
                auto *w = sd->adopt(batch->simData_init_water());
                w->name = QString("extra %1").arg(i);
                sd->waters.append(w);
            }
        }
        // QSettings are stored permanently. The guard removes the lowered limit even when a check
        // fails, so it does not reach later tests or runs. In the row on the long name the key was
        // not set, and removing it does nothing.
        const auto reset = qScopeGuard([] { QSettings().remove("Files/jsdbMaxSizeMB"); });
        // The log repeats each problem line of the report behind its own prefix.
        for (const QString &line : why)
            QTest::ignoreMessage(QtDebugMsg, qPrintable("JM: #### " + line));
        const jsdb_report r = jsdbfile_mgr::write_file(batch.get());
        QCOMPARE(r.status, expected);
        QCOMPARE(r.problems, why);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(dir.path()).entryList({"fault.jsdb*"}, QDir::Files | QDir::Hidden), QStringList{"fault.jsdb"});
    } else if (fault == "a large file that must be read whole is refused") {
        // Read whole, a document takes many times its size: above a quarter of the limit it
        // is refused, not read.
        QSettings().setValue("Files/jsdbMaxSizeMB", 1);
        const auto reset = qScopeGuard([] { QSettings().remove("Files/jsdbMaxSizeMB"); });
        // About 0.6 MB lies between the two limits: below the 1 MB for a save or a reading in
        // parts, above the quarter, 0.25 MB, for a reading as a whole. The line rounds the latter
        // to 0.3 MB.
        sd->description = QString(600000, 'd');
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        QFile f(file);
        // Opened for reading and writing, because opening a QFile for writing alone would empty
        // it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The file ends with the closing brace and a line end. These two bytes are overwritten
        // with the invalid byte and a brace, so the size stays the same.
        QVERIFY(f.seek(f.size() - 2));
        QVERIFY(f.write("\xff}") == 2); // no longer UTF-8: not one the reading in parts takes
        f.close();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^JM: #### jsdb file too large to read whole"));
        jsdbfile_mgr mgr;
        const jsdb_report r = mgr.read_file(file);
        QCOMPARE(r.status, jsdbfile_mgr::err_file_too_large);
        QCOMPARE(
            r.problems.first(),
            QString(
                R"x(the file is not a JSON document as Tovu writes it, which is read in parts, and too large to read whole: 0.6 MB, the limit for such a file is 0.3 MB (a quarter of the setting "Files/jsdbMaxSizeMB"))x"));
        QVERIFY(mgr.sdata->waters.isEmpty());
    } else if (fault == "dissolved oxygen survives read and re-save") {
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        jsdbfile_mgr mgr;
        mgr.jsdbfile_json_read(file);
        QVERIFY(mgr.sdata->waters.at(0)->redox);
        QVERIFY(!mgr.sdata->waters.at(1)->redox);
        sbatch again;
        std::swap(again.sdata, mgr.sdata);
        // The section is written again from the data that was read, not from the first batch, so
        // the oxygen condition has to have come through the file to appear here.
        QVERIFY(dig(jsdbfile_mgr::json_write_waters(&again), {"allwaters", "water_idx_0", "redoxO2g"}).isObject());
        std::swap(again.sdata, mgr.sdata);
    } else if (fault == "huge nwaters reserves no more than the blocks") {
        QJsonObject top = jsdbfile_mgr::json_document(batch.get());
        // The count fits an int and is accepted, but taken at its word it would ask for two
        // thousand million slots. The two blocks present decide the size of the list.
        top = with(top, {"waters", "nwaters"}, "2000000000");
        auto mgr = read_back(top, "huge.jsdb");
        QVERIFY(mgr);
        QCOMPARE(mgr->sdata->waters.size(), 2);
        QCOMPARE(mgr->sdata->waters.at(1)->name, QString("river"));
    } else if (fault == "index outside 1..n is not assigned") {
        QJsonObject top = jsdbfile_mgr::json_document(batch.get());
        // With two waters, 3 is the first index out of range. The water finds no place, and its
        // own slot, number 1 counted from 0, stays empty and is removed, hence the two log lines.
        top = with(top, {"waters", "allwaters", "water_idx_1", "index"}, "3");
        QTest::ignoreMessage(QtDebugMsg, "JR: #### input water  3 \"river\"  not assigned");
        QTest::ignoreMessage(QtDebugMsg, "JR ## removing allocated space for water  1 \"river\"");
        auto mgr = read_back(top, "index.jsdb");
        QVERIFY(mgr);
        QCOMPARE(mgr->sdata->waters.size(), 1);
        QCOMPARE(mgr->sdata->waters.at(0)->name, QString("sea water"));
    } else if (fault == "redox pair without links is written from its names") {
        one_rxnRedox *p = sd->redoxpairs.at(0);
        // Brings the pair into the state a reader leaves it in: names filled, pointers empty. The
        // writer falls back on the names and prints a line for each link that is not set.
        p->elemname = "Fe";
        p->rxnname = "Fe+++";
        p->solutenames = {"Fe+++", "Fe++"};
        p->element = nullptr;
        p->redoxpair = nullptr;
        p->solutes.clear();
        sd->redoxgases.at(0)->elemname = "O2(g)";
        sd->redoxgases.at(0)->gas = nullptr;
        QTest::ignoreMessage(QtDebugMsg, "JM: ## redox pair without element link, written as  \"Fe\"");
        QTest::ignoreMessage(QtDebugMsg, "JM: ## redox pair without reaction link, written as  \"Fe+++\"");
        QTest::ignoreMessage(QtDebugMsg, "JM: ## redox gas pair without gas link, written as  \"O2(g)\"");
        const QJsonObject sec = jsdbfile_mgr::json_write_redox(batch.get());
        const QJsonObject pair = dig(sec, {"redoxpairs", "0"}).toObject();
        QCOMPARE(pair["element"].toString(), QString("Fe"));
        QCOMPARE(pair["redoxpair"].toString(), QString("Fe+++"));
        QCOMPARE(pair["solutes"].toArray(), QJsonArray({"Fe+++", "Fe++"}));
        QCOMPARE(dig(sec, {"redoxgases", "0", "gas"}).toString(), QString("O2(g)"));
    } else if (fault == "two reactions of one name are both kept") {
        // A JSON object should hold one member per key, so the second reaction is stored under
        // "OH-#2". The suffix belongs to the key alone: the reaction comes back as "OH-", and its
        // tag 99 shows that it is the added one.
        one_rxn *dup = sd->adopt(reaction("OH-", aqueous, {{"H+", -1}}));
        dup->tag = 99;
        sd->rxnsAq.append(dup);
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        QVERIFY(dig(read_json(file), {"reactions", "aqueous", "allrxns"}).toObject().contains("OH-#2"));
        jsdbfile_mgr mgr;
        mgr.jsdbfile_json_read(file);
        QCOMPARE(mgr.sdata->rxnsAq.size(), 3);
        QCOMPARE(mgr.sdata->rxnsAq.at(2)->name, QString("OH-"));
        QCOMPARE(mgr.sdata->rxnsAq.at(2)->tag, 99);
        // The first A keeps its name. The second cannot become A#2, which the third entry already
        // has, so it becomes A#3; A#2 stays as it is and the last A gets the next free number,
        // A#4.
        QCOMPARE(jsdbfile_mgr::unique_member_keys({"A", "A", "A#2", "A"}),
                 (QList<QString>{"A", "A#3", "A#2", "A#4"}));
    } else if (fault == "two solids of one name are both kept") {
        auto *s = new one_solid;
        s->name = "Calcite";
        s->molwt = 1.5;
        s->composition = new one_comp_elements;
        sd->solids.append(sd->adopt(s));
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        jsdbfile_mgr mgr;
        mgr.jsdbfile_json_read(file);
        QCOMPARE(mgr.sdata->solids.size(), 3);
        // The solid was added at the end but comes back at place 1, since its key sorts next to
        // the first Calcite and before the remaining solid.
        QCOMPARE(mgr.sdata->solids.at(1)->name, QString("Calcite"));
        QCOMPARE(mgr.sdata->solids.at(1)->molwt, 1.5);
    } else if (fault == "old duplicate keys read unchanged") {
        // An older writer kept one member per name: the reader takes what is there.
        jsdbfile_mgr mgr;
        mgr.jsdbfile_json_read(data_file("old_format.jsdb"));
        QCOMPARE(mgr.sdata->solids.size(), 1);
        QCOMPARE(mgr.sdata->solids.at(0)->name, QString("Calcite"));
        QCOMPARE(mgr.sdata->rxnsSolid.size(), 1);
        QCOMPARE(mgr.sdata->solids.at(0)->idrxns, QList<int>{0});
    } else if (fault == "solid reaction links follow the re-sorted list") {
        // Written as Siderite, Calcite, Calcite: read back as Calcite, Calcite, Siderite.
        one_rxn *second = sd->adopt(reaction("Calcite", solid, {{"Ca++", 1}}));
        sd->rxnsSolid = {sd->rxnsSolid.at(1), sd->rxnsSolid.at(0), second};
        // The links are positions in the order just set: Calcite has reactions 1 and 2, Siderite
        // has 0. Read back, the Calcite reactions stand at 0 and 1 and Siderite at 2, so {1, 2}
        // has to become {0, 1} and {0} has to become {2}.
        sd->solids.at(0)->idrxns = {1, 2};
        sd->solids.at(1)->idrxns = {0};
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(batch.get()), 0);
        jsdbfile_mgr mgr;
        mgr.jsdbfile_json_read(file);
        QCOMPARE(mgr.sdata->rxnsSolid.at(2)->name, QString("Siderite"));
        QCOMPARE(mgr.sdata->solids.at(0)->idrxns, (QList<int>{0, 1}));
        QCOMPARE(mgr.sdata->solids.at(1)->idrxns, QList<int>{2});
        QCOMPARE(mgr.sdata->solids.at(1)->nrxns, 1);
    } else if (fault == "log K coefficients read back exactly") {
        const QJsonObject sec = jsdbfile_mgr::json_write_rxnstype(sd->rxnsAq);
        const QJsonObject term = dig(sec, {"allrxns", "OH-", "eqk", "equation", "0"}).toObject();
        // The coefficient is stored with all its digits, while the values after it are in the
        // usual short form, such as "1e-09". Fewer digits here would change the log K a little
        // with each read and save.
        QCOMPARE(term["coeff"].toString().toDouble(), -0.0434435123456789);
        QCOMPARE(term["eqkL10"].toString(), QString("-1.25"));
        QCOMPARE(dig(sec, {"allrxns", "OH-", "rate", "preexp"}).toString(), QString("1e-09"));
        QCOMPARE(dig(sec, {"allrxns", "OH-", "rate", "ea"}).toString(), QString("41.8"));
    } else {
        // Reached when a row was added or renamed without its branch; without it such a row would
        // pass and check nothing.
        QFAIL("unknown row");
    }
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the file generated by
// moc has to be included after it.
TOVU_TEST_CORE_MAIN(test_jsdbfile_mgr)
#include "test_jsdbfile_mgr.moc"
