#pragma once
// Helpers of the simulator tests: fixtures located at build time, text variants of
// them, and a simulator whose console is captured and whose input is scripted.

#include "tovubk.h"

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
