// Output folders and paths, the list-file header, the output schedule and the
// per-cell collectors that give the data writer each cell's values in header order.
#include "tovubk.h"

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

// The variable lines of the header, numbered as they are written.
class header_writer
{
public:
    explicit header_writer(std::ostream &out) : out_(out) {}

    template <class... Args>
    void var(const char *variable_part, const char *type_part, Args... type_args)
    {
        ++n_;
        out_ << sim_text::format(variable_part, n_);
        out_ << sim_text::format(type_part, type_args...);
    }
    template <class... Args>
    void var_named(const char *variable_part, const char *name, const char *type_part, Args... type_args)
    {
        ++n_;
        out_ << sim_text::format(variable_part, n_, name);
        out_ << sim_text::format(type_part, type_args...);
    }
    int last() const { return n_; }
    std::ostream &stream() { return out_; }
    int next() { return ++n_; }

private:
    std::ostream &out_;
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

    header_writer h(file);
    static const char *const sediment[] = {
        "%3d VAR sediment SPC z UNIT meters ",
        "%3d VAR sediment SPC lithology UNIT NA ",
        "%3d VAR sediment SPC burial rate UNIT m/my ",
        "%3d VAR sediment SPC geothermal gradient UNIT C/km ",
        "%3d VAR sediment SPC volume cell UNIT cc ",
        "%3d VAR sediment SPC volume pore UNIT cc ",
        "%3d VAR sediment SPC temperature UNIT Celsius ",
        "%3d VAR sediment SPC fluid pressure UNIT NA ",
        "%3d VAR sediment SPC porosity UNIT NA ",
        "%3d VAR sediment SPC porosity change rate UNIT /yr ",
        "%3d VAR sediment SPC porosity change total UNIT NA ",
        "%3d VAR sediment SPC permeability UNIT md ",
        "%3d VAR sediment SPC tortuosity UNIT NA ",
        "%3d VAR sediment SPC bulk mass density UNIT g/cc ",
        "%3d VAR sediment SPC viscosity kinematic UNIT cm/sec ",
        "%3d VAR sediment SPC total dissolved solid UNIT g/L ",
    };
    for (const char *v : sediment)
        h.var(v, "TYPE SEDIMENT IDX 0 LABEL SED_%d\n", h.last() + 1);

    if (OPT_SIMTYPE == simtype_batch_wcol) {
        static const char *const column[] = {
            "%3d VAR watercolumn SPC volume total UNIT cc ",
            "%3d VAR watercolumn SPC volume water UNIT g ",
            "%3d VAR watercolumn SPC volume sediment UNIT g ",
            "%3d VAR watercolumn SPC mass density UNIT g ",
            "%3d VAR watercolumn SPC mass total UNIT g ",
            "%3d VAR watercolumn SPC mass water UNIT g ",
            "%3d VAR watercolumn SPC mass h2o UNIT g ",
            "%3d VAR watercolumn SPC mass solute UNIT g ",
            "%3d VAR watercolumn SPC mass sediment UNIT g ",
            "%3d VAR watercolumn SPC evaporation rate UNIT cm/yr ",
            "%3d VAR watercolumn SPC influx rate UNIT cm/yr ",
            "%3d VAR watercolumn SPC efflux rate UNIT cm/yr ",
        };
        for (const char *v : column)
            h.var(v, "TYPE WATERCOLUMN IDX 0 LABEL WCOL_%d\n", h.last() + 1);
    } else if (OPT_SIMTYPE == simtype_batch) {
        static const char *const water[] = {
            "%3d VAR water SPC volume UNIT g/cc ",
            "%3d VAR water SPC mass water UNIT g ",
            "%3d VAR water SPC mass h2o UNIT g ",
            "%3d VAR water SPC mass density UNIT g/cc ",
            "%3d VAR water SPC solute mass UNIT g/cc ",
            "%3d VAR water SPC charge balance UNIT NA ",
            "%3d VAR water SPC ionic strength UNIT NA ",
            "%3d VAR water SPC h2o evolution UNIT moles/yr ",
            "%3d VAR water SPC h2o evolution, cumul. UNIT NA ",
        };
        for (const char *v : water)
            h.var(v, "TYPE WATERCOLUMN IDX 0 LABEL SED_%d\n", h.last() + 1);
    }

    int label = 1;
    if (out_elem_flag) {
        struct group
        {
            const char *text;
            int label;
        };
        static const group column_groups[] = {
            {"%3d VAR watercolumn water SPC %s UNIT g ", 1},  {"%3d VAR watercolumn matrix SPC %s UNIT g ", 2},
            {"%3d VAR watercolumn total SPC %s UNIT g ", 3},  {"%3d VAR wcol. moles water SPC %s UNIT moles ", 3},
            {"%3d VAR wcol. moles matrix SPC %s UNIT moles ", 4}, {"%3d VAR wcol. moles total SPC %s UNIT moles ", 5},
            {"%3d VAR mass/cc water SPC %s UNIT g/cc ", 6},   {"%3d VAR mass/cc matrix SPC %s UNIT g/cc ", 7},
            {"%3d VAR mass/cc total SPC %s UNIT g/cc ", 8},   {"%3d VAR moles/cc water SPC %s UNIT moles/cc ", 9},
            {"%3d VAR moles/cc matrix SPC %s UNIT moles/cc ", 10},
            {"%3d VAR moles/cc total SPC %s UNIT moles/cc ", 11},
        };
        static const group cell_groups[] = {
            {"%3d VAR mass, pore water SPC %s UNIT g ", 1}, {"%3d VAR mass, matrix SPC %s UNIT g ", 2},
            {"%3d VAR mass, total SPC %s UNIT g ", 3},      {"%3d VAR moles, water SPC %s UNIT moles ", 4},
            {"%3d VAR moles, matrix SPC %s UNIT moles ", 5}, {"%3d VAR moles, total SPC %s UNIT moles ", 6},
        };
        auto write_groups = [&](const group *groups, int n) {
            for (int g = 0; g < n; ++g)
                for (int e = 1; e <= NELEM; ++e)
                    h.var_named(groups[g].text, elements[e].name.c_str(), "TYPE ELEMENT IDX %d LABEL VAR_ELEM_%d\n",
                                e, groups[g].label);
        };
        if (OPT_SIMTYPE == simtype_batch_wcol) {
            write_groups(column_groups, 12);
            label = 12;
        } else {
            write_groups(cell_groups, 6);
            label = 7;
        }
    }
    if (out_eqn_flag && NELEM > 0) {
        static const char *const terms[] = {"%3d VAR eqn diffusive SPC %s UNIT moles/l ",
                                            "%3d VAR eqn advective SPC %s UNIT moles/l ",
                                            "%3d VAR eqn reaction SPC %s UNIT moles/l "};
        for (int g = 0; g < 3; ++g)
            for (int e = 1; e <= NELEM; ++e)
                h.var_named(terms[g], elements[e].name.c_str(), "TYPE ELEMENT IDX %d LABEL VAR_ELEM_%d\n", e,
                            label + g);
    }
    if (NSOLUTE > 0) {
        static const char *const groups[] = {
            "%3d VAR c molal SPC %s UNIT moles/kg(solvent) ", "%3d VAR c Molar SPC %s UNIT moles/L ",
            "%3d VAR activity coeff. SPC %s UNIT NA ", "%3d VAR D SPC %s UNIT cm/sec-sec "};
        for (int g = 0; g < 4; ++g)
            for (int s = 1; s <= NSOLUTE; ++s)
                h.var_named(groups[g], solutes[s].name.c_str(), "TYPE SOLUTE IDX %d LABEL VAR_SOLUTE_%d\n", s, g + 1);
    }
    if (NRXN_KIN > 0) {
        static const char *const groups[] = {"%3d VAR rate(ff) SPC %s UNIT cm/sec ",
                                             "%3d VAR saturation SPC %s UNIT NA "};
        for (int g = 0; g < 2; ++g)
            for (int r = 1; r <= NRXN_KIN; ++r)
                h.var_named(groups[g], rxn_kin[r].name.c_str(), "TYPE SOLID IDX %d LABEL VAR_SOLID_%d\n", r, g + 1);
    }
    if (NSOLID > 0) {
        static const char *const groups[] = {
            "%3d VAR mineralization rate SPC %s UNIT vol/cc-my ", "%3d VAR volume SPC %s UNIT /cc ",
            "%3d VAR volume fraction SPC %s UNIT /cc ",        "%3d VAR solid fraction SPC %s UNIT /cc ",
            "%3d VAR mass SPC %s UNIT g/cc ",                  "%3d VAR moles SPC %s UNIT g/cc ",
            "%3d VAR length SPC %s UNIT cm ",                  "%3d VAR area(ff) SPC %s UNIT cm-cm ",
            "%3d VAR number density SPC %s UNIT /cc "};
        for (int g = 0; g < 9; ++g)
            for (int m = 1; m <= NSOLID; ++m)
                h.var_named(groups[g], solids[m].name.c_str(), "TYPE SOLID IDX %d LABEL VAR_SOLID_%d\n", m, g + 3);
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
    int n = 16;
    if (OPT_SIMTYPE == simtype_batch_wcol)
        n += 12;
    else if (OPT_SIMTYPE == simtype_batch)
        n += 9;
    if (out_elem_flag)
        n += (OPT_SIMTYPE == simtype_batch_wcol ? 12 : 6) * NELEM;
    if (out_eqn_flag)
        n += 3 * NELEM;
    n += 4 * NSOLUTE + 2 * NRXN_KIN + 9 * NSOLID;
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

void tovubk::setup_output_collector(pt_cell *cell)
{
    if (!cell)
        return;
    static const double zero = 0.0;
    auto collector = std::make_unique<pt_output_collector>();
    collector->cell = cell;
    std::vector<pt_output_ref> &r = collector->refs;
    auto add = [&r](const double *v, double scale = 1.0) { r.push_back({v, nullptr, scale}); };

    // Sediment, always.
    add(&cell->z, 0.01);
    r.push_back({nullptr, &cell->lith, 1.0});
    add(&cell->burial_rate_m_my);
    add(&cell->geotherm_c_km);
    add(&cell->vol.bulk);
    add(&cell->vol.pore);
    add(&cell->flow.temperature);
    add(&cell->flow.pressure);
    add(&cell->sed.porosity);
    add(&cell->sed.porosity_rate);
    add(&cell->sed.porosity_change);
    add(&cell->sed.permeability);
    add(&cell->sed.tortuosity);
    add(&cell->sed.bulk_density);
    add(&cell->wat.viscosity_kin);
    add(&cell->wat.tds);

    if (OPT_SIMTYPE == simtype_batch_wcol) {
        // Water column: the record's values in data order, the density from the cell.
        auto wc = [&](std::size_t n) { return n < wcol_collector.size() ? wcol_collector[n] : pt_output_ref{&zero}; };
        r.push_back(wc(5));  // volume_total
        r.push_back(wc(1));  // volume_water
        r.push_back(wc(3));  // volume_sediment
        add(&cell->wat.density);
        r.push_back(wc(4));  // mass_total
        r.push_back(wc(0));  // mass_water
        r.push_back(wc(6));  // mass_h2o
        r.push_back(wc(7));  // mass_solute
        r.push_back(wc(2));  // mass_sediment
        r.push_back(wc(8));  // evap_rate
        r.push_back(wc(9));  // influx_rate
        r.push_back(wc(10)); // efflux_rate
    } else if (OPT_SIMTYPE == simtype_batch) {
        add(&cell->wat.volume);
        add(&cell->wat.mass_water);
        add(&cell->wat.mass_h2o);
        add(&cell->wat.density);
        add(&cell->wat.mass_solute);
        add(&cell->charge_balance);
        add(&cell->ionic_strength);
        add(&cell->h2o_evol_rate, sec_year);
        add(&cell->h2o_evol_total);
    }

    // The element groups follow the header's flag.
    if (NELEM > 0 && out_elem_flag) {
        if (OPT_SIMTYPE == simtype_batch_wcol)
            for (int e = 0; e < 6 * NELEM; ++e)
                r.push_back(static_cast<std::size_t>(e) < wcol_collector_elem.size() ? wcol_collector_elem[e]
                                                                                     : pt_output_ref{&zero});
        double pt_cell_element::*const blocks[] = {&pt_cell_element::mass_water,  &pt_cell_element::mass_matrix,
                                                   &pt_cell_element::mass_total,  &pt_cell_element::moles_water,
                                                   &pt_cell_element::moles_matrix, &pt_cell_element::moles_total};
        for (auto field : blocks)
            for (int e = 1; e <= NELEM; ++e)
                add(&(cell->elem[e].*field));
    }
    if (NSOLUTE > 0) {
        double pt_cell_solute::*const blocks[] = {&pt_cell_solute::molal, &pt_cell_solute::molar,
                                                  &pt_cell_solute::gamma, &pt_cell_solute::diff_coef};
        for (auto field : blocks)
            for (int s = 1; s <= NSOLUTE; ++s)
                add(&(cell->solute[s].*field));
    }
    if (NRXN_KIN > 0) {
        for (int k = 1; k <= NRXN_KIN; ++k)
            add(&cell->rxn_kin[k].rate_ff);
        for (int k = 1; k <= NRXN_KIN; ++k)
            add(&cell->rxn_kin[k].saturation);
    }
    if (NSOLID > 0) {
        double pt_solids_property::*const blocks[] = {
            &pt_solids_property::mineral_rate, &pt_solids_property::volume,  &pt_solids_property::volume_fraction,
            &pt_solids_property::solid_fraction, &pt_solids_property::mass, &pt_solids_property::moles,
            &pt_solids_property::length,         &pt_solids_property::area_ff, &pt_solids_property::number_density};
        for (auto field : blocks)
            for (int m = 1; m <= NSOLID; ++m)
                add(&(cell->solid[m].*field));
    }
    // Grain sets are read from the cell directly; trace elements and isotopes follow them.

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
    wcol_collector.clear();
    wcol_collector_elem.clear();
    if (!record)
        return;
    // Fixed values in the collector's order; rates per second are written per year.
    wcol_collector = {{&record->mass_water},      {&record->volume_water},
                      {&record->mass_sediment},   {&record->volume_sediment},
                      {&record->mass_total},      {&record->volume_total},
                      {&record->mass_h2o},        {&record->mass_solute},
                      {&record->evap_rate, nullptr, sec_year},
                      {&record->influx_rate, nullptr, sec_year},
                      {&record->efflux_rate, nullptr, sec_year}};
    double pt_watercolumn_element::*const blocks[] = {
        &pt_watercolumn_element::mass_water,  &pt_watercolumn_element::mass_matrix,
        &pt_watercolumn_element::mass_total,  &pt_watercolumn_element::moles_water,
        &pt_watercolumn_element::moles_matrix, &pt_watercolumn_element::moles_total};
    for (auto field : blocks)
        for (std::size_t e = 1; e < record->elem.size(); ++e)
            wcol_collector_elem.push_back({&(record->elem[e].*field)});
}
