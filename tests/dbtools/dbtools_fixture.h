#pragma once
// Shared set-up of the dialog tests: the settings the main window writes at every start,
// and small SQLite helpers.

#include "foundation/global.h"

#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dbtools_fixture {

// Empties the store and writes the start-up defaults: the four type labels and one
// "not set" row per type for the parser and the manager.
inline void startup_settings()
{
    QSettings settings;
    settings.clear();
    const QList<QString> labels = global().dbtypes_list();
    settings.beginGroup(QStringLiteral("DEFAULT"));
    settings.beginWriteArray(QStringLiteral("DBTypes"), int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("aDBType"), labels.at(i));
    }
    settings.endArray();
    settings.endGroup();
    settings.beginGroup(QStringLiteral("DBParser"));
    settings.beginWriteArray(QStringLiteral("file_types"), int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file_source"), QStringLiteral("source database file not set"));
        settings.setValue(QStringLiteral("file_target"), QStringLiteral("output database file not set"));
        settings.setValue(QStringLiteral("dbtype_enum"), i);
    }
    settings.endArray();
    settings.endGroup();
    settings.beginGroup(QStringLiteral("DB"));
    settings.beginWriteArray(QStringLiteral("file_DBTypes"), int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file"), QStringLiteral("reference database file not set"));
        settings.setValue(QStringLiteral("user"), QStringLiteral("user database file not set"));
    }
    settings.endArray();
    settings.endGroup();
    settings.sync();
}

// Rows of a query on an SQLite file, each row's columns joined by "|"; empty when the
// file or the query fails.
inline QStringList query_rows(const QString &path, const QString &sql)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QStringList cols;
                    for (int c = 0; c < q.record().count(); ++c)
                        cols << q.value(c).toString();
                    rows << cols.join(QLatin1Char('|'));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return rows;
}

// Runs statements on an SQLite file, creating it; false at the first failure.
inline bool exec_sql(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &sql : statements) {
            if (!ok)
                break;
            QSqlQuery q(db);
            ok = q.exec(sql);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace dbtools_fixture
