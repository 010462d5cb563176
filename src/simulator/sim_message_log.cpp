// The message log's table and its two written forms.
#include "sim_message_log.h"

#include "sim_text.h"

#include <ostream>

void sim_message_log::log_reset(int lines, const std::string &folder)
{
    msg_count = 0;
    msg_capacity = lines > 0 ? lines : 1;
    // Slot 0 stays unused, hence one string more than the capacity.
    msg_table.assign(static_cast<std::size_t>(msg_capacity) + 1, std::string());
    msg_log_path = folder + "/SIM_LOG.txt";
    msg_last_flush = std::time(nullptr);
    msg_fresh_step = -1;
}

bool sim_message_log::log_hold(const std::string &text)
{
    // The capacity is 0 until log_reset has run, so a text offered earlier is turned away.
    if (msg_capacity < 1 || msg_count >= msg_capacity)
        return false;
    msg_table[static_cast<std::size_t>(++msg_count)] = text.substr(0, message_limit);
    return true;
}

bool sim_message_log::log_due(int lines, int seconds, int step, int every_step, std::time_t now) const
{
    // The test for every_step above 0 must come first, as the remainder by 0 is undefined. Step 0
    // counts as a multiple.
    return msg_count >= lines || now - msg_last_flush >= seconds || (every_step > 0 && step % every_step == 0);
}

void sim_message_log::log_write(std::ostream &out, int step, double time_yrs, double dt_yrs)
{
    out << sim_text::format("----------  NT %d. TIME %g (yrs), DT %g (yrs) ----------\n", step, time_yrs, dt_yrs);
    out << sim_text::format("            No. of messages : %d.\n", msg_count);
    for (int m = 1; m <= msg_count; ++m)
        out << msg_table[static_cast<std::size_t>(m)] << '\n';
    // Only the count goes back; the old texts stay until log_hold overwrites them.
    msg_count = 0;
}

void sim_message_log::log_write_startup(std::ostream &out, std::time_t now)
{
    out << "  ==========  STARTUP MESSAGES : " << sim_text::date_24(now) << '\n';
    for (int m = 1; m <= msg_count; ++m)
        out << sim_text::format("  %3d. %s\n", m, msg_table[static_cast<std::size_t>(m)].c_str());
    out << "  ==========  END OF STARTUP MESSAGES  ==========\n";
    // The count is left alone, so the next log_write repeats these messages, while the seconds in
    // log_due run from now.
    msg_last_flush = now;
}
