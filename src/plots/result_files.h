#pragma once
// The file side of the plots browser, without widgets: which entries a folder shows, reading
// one result file into a record, and putting one of its waters on the data stack.

#include "plot_records.h"

#include <QList>
#include <QString>

namespace result_files {

// One entry the browser shows under a folder.
struct folder_entry
{
    QString name;        // entry name
    QString path;        // folder + "/" + name
    bool folder = false; // a sub-folder; otherwise a ".jsdb" file
    bool empty = false;  // a sub-folder whose own listing holds nothing but "." and ".."
};

// The entries of one folder that the browser shows: sub-folders and files whose path ends
// in ".jsdb" (the extension's case counts), in the folder's name order, case ignored.
QList<folder_entry> list_folder(const QString &folder);

// True when the folder's listing holds two entries or fewer ("." and "..").
bool folder_is_empty(const QString &folder);

// Reads one result file with a reader of its own. Whatever the reader filled is used; it logs
// its own problems. For the EQ3/6 databases the essential species names are set as the
// database loader sets them, except the gas name, which stays as read.
one_data_jsdb read(const QString &path);

// The stack entry of one water of a file read; the water must carry a result.
one_data_plot stack_entry(const one_data_jsdb &file, one_water *water);

// Appends each label that the list does not hold yet.
void merge_labels(QList<QString> &into, const QList<QString> &labels);

} // namespace result_files
