#pragma once
// A read-only connection to an SQLite file through SQLite's own interface, and the rows of
// one statement. A load reads some 45 000 rows; through the Qt driver every value became a
// UTF-16 copy in a QVariant, which cost more than reading the file.

#include <QString>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class sqlite_file
{
public:
    // Opens path read-only, for use by one thread at a time. Immutable: SQLite takes no
    // lock and writes no journal, "-wal" or "-shm" beside the file, whatever its journal
    // mode; only for files nobody writes meanwhile.
    sqlite_file(const QString &path, bool immutable);
    ~sqlite_file();
    sqlite_file(const sqlite_file &) = delete;
    sqlite_file &operator=(const sqlite_file &) = delete;

    // Whether the file opened and holds a readable schema; a text file fails here.
    bool ok() const { return db != nullptr; }
    QString error() const { return failure; }
    sqlite3 *handle() const { return db; }

private:
    sqlite3 *db = nullptr;
    QString failure;
};

// The rows of one statement, stepped forward once. Values convert as Qt's SQLite driver and
// QVariant converted them, so a load reads the same data as before.
class sqlite_rows
{
public:
    enum class kind { null, integer, real, text, blob };

    // Without a file nothing is prepared and error() says so.
    sqlite_rows(const sqlite_file *file, const QString &sql);
    ~sqlite_rows();
    sqlite_rows(const sqlite_rows &) = delete;
    sqlite_rows &operator=(const sqlite_rows &) = delete;

    // Whether the statement was prepared.
    bool ok() const { return stmt != nullptr; }
    // SQLite's message for the last failure, empty when none.
    QString error() const { return failure; }
    // Moves to the next row; false at the end and on a failure.
    bool next();

    int columns() const;
    kind type(int i) const;
    // A number read from a text is 0 unless the whole text is one; a real rounds to an integer.
    int integer(int i) const;
    // An integer cell whole; 0 for any other.
    qint64 integer64(int i) const;
    double real(int i) const;
    // A number as text is written as QVariant writes it.
    QString text(int i) const;
    // The bytes of a text value as stored (UTF-8), valid until the next step.
    std::string_view utf8(int i) const;
    // The stored size in bytes of a text or blob cell, without converting it; 0 for any other.
    qint64 stored_bytes(int i) const;

private:
    sqlite3_stmt *stmt = nullptr;
    QString failure;
    bool ended = false;
};
