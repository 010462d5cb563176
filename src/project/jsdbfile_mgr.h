#pragma once
// Project-file manager: reads a ".jsdb" document into a data set of its own and writes
// a batch back to the batch's project file, section by section.
//
// Every scalar of the document is a JSON string (the header's "compTag" excepted);
// readers take each value through its text, so an absent or non-text value reads as
// 0, false, 0.0, the empty text or the enum converter's fallback. Each stored field is one
// entry of its record's table (jsdb_fields.h), which the writer and the reader both walk.
// Writing needs no instance: the writers read only the batch they are given.

#include "foundation/allocate_struct.h"
#include "foundation/global.h"
#include "jsdb_scan.h"
#include "jsdb_values.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jsdb {
class document_writer;
}

// What a read or a write met: its status and one readable line per problem.
struct jsdb_report
{
    int status = 0;        // 0, or the first status code met
    QList<int> codes;      // the section readers' codes, in reading order
    QStringList problems;  // one line each: where (section, record, key) and what was wrong

    bool ok() const { return status == 0; }
};

class jsdbfile_mgr
{
public:
    // Status codes of the section readers: the section is missing or empty.
    static constexpr int err_header = 1101;
    static constexpr int err_ctrlparameters = 1201;
    static constexpr int err_elements = 1301;
    static constexpr int err_gases = 1401;
    static constexpr int err_solutes = 1501;
    static constexpr int err_rxns = 1601;
    static constexpr int err_waters = 1801;
    // A file above the size limit, refused before it is read.
    static constexpr int err_file_too_large = 1001;
    // A file with a name or description longer than the pages hold, refused before it is read.
    static constexpr int err_text_too_long = 1002;
    // A "nwaters" that is no count: the waters are not read.
    static constexpr int err_waters_count = 1802;
    // The least size limit when the setting "Files/jsdbMaxSizeMB" is unset, MB.
    static constexpr int default_size_limit_mb = 256;
    // A file that cannot be read in parts is read whole, at several times its size: up to this
    // share of the size limit.
    static constexpr int whole_read_share = 4;
    // Status codes of the writers; on each of them the file on disk is left untouched.
    static constexpr int err_write_empty = 1901;    // nothing to write (no batch, no members)
    static constexpr int err_write_open = 1902;     // the file cannot be created or opened
    static constexpr int err_write_failed = 1903;   // writing or committing failed
    static constexpr int err_write_too_large = 1904;     // the file would be above the size limit
    static constexpr int err_write_text_too_long = 1905; // a name or description longer than a page holds
    static constexpr int err_write_not_finite = 1906;    // a real that is not finite (NaN, infinite)
    // Format codes above this one place waters by their stored index.
    static constexpr int format_index_placement = 260800;
    // Index of a name that no list holds.
    static constexpr int not_found = tovu_not_found;

    jsdbfile_mgr();
    ~jsdbfile_mgr();
    jsdbfile_mgr(const jsdbfile_mgr &) = delete;
    jsdbfile_mgr &operator=(const jsdbfile_mgr &) = delete;

    sim_data *sdata;                   // content of the file read, owned by the manager
    simulation_type simtype = batchSpcn; // set by the header reader from "simtype"
    global glob;
    allocate_struct factory;

    // Base name of the file last read (file name up to its first ".").
    QString project_name() const { return projectName; }

    // --- document
    // Reads the whole file: every section's status code and one line per problem met.
    jsdb_report read_file(const QString &path);
    // The same for a document already in memory (the project name is left alone).
    jsdb_report read_document(const QByteArray &content);
    // The report of the last read.
    const jsdb_report &last_report() const { return report; }
    // The largest project file read or written, bytes: the setting "Files/jsdbMaxSizeMB" (MB),
    // or else a sixth of the memory (a read holds up to three times the file, and may take
    // half the memory), and never less than default_size_limit_mb.
    static qint64 size_limit();
    // Reads the whole file; true when at least one section reported a status code.
    bool jsdbfile_json_read(QString path) { return !read_file(path).ok(); }
    bool jsdbfile_json_parse(const QByteArray &content) { return !read_document(content).ok(); }
    // Writes the whole batch to its project file, through a save file: the status (0, or a
    // write status, the file on disk untouched) and the reason.
    static jsdb_report write_file(sbatch *batch);
    // Writes the whole batch to its project file; 0, or a write status on failure.
    static int jsdbfile_json_save(sbatch *batch);
    // Entry for a newly created project; writes the same document as saving.
    static int jsdbfile_json_new(sbatch *batch);
    // Writes a finished top object to the batch's project file through a save file,
    // so a failed or interrupted write never leaves a truncated project behind.
    static int jsdbfile_json_write(sbatch *batch, QJsonObject top);
    // The whole document of a batch, as saving writes it.
    static QJsonObject json_document(sbatch *batch);
    // The same document section by section, the waters one at a time: the text saving writes.
    static void json_write_document(sbatch *batch, jsdb::document_writer &doc);

    // Fix-up after reading: element lists of reactions, ppm factors, activity models,
    // gas links of the composition conditions, solid-to-reaction links.
    int json_read_patch();
    // Distinct element names of a reaction's species, in order of first appearance.
    QList<QString> rxn_compile_list_elements(one_comp_solutes *stoich);
    // Index of the first species whose name matches with case ignored, or -9.
    int find_idxSD_solute(QString name);
    int find_idxSD_liquid(QString name);
    int find_idxSD_gas(QString name);

    // --- sections: readers take the whole top object, writers the batch
    int json_read_header(QJsonObject top);
    static QJsonObject json_write_header(sbatch *batch);
    int json_read_ctrlparameters(QJsonObject top);
    static QJsonObject json_write_ctrlparameters(sbatch *batch);
    int json_read_elements(QJsonObject top);
    static QJsonObject json_write_elements(sbatch *batch);
    int json_read_gases(QJsonObject top);
    static QJsonObject json_write_gases(sbatch *batch);
    int json_read_solutes(QJsonObject top);
    static QJsonObject json_write_solutes(sbatch *batch);
    int json_read_solids(QJsonObject top);
    static QJsonObject json_write_solids(sbatch *batch);
    int json_read_rxns(QJsonObject top);
    static QJsonObject json_write_rxns(sbatch *batch);
    // One reaction list; the records belong to the manager's data set.
    QList<one_rxn *> json_read_rxnstype(QJsonObject list);
    QList<one_rxn *> json_read_rxnstype(const jsdb::records &all);
    static QJsonObject json_write_rxnstype(QList<one_rxn *> rxns);
    int json_read_redox(QJsonObject top);
    static QJsonObject json_write_redox(sbatch *batch);
    int json_read_waters(QJsonObject top);
    static QJsonObject json_write_waters(sbatch *batch);
    // The same section written member by member, each water built only as it is written.
    static void json_write_waters(sbatch *batch, jsdb::document_writer &doc);
    // A new result of the water, not yet owned; the caller attaches it to the water.
    one_water_result *json_read_water_result(QJsonObject results, one_water *water);
    static QJsonObject json_write_water_result(one_water *water, sbatch *batch);

    // Member keys of a list of names: the name itself, and for a repeated name the name
    // followed by "#2", "#3"... (skipping keys that another name already takes), so
    // that no record of the list is lost on save.
    static QList<QString> unique_member_keys(const QList<QString> &names);

private:
    // Reads a file whose records can be taken one at a time; false (nothing read) when the
    // file is not one that reading takes.
    bool read_in_parts(QFile &file);
    // Reads every section of a parsed document into the data set.
    jsdb_report read_sections(const QJsonObject &top);
    // A file that is not read: the data set of an empty document, the status, and why.
    const jsdb_report &refused(int status, const QStringList &why);
    // The members of a record set, from the file read in parts or from container's key.
    jsdb::records records_of(const QJsonObject &container, QStringView key, jsdb::record_set set) const;
    // Reads each record of a set: its value, and where its problems go.
    void each_record(const jsdb::records &set, QStringView section,
                     const std::function<void(const QJsonObject &, const jsdb::problems &)> &read);

    QString projectName;
    jsdb_report report;
    // While a file is read in parts: where its records lie, and the file.
    const jsdb::layout *file_layout = nullptr;
    QIODevice *file_source = nullptr;
    // Where the file read holds texts that read as numbers that are not finite.
    jsdb::value_bytes file_bytes;
    // Adds one problem line about a section (and a record of it).
    void problem(QStringView section, const QString &what);
    // Where problems with one record of a section (or the section itself) are reported.
    jsdb::problems record_problems(QStringView section, const QString &record);
    // Solid reactions as the file listed them (member keys in written order) and the
    // position each member key took in the list read; used to rebuild "idrxns".
    QList<QString> solidRxnKeysWritten;
    QHash<QString, int> solidRxnPosRead;

    // The blocks of the waters section, placed in as many slots as the count n allows.
    void json_read_water_blocks(const QJsonObject &sec, int n);
    // A new water from one block, not yet owned.
    one_water *json_read_water(const QJsonObject &o, const jsdb::problems &where);

    void patch_solid_rxns();
    // Composition of every species by lower-cased name, as the index lookups find it.
    QHash<QString, one_comp_elements *> species_compositions() const;
    QList<QString> compile_elements(one_comp_solutes *stoich,
                                    const QHash<QString, one_comp_elements *> &species);
};
