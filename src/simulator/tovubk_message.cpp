// The message log: messages held in a table and written in batches to SIM_LOG.txt.
#include "tovubk.h"

#include "sim_text.h"

#include <fstream>

namespace {

bool multiple_of(int n, int d) { return d > 0 && n % d == 0; }

} // namespace

void tovubk::message_configure()
{
    msg_count = 0;
    msg_capacity = OUT_MSG_LINES > 0 ? OUT_MSG_LINES : 1;
    msg_table.assign(static_cast<std::size_t>(msg_capacity) + 1, std::string());
    msg_log_path = path_proj + "/SIM_LOG.txt";
    msg_last_flush = std::time(nullptr);
}

void tovubk::message_add(const std::string &text)
{
    if (msg_capacity < 1 || msg_count >= msg_capacity)
        return;
    msg_table[static_cast<std::size_t>(++msg_count)] = text.substr(0, message_limit);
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
    if (msg_count < OUT_MSG_LINES && now - msg_last_flush < OUT_MSG_SEC && !multiple_of(step_count, OUT_MSG_STEP))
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
    log << sim_text::format("----------  NT %d. TIME %g (yrs), DT %g (yrs) ----------\n", step_count, sim_time_yrs,
                            time_step / sec_year);
    log << sim_text::format("            No. of messages : %d.\n", msg_count);
    for (int m = 1; m <= msg_count; ++m)
        log << msg_table[static_cast<std::size_t>(m)] << '\n';
    msg_count = 0;
}

void tovubk::message_output_lout()
{
    if (msg_count == 0)
        return;
    std::ofstream list;
    open_output(list, list_path, true);
    list << "  ==========  STARTUP MESSAGES : " << sim_text::date_24(std::time(nullptr)) << '\n';
    for (int m = 1; m <= msg_count; ++m)
        list << sim_text::format("  %3d. %s\n", m, msg_table[static_cast<std::size_t>(m)].c_str());
    list << "  ==========  END OF STARTUP MESSAGES  ==========\n";
    msg_count = 0;
    msg_last_flush = std::time(nullptr);
}
