#pragma once
// Shared by the importer tests: fixture texts, look-ups by name, and a short-lived
// SQLite connection of its own for looking into what a writer left on disk.

#include "foundation/data_struct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace importer_fixture {

inline const QString connection = QStringLiteral("importer_fixture");

} // namespace importer_fixture

inline QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// A fixture file of tests/data/importers.
inline QString fixtureFile(const char *name)
{
    return readFile(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/") + QLatin1String(name));
}

inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Working copies left beside a target.
inline bool leftovers(const QString &target)
{
    const QFileInfo fi(target);
    return !fi.dir().entryList({fi.fileName() + QStringLiteral(".writing*")}, QDir::Files).isEmpty();
}

// The first record of that name, or null.
template <class T>
T *byName(const QList<T *> &list, const QString &name)
{
    for (T *r : list)
        if (r->name == name)
            return r;
    return nullptr;
}

// "Ca 1, S 1, O 6, H 4"
inline QString render(const one_comp_elements *c)
{
    QList<QString> parts;
    if (c)
        for (qsizetype k = 0; k < c->element.size(); ++k)
            parts.append(c->element.at(k) + QLatin1Char(' ') + QString::number(c->stoich.value(k)));
    return parts.join(QStringLiteral(", "));
}

// Every row of a query on the file at path, each as a list of its values.
inline QList<QVariantList> rows(const QString &path, const QString &sql)
{
    QList<QVariantList> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), importer_fixture::connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QVariantList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row.append(q.value(i));
                    out.append(row);
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(importer_fixture::connection);
    return out;
}

// The first column of every row of a query.
inline QList<QVariant> column(const QString &path, const QString &sql)
{
    QList<QVariant> out;
    for (const QVariantList &row : rows(path, sql))
        out.append(row.value(0));
    return out;
}

inline QVariant one(const QString &path, const QString &sql) { return rows(path, sql).value(0).value(0); }

// Runs statements on the file at path, one after the other; false when it cannot be opened.
inline bool exec(const QString &path, const QList<QString> &statements)
{
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), importer_fixture::connection);
        db.setDatabaseName(path);
        opened = db.open();
        if (opened)
            for (const QString &s : statements)
                QSqlQuery(db).exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase(importer_fixture::connection);
    return opened;
}
