// The message log of a run: held by sim_message_log, flushed on the run's clock.
#include "tovubk.h"

#include <sstream>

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
    // Every OUT_MSG_NDT steps the log starts afresh, once: the step's later flushes add to it.
    const bool fresh = multiple_of(step_count, OUT_MSG_NDT) && step_count != msg_fresh_step;
    std::ostringstream log;
    log_write(log, step_count, sim_time_yrs, time_step / sec_year);
    output_put(msg_log_path, log.str(), !fresh);
    if (fresh)
        msg_fresh_step = step_count;
}

void tovubk::message_output_lout()
{
    if (msg_count == 0)
        return;
    std::ostringstream list;
    log_write_startup(list, std::time(nullptr));
    output_put(list_path, list.str(), true);
    // The run log keeps every note, also those the list file has.
    message_update();
}
