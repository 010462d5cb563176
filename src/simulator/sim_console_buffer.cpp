/*
 * Splits a character stream at line feeds: with no put area set, each written character passes
 * through overflow, which gathers it in pending_ until the callback takes the line.
 */
#include "sim_console_buffer.h"

sim_console_buffer::sim_console_buffer(std::function<void(const std::string &)> on_line)
    : on_line_(std::move(on_line))
{
}

// Delivers a last line that never got its feed.
sim_console_buffer::~sim_console_buffer() { sync(); }

sim_console_buffer::int_type sim_console_buffer::overflow(int_type c)
{
    // An end-of-file argument carries no character; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    if (ch == '\n') {
        if (on_line_)
            on_line_(pending_);
        pending_.clear();
    } else {
        pending_.push_back(ch);
    }
    return c;
}

std::streamsize sim_console_buffer::xsputn(const char *s, std::streamsize n)
{
    for (std::streamsize i = 0; i < n; ++i)
        overflow(traits_type::to_int_type(s[i]));
    return n;
}

int sim_console_buffer::sync()
{
    if (!pending_.empty()) {
        if (on_line_)
            on_line_(pending_);
        pending_.clear();
    }
    return 0;
}
