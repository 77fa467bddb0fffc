// The export of a raw data file as CSV.
#include "modules/export/export.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/rawfile.h"
#include "frame/cli.h"
#include "frame/outfile.h"
#include "frame/textcode.h"

namespace {

// Reads a raw data file token by token and builds CSV rows in one string, which a sink takes in
// pieces of about a mebibyte. export_main turns the arguments into exportopts for export_run,
// which checks the command, the header and the variable names in turn before it opens the output.
// Whether a cell is missing is settled on the token's text or on its double. Once the output is
// open, the ways out pass through the sink's close, whose argument tells whether the export went
// well.
enum { done = 0, refused = 1, wrong_usage = 2 };

const char usage_line[] = "usage: tarn export FILE [-o OUT] [--force]\n";

// A name as a CSV cell: quoted when it holds a comma or a quote.
std::string csv_name(const char* name) {
    std::string n = text_out(name);
    if (n.find_first_of(",\"") == std::string::npos) return n;
    std::string q = "\"";
    for (char c : n) {
        // A quote inside a quoted cell is doubled: a"b becomes "a""b".
        if (c == '"') q.push_back('"');
        q.push_back(c);
    }
    return q + "\"";
}

// to_chars without a format gives the shortest text that reads back as the same double, at most 24
// characters, so 32 cannot run out. It writes no ending NUL, hence the length taken from r.ptr.
std::string shortest(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A plain decimal number without its leading and trailing zeros: two of at
// most 15 significant digits are the same double exactly when they are the
// same number.
struct decimal {
    bool neg = false;
    // Views into the text given to decimal_of, which must outlive the struct.
    std::string_view whole, frac;
    bool exact = false;  // 15 significant digits or fewer
};

// Takes a plain decimal apart without converting it: -007.50 gives neg, whole 7 and frac 5.
decimal decimal_of(std::string_view t) {
    decimal d;
    size_t i = 0;
    if (!t.empty() && t[0] == '-') d.neg = true, i = 1;
    size_t point = t.find('.', i);
    std::string_view w =
        t.substr(i, point == std::string_view::npos ? std::string_view::npos : point - i);
    std::string_view f = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    while (!w.empty() && w.front() == '0') w.remove_prefix(1);
    while (!f.empty() && f.back() == '0') f.remove_suffix(1);
    d.whole = w;
    d.frac = f;
    size_t sig = w.size() + f.size();
    // With no whole part, the zeros right after the point are not significant: 0.0012 leaves frac
    // 0012, four digits less two, so sig is 2.
    if (w.empty())
        for (size_t k = 0; k < f.size() && f[k] == '0'; ++k) --sig;
    d.exact = sig <= 15;
    return d;
}

// Compares the stripped digits as text, so 9 and 9.00 agree. The answer speaks for the doubles
// just when both sides are exact, which the caller has to test first.
bool same_decimal(const decimal& a, const decimal& b) {
    if (a.whole != b.whole || a.frac != b.frac) return false;
    // Zero is zero whatever its sign.
    return a.neg == b.neg || (a.whole.empty() && a.frac.empty());
}

// Where the CSV goes: a file through the output file unit, or standard
// output.
struct sink {
    bool tostdout = false;
    outfile out;
    // Returns 0 when the whole text was taken; a short write to standard output gives -1.
    int put(const std::string& text) {
        if (!tostdout) return out_write(&out, text);
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : -1;
    }
    // For standard output a false ok merely makes the result -1: what was already written stays
    // there.
    int close(bool ok) {
        if (!tostdout) return out_close(&out, ok);
        return std::fflush(stdout) == 0 && ok ? 0 : -1;
    }
};

}  // namespace

int export_run(const exportopts& o, FILE* summary, FILE* err) {
    const bool in_stdin = std::strcmp(o.file, "-") == 0;
    const char* name = in_stdin ? "standard input" : o.file;
    std::string outname;
    if (o.out) {
        outname = o.out;
    } else if (in_stdin) {
        std::fprintf(err, "export: standard input needs -o OUT\n%s", usage_line);
        return wrong_usage;
    } else {
        outname = cli_outname(o.file, ".csv");
    }
    sink to;
    to.tostdout = outname == "-";
    // The summary must not end up among the CSV rows.
    if (to.tostdout) summary = err;

    int fd = cli_open(o.file);
    if (fd < 0) {
        std::fprintf(err, "export: %s: %s\n", name, std::strerror(errno));
        return refused;
    }
    // Compares the output name with the open input before anything is created, since creating the
    // output could destroy the data still to be read. The descriptor has not yet gone to rf, so
    // this way out closes it itself.
    if (!to.tostdout && cli_is_file(outname.c_str(), fd)) {
        cli_close(fd);
        std::fprintf(err, "export: %s is the file read; give another with -o\n", outname.c_str());
        return wrong_usage;
    }
    rawfile rf;
    rawhead head;
    int rc = rf.begin_fd(fd, &head);
    if (rc == raw_readerr || rc == raw_cantopen) {
        // The file opened: what failed is its first read.
        std::fprintf(err, "export: %s cannot be read: %s; nothing written\n", name,
                     std::strerror(errno));
        return refused;
    }
    if (rc != raw_ok) {
        std::fprintf(err,
                     "export: %s is no raw data file: it needs a header line, then the "
                     "number of cases, the number of variables and R\n",
                     name);
        return refused;
    }
    if (head.type == 's' || head.type == 'S') {
        std::fprintf(err, "export: %s is a summary data file; export takes raw data files\n", name);
        return refused;
    }
    if (head.type != 'r' && head.type != 'R') {
        std::fprintf(err, "export: %s is no raw data file (its type letter is not R)\n", name);
        return refused;
    }
    // Checked while nvars is still 64 bits wide: the cast to int and the size of the names array
    // below rely on it.
    if (head.nvars < 1 || head.nvars > raw_max_vars) {
        std::fprintf(err, "export: %s has %" PRId64 " variables; a raw data file holds 1 to %d\n",
                     name, head.nvars, raw_max_vars);
        return refused;
    }
    const int n = static_cast<int>(head.nvars);
    std::vector<char[raw_name_len + 1]> names(static_cast<size_t>(n));
    bool failed = false;
    // A short count has two causes, and failed tells a read error from a file that simply ends.
    if (rf.names(n, names.data(), &failed) != n) {
        if (failed)
            std::fprintf(err, "export: %s: %s\n", name, std::strerror(errno));
        else
            std::fprintf(err, "export: %s ends before its %d variable names\n", name, n);
        return refused;
    }
    if (!to.tostdout && !o.force && cli_exists(outname.c_str())) {
        std::fprintf(err, "export: %s exists; --force writes over it; nothing written\n",
                     outname.c_str());
        return refused;
    }
    // Opened after the header and the names have passed, so a file refused for those leaves no
    // output behind.
    if (!to.tostdout && out_open_host(&to.out, outname, false) != 0) {
        std::fprintf(err, "export: %s cannot be created: %s; nothing written\n", outname.c_str(),
                     std::strerror(errno));
        return refused;
    }
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i) text.push_back(',');
        text += csv_name(names[static_cast<size_t>(i)]);
    }
    text.push_back('\n');
    // code holds views into codetext, so this string must stay alive and unchanged until the loop
    // is done.
    const std::string codetext = head.has_code ? shortest(head.missing_code) : "";
    const decimal code = head.has_code ? decimal_of(codetext) : decimal{};
    // A zero code has no sign that counts: with code 0 the token -0 must still reach the
    // comparison, while with code -9 the token 9 is settled by its sign alone.
    const bool codesigned = head.has_code && !(code.whole.empty() && code.frac.empty());
    int64_t cases = 0, missing = 0, inrow = 0;
    // Where the unfinished row starts in text; at first just after the header line.
    size_t rowstart = text.size();
    bool ok = true, bad = false;
    std::string_view tok;
    // A result of 1 brings a token, 0 is the end of the data, 2 a bad value, and a negative one a
    // read error.
    while (ok && (rc = rf.token(&tok)) == 1) {
        // A plain decimal number is written as it stands: it reads back as
        // the double it was read as. Any other number (an exponent, a
        // leading +) as the shortest text that does.
        bool miss;
        if (raw_plain(tok)) {
            if (!head.has_code || (codesigned && (tok[0] == '-') != code.neg)) {
                // No code, or a number of the other sign than a code that
                // is not zero.
                miss = false;
            } else if (decimal d = decimal_of(tok); d.exact && code.exact) {
                miss = same_decimal(d, code);
            } else {
                // Beyond 15 digits different texts can be the same double, as 0.1 and
                // 0.1000000000000000055 are, so here the values themselves are compared.
                double v = 0.0;
                raw_number(tok, &v);
                miss = head.has_code && v == head.missing_code;
            }
            if (miss)
                ++missing;
            else
                text.append(tok);
        } else {
            double v;
            if (!raw_number(tok, &v)) {
                bad = true;
                break;
            }
            miss = head.has_code && v == head.missing_code;
            if (miss)
                ++missing;
            else
                text += shortest(v);
        }
        if (++inrow < n) {
            text.push_back(',');
            continue;
        }
        // A row of one empty cell is written "" (an empty line would be
        // read as no row at all).
        if (n == 1 && miss) text += "\"\"";
        text.push_back('\n');
        inrow = 0;
        ++cases;
        rowstart = text.size();
        // Text is handed over just at the end of a row, so a piece never holds part of a case and
        // the cut at rowstart below can still remove an unfinished one.
        if (text.size() >= (size_t{1} << 20)) {
            ok = to.put(text) == 0;
            text.clear();
            rowstart = 0;
        }
    }
    if (rc == 2) bad = true;
    // A last case cut short is left out, as the programs leave it.
    text.resize(rowstart);
    if (ok && !bad && rc == 0) ok = to.put(text) == 0;
    // cases counts finished rows, so the bad value lies in case cases + 1.
    if (bad || rc < 0) {
        to.close(false);
        if (bad)
            std::fprintf(err,
                         "export: %s: case %" PRId64
                         " holds a value that is no number; "
                         "nothing written\n",
                         name, cases + 1);
        else
            std::fprintf(err, "export: %s: %s; nothing written\n", name, std::strerror(errno));
        return refused;
    }
    // Taken before close, which may change errno, so that the cause of a failed write can still be
    // reported.
    int saved = errno;
    // close comes first in the test so that it also runs when a write has failed.
    if (to.close(ok) != 0 || !ok) {
        std::fprintf(err, "export: %s could not be written (%s); nothing stored\n", outname.c_str(),
                     std::strerror(saved ? saved : errno));
        return refused;
    }
    std::fprintf(summary, "Exported %s to %s: %" PRId64 " cases of %d variable%s", name,
                 to.tostdout ? "standard output" : outname.c_str(), cases, n, n == 1 ? "" : "s");
    if (head.has_code) {
        // The code is printed with a length because to_chars leaves the buffer without an ending
        // NUL.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, head.missing_code);
        std::fprintf(summary, ", %" PRId64 " missing (code %.*s) as empty cells.\n", missing,
                     static_cast<int>(r.ptr - buf), buf);
    } else {
        std::fprintf(summary, ", no missing-data code.\n");
    }
    return done;
}

int export_main(int argc, char** argv, FILE* summary, FILE* err) {
    static const char help[] =
        "Writes a raw data file as CSV: OUT (- for standard output), or FILE with .csv;\n"
        "FILE - is standard input. A missing value becomes an empty cell.\n"
        "  -o OUT    the CSV file to write\n"
        "  --force   write over an existing OUT\n"
        "Exit status: 0 done, 1 the file refused (nothing written), 2 called wrongly.\n"
        "Manual: man export, man tarn.\n";
    cli_args args;
    int rc = cli_parse(argc, argv, "export", usage_line, help, nullptr, 0, &args, summary, err);
    // A result of 0 or more is the exit status of a run that ends here; a negative one means go on
    // with the arguments.
    if (rc >= 0) return rc;
    exportopts o;
    o.file = args.file;
    o.out = args.out;
    o.force = args.force;
    return export_run(o, summary, err);
}
