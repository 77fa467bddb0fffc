// The import of a delimited text file as a raw data file.
#include "modules/import/import.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/rawfile.h"
#include "data/rawlayout.h"
#include "frame/cli.h"
#include "frame/outfile.h"
#include "frame/textcode.h"
#include "modules/import/colnames.h"
#include "modules/import/csv.h"

namespace {

const char usage_line[] = "usage: tarn import FILE [-o OUT] [--missing CODE] [--force]\n";

// The codes tried when none is given: -999, -9999, ... (k nines).
constexpr int code_first = 3;
constexpr int code_last = 15;

double nines(int k) { return -(std::pow(10.0, k) - 1.0); }

// Which of the codes tried V is, as a bit (0 for none).
uint16_t code_bit(double v) {
    if (!(v <= -999.0) || v != std::floor(v)) return 0;
    for (int k = code_first; k <= code_last; ++k)
        if (v == nines(k)) return static_cast<uint16_t>(1u << (k - code_first));
    return 0;
}

// The same for a plain number cell (raw_plain), from its text: a minus,
// three to fifteen nines, no fraction but zeros.
uint16_t plain_code_bit(std::string_view cell) {
    if (cell.size() < 4 || cell[0] != '-') return 0;
    if (cell.size() > 16) {
        // More digits than a double holds: such a number may still read as
        // a code (-999.0000000000000001 and -998.99999999999999999 are
        // -999), and its value decides.
        double v;
        return raw_number(cell, &v) ? code_bit(v) : 0;
    }
    size_t i = 1;
    while (i < cell.size() && cell[i] == '0') ++i;
    size_t nines_from = i;
    while (i < cell.size() && cell[i] == '9') ++i;
    int k = static_cast<int>(i - nines_from);
    if (i < cell.size()) {
        if (cell[i] != '.') return 0;
        for (++i; i < cell.size(); ++i)
            if (cell[i] != '0') return 0;
    }
    if (k < code_first || k > code_last) return 0;
    return static_cast<uint16_t>(1u << (k - code_first));
}

// What tells a file changed between the passes from one that is not.
struct stamp {
    bool regular = false;
    int64_t size = 0;
    int64_t mtime_ns = 0;
};

int stamp_of(int fd, stamp* st) { return cli_stamp(fd, &st->regular, &st->size, &st->mtime_ns); }

// What the first pass learns of a column.
struct column {
    std::string head;      // its header cell as in the file (UTF-8), empty without one
    int64_t missing = 0;   // cells that mark a missing value
    int64_t atcode = 0;    // number cells equal to the code given
    uint16_t seen = 0;     // the codes tried that it holds
    bool numbers = false;  // a cell holds a number
    bool text = false;     // a cell is neither a number nor a missing mark
    int64_t textline = 0;  // the line of the first such cell
    std::string textcell;  // its text (cut)
    bool keep = false;
    bool rownames = false;  // left out as the row names
    std::string name;       // the variable name (code page 437)
};

// TEXT shown in a message: at most 40 bytes, cut at a character's start.
std::string shown(std::string_view text) {
    size_t n = text.size();
    if (n <= 40) return std::string(text);
    n = 40;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n)) + "...";
}

std::string fmt_code(double code) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, code);
    return std::string(buf, r.ptr);
}

// The reader's failure RC on line LINE as a message.
void say_readfail(FILE* err, const char* name, const csvreader& rd, int rc) {
    if (rc == csv_openquote)
        std::fprintf(err,
                     "import: %s: the quote opened on line %" PRId64
                     " is not closed by the end of the file; nothing written\n",
                     name, rd.quoteline());
    else if (rc == csv_toowide)
        std::fprintf(err, "import: %s: line %" PRId64 " has more than %d fields; nothing written\n",
                     name, rd.line(), csv_max_cells);
    else
        std::fprintf(err, "import: %s: %s; nothing written\n", name, std::strerror(errno));
}

// The whole of one import, with the descriptors it holds.
struct importer {
    const importopts& o;
    FILE* sum;
    FILE* err;
    const char* name;  // FILE as messages name it
    int fd = -1;
    int scratch = -1;
    csvreader rd;
    csvdialect dialect;
    bool header = false;
    bool shifted = false;  // the header lacks the cell above the row names
    std::vector<column> cols;
    int64_t rows = 0;
    double code = 0.0;

    importer(const importopts& opts, FILE* s, FILE* e)
        : o(opts),
          sum(s),
          err(e),
          name(std::strcmp(opts.file, "-") == 0 ? "standard input" : opts.file) {}
    ~importer() {
        if (fd >= 0) cli_close(fd);
        if (scratch >= 0) cli_close(scratch);
    }

    int run();
    int first_pass();
    int choose();
    int write(const std::string& out);
};

int importer::first_pass() {
    fd = cli_open(o.file);
    if (fd < 0) {
        std::fprintf(err, "import: %s: %s\n", name, std::strerror(errno));
        return cli_refused;
    }
    stamp st;
    // What cannot be read twice (standard input, a pipe) is read twice from
    // a copy.
    if (stamp_of(fd, &st) != 0 || !st.regular) {
        scratch = cli_scratch();
        if (scratch < 0) {
            std::fprintf(err, "import: no scratch file for %s: %s\n", name, std::strerror(errno));
            return cli_refused;
        }
    }
    if (rd.start(fd, scratch) != 0) {
        say_readfail(err, name, rd, csv_readerr);
        return cli_refused;
    }
    dialect = csv_detect(rd.sample());
    rd.use(dialect);
    int rc = rd.next();
    if (rc == 0) {
        std::fprintf(err, "import: %s: the file is empty; nothing written\n", name);
        return cli_refused;
    }
    if (rc < 0) {
        say_readfail(err, name, rd, rc);
        return cli_refused;
    }
    // A first row of numbers (and missing marks) is data: the names are
    // then V1, V2, ...
    bool numbers = false;
    for (int i = 0; i < rd.cells(); ++i) {
        double v;
        cellkind k = rd.cut(i) ? cell_text : csv_kind(rd.cell(i), dialect.decimal_comma, &v);
        if (k == cell_text) header = true;
        if (k == cell_number) numbers = true;
    }
    if (!numbers) header = true;
    size_t ncols = static_cast<size_t>(rd.cells());
    cols.assign(ncols, column{});
    if (header) {
        for (size_t i = 0; i < ncols; ++i) cols[i].head = rd.cell(static_cast<int>(i));
        rc = rd.next();
    }
    std::vector<int64_t> ragged;  // lines of rows of another length (the first few)
    std::vector<int> raggedn;
    int64_t nragged = 0;
    bool first = true;
    for (; rc == 1; rc = rd.next()) {
        size_t n = static_cast<size_t>(rd.cells());
        if (first && header && n == ncols + 1) {
            // A header one cell short (as R's write.table writes it): the
            // first column holds the row names.
            cols.insert(cols.begin(), column{});
            ++ncols;
            shifted = true;
        }
        first = false;
        if (n != ncols) {
            if (ragged.size() < 5)
                ragged.push_back(rd.line()), raggedn.push_back(static_cast<int>(n));
            ++nragged;
            continue;
        }
        ++rows;
        for (size_t i = 0; i < ncols; ++i) {
            column& c = cols[i];
            if (c.text) continue;
            std::string_view cell = rd.cell(static_cast<int>(i));
            if (!o.has_code && raw_plain(cell)) {
                c.seen |= plain_code_bit(cell);
                c.numbers = true;
                continue;
            }
            double v = 0.0;
            cellkind k =
                rd.cut(static_cast<int>(i)) ? cell_text : csv_kind(cell, dialect.decimal_comma, &v);
            if (k == cell_missing) {
                ++c.missing;
            } else if (k == cell_number) {
                c.seen |= code_bit(v);
                c.numbers = true;
                if (o.has_code && v == o.code) ++c.atcode;
            } else {
                c.text = true;
                c.textline = rd.line();
                c.textcell = shown(cell);
            }
        }
    }
    if (rc < 0) {
        say_readfail(err, name, rd, rc);
        return cli_refused;
    }
    if (nragged > 0) {
        std::string lines;
        for (size_t i = 0; i < ragged.size(); ++i)
            lines += (i ? ", line " : "line ") + std::to_string(ragged[i]) + " (" +
                     std::to_string(raggedn[i]) + ")";
        if (nragged > static_cast<int64_t>(ragged.size()))
            lines +=
                " and " + std::to_string(nragged - static_cast<int64_t>(ragged.size())) + " more";
        std::fprintf(err,
                     "import: %s: rows whose number of fields is not the %zu of the %s: %s; "
                     "nothing written\n",
                     name, ncols, header ? "header row" : "first row", lines.c_str());
        return cli_refused;
    }
    if (rows == 0) {
        std::fprintf(err, "import: %s: no rows of data under the header; nothing written\n", name);
        return cli_refused;
    }
    return cli_done;
}

int importer::choose() {
    size_t ncols = cols.size();
    // The first column holds row names when its header cell is empty (R
    // writes them so) and others follow.
    if (header && ncols > 1 && colname_clean(cols[0].head).empty()) {
        std::fprintf(
            err, "import: column 1 left out: it holds the row names%s\n",
            shifted ? " (the header row has no cell for it)" : " (its header cell is empty)");
        cols[0].rownames = true;
    } else {
        cols[0].keep = true;
    }
    int kept = 0;
    for (size_t i = 0; i < ncols; ++i) {
        column& c = cols[i];
        if (i > 0) c.keep = true;
        if (c.text) {
            if (c.keep)
                std::fprintf(err,
                             "import: column %zu%s%s%s left out: line %" PRId64
                             " holds the text \"%s\"\n",
                             i + 1, c.head.empty() ? "" : " (", shown(c.head).c_str(),
                             c.head.empty() ? "" : ")", c.textline, c.textcell.c_str());
            c.keep = false;
        } else if (c.keep && !c.numbers) {
            // Every cell missing: no variable (a delimiter at the end of
            // every line gives such a column).
            std::fprintf(err,
                         "import: column %zu%s%s%s left out: it holds no number, every cell is "
                         "empty or a missing mark\n",
                         i + 1, c.head.empty() ? "" : " (", shown(c.head).c_str(),
                         c.head.empty() ? "" : ")");
            c.keep = false;
        }
        if (c.keep) ++kept;
    }
    if (kept == 0) {
        std::fprintf(err, "import: %s: no column holds numbers; nothing written\n", name);
        return cli_refused;
    }
    if (kept > raw_max_vars) {
        std::fprintf(err,
                     "import: %s: %d columns of numbers; a raw data file holds at most %d; "
                     "nothing written\n",
                     name, kept, raw_max_vars);
        return cli_refused;
    }
    if (o.has_code) {
        code = o.code;
    } else {
        uint16_t seen = 0;
        for (const auto& c : cols)
            if (c.keep) seen |= c.seen;
        int k = code_first;
        while (k <= code_last && (seen & (1u << (k - code_first)))) ++k;
        if (k > code_last) {
            std::fprintf(err,
                         "import: %s: every code tried (-999 to %s) occurs in the data; give one "
                         "with --missing; nothing written\n",
                         name, fmt_code(nines(code_last)).c_str());
            return cli_refused;
        }
        code = nines(k);
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < ncols; ++i) {
        if (!cols[i].keep) continue;
        std::string n = colname_clean(cols[i].head);
        if (n.empty()) n = "V" + std::to_string(i + 1);
        names.push_back(n);
    }
    colnames_unique(&names);
    size_t j = 0;
    for (auto& c : cols)
        if (c.keep) c.name = names[j++];
    return cli_done;
}

// Appends the row of the kept columns as a case, the missing cells as the
// code.
void put_case(const csvreader& rd, const std::vector<column>& cols, bool comma,
              const std::string& codetext, std::string* out) {
    bool any = false;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (!cols[i].keep) continue;
        if (any) out->push_back(' ');
        any = true;
        std::string_view cell = rd.cell(static_cast<int>(i));
        if (csv_missing(cell))
            out->append(codetext);
        else if (!comma)
            out->append(cell);
        else
            csv_number_token(cell, comma, out);
    }
    out->push_back('\n');
}

int importer::write(const std::string& outname) {
    // The second pass reads the file (or its copy) again from its start.
    int from = scratch >= 0 ? scratch : fd;
    stamp before, after;
    stamp_of(fd, &before);
    if (cli_rewind(from) != 0) {
        std::fprintf(err, "import: %s cannot be read again: %s\n", name, std::strerror(errno));
        return cli_refused;
    }
    // "-" is standard output, as for export; else the output file unit.
    const bool tostdout = outname == "-";
    outfile out;
    auto put = [&](const std::string& t) {
        if (!tostdout) return out_write(&out, t);
        return std::fwrite(t.data(), 1, t.size(), stdout) == t.size() ? 0 : -1;
    };
    auto finish = [&](bool good) {
        if (!tostdout) return out_close(&out, good);
        return std::fflush(stdout) == 0 && good ? 0 : -1;
    };
    if (!tostdout && out_open_host(&out, outname, false) != 0) {
        std::fprintf(err, "import: %s cannot be created: %s; nothing written\n", outname.c_str(),
                     std::strerror(errno));
        return cli_refused;
    }
    int kept = 0;
    for (const auto& c : cols) kept += c.keep;
    std::string title = text_in(std::string("Imported from ") + name);
    if (title.size() > static_cast<size_t>(raw_header_len)) title.resize(raw_header_len);
    // The header is one line, whatever the file's name holds.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    std::string text = raw_head_text(text_out(title).c_str(), false, rows, kept, &code);
    size_t width = 0;
    for (const auto& c : cols) {
        if (!c.keep) continue;
        std::string n = text_out(c.name);
        if (width > 0 && width + 1 + c.name.size() > 78) {
            text.push_back('\n');
            width = 0;
        } else if (width > 0) {
            text.push_back(' ');
            ++width;
        }
        text += n;
        width += c.name.size();
    }
    text += "\n\n";
    bool ok = put(text) == 0;
    text.clear();
    const std::string codetext = fmt_code(code);
    csvreader again;
    int rc = again.start(from);
    again.use(dialect);
    if (rc == 0) rc = again.next();
    if (rc == 1 && header) rc = again.next();
    int64_t written = 0;
    bool changed = false;
    for (; ok && rc == 1; rc = again.next()) {
        if (static_cast<size_t>(again.cells()) != cols.size()) {
            changed = true;
            break;
        }
        put_case(again, cols, dialect.decimal_comma, codetext, &text);
        ++written;
        if (text.size() >= (size_t{1} << 20)) {
            ok = put(text) == 0;
            text.clear();
        }
    }
    if (ok && rc >= 0) ok = put(text) == 0;
    if (rc < 0 && !changed) {
        say_readfail(err, name, again, rc);
        finish(false);
        return cli_refused;
    }
    stamp_of(fd, &after);
    if (changed || written != rows ||
        (scratch < 0 && (before.size != after.size || before.mtime_ns != after.mtime_ns))) {
        finish(false);
        std::fprintf(err, "import: %s changed while it was read; nothing written\n", name);
        return cli_refused;
    }
    int saved = errno;
    if (finish(ok) != 0 || !ok) {
        std::fprintf(err, "import: %s could not be written (%s); nothing stored\n",
                     tostdout ? "standard output" : outname.c_str(),
                     std::strerror(saved ? saved : errno));
        return cli_refused;
    }
    return cli_done;
}

int importer::run() {
    std::string outname = o.out ? o.out : "";
    if (!o.out) {
        if (std::strcmp(o.file, "-") == 0) {
            std::fprintf(err, "import: standard input needs -o OUT\n%s", usage_line);
            return cli_usage;
        }
        outname = cli_outname(o.file, ".dat");
    }
    const bool tostdout = outname == "-";
    if (tostdout) sum = err;  // the raw data file takes standard output
    int rc = first_pass();
    if (rc != cli_done) return rc;
    if (!tostdout && cli_is_file(outname.c_str(), fd)) {
        std::fprintf(err, "import: %s is the file read; give another with -o\n", outname.c_str());
        return cli_usage;
    }
    if (!tostdout && !o.force && cli_exists(outname.c_str())) {
        std::fprintf(err, "import: %s exists; --force writes over it; nothing written\n",
                     outname.c_str());
        return cli_refused;
    }
    rc = choose();
    if (rc != cli_done) return rc;
    rc = write(outname);
    if (rc != cli_done) return rc;

    int kept = 0, out = 0;
    for (const auto& c : cols) (c.keep ? kept : out)++;
    std::fprintf(sum, "Imported %s to %s: %" PRId64 " rows, %d column%s kept, %d left out.\n", name,
                 tostdout ? "standard output" : outname.c_str(), rows, kept, kept == 1 ? "" : "s",
                 out);
    int64_t atcode = 0;
    for (const auto& c : cols)
        if (c.keep) atcode += c.atcode;
    if (o.has_code)
        std::fprintf(sum, "Missing-data code %s (given)%s.\n", fmt_code(code).c_str(),
                     atcode ? ", which cells of the file hold too: they count as missing" : "");
    else
        std::fprintf(sum, "Missing-data code %s (a number that occurs nowhere in the data).\n",
                     fmt_code(code).c_str());
    std::fprintf(sum, "  %-15s  %14s\n", "variable", "missing cells");
    for (const auto& c : cols) {
        if (!c.keep) continue;
        std::string n = text_out(c.name);
        // Padded by characters, as the screen counts them.
        int pad = 15 - static_cast<int>(c.name.size());
        std::fprintf(sum, "  %s%*s  %14" PRId64 "\n", n.c_str(), pad > 0 ? pad : 0, "",
                     c.missing + c.atcode);
    }
    bool any = false;
    for (size_t i = 0; i < cols.size(); ++i) {
        const column& c = cols[i];
        if (c.keep) continue;
        std::fprintf(sum, "%s column %zu%s%s%s (%s)", any ? "," : "Left out:", i + 1,
                     c.head.empty() ? "" : " ", shown(c.head).c_str(), "",
                     c.rownames ? "row names"
                     : c.text   ? "text"
                                : "no number");
        any = true;
    }
    if (any) std::fprintf(sum, ".\n");
    if (!header) {
        std::fprintf(sum, "No header row: the variables are named V1 to V%zu.\n", cols.size());
        return cli_done;
    }
    any = false;
    for (const auto& c : cols) {
        if (!c.keep) continue;
        std::string n = text_out(c.name);
        if (n == c.head) continue;
        if (!any) std::fprintf(sum, "Names changed:\n");
        any = true;
        std::fprintf(sum, "  %s -> %s\n", c.head.empty() ? "(none)" : shown(c.head).c_str(),
                     n.c_str());
    }
    return cli_done;
}

}  // namespace

int import_run(const importopts& opts, FILE* summary, FILE* err) {
    importer im(opts, summary, err);
    return im.run();
}

namespace {

const char help_text[] =
    "Turns a delimited text file (comma, semicolon, tab or blanks) into a raw data file\n"
    "that onevar, rtable and linfit read: OUT (- for standard output), or FILE with .dat;\n"
    "FILE - is standard input.\n"
    "  -o OUT           the raw data file to write\n"
    "  --missing CODE   the missing-data code (else -999, -9999, ... as none occurs)\n"
    "  --force          write over an existing OUT\n"
    "Exit status: 0 done, 1 the data refused (nothing written), 2 called wrongly.\n"
    "Manual: man import, man tarn.\n";

// --missing CODE: a number that the counts line, which holds it with five
// decimals, gives back as the same number.
int take_code(const char* v, void* ctx, FILE* err) {
    auto* o = static_cast<importopts*>(ctx);
    double code, back;
    if (!raw_number(v, &code)) {
        std::fprintf(err, "import: the missing-data code %s is not a number\n", v);
        return -1;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%0.5lf", code);
    if (!raw_number(buf, &back) || back != code) {
        std::fprintf(err, "import: the missing-data code %s has more than five decimals\n", v);
        return -1;
    }
    o->has_code = true;
    o->code = code;
    return 0;
}

}  // namespace

int import_main(int argc, char** argv, FILE* summary, FILE* err) {
    importopts o;
    cli_args args;
    const cli_option own[] = {{"--missing", take_code, &o}};
    int rc = cli_parse(argc, argv, "import", usage_line, help_text, own, 1, &args, summary, err);
    if (rc >= 0) return rc;
    o.file = args.file;
    o.out = args.out;
    o.force = args.force;
    return import_run(o, summary, err);
}
