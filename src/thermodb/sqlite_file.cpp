// Read-only SQLite connection and statement rows.

#include "sqlite_file.h"

#include <QFileInfo>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

namespace {

// SQLite keeps memory statistics under one lock for the whole process, which the loader's
// reading threads then take turns at; nothing here reads them. Only possible before SQLite
// starts, so it is done when the program starts.
[[maybe_unused]] const bool memory_statistics_off = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

} // namespace

sqlite_file::sqlite_file(const QString &path, bool immutable)
{
    // SQLite opens an empty name as a private scratch database; it is not a file.
    if (path.isEmpty()) {
        failure = QStringLiteral("no file named");
        return;
    }
    // As a URI, so that "immutable" applies; a name's '#', '?' and '%' are encoded.
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += immutable ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro");
    sqlite3 *opened = nullptr;
    // One connection per thread: without SQLite's own locks, which took every column read.
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite reads a file only when first asked: a file that is not a database fails here.
    if (rc == SQLITE_OK
        && sqlite3_exec(opened, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
        db = opened;
        return;
    }
    failure = QString::fromUtf8(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(rc));
    sqlite3_close(opened);
}

sqlite_file::~sqlite_file()
{
    sqlite3_close(db);
}

sqlite_rows::sqlite_rows(const sqlite_file *file, const QString &sql)
{
    if (!file || !file->ok()) {
        failure = file ? file->error() : QStringLiteral("no database is open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(file->handle(), text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        failure = QString::fromUtf8(sqlite3_errmsg(file->handle()));
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

sqlite_rows::~sqlite_rows()
{
    sqlite3_finalize(stmt);
}

bool sqlite_rows::next()
{
    // SQLite would start the statement over when stepped past its end.
    if (!stmt || ended)
        return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    ended = true;
    if (rc != SQLITE_DONE)
        failure = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    return false;
}

int sqlite_rows::columns() const
{
    return stmt ? sqlite3_column_count(stmt) : 0;
}

sqlite_rows::kind sqlite_rows::type(int i) const
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return kind::integer;
    case SQLITE_FLOAT:
        return kind::real;
    case SQLITE_TEXT:
        return kind::text;
    case SQLITE_BLOB:
        return kind::blob;
    default:
        return kind::null;
    }
}

namespace {

// The value as the Qt driver handed it over; only for the rare conversions.
QVariant as_variant(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

} // namespace

int sqlite_rows::integer(int i) const
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return int(sqlite3_column_int64(stmt, i));
    case SQLITE_NULL:
        return 0;
    default:
        return as_variant(stmt, i).toInt();
    }
}

qint64 sqlite_rows::integer64(int i) const
{
    return sqlite3_column_type(stmt, i) == SQLITE_INTEGER ? sqlite3_column_int64(stmt, i) : 0;
}

double sqlite_rows::real(int i) const
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
        return sqlite3_column_double(stmt, i);
    case SQLITE_NULL:
        return 0.0;
    default:
        return as_variant(stmt, i).toDouble();
    }
}

QString sqlite_rows::text(int i) const
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_TEXT: {
        const std::string_view bytes = utf8(i);
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    case SQLITE_NULL:
        return QString();
    default:
        return as_variant(stmt, i).toString();
    }
}

qint64 sqlite_rows::stored_bytes(int i) const
{
    const int t = sqlite3_column_type(stmt, i);
    return t == SQLITE_TEXT || t == SQLITE_BLOB ? sqlite3_column_bytes(stmt, i) : 0;
}

std::string_view sqlite_rows::utf8(int i) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(stmt, i))) : std::string_view();
}
