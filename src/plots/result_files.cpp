/*
 * Lists what a folder offers, loads one result file into a record, and turns one water of that
 * record into a stack entry. A path from list_folder can go to read, and the record that read
 * returns goes to stack_entry together with one of its waters. The record and its stack entries
 * share one reader through a shared pointer, next to the plain data pointer taken from that
 * reader. Nothing is kept between calls.
 */
#include "result_files.h"

#include <QDir>
#include <QFileInfo>

namespace result_files {

QList<folder_entry> list_folder(const QString &folder)
{
    QList<folder_entry> out;
    const QStringList names = QDir(folder).entryList();
    // The default listing counts "." and "..", so two names or fewer leave nothing to show; a
    // missing folder lists none and ends here too.
    if (names.size() <= 2)
        return out;
    for (const QString &name : names) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // The folder test comes first, so a directory called x.jsdb is listed as a folder.
        if (info.isDir())
            out.append({name, path, true, folder_is_empty(path)});
        else if (path.endsWith(QLatin1String(".jsdb")))
            out.append({name, path, false, false});
    }
    return out;
}

bool folder_is_empty(const QString &folder)
{
    return QDir(folder).entryList().size() <= 2;
}

one_data_jsdb read(const QString &path)
{
    one_data_jsdb file;
    file.reader = std::make_shared<jsdbfile_mgr>();
    file.reader->jsdbfile_json_read(path);
    file.data = file.reader->sdata;
    file.filePath = path;
    file.fileName = QFileInfo(path).fileName();
    file.baseName = file.reader->project_name();
    for (one_water *w : file.data->waters) {
        // waters and hasResult grow together, so one index serves both; a null water gets false.
        file.waters.append(w);
        file.hasResult.append(w && w->results);
    }

    // The four EQ3/6 databases name their essential species alike.
    sim_data *sd = file.data;
    // The comparison relies on the EQ3/6 values lying lowest in the enum.
    if (sd->dbtype <= eq36_96_ymp) {
        sd->nameH = QStringLiteral("H");
        sd->nameO = QStringLiteral("O");
        sd->nameC = QStringLiteral("C");
        sd->nameHplus = QStringLiteral("H+");
        sd->nameOHminus = QStringLiteral("OH-");
        sd->nameH2O = QStringLiteral("H2O");
        sd->nameClminus = QStringLiteral("Cl-");
        sd->nameO2aq = QStringLiteral("O2(aq)");
        sd->nameOHrxn = QStringLiteral("OH-");
    }
    return file;
}

one_data_plot stack_entry(const one_data_jsdb &file, one_water *water)
{
    one_data_plot entry;
    entry.filePath = file.filePath;
    entry.fileName = file.fileName;
    entry.baseName = file.baseName;
    entry.reader = file.reader;
    entry.data = file.data;
    entry.water = water;
    entry.result = water ? water->results : nullptr;
    if (entry.result) {
        entry.elements = entry.result->soln_elem;
        entry.solutes = entry.result->soln_aq;
        entry.gases = entry.result->soln_gas;
        entry.solids = entry.result->soln_solidrxns;
    }
    return entry;
}

void merge_labels(QList<QString> &into, const QList<QString> &labels)
{
    for (const QString &label : labels) {
        // The check runs against the growing list, so [A] merged with [B, B] gives [A, B].
        if (!into.contains(label))
            into.append(label);
    }
}

} // namespace result_files
