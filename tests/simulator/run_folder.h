#pragma once
// A whole run of the simulator in a temporary folder that is the working folder while it
// runs, so the command line, the list header and the status file hold relative paths
// only: "tovubk -ip . -i <name> -op out".

#include "sim_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <sstream>

namespace run_folder {

struct run
{
    QTemporaryDir dir;
    std::ostringstream out;
    std::istringstream in;
    std::unique_ptr<tovubk> sim;
    int result = -1;
    std::function<void(tovubk &)> prepare; // called on the new run before it starts

    // Writes an sdb text (and copies the fixture files named) into the folder.
    void put(const QString &name, const std::string &sdb, const QStringList &copies = {})
    {
        std::ofstream file((dir.path() + "/" + name + ".sdb").toStdString(), std::ios::binary);
        file << sdb;
        for (const QString &c : copies)
            QFile::copy(sim_fixture::path(c.toUtf8().constData()), dir.path() + "/" + c);
    }
    // Copies the output files of another run's folder.
    void take_output(const run &other)
    {
        QDir().mkpath(dir.path() + "/out");
        for (const QString &f : QDir(other.dir.path() + "/out").entryList(QDir::Files))
            QFile::copy(other.dir.path() + "/out/" + f, dir.path() + "/out/" + f);
    }
    int start(const QString &name, const QStringList &extra = {})
    {
        out.str(std::string());
        sim = std::make_unique<tovubk>();
        sim->console = &out;
        sim->console_in = &in;
        if (prepare)
            prepare(*sim);
        std::vector<std::string> texts = {"tovubk", "-ip", ".", "-i", name.toStdString(), "-op", "out"};
        for (const QString &e : extra)
            texts.push_back(e.toStdString());
        std::vector<const char *> argv;
        for (const std::string &t : texts)
            argv.push_back(t.c_str());
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        sim->set_command_argv(static_cast<int>(argv.size()), argv.data());
        result = sim->tovubk_start();
        QDir::setCurrent(before);
        return result;
    }
    QString console() const { return QString::fromStdString(out.str()); }
    QString file(const QString &name) const
    {
        QFile f(dir.path() + "/out/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// An output file with what changes from run to run masked: the clock and the date on
// the SEGMENT lines and in the status file, the user and the host.
inline QString masked(QString text)
{
    using R = QRegularExpression;
    const auto multi = R::MultilineOption;
    text.replace(R("(dt \\S+ yrs )\\S+ : \\S+ \\S+ hrs .*$", multi), "\\1<clock>");
    // Closures are sums of rounding; their figures are tested on their own.
    text.replace(R("^(MASS CLOSURE .*\\) :).*$", multi), "\\1 <figures>");
    text.replace(R("^(  USER        \\[ ).*( \\])$", multi), "\\1<user>\\2");
    text.replace(R("^(  CPU / HOST  \\[ ).*( \\])$", multi), "\\1<host>\\2");
    text.replace(R("\\] ON \\[ .* \\] PID \\[ (\\d+) \\] CLOCK \\S+ CPU \\S+ \\(hrs\\)$", multi),
                 "] ON [ <host> ] PID [ \\1 ] CLOCK <clock>");
    return text;
}

// The cell lines of every data block of a data file, as numbers, block by block.
inline std::vector<std::vector<std::vector<double>>> blocks(const QString &dout)
{
    std::vector<std::vector<std::vector<double>>> all;
    for (const QString &line : dout.split('\n')) {
        if (line.startsWith("FORMAT "))
            all.emplace_back();
        if (!line.startsWith(' ') || all.empty())
            continue;
        std::vector<double> values;
        for (const QString &w : line.split(' ', Qt::SkipEmptyParts))
            values.push_back(w.toDouble());
        all.back().push_back(values);
    }
    return all;
}

// The cell lines of the first and of the last data block of a data file.
inline std::vector<std::vector<double>> first_block(const QString &dout)
{
    const auto all = blocks(dout);
    return all.empty() ? std::vector<std::vector<double>>() : all.front();
}
inline std::vector<std::vector<double>> last_block(const QString &dout)
{
    const auto all = blocks(dout);
    return all.empty() ? std::vector<std::vector<double>>() : all.back();
}

} // namespace run_folder
