#pragma once
// Reader and writer of SLOP16 data files (SUPCRT92 sequential layout): minerals with
// 0 to 3 phase transitions, gases and aqueous species, each block framed by lines of
// asterisks, into the SQLite SLOP16 layout (INFO, solutes, solids, gases). Values are
// kept exactly as the file gives them.
//
// Text can come from a path, an open stream or a string. The object owns its records.
// The database is built in a copy beside the target and renamed over it only when
// every statement succeeded. Problems go to the debug log ("dSLOP: ", "dbS: ").

#include "db_sqlite.h"
#include "eq36_tokens.h"
#include "foundation/global.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QSqlDatabase;
class QTextStream;
class db_prompt;

// A mineral with n phase transitions.
struct slop16_pt
{
    QString name;
    QString abbr;
    QString form_str;   // formula as written
    QString form_elem;  // elemental formula
    QString reference;
    QString date_rev;
    double deltaG = 0.0;
    double deltaH = 0.0;
    double entropy = 0.0;
    double volume = 0.0;
    QList<double> ai, bi, ci;                         // n + 1 entries, phase 0 first
    QList<double> Tti, deltaHti, deltaVti, dPdTti;    // n + 1 entries, the last 0
    double Tmax = 0.0;
};

struct slop16_gas
{
    QString name, abbr, form_str, form_elem, reference, date_rev;
    double deltaG = 0.0, deltaH = 0.0, entropy = 0.0, volume = 0.0;
    double a = 0.0, b = 0.0, c = 0.0;
    double Tmax = 0.0;
};

struct slop16_aq
{
    QString name, abbr, form_str, form_elem, reference, date_rev;
    double deltaG = 0.0, deltaH = 0.0, entropy = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0;
    double c1 = 0.0, c2 = 0.0, omega = 0.0, charge = 0.0;
};

class dbSlop16 : public db_writer_settings, private eq36::counted_lines
{
public:
    // Results of dbSlop16_read.
    static constexpr int read_ok = 0;
    static constexpr int read_missing = 1001;  // no file, or no "minerals that do not" heading
    static constexpr int read_truncated = 1101; // a record or a block cut short by the end of the file
    static constexpr int read_short_count = 1102; // a block holds other than the file's own count
    static constexpr int read_damaged = 1401;  // a NUL byte, or a text over text_limit
    // Longest name or formula the database loader accepts.
    static constexpr qsizetype text_limit = 4096;

    // What a code of dbSlop16_read means, as the message pane and the programs say it.
    static QString reason(int code);
    // The line that says where and why the last dbSlop16_read failed; empty after success.
    QString failure() const { return fault; }
    // Results of dbSlop16_write (write_ok ...) and tag_1996: db_writer_settings.
    // Results of dbTable_header.
    static constexpr int header_drop_failed = 2501;
    static constexpr int header_create_failed = 2502;
    static constexpr int header_insert_failed = 2503;

    dbSlop16();
    ~dbSlop16();
    dbSlop16(const dbSlop16 &) = delete;
    dbSlop16 &operator=(const dbSlop16 &) = delete;

    // setPrompt (db_writer_settings): questions, notices and the wait cursor of the read
    // and the write go to prompt; null uses db_prompt::installed().

    int dbSlop16_read(QString path);
    int dbSlop16_read(QTextStream *stream);
    int dbSlop16_read_text(const QString &text);
    int dbSlop16_solids(QTextStream *stream);
    int dbSlop16_solidsPT(QTextStream *stream, int n);
    int dbSlop16_gases(QTextStream *stream);
    int dbSlop16_aqueous(QTextStream *stream);
    // Skips past the first line that holds marker; 0, or read_missing at the end.
    int readTo(QTextStream *stream, QString marker);

    int dbSlop16_write(QString path);
    int dbTable_header();
    int dbTable_content();
    void dbTable_create_tables();
    void dbTable_add_solutes();
    void dbTable_add_gases();
    int dbTable_add_solids(const QList<slop16_pt *> &minerals, int n, int rows);

    QString db_file;
    QList<slop16_pt *> list_minerals0;
    QList<slop16_pt *> list_minerals1;
    QList<slop16_pt *> list_minerals2;
    QList<slop16_pt *> list_minerals3;
    QList<slop16_gas *> list_gases;
    QList<slop16_aq *> list_aqueous;
    int32_t time_stamp = 0;
    QString time_text;

private:
    // Reads one block of n-transition minerals into list until its end marker.
    void readMinerals(QTextStream *stream, int n, QList<slop16_pt *> &list);
    void skipLines(QTextStream *stream, int count);
    // Reads count more lines of the record that lines begins; false when the input ends
    // first (the record is then refused) or a line is damaged.
    bool recordLines(QTextStream *stream, int count, QList<QList<QString>> &lines, const char *block);
    // A block of minerals or gases that the end of the file ends in place of its end line.
    void endedByFile(const char *block, qint64 opened);
    // Compares the file's own count summary, when it follows the aqueous block, with the lists.
    void checkCounts(QTextStream *stream);
    int readAll(QTextStream *stream, bool open);

    global gl;
    QSqlDatabase *db = nullptr; // the open working copy during a write
    int failures = 0;
    bool ends_open = false; // the input's last line has no line end: the file was cut
    std::vector<std::unique_ptr<slop16_pt>> own_minerals;
    std::vector<std::unique_ptr<slop16_gas>> own_gases;
    std::vector<std::unique_ptr<slop16_aq>> own_aqueous;
};
