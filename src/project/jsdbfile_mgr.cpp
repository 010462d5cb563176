#include "jsdbfile_mgr.h"

#include "jsdb_fields.h"
#include "jsdb_scan.h"
#include "jsdb_stream.h"
#include "jsdb_values.h"
#include "foundation/regular_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QSettings>
#include <QSet>
#include <QUtf8StringView>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace jsdb;

jsdbfile_mgr::jsdbfile_mgr() : sdata(new sim_data) {}

jsdbfile_mgr::~jsdbfile_mgr() { delete sdata; }

// ------------------------------------------------------------------ document

namespace {
QString quoted(QStringView text) { return QStringLiteral("\"") + text.toString() + QStringLiteral("\""); }
} // namespace

void jsdbfile_mgr::problem(QStringView section, const QString &what)
{
    report.problems.append(QStringLiteral("section ") + quoted(section) + QStringLiteral(": ") + what);
}

jsdb::problems jsdbfile_mgr::record_problems(QStringView section, const QString &record)
{
    QString where = QStringLiteral("section ") + quoted(section);
    if (!record.isEmpty())
        where += QStringLiteral(", ") + quoted(record);
    return jsdb::problems(&report.problems, where, section.toString(), &file_bytes);
}

namespace {
constexpr qint64 megabyte = qint64(1024) * 1024;
// Refusal lines shown; the rest are counted.
constexpr qsizetype shown_refusals = 10;

qint64 physical_memory()
{
#ifdef Q_OS_UNIX
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && size > 0)
        return qint64(pages) * size;
#endif
    return 0;
}

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / double(megabyte), 'f', 1); }

// The first lines of a refusal, each with what follows from it, and how many more there are.
QStringList refusal_lines(const QStringList &lines, const QString &consequence,
                          const QString &what = QStringLiteral("texts longer than they may be"))
{
    QStringList out;
    for (qsizetype i = 0; i < std::min(lines.size(), shown_refusals); ++i)
        out.append(lines.at(i) + consequence);
    if (lines.size() > shown_refusals)
        out.append(QStringLiteral("and %1 more %2").arg(lines.size() - shown_refusals).arg(what));
    return out;
}
} // namespace

qint64 jsdbfile_mgr::size_limit()
{
    bool ok = false;
    const int mb = QSettings().value(QStringLiteral("Files/jsdbMaxSizeMB")).toInt(&ok);
    if (ok && mb > 0)
        return mb * megabyte;
    return std::max(default_size_limit_mb * megabyte, physical_memory() / 6);
}

const jsdb_report &jsdbfile_mgr::refused(int status, const QStringList &why)
{
    report = jsdb_report();
    read_sections(QJsonObject());
    report.status = status;
    report.problems = why + report.problems;
    return report;
}

jsdb_report jsdbfile_mgr::read_file(const QString &path)
{
    projectName = QFileInfo(path).baseName();

    // Opened, a FIFO would block until killed and a device might never end: what is no
    // regular file reads as a file that cannot be opened.
    if (const QString why = not_regular_file(path); !why.isEmpty()) {
        qDebug() << "JM: #### jsdb file not read " << path << why;
        read_document(QByteArray());
        report.problems.prepend(QStringLiteral("the file %1 cannot be read: %2").arg(quoted(path), why));
        return report;
    }

    // A project reads at up to three times its size in memory: one above the limit is
    // refused before anything of it is read, and reads as an empty document.
    const QFileInfo info(path);
    const qint64 limit = size_limit();
    if (info.isFile() && info.size() > limit) {
        qDebug() << "JM: #### jsdb file too large, not read " << path << info.size();
        return refused(err_file_too_large, {QStringLiteral("the file is too large to open: %1 MB, the limit is %2 MB "
                                                           "(setting \"Files/jsdbMaxSizeMB\")")
                                                .arg(megabytes(info.size()))
                                                .arg(limit / megabyte)});
    }

    // An unreadable file reads as an empty document: every section then reports.
    QByteArray bytes;
    QFile file(path);
    QString unreadable;
    if (file.open(QIODevice::ReadOnly)) {
        if (read_in_parts(file))
            return report;
        // Read whole, a document takes up to ten times its size.
        if (info.size() > limit / whole_read_share) {
            qDebug() << "JM: #### jsdb file too large to read whole, not read " << path << info.size();
            return refused(err_file_too_large,
                           {QStringLiteral("the file is not a JSON document as Tovu writes it, which is read in "
                                           "parts, and too large to read whole: %1 MB, the limit for such a file "
                                           "is %2 MB (a quarter of the setting \"Files/jsdbMaxSizeMB\")")
                                .arg(megabytes(info.size()), megabytes(limit / whole_read_share))});
        }
        if (file.seek(0))
            bytes = file.readAll();
    } else
        unreadable = QStringLiteral("the file cannot be read: ") + file.errorString();
    // What a text-mode read gives.
    jsdb::drop_carriage_returns(bytes);
    read_document(bytes);
    if (!unreadable.isEmpty())
        report.problems.prepend(unreadable);
    return report;
}

// The record sets of a large project are most of it: the rest of the document is parsed
// whole, the records one at a time, so the file is never held in memory twice over.
bool jsdbfile_mgr::read_in_parts(QFile &file)
{
    const std::optional<layout> found = scan_layout(file);
    if (!found)
        return false;
    if (!found->long_texts.isEmpty()) {
        qDebug() << "JM: #### jsdb file with texts longer than they may be, not read " << file.fileName();
        refused(err_text_too_long, refusal_lines(found->long_texts, QStringLiteral("; the file is not read")));
        return true;
    }
    // Every record set's object is left out of the rest as an empty one, in file order.
    std::vector<const record_span *> spans;
    for (const record_span &set : found->sets)
        if (set.begin >= 0)
            spans.push_back(&set);
    std::sort(spans.begin(), spans.end(),
              [](const record_span *a, const record_span *b) { return a->begin < b->begin; });
    QByteArray rest;
    qint64 at = 0;
    for (const record_span *set : spans) {
        if (!file.seek(at))
            return false;
        rest.append(file.read(set->begin - at));
        rest.append("{}");
        at = set->end;
    }
    if (!file.seek(at))
        return false;
    rest.append(file.readAll());
    jsdb::drop_carriage_returns(rest);
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(rest, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    rest = QByteArray();

    report = jsdb_report();
    file_layout = &*found;
    file_source = &file;
    for (const value_place &v : found->non_finite)
        file_bytes.add(v.section, v.key, v.text, v.at);
    read_sections(doc.object());
    file_layout = nullptr;
    file_source = nullptr;
    file_bytes.clear();
    return true;
}

jsdb::records jsdbfile_mgr::records_of(const QJsonObject &container, QStringView key, record_set set) const
{
    if (file_layout && file_layout->sets[std::size_t(set)].begin >= 0)
        return records(file_source, file_layout, set);
    return records(object(container, key));
}

void jsdbfile_mgr::each_record(const records &set, QStringView section,
                               const std::function<void(const QJsonObject &, const problems &)> &read)
{
    for (qsizetype i = 0; i < set.size(); ++i) {
        QString unreadable;
        const QJsonObject o = set.object(i, &unreadable);
        const problems where = record_problems(section, set.key(i));
        if (!unreadable.isEmpty())
            where.add(unreadable);
        read(o, where);
    }
}

jsdb_report jsdbfile_mgr::read_document(const QByteArray &content)
{
    report = jsdb_report();

    // Invalid UTF-8 becomes replacement characters rather than failing the parse.
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QUtf8StringView(content).isValidUtf8() ? content : QString::fromUtf8(content).toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError && !content.isEmpty())
        report.problems.append(QStringLiteral("the file is not a JSON document: %1 at byte %2")
                                   .arg(parsed.errorString())
                                   .arg(parsed.offset));
    else if (doc.isArray())
        report.problems.append(QStringLiteral("the file holds a JSON list, not a project object"));
    QStringList tooLong;
    long_texts(doc.object(), tooLong);
    if (!tooLong.isEmpty()) {
        std::sort(tooLong.begin(), tooLong.end());
        return refused(err_text_too_long, refusal_lines(tooLong, QStringLiteral("; the file is not read")));
    }
    return read_sections(doc.object());
}

jsdb_report jsdbfile_mgr::read_sections(const QJsonObject &top)
{
    const auto collect = [this](int status) {
        if (status != 0)
            report.codes.append(status);
    };
    collect(json_read_header(top));
    collect(json_read_ctrlparameters(top));
    collect(json_read_elements(top));
    collect(json_read_gases(top));
    collect(json_read_solutes(top));
    collect(json_read_solids(top));
    collect(json_read_rxns(top));
    collect(json_read_redox(top));
    collect(json_read_waters(top));

    json_read_patch();

    if (report.codes.isEmpty())
        return report;
    report.status = report.codes.first();
    qDebug() << "JM: errors count reading jsdb file : " << report.codes;
    return report;
}

QJsonObject jsdbfile_mgr::json_document(sbatch *batch)
{
    QJsonObject top;
    if (!batch || !batch->sdata)
        return top;
    top.insert(u"header", json_write_header(batch));
    top.insert(u"control parameters", json_write_ctrlparameters(batch));
    top.insert(u"elements", json_write_elements(batch));
    top.insert(u"gases", json_write_gases(batch));
    top.insert(u"reactions", json_write_rxns(batch));
    top.insert(u"solutes", json_write_solutes(batch));
    top.insert(u"solids", json_write_solids(batch));
    top.insert(u"redox", json_write_redox(batch));
    top.insert(u"waters", json_write_waters(batch));
    return top;
}

void jsdbfile_mgr::json_write_document(sbatch *batch, document_writer &doc)
{
    // In the sorted key order the top object lists them.
    doc.member(QStringLiteral("control parameters"), json_write_ctrlparameters(batch));
    doc.member(QStringLiteral("elements"), json_write_elements(batch));
    doc.member(QStringLiteral("gases"), json_write_gases(batch));
    doc.member(QStringLiteral("header"), json_write_header(batch));
    doc.member(QStringLiteral("reactions"), json_write_rxns(batch));
    doc.member(QStringLiteral("redox"), json_write_redox(batch));
    doc.member(QStringLiteral("solids"), json_write_solids(batch));
    doc.member(QStringLiteral("solutes"), json_write_solutes(batch));
    json_write_waters(batch, doc);
}

namespace {

// Where a save's text goes: into the save file while the save may still be kept, else only
// counted, so that a refusal can say how large the project would have been.
class save_sink
{
public:
    save_sink(QSaveFile &target, bool opened, qint64 limit) : file(target), writing(opened), sizeLimit(limit) {}
    // Once one of these lists is not empty the save is refused: nothing more need go to the file.
    void refused_by(const QStringList &lines, const QStringList &more)
    {
        refusals = &lines;
        moreRefusals = &more;
    }
    void take(QByteArrayView piece)
    {
        bytes += piece.size();
        if (!writing)
            return;
        if (bytes > sizeLimit || (refusals && !refusals->isEmpty()) || (moreRefusals && !moreRefusals->isEmpty())) {
            writing = false;
            return;
        }
        if (file.write(piece.data(), piece.size()) != piece.size()) {
            failure = file.errorString();
            writing = false;
        }
    }
    qint64 size() const { return bytes; }
    // Why writing failed; empty when it did not.
    const QString &failed() const { return failure; }

private:
    QSaveFile &file;
    bool writing;
    qint64 sizeLimit;
    const QStringList *refusals = nullptr;
    const QStringList *moreRefusals = nullptr;
    qint64 bytes = 0;
    QString failure;
};

// Writes a document through a save file as its parts come. A document the reader would refuse
// is not kept: what is saved can always be opened again. The whole document is written (or
// counted) before a refusal is chosen, so that the first of them in this order is given: a text
// too long, a number that is not finite, a file too large, a file that cannot be opened, a write
// that failed.
jsdb_report write_document(sbatch *batch, bool empty, const std::function<void(document_writer &)> &parts)
{
    jsdb_report out;
    const auto fail = [&out](int status, const QStringList &why) {
        for (const QString &line : why)
            qDebug().noquote() << "JM: ####" << line;
        out.status = status;
        out.codes.append(status);
        out.problems.append(why);
        return out;
    };
    if (!batch || !batch->sdata || empty)
        return fail(jsdbfile_mgr::err_write_empty, {QStringLiteral("nothing to write to the jsdb file")});
    const QString path = batch->sdata->file;
    if (path.isEmpty())
        return fail(jsdbfile_mgr::err_write_open, {QStringLiteral("no jsdb file name given, nothing written")});

    // The save file writes a temporary beside the target and renames it over the
    // target only once everything is on disk; any failure leaves the old file as it was.
    const qint64 limit = jsdbfile_mgr::size_limit();
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Text);
    const QString notOpened = opened ? QString() : file.errorString();
    save_sink sink(file, opened, limit);
    document_writer doc([&sink](QByteArrayView piece) { sink.take(piece); });
    sink.refused_by(doc.too_long(), doc.not_finite());
    doc.begin_document();
    parts(doc);
    doc.end_object();
    QStringList tooLong = doc.too_long();

    if (!tooLong.isEmpty()) {
        file.cancelWriting();
        std::sort(tooLong.begin(), tooLong.end());
        return fail(
            jsdbfile_mgr::err_write_text_too_long,
            refusal_lines(tooLong, QStringLiteral("; the project could not be opened again, nothing is saved")));
    }
    if (!doc.not_finite().isEmpty()) {
        file.cancelWriting();
        return fail(jsdbfile_mgr::err_write_not_finite,
                    refusal_lines(doc.not_finite(), QStringLiteral("; no reader takes it, nothing is saved"),
                                  QStringLiteral("numbers that are not finite")));
    }
    if (sink.size() > limit) {
        file.cancelWriting();
        return fail(jsdbfile_mgr::err_write_too_large,
                    {QStringLiteral("the project would be %1 MB, above the %2 MB a project may be to be opened "
                                    "again (setting \"Files/jsdbMaxSizeMB\"); nothing is saved")
                         .arg(megabytes(sink.size()))
                         .arg(limit / megabyte)});
    }
    if (!opened)
        return fail(jsdbfile_mgr::err_write_open,
                    {QStringLiteral("cannot open jsdb file for writing %1: %2").arg(path, notOpened)});
    if (!sink.failed().isEmpty()) {
        file.cancelWriting();
        return fail(jsdbfile_mgr::err_write_failed,
                    {QStringLiteral("writing the jsdb file failed %1: %2").arg(path, sink.failed())});
    }
    if (!file.commit())
        return fail(jsdbfile_mgr::err_write_failed,
                    {QStringLiteral("writing the jsdb file failed %1: %2").arg(path, file.errorString())});
    return out;
}

} // namespace

jsdb_report jsdbfile_mgr::write_file(sbatch *batch)
{
    return write_document(batch, false, [batch](document_writer &doc) { json_write_document(batch, doc); });
}

int jsdbfile_mgr::jsdbfile_json_save(sbatch *batch) { return write_file(batch).status; }

int jsdbfile_mgr::jsdbfile_json_new(sbatch *batch) { return write_file(batch).status; }

int jsdbfile_mgr::jsdbfile_json_write(sbatch *batch, QJsonObject top)
{
    return write_document(batch, top.isEmpty(),
                          [&top](document_writer &doc) {
                              for (auto it = top.constBegin(); it != top.constEnd(); ++it)
                                  doc.member(it.key(), it.value());
                          })
        .status;
}

QList<QString> jsdbfile_mgr::unique_member_keys(const QList<QString> &names)
{
    // Every name keeps its own key for its first record; repeats get the first free
    // "#k" suffix that neither a name of the list nor an earlier key uses.
    // The next suffix to try is kept per name, so many repeats stay linear.
    QSet<QString> taken(names.cbegin(), names.cend());
    QSet<QString> given;
    QHash<QString, int> next;
    QList<QString> keys;
    keys.reserve(names.size());
    for (const QString &name : names) {
        if (!given.contains(name)) {
            given.insert(name);
            keys.append(name);
            continue;
        }
        int &k = next[name];
        if (k < 2)
            k = 2;
        QString key;
        for (;; ++k) {
            key = name + "#" + QString::number(k);
            if (!taken.contains(key))
                break;
        }
        ++k;
        taken.insert(key);
        given.insert(key);
        keys.append(key);
    }
    return keys;
}

// ------------------------------------------------------------------ fix-up and lookups

int jsdbfile_mgr::json_read_patch()
{
    // Element lists of the aqueous and gas reactions, from their stoichiometry.
    const QHash<QString, one_comp_elements *> species = species_compositions();
    for (one_rxn *rxn : std::as_const(sdata->rxnsAq))
        if (rxn)
            rxn->elements = compile_elements(rxn->composition, species);
    for (one_rxn *rxn : std::as_const(sdata->rxnsGas))
        if (rxn)
            rxn->elements = compile_elements(rxn->composition, species);

    // A ppm factor that was never derived.
    for (one_element *el : std::as_const(sdata->elements))
        if (el && el->cvtmtoppm <= 0.0)
            el->cvtmtoppm = 1000.0 * el->molwt;

    for (qsizetype i = 0; i < sdata->waters.size(); ++i) {
        one_water *w = sdata->waters.at(i);
        if (!w)
            continue;
        if (w->activitymethod > ac_dh_bdot) {
            w->activitymethod = ac_dh_bdot;
            qDebug() << "JFM: ## solute activity correction method for water " << i << w->name
                     << " not set.";
            qDebug() << "        setting to default " << int(ac_dh_bdot);
        }
        if (w->activitywater > acw_dh_bdot) {
            w->activitywater = acw_mol_fr;
            qDebug() << "JFM: ## water activity correction method for water " << i << w->name
                     << " not set.";
            qDebug() << "        setting to default " << int(acw_mol_fr);
        }
    }

    // Gas links of the composition conditions, by exact name.
    for (one_water *w : std::as_const(sdata->waters)) {
        if (!w)
            continue;
        for (one_elementComp *c : std::as_const(w->composition)) {
            if (!c || c->gasname.isEmpty())
                continue;
            c->gascomp = nullptr;
            for (one_gasComp *g : std::as_const(w->compositiongas)) {
                if (g && g->name == c->gasname) {
                    c->gascomp = g;
                    break;
                }
            }
            if (!c->gascomp) {
                qDebug() << "JFM: #### gas composition condition error";
                record_problems(u"waters", w->name)
                    .add(QStringLiteral("the condition of %1 names the gas \"%2\", which is not among its gas "
                                        "conditions")
                             .arg(c->element, c->gasname));
            }
        }
    }

    patch_solid_rxns();
    return 0;
}

void jsdbfile_mgr::patch_solid_rxns()
{
    // The stored indices point into the solid reactions as they were written; the reader
    // sorted that list by name, so each index is carried over through its member key.
    for (one_solid *solid : std::as_const(sdata->solids)) {
        if (!solid)
            continue;
        QList<int> rebuilt;
        bool lost = false;
        for (int idx : std::as_const(solid->idrxns)) {
            const int pos = idx >= 0 && idx < solidRxnKeysWritten.size()
                                ? solidRxnPosRead.value(solidRxnKeysWritten.at(idx), -1)
                                : -1;
            if (pos < 0)
                lost = true;
            else if (!rebuilt.contains(pos))
                rebuilt.append(pos);
        }
        // An index that no longer names a reaction: link by the solid's name instead.
        if (lost && rebuilt.isEmpty()) {
            for (qsizetype i = 0; i < sdata->rxnsSolid.size(); ++i)
                if (sdata->rxnsSolid.at(i) && sdata->rxnsSolid.at(i)->name == solid->name)
                    rebuilt.append(int(i));
        }
        solid->idrxns = rebuilt;
        solid->nrxns = int(rebuilt.size());
    }
}

QList<QString> jsdbfile_mgr::rxn_compile_list_elements(one_comp_solutes *stoich)
{
    return compile_elements(stoich, species_compositions());
}

QHash<QString, one_comp_elements *> jsdbfile_mgr::species_compositions() const
{
    // The lookups' order: a solute before a liquid before a gas, the first of a name first.
    QHash<QString, one_comp_elements *> found;
    const auto add = [&found](const auto &list) {
        for (const auto *r : list) {
            if (!r)
                continue;
            const QString key = r->name.toLower();
            if (!found.contains(key))
                found.insert(key, r->composition);
        }
    };
    add(sdata->solutes);
    add(sdata->liquids);
    add(sdata->gases);
    return found;
}

QList<QString> jsdbfile_mgr::compile_elements(one_comp_solutes *stoich,
                                              const QHash<QString, one_comp_elements *> &species)
{
    QList<QString> names;
    if (!stoich)
        return names;
    for (const QString &solute : std::as_const(stoich->solute)) {
        const auto it = species.constFind(solute.toLower());
        if (it == species.cend()) {
            qDebug() << "DD ####  solute [ " << solute << " ] not found in the database";
            continue;
        }
        const one_comp_elements *comp = it.value();
        if (!comp)
            continue;
        for (const QString &el : std::as_const(comp->element))
            if (!names.contains(el))
                names.append(el);
    }
    return names;
}

namespace {

// Index of the first record whose name equals the lower-cased name, or -9.
template <class T>
int first_named(const QList<T *> &list, const QString &name)
{
    const QString sought = name.toLower();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->name.toLower() == sought)
            return int(i);
    return tovu_not_found;
}

} // namespace

int jsdbfile_mgr::find_idxSD_solute(QString name) { return first_named(sdata->solutes, name); }
int jsdbfile_mgr::find_idxSD_liquid(QString name) { return first_named(sdata->liquids, name); }
int jsdbfile_mgr::find_idxSD_gas(QString name) { return first_named(sdata->gases, name); }

// ------------------------------------------------------------------ header

QJsonObject jsdbfile_mgr::json_write_header(sbatch *batch)
{
    global glob;
    const sim_data *sd = batch->sdata;
    QJsonObject h;
    h.insert(u"file", sd->file);
    h.insert(u"versionSim", glob.version_simulator());
    h.insert(u"format", glob.default_format_jsdb());
    h.insert(u"compTag", glob.tag_compilation());
    h.insert(u"date", QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss"));
    h.insert(u"simtype", glob.simType_toString(batch->simtype));
    h.insert(u"dbtype", glob.dbtype_toString(sd->dbtype));
    h.insert(u"dbref", sd->dbref);
    h.insert(u"versionDB", glob.version_database());
    h.insert(u"dbuser", sd->dbuser);
    h.insert(u"description", sd->description);
    return h;
}

int jsdbfile_mgr::json_read_header(QJsonObject top)
{
    sdata->format = glob.default_format_jsdb();
    sdata->versionSim = glob.version_simulator();
    sdata->compTag = glob.tag_compilation();
    sdata->dbtype = thermo_data_type(7); // beyond the named types: no type read
    sdata->versionDB = glob.version_database();
    sdata->dbref.clear();
    sdata->dbuser.clear();

    const QJsonObject h = object(top, u"header");
    if (h.isEmpty()) {
        qDebug() << "#### jsdb read, header : err_code " << err_header << " tag " << sdata->compTag;
        problem(u"header", QStringLiteral("missing or empty (code %1)").arg(err_header));
        return err_header;
    }
    sdata->file = text(h, u"file");
    sdata->versionSim = text(h, u"versionSim");
    sdata->format = text(h, u"format");
    const QJsonValue tag = h.value("compTag");
    sdata->compTag = tag.isDouble() ? tag.toInt(0) : tag.toString().toInt();
    simtype = glob.simType_toEnum(text(h, u"simtype"));
    const QString dbtype = text(h, u"dbtype");
    sdata->dbtype = glob.dbtype_toEnum(dbtype);
    if (glob.dbtype_toString(sdata->dbtype) != dbtype)
        record_problems(u"header", QString())
            .add(u"dbtype", QStringLiteral("unknown database type \"%1\"; read as \"%2\"")
                                .arg(dbtype, glob.dbtype_toString(sdata->dbtype)));
    sdata->versionDB = text(h, u"versionDB");
    sdata->dbref = text(h, u"dbref");
    sdata->dbuser = text(h, u"dbuser");
    sdata->description = text(h, u"description");
    sdata->formatcode = glob.parse_format_jsdb(sdata->format);
    return 0;
}

// ------------------------------------------------------------------ control parameters

QJsonObject jsdbfile_mgr::json_write_ctrlparameters(sbatch *batch)
{
    QJsonObject c;
    if (const one_ctrlset *cs = batch->sdata->ctrlset)
        write_fields(c, *cs, ctrlset_fields);
    return c;
}

int jsdbfile_mgr::json_read_ctrlparameters(QJsonObject top)
{
    // The reader's defaults: value and default halves alike.
    one_ctrlset *cs = sdata->make<one_ctrlset>();
    cs->dbaccess = true;
    cs->redox = cs->orgcmpd = cs->cbext = false;
    cs->matsolver = 0;
    cs->pivottol = cs->pivottolDef = 1e-14;
    cs->csolvitmax = cs->csolvitmaxDef = 101;
    cs->csolvcvg = cs->csolvcvgDef = 1e-6;
    cs->csolvcmax = cs->csolvcmaxDef = 5.0;
    cs->csolvcmin = cs->csolvcminDef = 1e-42;
    cs->csdxbound = cs->csdxboundDef = 5.0;
    cs->csdxreset = cs->csdxresetDef = 2.0;
    cs->csjtrim = cs->csjtrimDef = 1e-14;
    cs->cscbtrim = cs->cscbtrimDef = 1e-10;
    cs->csalktrim = cs->csalktrimDef = 1e-10;
    cs->pivottolchkb = cs->csolvcvgchkb = cs->csolvclip = cs->csolvclipchkb = true;
    cs->csdxchkb = cs->cstrimchkb = cs->csjtrimflag = cs->cscbtrimflag = cs->csalktrimflag = true;
    cs->csolvitmaxRedox = 301;
    cs->csolvcminRedox = 1e-140;
    cs->tlimithigh = 350.0;
    cs->tlimitlow = 0.1;

    const QJsonObject c = object(top, u"control parameters");
    const int status = c.isEmpty() ? err_ctrlparameters : 0;
    if (status == 0)
        read_fields(*cs, c, ctrlset_fields, record_problems(u"control parameters", QString()));
    else
        problem(u"control parameters", QStringLiteral("missing or empty (code %1); the defaults are used")
                                           .arg(err_ctrlparameters));

    // Corrections of values that cannot be used, section or not.
    if (cs->pivottol <= 0.0) {
        cs->pivottol = 1e-14;
        cs->pivottolchkb = true;
    }
    if (cs->csolvitmax <= 0)
        cs->csolvitmax = 31;
    if (cs->csolvcvg <= 0.0)
        cs->csolvcvg = 1e-6;
    if (cs->csolvcmax <= 0.0 || cs->csolvcmin <= 0.0) {
        cs->csolvclip = cs->csolvclipchkb = true;
        cs->csolvcmax = 25.0;
        cs->csolvcmin = 1e-36;
    }
    if (cs->csdxbound <= 0.0 || cs->csdxreset <= 0.0) {
        cs->csdxchkb = true;
        cs->csdxbound = 5.0;
        cs->csdxreset = 2.0;
    }
    if (cs->csjtrim <= 0.0) {
        cs->csjtrim = 1e-12;
        cs->cstrimchkb = cs->csjtrimflag = true;
    }
    if (cs->cscbtrim <= 0.0) {
        cs->cscbtrim = 1e-10;
        cs->cstrimchkb = cs->cscbtrimflag = true;
    }
    if (cs->csalktrim <= 0.0) {
        cs->csalktrim = 1e-10;
        cs->cstrimchkb = cs->csalktrimflag = true;
    }

    sdata->ctrlset = cs;
    if (status != 0)
        qDebug() << "#### jsdb read, ctrl : err_code " << err_ctrlparameters << " it max. "
                 << cs->csolvitmax;
    return status;
}
