#pragma once
// A project opened on the set-up page as the main window does it: the project read by the
// project-file manager, a batch with its own copy of the control set, the cmp database
// loaded by the reader, then set_simType, settings_read and setup_system.
//
// The fixture project (tests/data/setup/calcite.jsdb) holds C, Ca and Cl without H and O,
// no hydration reaction, one gas and two waters whose names differ only in case and carry
// markup; variants are made by editing its document before it is read.

#include "foundation/copy_struct.h"
#include "thermodb/dbreader.h"
#include "project/jsdbfile_mgr.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"
#include "tovu_test.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace setup_fixture {

// The widget of that object name below w, or null.
template <class T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// The texts of the table's first column, top to bottom.
inline QStringList column0(QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 0)->text();
    return out;
}

inline QString cmp_path() { return QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db"); }
inline QString project_path() { return QStringLiteral(TOVU_TEST_DATA_DIR "/setup/calcite.jsdb"); }

inline QJsonObject project_document()
{
    QFile f(project_path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Sets one key of a section, as the writer stores scalars: as text.
inline void set_key(QJsonObject &top, const QString &section, const QString &key, const QJsonValue &value)
{
    QJsonObject s = top.value(section).toObject();
    s.insert(key, value);
    top.insert(section, s);
}

// One reader per redox setting for the whole test program: loading cmp takes a while.
// The page sets in-use and fixed flags on the reader's records, as it does in the program.
inline dbreader *cmp_reader(sim_data *given)
{
    static std::map<std::pair<bool, bool>, std::unique_ptr<dbreader>> readers;
    const std::pair<bool, bool> key{given->ctrlset->redox, given->ctrlset->dbaccess};
    auto &slot = readers[key];
    if (!slot) {
        slot = std::make_unique<dbreader>();
        if (given->ctrlset->dbaccess) {
            if (slot->db_retrieve_data(given) != 0)
                return nullptr;
            slot->db_manage_data(given);
            slot->db_set_solid_multipleRxns();
        }
    } else if (given->ctrlset->dbaccess) {
        slot->db_manage_data(given);
    }
    return slot.get();
}

// A page bound to a bare batch: no database, no project.
struct bound_page
{
    sbatch batch;
    setup page;
    bound_page()
    {
        batch.simData_init(batch.sdata);
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
    }
};

struct project
{
    std::unique_ptr<jsdbfile_mgr> mgr;
    std::unique_ptr<sbatch> batch;
    dbreader *reader = nullptr;

    sim_data *sd() const { return batch->sdata; }
};

// Reads the document into a new manager and a batch, and loads the database for it.
inline project open_project(const QJsonObject &document, const QString &file = QStringLiteral("calcite.jsdb"))
{
    project p;
    p.mgr = std::make_unique<jsdbfile_mgr>();
    p.batch = std::make_unique<sbatch>();
    p.batch->simData_init(p.batch->sdata);
    p.batch->simData_init(p.mgr->sdata);
    if (p.mgr->jsdbfile_json_parse(QJsonDocument(document).toJson()))
        return p;
    sim_data *sd = p.batch->sdata;
    sd->file = file;
    sd->dbtype = p.mgr->sdata->dbtype;
    sd->ctrlset = sd->adopt(copy_struct().copy_ctrlset(p.mgr->sdata->ctrlset));
    sd->dbref = cmp_path();
    p.reader = cmp_reader(sd);
    return p;
}

// Binds and loads the project on the page, in the main window's order.
inline void show_on(setup &page, project &p)
{
    page.set_simType(batchSpcn, p.mgr.get(), p.reader, p.batch.get());
    page.settings_read();
    page.setup_system();
}

// The program's style sheet on the application while it lives: its fonts decide which
// texts fit their controls.
struct program_look
{
    bool loaded = false;
    program_look()
    {
        QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
        loaded = sheet.open(QIODevice::ReadOnly);
        if (loaded)
            qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    }
    ~program_look() { qApp->setStyleSheet(QString()); }
    program_look(const program_look &) = delete;
    program_look &operator=(const program_look &) = delete;
};

// Stops the test without the cmp database: a skip in a build without the default databases.
#define SETUP_REQUIRE_CMP()                                                                    \
    TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(setup_fixture::cmp_path()), \
                      "the cmp database is not built")

} // namespace setup_fixture
