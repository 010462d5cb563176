#pragma once
// The simulator's message log: short texts held in a table and written in batches, each
// batch headed by the step and time, to the run's log file or the list file.

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

struct sim_message_log
{
    static constexpr int message_limit = 120; // characters of one log message

    std::vector<std::string> msg_table; // [1..msg_capacity]
    int msg_capacity = 0;
    int msg_count = 0;
    std::time_t msg_last_flush = 0;
    std::string msg_log_path;
    // The step at which the log file last started afresh: a later flush at that step
    // appends, so no note of it is lost to the next one. -1 before the first.
    int msg_fresh_step = -1;

    // Empties the table and gives it room for `lines` messages (at least one); the log
    // file is SIM_LOG.txt in `folder`.
    void log_reset(int lines, const std::string &folder);
    // Holds the first message_limit characters of the text; false when the table is full.
    bool log_hold(const std::string &text);
    // Whether an unforced flush is due: `lines` or more held, `seconds` passed since the
    // last flush, or the step a multiple of `every_step`.
    bool log_due(int lines, int seconds, int step, int every_step, std::time_t now) const;
    // Writes the held messages under the step line and empties the table.
    void log_write(std::ostream &out, int step, double time_yrs, double dt_yrs);
    // Writes the held messages as the list file's start-up block; they stay held, for the
    // run log.
    void log_write_startup(std::ostream &out, std::time_t now);
};
