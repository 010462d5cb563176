#include "db_sqlite.h"

#include "db_busy.h"
#include "db_prompt.h"
#include "foundation/regular_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

db_connection::db_connection(const QString &path, bool readOnly)
{
    static std::atomic<int> serial{0};
    name = QStringLiteral("tovu_db_") + QString::number(++serial);
    handle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    handle.setDatabaseName(path);
    if (readOnly)
        handle.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

db_connection::~db_connection()
{
    handle.close();
    handle = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool db_connection::open() { return handle.open(); }

namespace {

// Statements that failed on a full disk, counted since the program started: a writer's
// pass compares the count before and after its fill.
std::atomic<int> full_disk_failures{0};

constexpr int sqlite_full = 13; // SQLITE_FULL: the disk had no room for a page

// Counts the failure when SQLite said the disk was full.
void note_failure(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    if (number && (code & 0xff) == sqlite_full)
        ++full_disk_failures;
}

// What the last db_write_pass of this thread met, for db_write_reason to say.
struct pass_outcome
{
    int code = -1;
    bool target_there = true;
    QString working; // the working copy that could not be made, or empty
    QString reason;  // the system's reason it could not
};
thread_local pass_outcome last_pass;

#ifdef Q_OS_UNIX
// The db_write code of a working copy that could not be made: out of room on the disk (a
// full disk, a quota), stopped by the file-size limit, or not writable at all.
int copy_failure_code(int error)
{
    if (error == EFBIG)
        return db_write::size_limit;
    if (error == ENOSPC || error == EDQUOT)
        return db_write::no_room;
    return db_write::cannot_open;
}

// True when a file has come within one page of the process's file-size limit.
bool at_size_limit(const QString &path)
{
    rlimit limit{};
    struct stat info = {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
        || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    constexpr off_t largest_page = 65536;
    return info.st_size + largest_page >= off_t(limit.rlim_cur);
}

// Writes every byte of a buffer; 0, or the system's error.
int write_all(int fd, const char *data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += std::size_t(n);
    }
    return 0;
}

// Copies a file's bytes and permissions, read and write by the owner added; 0, or the
// system's error, so that a full disk can be told from the rest.
int copy_file(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info = {};
    const mode_t mode = ::fstat(in, &info) == 0 ? (info.st_mode & 07777) | S_IRUSR | S_IWUSR : 0600;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    ::fchmod(out, mode);
    int error = 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        error = write_all(out, buffer, std::size_t(n));
    }
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    return error;
}
#endif

// False only when no process of that id exists; where that cannot be told, true.
bool process_alive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
#else
    Q_UNUSED(pid);
    return true;
#endif
}

} // namespace

void db_work_copy::remove_stale(const QString &target)
{
    const QFileInfo fi(target);
    const QString prefix = fi.fileName() + QStringLiteral(".writing-");
    QDir dir = fi.absoluteDir();
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        QString rest = name.mid(prefix.size());
        if (rest.endsWith(QLatin1String("-journal")))
            rest.chop(8);
        bool number = false;
        const qint64 pid = rest.toLongLong(&number);
        // Our own copy is in use; copies of a live process may be in use too.
        if (!number || pid == QCoreApplication::applicationPid() || process_alive(pid))
            continue;
        if (dir.remove(name))
            qDebug() << "DP WRITE : removed the work copy of a stopped import [ " << dir.filePath(name) << " ]";
    }
}

db_work_copy::db_work_copy(const QString &target_) : target(target_)
{
    work = target + QStringLiteral(".writing-") + QString::number(QCoreApplication::applicationPid());
    usable = !target.isEmpty() && QFileInfo(QFileInfo(target).absolutePath()).isDir();
    if (!usable)
        return;
    // The old target is copied first: one that is no regular file could block the copy for good.
    if (const QString why = not_regular_file(target); !why.isEmpty()) {
        qDebug() << "DP WRITE : cannot write over [ " << target << " ]:" << why;
        usable = false;
        return;
    }
    remove_stale(target);
    QFile::remove(work);
    existed = QFileInfo::exists(target);
#ifdef Q_OS_UNIX
    // Made by hand, so that a failure keeps the system's reason (a full disk above all). What
    // stands in the copy's place and cannot be removed (a folder) is said as itself.
    if (QFileInfo(work).isDir())
        error = EISDIR;
    else if (existed)
        error = copy_file(target, work);
    else if (const int fd = ::open(QFile::encodeName(work).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
             fd < 0)
        error = errno;
    else
        ::close(fd);
    if (error != 0) {
        qDebug() << "DP WRITE : cannot make [ " << work << " ] to write beside the target:"
                 << QString::fromLocal8Bit(std::strerror(error));
        usable = false;
    }
#else
    if (existed)
        usable = QFile::copy(target, work)
                 && QFile::setPermissions(work, QFile::permissions(work) | QFile::WriteOwner | QFile::ReadOwner);
#endif
}

db_work_copy::~db_work_copy()
{
    if (!committed)
        QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
}

bool db_work_copy::commit()
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        qDebug() << "DP WRITE : could not replace [ " << target << " ]" << QString::fromStdString(ec.message());
        return false;
    }
    committed = true;
    return true;
}

db_row_batch::db_row_batch(QSqlDatabase &db, const QString &table_, int columns, int &failureCount)
    : table(table_), failures(failureCount), query(db), end(db)
{
    begun = QSqlQuery(db).exec(QStringLiteral("BEGIN TRANSACTION"));
    QString sql = QStringLiteral("INSERT INTO ") + db_quoted(table) + QStringLiteral(" values (");
    for (int i = 1; i <= columns; ++i)
        sql += (i > 1 ? QStringLiteral(",:f") : QStringLiteral(":f")) + QString::number(i);
    sql += QLatin1Char(')');
    if (!query.prepare(sql)) {
        ++failures;
        note_failure(query.lastError());
        qDebug() << "DP WRITE : cannot prepare rows of table [ " << table << " ] [ " << query.lastError().text() << " ]";
    }
}

db_row_batch::~db_row_batch()
{
    // A failed commit loses every row of the table.
    if (begun && !end.exec(QStringLiteral("END TRANSACTION"))) {
        ++failures;
        note_failure(end.lastError());
        qDebug() << "DP WRITE : commit of table [ " << table << " ] failed [ " << end.lastError().text() << " ]";
    }
}

bool db_row_batch::row(const QVariantList &values, QString &error)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    if (query.exec())
        return true;
    ++failures;
    note_failure(query.lastError());
    error = query.lastError().text();
    return false;
}

void db_create_name_indexes(QSqlDatabase &db, int &failures)
{
    const struct { const char *sql; const char *table; } indexes[] = {
        {"CREATE INDEX idx_elements ON comp_elements (name)", "comp_elements"},
        {"CREATE INDEX idx_solutes ON rxn_stoich (name)", "rxn_stoich"},
        {"CREATE INDEX idx_eqks ON eqk (name)", "eqk"}};
    for (const auto &ix : indexes)
        db_exec(db, QString::fromLatin1(ix.sql),
                QStringLiteral("DP WRITE : create index on table ") + QLatin1String(ix.table) + QStringLiteral(" failed, [ "),
                failures);
}

QString db_table_layout::create() const
{
    if (statement)
        return QString::fromLatin1(statement);
    return QStringLiteral("CREATE TABLE ") + QLatin1String(name) + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

int db_table_width(const QList<db_table_layout> &layout, const char *table)
{
    for (const db_table_layout &t : layout)
        if (qstrcmp(t.name, table) == 0)
            return t.width();
    return 0;
}

void db_writer_settings::setVersion(QString source_, QString version_, QString format_)
{
    source = source_;
    version = version_;
    format = format_;
}

void db_writer_settings::setPrompt(db_prompt *p) { prompt = p; }

QString db_write_reason(int code)
{
    // What the pass met, when it is the pass this code came from.
    const bool ours = code == last_pass.code;
    const QString target = ours && !last_pass.target_there ? QStringLiteral("the target database was not created")
                                                           : QStringLiteral("the target database is as it was");
    switch (code) {
    case db_write::ok: return QStringLiteral("database written");
    case db_write::cannot_open:
        if (ours && !last_pass.working.isEmpty())
            return QStringLiteral("the working copy [ %1 ] beside the target cannot be made: %2: nothing written, %3")
                .arg(last_pass.working, last_pass.reason, target);
        return QStringLiteral("target database file cannot be opened: nothing written");
    case db_write::cancelled: return QStringLiteral("writing cancelled: nothing written");
    case db_write::statement_failed:
        return ours && !last_pass.target_there ? QStringLiteral("a statement failed: the target database was not created")
                                               : QStringLiteral("a statement failed: the target database was left as it was");
    case db_write::replace_failed: return QStringLiteral("the new database could not replace the target file");
    case db_write::no_room: return QStringLiteral("the disk is full: nothing written, ") + target;
    case db_write::size_limit:
        return QStringLiteral("the file-size limit of the process was reached: nothing written, ") + target;
    default: return QStringLiteral("the target database was not written");
    }
}

namespace {

// The pass's whole course, its code kept for db_write_reason.
int write_pass(const QString &target, db_prompt *ask, const std::function<int(QSqlDatabase &)> &fill)
{
    const auto cannot_open = [&]() {
        ask->inform(QStringLiteral("Cannot open database file.\n Returning to previous window"));
        return db_write::cannot_open;
    };
    if (target.isEmpty() || !QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return cannot_open();
    // Only a file that is there can be written over; nothing is made before the answer.
    if (QFileInfo::exists(target) && !ask->confirm(QStringLiteral("This will write over existing database")))
        return db_write::cancelled;
    db_work_copy work(target);
    last_pass.target_there = work.target_there();
#ifdef Q_OS_UNIX
    if (const int error = work.failure()) {
        // A full disk or the size limit is no fault of the target: nothing is said of it but that.
        const int code = copy_failure_code(error);
        if (code != db_write::cannot_open)
            return code;
        last_pass.working = work.path();
        last_pass.reason = QString::fromLocal8Bit(std::strerror(error));
        return cannot_open();
    }
#endif
    int result = db_write::ok;
    {
        db_connection c(work.path(), false);
        if (!work.ready() || !c.open())
            return cannot_open();
        // The working copy is thrown away on any failure, so it needs no journal on disk.
        QSqlQuery(c.db()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        QSqlQuery(c.db()).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        db_busy busy(ask);
        const int full_before = full_disk_failures;
        if (fill(c.db()) > 0)
            result = full_disk_failures > full_before ? db_write::no_room : db_write::statement_failed;
    }
#ifdef Q_OS_UNIX
    // SQLite says a write cut short by the size limit as a full disk, or as a failed write.
    if (result != db_write::ok && at_size_limit(work.path()))
        result = db_write::size_limit;
#endif
    if (result == db_write::ok && !work.commit())
        result = db_write::replace_failed;
    return result;
}

} // namespace

int db_write_pass(const QString &target, db_prompt *ask, const std::function<int(QSqlDatabase &)> &fill)
{
    last_pass = pass_outcome();
    last_pass.code = write_pass(target, ask, fill);
    return last_pass.code;
}

bool db_exec(QSqlDatabase &db, const QString &sql, const QString &prefix, int &failures)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    ++failures;
    note_failure(q.lastError());
    qDebug() << prefix << q.lastError().text() << " ]";
    return false;
}

int db_write_header(QSqlDatabase &db, const QString &table, const QString &create, const QVariantList &row,
                    const int (&codes)[3])
{
    const auto prefix = [](int code) { return QStringLiteral("  MSG %1. [ ").arg(code); };
    int status = 0;
    int ignored = 0;
    if (!db_exec(db, QStringLiteral("DROP TABLE IF EXISTS main.") + table, prefix(codes[0]), ignored))
        status = codes[0];
    if (!db_exec(db, create, prefix(codes[1]), ignored))
        status = codes[1];
    QSqlQuery q(db);
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" values (");
    for (qsizetype i = 1; i <= row.size(); ++i)
        sql += (i > 1 ? QStringLiteral(",:f") : QStringLiteral(":f")) + QString::number(i);
    q.prepare(sql + QLatin1Char(')'));
    for (qsizetype i = 0; i < row.size(); ++i)
        q.bindValue(int(i), row.at(i));
    if (!q.exec()) {
        note_failure(q.lastError());
        qDebug() << prefix(codes[2]).toUtf8().constData() << q.lastError().text() << " ]";
        status = codes[2];
    }
    return status;
}

bool db_recreate_table(QSqlDatabase &db, const QString &name, const QString &create, int &failures,
                       const QString &shown)
{
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS ") + db_quoted(name));
    return db_exec(db, create,
                   QStringLiteral("Trouble creating table ") + (shown.isEmpty() ? name : shown) + QStringLiteral(" [ "),
                   failures);
}

bool db_has_table(const QString &path, const QString &table)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    bool found = false;
    {
        db_connection c(path, true);
        if (c.open()) {
            QSqlQuery q(c.db());
            q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :name COLLATE NOCASE"));
            q.bindValue(QStringLiteral(":name"), table);
            found = q.exec() && q.next() && q.value(0).toInt() > 0;
        }
    }
    return found;
}

