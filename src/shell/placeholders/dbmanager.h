#pragma once
// Stand-in for the database manager until the database tools provide it. It keeps the two
// duties the shell relies on at first start: checking the selected reference database and
// installing the embedded default databases.

#include <QDialog>
#include <QString>

class dbmanager : public QDialog
{
    Q_OBJECT

public:
    explicit dbmanager(QWidget *parent = nullptr);

    void settings_read() {}
    // Whether the reference database file recorded for the selected type exists.
    bool verify_databaseTypeSet();
    // Copies the embedded database of type (0 cmp, 1 geo, 2 sup, 3 ymp; else 0) into "DBSET"
    // beside the program and, when the copy is sound, selects it.
    void set_DBDefault_locations_extCall(int type);

signals:
    void signal_dbmgr_updated();
};
