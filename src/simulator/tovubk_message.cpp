// The message log of a run: held by sim_message_log, flushed on the run's clock.
#include "tovubk.h"

#include <fstream>

namespace {

bool multiple_of(int n, int d) { return d > 0 && n % d == 0; }

} // namespace

void tovubk::message_configure() { log_reset(OUT_MSG_LINES, path_proj); }

void tovubk::message_add(const std::string &text)
{
    if (!log_hold(text))
        return;
    if (msg_count >= OUT_MSG_LINES || msg_count >= msg_capacity)
        message_update();
}

void tovubk::message_output(bool force)
{
    if (force) {
        message_update();
        return;
    }
    const std::time_t now = std::time(nullptr);
    if (!log_due(OUT_MSG_LINES, OUT_MSG_SEC, step_count, OUT_MSG_STEP, now))
        return;
    msg_last_flush = now;
    message_update();
}

void tovubk::message_update()
{
    if (msg_count == 0)
        return;
    // Every OUT_MSG_NDT steps the log starts afresh.
    std::ofstream log;
    open_output(log, msg_log_path, !multiple_of(step_count, OUT_MSG_NDT));
    log_write(log, step_count, sim_time_yrs, time_step / sec_year);
}

void tovubk::message_output_lout()
{
    if (msg_count == 0)
        return;
    std::ofstream list;
    open_output(list, list_path, true);
    log_write_startup(list, std::time(nullptr));
}
