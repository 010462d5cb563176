#pragma once
// A stream buffer that hands each complete line of text to a callback, so a run's
// console can be shown somewhere other than a terminal.

#include <functional>
#include <streambuf>
#include <string>

class sim_console_buffer : public std::streambuf
{
public:
    explicit sim_console_buffer(std::function<void(const std::string &)> on_line);
    ~sim_console_buffer() override;
    sim_console_buffer(const sim_console_buffer &) = delete;
    sim_console_buffer &operator=(const sim_console_buffer &) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    // Hands over a pending partial line (a prompt without its line feed).
    int sync() override;

private:
    std::function<void(const std::string &)> on_line_;
    std::string pending_;
};
