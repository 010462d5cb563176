// Output folders and paths, the list-file header, the output schedule and the
// per-cell collectors that give the data writer each cell's values in header order.
#include "tovubk.h"

#include "sim_output_columns.h"
#include "sim_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a folder with its parents when it is missing; stops the run, naming the folder
// and the system's reason, when it cannot be made.
void ensure_folder(tovubk &sim, const std::string &folder, const char *label)
{
    std::error_code ec;
    if (std::filesystem::exists(folder, ec))
        return;
    sim.say("\t>>  %s subdirectory doesn't exist, creating : message [ ", label);
    const bool created = std::filesystem::create_directories(folder, ec);
    if (ec) {
        const std::string stop = sim_text::format("ERROR CREATING %s SUBDIRECTORY [ %s ] : %s", label, folder.c_str(),
                                                  ec.message().c_str());
        sim.say("\t>>  ##  %s\n", stop.c_str());
        sim.simulation_terminate(stop);
    }
    sim.say(" %d ].\n", created ? 1 : 0);
}

// What became of a write of an output file: empty when it was written and closed.
struct write_result
{
    bool at_open = false; // the file could not even be opened
    std::string reason;   // the system's word for the failure
    bool ok() const { return reason.empty(); }
};

// Writes every byte of `text` to an open file; 0, or the system's error.
int write_all(int fd, const std::string &text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Cuts a regular file back to `size` bytes; false when it could not be.
bool cut_back(const std::string &path, long long size)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= size)
        return true;
    return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

// Writes `text` to a file, appended or in its place, checking every write and the close.
// A failure cuts the file back to what it held before (`before`), so no torn block stays.
write_result write_file(const std::string &path, const std::string &text, bool append, long long &before)
{
    before = 0;
    // Opened without waiting: a FIFO without a reader fails here instead of blocking the run.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0)
        return {true, std::strerror(errno)};
    struct stat info = {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && append)
        before = static_cast<long long>(info.st_size);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = write_all(fd, text);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return {};
    write_result failed{false, std::strerror(error)};
    if (regular && !cut_back(path, before))
        failed.reason += ", AND WHAT WAS WRITTEN COULD NOT BE TAKEN BACK";
    return failed;
}

// Writes `text` as the whole of a file: beside it, under the file's name with ".writing"
// added, then renamed over it once the write and the close went through, so a write that
// fails leaves the file as it was. A link is followed and stays; what is there but no
// regular file (a device, a FIFO, a directory) is written in place, as before.
write_result replace_file(const std::string &path, const std::string &text)
{
    struct stat info = {};
    const bool there = stat(path.c_str(), &info) == 0;
    if ((there && !S_ISREG(info.st_mode)) || (!there && errno != ENOENT)) {
        long long before = 0;
        return write_file(path, text, false, before);
    }
    std::string place = path;
    if (there) {
        if (char *resolved = realpath(path.c_str(), nullptr)) {
            place = resolved;
            std::free(resolved);
        }
    }
    // A stale copy of a stopped run goes first; the new one is never a link planted there.
    const std::string writing = place + ".writing";
    const int stale = ::unlink(writing.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    const int fd = ::open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // The copy is named; what stands in its place and cannot be removed (a folder) is said as itself.
        const int error = errno == EEXIST && stale != 0 ? stale : errno;
        return {true, sim_text::format("ITS COPY [ %s ] CANNOT BE MADE : %s", writing.c_str(), std::strerror(error))};
    }
    if (there)
        fchmod(fd, info.st_mode & 07777);
    int error = write_all(fd, text);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(writing.c_str(), place.c_str()) != 0)
        error = errno;
    if (error == 0)
        return {};
    ::unlink(writing.c_str());
    return {false, std::strerror(error)};
}

// Ends the run for an output file that could not be opened or written.
[[noreturn]] void output_refuse(tovubk &sim, const std::string &path, const write_result &r)
{
    if (r.at_open) {
        sim.say("\t##  COULD NOT OPEN OUTPUT FILE [ %s ] : %s.\n", path.c_str(), r.reason.c_str());
        sim.simulation_terminate(
            sim_text::format("OUTPUT FILE [ %s ] CANNOT BE OPENED : %s", path.c_str(), r.reason.c_str()));
    }
    sim.say("\t##  COULD NOT WRITE OUTPUT FILE [ %s ] : %s.\n", path.c_str(), r.reason.c_str());
    sim.simulation_terminate(
        sim_text::format("OUTPUT FILE [ %s ] CANNOT BE WRITTEN : %s", path.c_str(), r.reason.c_str()));
}

// The numbers of the header's variable lines, given out as they are written.
class header_writer
{
public:
    int last() const { return n_; }
    int next() { return ++n_; }

private:
    int n_ = 0;
};

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

void tovubk::output_configure()
{
    force_output = false;
    if (!path_out_cmd.empty()) {
        path_out = path_stat = path_out_cmd;
        say(" ** OUTPUT PATH CMD [ %s ] / \n", path_out.c_str());
        say("       path_out_cmd [ %s ] \n", path_out_cmd.c_str());
    } else {
        path_out = path_proj + "/OUTPUT";
        path_stat = path_proj + "/STAT";
        say(" ** OUTPUT PATH [ %s ] / \n", path_out.c_str());
        say("      path_proj [ %s ] \n", path_proj.c_str());
    }
    ensure_folder(*this, path_out, "OUTPUT");
    ensure_folder(*this, path_stat, "STAT");
    say("     NAME BASE [ %s ]\n", sim_text::or_null(name_base));
    say("     path_out  [ %s ]\n", path_out.c_str());
    say("     path_stat [ %s ]\n", path_stat.c_str());

    list_path = path_out + "/" + output_name + ".lout";
    data_path = path_out + "/" + output_name + ".dout";
    snapshot_path = path_out + "/" + output_name + ".sout";
    stat_path = path_stat + "/" + output_name + "-stat.txt";
    bc_path = path_out + "/" + output_name + ".bout";

    const double end_yrs = end_time / sec_year;
    if (OUT_INTERVALS > 0 && OUT_SIM_YRS > end_yrs / OUT_INTERVALS) {
        const double capped = end_yrs / OUT_INTERVALS;
        say("\t >  OUT_SIM_YRS reset from %lg to %g (yrs)\n", OUT_SIM_YRS, capped);
        OUT_SIM_YRS = capped;
    }

    output_grain_set_counts();
    // A recovery keeps the header and the data written so far.
    if (!recover) {
        output_setup_header();
        // What the reader noted (a setting given again) heads the run's record.
        if (msg_count > 0)
            message_output_lout();
        output_put(data_path, std::string(), false);
    }
}

// An unknown type gives 0, as the data blocks always wrote: a file's header and its data
// blocks agree, and every dimension a file names is one of 0 to 3.
int tovubk::output_dimension(int simtype)
{
    switch (simtype) {
    case simtype_1d:
        return 1;
    case simtype_2d:
        return 2;
    case simtype_3d:
        return 3;
    default:
        return 0;
    }
}

void tovubk::output_setup_header()
{
    std::ostringstream file;
    file << sim_text::format("FORMAT %d ", output_format);
    file << sim_text::format("%d D ", output_dimension(OPT_SIMTYPE));
    file << "# TOVU output header file\n";
    output_setup_header_parameters(file);
    file << "BEGIN : data header, variables list\n";

    header_writer h;
    // The columns of the table, then the grain sets and the fractionation entries.
    const int next_label = !out_elem_flag ? 1 : OPT_SIMTYPE == simtype_batch_wcol ? 12 : 7;
    for (const output_column &c : output_columns()) {
        if (!column_written(*this, c))
            continue;
        const std::string var = std::string(" VAR ") + c.var + " SPC ";
        const std::string unit = std::string(" UNIT ") + c.unit + " TYPE " + c.type;
        if (!c.block()) {
            const int n = h.next();
            file << sim_text::format("%3d", n) << var << c.spc << unit << " IDX 0 LABEL " << c.label << n << '\n';
            continue;
        }
        const int label = c.label_number + (c.after_elements ? next_label : 0);
        for (int m = 1; m <= column_members(*this, c); ++m)
            file << sim_text::format("%3d", h.next()) << var << column_member_name(*this, c, m) << unit
                 << sim_text::format(" IDX %d LABEL ", m) << c.label << label << '\n';
    }
    // Grain-set subsets, counted from the first cell.
    {
        static const char *const groups[] = {
            "%3d VAR volume subset %d SPC %s UNIT NA ", "%3d VAR volume fr subset %d SPC %s UNIT NA ",
            "%3d VAR length subset %d SPC %s UNIT NA ", "%3d VAR area subset %d SPC %s UNIT NA "};
        int base = 11;
        for (int m = 1; m <= NSOLID && m < static_cast<int>(output_grain_sets.size()); ++m) {
            const int nset = output_grain_sets[static_cast<std::size_t>(m)];
            if (nset < 2)
                continue;
            for (int g = 0; g < 4; ++g)
                for (int d = 1; d <= nset; ++d) {
                    const int n = h.next();
                    file << sim_text::format(groups[g], n, d, solids[m].name.c_str());
                    file << sim_text::format("TYPE SOLID IDX %d LABEL VAR_SOLID_%d\n", d, base + g + 1);
                }
            base += 4;
        }
    }
    for (int n = 1; n <= NTRELEM; ++n) {
        const pt_trelem &t = trelems[n];
        static const char *const parts[][2] = {
            {"%3d VAR %s-%s current SPC %s UNIT mole-%% ", "TYPE TRACE_ELEM IDX %d LABEL VAR_TRELEM_A%d\n"},
            {"%3d VAR %s-%s layer-avg SPC %s UNIT mole-%% ", "TYPE TRACE_ELEM IDX %d LABEL VAR_TRELEM_B%d\n"},
            {"%3d VAR %s-%s grain-avg SPC %s UNIT mole-%% ", "TYPE TRACE_ELEM IDX %d LABEL VAR_TRELEM_C%d\n"}};
        for (const auto &p : parts) {
            const int v = h.next();
            file << sim_text::format(p[0], v, t.trace_name.c_str(), t.host_name.c_str(), t.rxn_name.c_str());
            file << sim_text::format(p[1], n, 1);
        }
    }
    for (int n = 1; n <= NISOTOPE; ++n) {
        const pt_isotope &t = isotopes[n];
        static const char *const parts[][2] = {
            {"%3d VAR %s current SPC %s UNIT delta ", "TYPE ISOTOPE IDX %d LABEL VAR_ISOTOPE_A%d\n"},
            {"%3d VAR %s layer-avg SPC %s UNIT delta ", "TYPE ISOTOPE IDX %d LABEL VAR_ISOTOPE_B%d\n"},
            {"%3d VAR %s grain-avg SPC %s UNIT delta ", "TYPE ISOTOPE IDX %d LABEL VAR_ISOTOPE_C%d\n"}};
        for (const auto &p : parts) {
            const int v = h.next();
            file << sim_text::format(p[0], v, t.isotope_name.c_str(), t.rxn_name.c_str());
            file << sim_text::format(p[1], n, 1);
        }
    }

    output_nvar = h.last();
    file << sim_text::format("%3d END LIST\n", output_nvar);
    file << "#---------------------------------------------------------#\n";
    file << "#  incremental update on output data :\n";
    file << "#  format : 'SEGMENT' NX NZ NVAR : output count, time (my), ntimesteps : output (wallclock) time\n";
    file << "#---------------------------------------------------------#\n";
    output_put(list_path, file.str(), false);
}

#pragma GCC diagnostic pop

void tovubk::output_grain_set_counts()
{
    output_grain_sets.assign(static_cast<std::size_t>(NSOLID) + 1, 0);
    const pt_cell *first = cell_at(1, 1, 1);
    for (int m = 1; first && m <= NSOLID && m < static_cast<int>(first->solid.size()); ++m)
        if (first->solid[m].nset >= 2)
            output_grain_sets[static_cast<std::size_t>(m)] = first->solid[m].nset;
}

int tovubk::output_variable_count() const
{
    int n = 0;
    for (const output_column &c : output_columns())
        if (column_written(*this, c))
            n += column_members(*this, c);
    for (std::size_t m = 1; m < output_grain_sets.size(); ++m)
        n += 4 * output_grain_sets[m];
    return n + 3 * NTRELEM + 3 * NISOTOPE;
}

void tovubk::output_setup_header_parameters(std::ostream &out)
{
    using sim_text::or_null;
    out << "  -------------------------  executable and command line\n";
    for (std::size_t n = 0; n < arg_option.size(); ++n)
        out << sim_text::format("\t  %s %s\n", arg_option[n].c_str(),
                                n < arg_value.size() ? arg_value[n].c_str() : "");
    out << "  -------------------------  environment and system\n";
    out << sim_text::format("  INPUT SDB   [ %s ]\n", or_null(name_base));
    out << sim_text::format("  GRID FILE   [ %s ]\n", or_null(grid_file));
    out << sim_text::format("  OUTPUT KEY  [ %s ]\n", or_null(output_name));
    out << sim_text::format("  USER        [ %s ]\n", or_null(env_user));
    out << sim_text::format("  CPU / HOST  [ %s ]\n", or_null(env_host));
    out << sim_text::format("  PROCESS PID [ %d ] PPID [ %d ]\n", 0, 0);
    out << "  -------------------------  control parameters\n";
    out << "  -------------------------  end of list\n";
}

void tovubk::output_update()
{
    bool due = false;
    if (OUT_SIM_YRS > 0.0) {
        const double rest = sim_time_yrs - out_interval_count * OUT_SIM_YRS;
        if (rest > OUT_SIM_YRS) {
            out_interval_count += sim_text::whole(rest / OUT_SIM_YRS);
            due = true;
        }
    }
    const std::time_t now = std::time(nullptr);
    if (!due && !force_output && step_count != 1 && step_count - out_last_step < OUT_STEP &&
        now - out_last_clock < OUT_CLOCK_SEC)
        return;

    out_last_clock = now;
    out_last_yrs = sim_time_yrs;
    out_last_step = step_count;
    ++output_count;
    // Both parts are built and checked before either file is touched: a run that met NaN
    // or Inf stops with its files as the last whole output left them.
    std::ostringstream list_part;
    std::ostringstream data_part;
    output_update_list(list_part);
    output_closure_list(list_part, "AT OUTPUT");
    refuse_non_finite_output(list_part.str(), "LIST FILE");
    output_data_dout(data_part);
    // The block first, then its list line: a list line that cannot be written takes its
    // block back, so the list never names a block the data file lacks.
    long long data_before = 0;
    write_result written = write_file(data_path, data_part.str(), true, data_before);
    const std::string *failed = &data_path;
    if (written.ok()) {
        long long list_before = 0;
        written = write_file(list_path, list_part.str(), true, list_before);
        failed = &list_path;
        if (!written.ok() && !cut_back(data_path, data_before))
            written.reason += ", AND ITS DATA BLOCK COULD NOT BE TAKEN BACK";
    }
    if (!written.ok())
        output_refuse(*this, *failed, written);
}

void tovubk::output_put(const std::string &path, const std::string &text, bool append)
{
    long long before = 0;
    const write_result written = append ? write_file(path, text, true, before) : replace_file(path, text);
    if (!written.ok())
        output_refuse(*this, path, written);
}

namespace {

// The collector's references, column by column of the table; a value the cell (or the
// water column) lacks reads 0.
void fill_output_refs(const tovubk &sim, pt_output_collector &collector, pt_cell &cell,
                      pt_watercolumn_property *wcol)
{
    static const double zero = 0.0;
    std::vector<pt_output_ref> &refs = collector.refs;
    refs.clear();
    for (const output_column &c : output_columns()) {
        if (!column_written(sim, c))
            continue;
        if (c.ivalue) {
            refs.push_back({nullptr, c.ivalue(cell), 1.0});
            continue;
        }
        const int members = column_members(sim, c);
        for (int m = c.block() ? 1 : 0; m <= (c.block() ? members : 0); ++m) {
            const double *value = c.value(cell, wcol, static_cast<std::size_t>(m));
            refs.push_back({value ? value : &zero, nullptr, c.scale});
        }
    }
}

} // namespace

void tovubk::setup_output_collector(pt_cell *cell)
{
    if (!cell)
        return;
    auto collector = std::make_unique<pt_output_collector>();
    collector->cell = cell;
    fill_output_refs(*this, *collector, *cell, wcol.get());

    const std::size_t i = static_cast<std::size_t>(cell->i), j = static_cast<std::size_t>(cell->j),
                      k = static_cast<std::size_t>(cell->k);
    if (collector_grid.size() <= i)
        collector_grid.resize(i + 1);
    if (collector_grid[i].size() <= j)
        collector_grid[i].resize(j + 1);
    if (collector_grid[i][j].size() <= k)
        collector_grid[i][j].resize(std::max<std::size_t>(k + 1, static_cast<std::size_t>(NZMAX) + 1), nullptr);
    collector_grid[i][j][k] = collector.get();
    collectors.push_back(std::move(collector));
}

void tovubk::setup_output_collector_wcol(pt_watercolumn_property *record)
{
    // The cells' collectors refer to this water column from now on.
    for (const auto &collector : collectors)
        fill_output_refs(*this, *collector, *collector->cell, record);
}
