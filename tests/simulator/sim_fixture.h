#pragma once
// Helpers of the simulator tests: fixtures located at build time, text variants of
// them, and a simulator whose console is captured and whose input is scripted.

#include "simulator/tovubk.h"

#include <QFile>
#include <QString>
#include <QTest>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sim_fixture {

inline QString path(const char *name) { return QStringLiteral(TOVU_TEST_DATA_DIR "/simulator/") + name; }

inline std::string text(const char *name)
{
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// A whole file as UTF-8 text; empty when it cannot be read.
inline QString file_text(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Writes the bytes as the whole file; false when that fails.
inline bool write_file(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The text with each `from` replaced by its `to`; a `from` that is absent fails the test
// through an empty result.
inline std::string replaced(std::string body, const std::vector<std::pair<std::string, std::string>> &edits)
{
    for (const auto &[from, to] : edits) {
        const std::size_t at = body.find(from);
        if (at == std::string::npos)
            return {};
        body.replace(at, from.size(), to);
    }
    return body;
}

// A simulator with its defaults, a captured console and scripted console input.
struct quiet_sim
{
    tovubk sim;
    std::ostringstream out;
    std::istringstream in;

    explicit quiet_sim(const std::string &answers = {}) : in(answers)
    {
        sim.console = &out;
        sim.console_in = &in;
        sim.program_defaults();
    }
    std::string console() const { return out.str(); }
    bool printed(const std::string &part) const { return out.str().find(part) != std::string::npos; }

    // Runs one step of the simulator; the message of a stop ("(console stop)" for a stop
    // at the console), or "" when it went through.
    std::string stop_of(const std::function<void(tovubk &)> &step)
    {
        try {
            step(sim);
        } catch (const tovubk_run_stopped &stop) {
            return stop.kind == tovubk_run_stopped::console ? std::string("(console stop)") : std::string(stop.what());
        }
        return {};
    }
    // Reads the species of an sdb text.
    std::string read_species(const std::string &sdb)
    {
        return stop_of([&](tovubk &s) {
            std::istringstream file(sdb);
            s.setup_data(file);
        });
    }
    // The start sequence of a run on one sdb text, without command line and output:
    // species, histories, domain, rate patch, work storage, waters and properties.
    std::string set_up(const std::string &sdb, const std::string &grid = {})
    {
        return stop_of([&](tovubk &s) {
            s.setup_from_text(sdb, grid);
            s.global_data_update();
        });
    }
    // One pass of the time loop with a fixed step: temperature, flow, properties,
    // chemistry, texture and the commit. The chemistry's result, or -1 after a stop.
    int pass(double dt)
    {
        int rxn = -1;
        const std::string stop = stop_of([&](tovubk &s) {
            s.time_step = dt;
            s.T_driver(dt);
            s.PV_driver(dt, 1);
            s.update_intrinsic_properties();
            rxn = s.rxn_driver_std(dt);
            if (rxn == 1)
                s.texture_driver(dt);
            s.global_data_update();
            if (rxn == 1) {
                ++s.step_count;
                s.sim_time += dt;
            }
        });
        return stop.empty() ? rxn : -1;
    }
    // Reads the species of one text and the histories of another.
    std::string read_all(const std::string &species, const std::string &histories)
    {
        const std::string first = read_species(species);
        if (!first.empty())
            return first;
        return stop_of([&](tovubk &s) {
            std::istringstream file(histories);
            s.setup_history(file);
        });
    }
};

} // namespace sim_fixture
