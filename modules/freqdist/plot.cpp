// A run of B: the file and the two variables (X first, Y second), a first
// pass for the extremes and the correlation of the cases that have both
// values, a second pass without dialogs that counts the cases into the
// cells of the grid, and the plot on screen and in the report.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/chooser.h"
#include "data/raw.h"
#include "data/reorder.h"
#include "data/retention.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/freqdist/freqdist.h"
#include "modules/freqdist/grid.h"
#include "modules/freqdist/reread.h"
#include "stats/crossprod.h"
#include "stats/packed.h"

namespace {

// True for a value that counts: NaN is tested apart because it compares unequal to everything,
// MISSING included. Both passes choose their cases with this test, so the cells of the grid must
// add up to the number of cases behind the extremes; plot compares the two before it draws. In
// either pass the cases reach the shared state directly or through pieces that are folded into it.
bool present(double x, double missing) { return x != missing && !std::isnan(x); }

// The extremes of the cases that have both values.
struct extremes {
    int64_t n = 0;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    void add(double x, double y) {
        // The first case sets all four limits, so the initial zeros never count as values. With x
        // of 5 and then 7, xmin is 5, not 0.
        if (n++ == 0) {
            xmin = xmax = x;
            ymin = ymax = y;
            return;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    void merge(const extremes& o) {
        // An empty side must not take part: its zeros are no data and would stretch the limits to
        // 0.
        if (o.n == 0) return;
        if (n == 0) {
            *this = o;
            return;
        }
        n += o.n;
        xmin = std::min(xmin, o.xmin);
        xmax = std::max(xmax, o.xmax);
        ymin = std::min(ymin, o.ymin);
        ymax = std::max(ymax, o.ymax);
    }
};

// ---- the first pass: sums and cross-products, extremes; in piece order

struct first_piece {
    crossprod sums;
    extremes ext;
    double missing = 0.0;
};

// What the whole first pass gathers, and what plot takes from it to the second: the limits, the
// files to read again and the cases held in memory.
struct first_state {
    crossprod sums;
    extremes ext;
    double missing = 0.0;
    std::vector<fd_file> files;
    std::vector<std::pair<double, double>> held;  // cases of data that cannot be read twice
    bool overflow = false;
};

// Used for single cases and for pieces alike, so both count by the same rule. The sums are offered
// every case, together with the missing value; the extremes take complete cases only.
void first_case(crossprod* sums, extremes* ext, const double* v, double missing) {
    crossprod_add(sums, v, missing);
    if (present(v[0], missing) && present(v[1], missing)) ext->add(v[0], v[1]);
}

void* first_make(void*, rawpass* p) {
    auto* a = new (std::nothrow) first_piece;
    if (!a) return nullptr;
    crossprod_start(&a->sums, 2, false);
    a->missing = pass_missing(p);
    return a;
}
void first_add(void* acc, const double* v) {
    auto* a = static_cast<first_piece*>(acc);
    first_case(&a->sums, &a->ext, v, a->missing);
}
// Adds a piece to the totals and then sets it back to empty, so that cases added to it afterwards
// are not counted together with those already folded.
int first_fold(void* ctx, rawpass*, void* acc) {
    auto* st = static_cast<first_state*>(ctx);
    auto* a = static_cast<first_piece*>(acc);
    crossprod_merge(&st->sums, &a->sums);
    st->ext.merge(a->ext);
    crossprod_start(&a->sums, 2, false);
    a->ext = extremes{};
    return 0;
}
// The cast back to the real type is needed for delete to run the destructor.
void first_drop(void* acc) { delete static_cast<first_piece*>(acc); }

// The missing value is taken anew for each file, before its cases are compared with it.
void first_onfile(rawpass* p, const rawhead&) {
    auto* st = static_cast<first_state*>(p->ctx);
    st->missing = pass_missing(p);
    note_file(&st->files, p);
    onemoment("Your data records are being read.");
}
void first_oncase(rawpass* p, const double* v) {
    auto* st = static_cast<first_state*>(p->ctx);
    first_case(&st->sums, &st->ext, v, st->missing);
    // Only complete cases of data that is not regular are held, since the second pass gets the
    // others from the files. After an overflow nothing more is held, but sums and extremes go on.
    if (p->regular || st->overflow || !present(v[0], st->missing) || !present(v[1], st->missing))
        return;
    if (static_cast<int64_t>(st->held.size()) >= held_max) {
        st->overflow = true;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<std::pair<double, double>>().swap(st->held);
        return;
    }
    try {
        st->held.emplace_back(v[0], v[1]);
    } catch (const std::bad_alloc&) {
        st->overflow = true;
        std::vector<std::pair<double, double>>().swap(st->held);
    }
}
void first_onend(rawpass* p, const rawhead&, int64_t cases) {
    note_cases(&static_cast<first_state*>(p->ctx)->files, cases);
}

// ---- the second pass: the grid

struct grid_piece {
    plotgrid grid;
    double missing = 0.0;
};

struct grid_state {
    plotgrid grid;
    double missing = 0.0;
};

void grid_case(plotgrid* g, const double* v, double missing) {
    if (present(v[0], missing) && present(v[1], missing)) g->add(v[0], v[1]);
}

void* grid_make(void* ctx, rawpass* p) {
    auto* a = new (std::nothrow) grid_piece;
    if (!a) return nullptr;
    // The limits must equal those of the shared grid, or the same value would fall into different
    // cells and the counts could not be merged. The counts are not copied, as grid_fold would add
    // them to the shared grid a second time.
    const plotgrid& g = static_cast<grid_state*>(ctx)->grid;
    a->grid.xmin = g.xmin;
    a->grid.xmax = g.xmax;
    a->grid.ymin = g.ymin;
    a->grid.ymax = g.ymax;
    a->missing = pass_missing(p);
    return a;
}
void grid_add(void* acc, const double* v) {
    auto* a = static_cast<grid_piece*>(acc);
    grid_case(&a->grid, v, a->missing);
}
int grid_fold(void* ctx, rawpass*, void* acc) {
    auto* a = static_cast<grid_piece*>(acc);
    static_cast<grid_state*>(ctx)->grid.merge(a->grid);
    // Only the counts go back to zero; the limits stay, so the piece can take further cases in the
    // same grid.
    std::memset(a->grid.count, 0, sizeof a->grid.count);
    return 0;
}
void grid_drop(void* acc) { delete static_cast<grid_piece*>(acc); }
void grid_onfile(rawpass* p, const rawhead&) {
    static_cast<grid_state*>(p->ctx)->missing = pass_missing(p);
}
void grid_oncase(rawpass* p, const double* v) {
    auto* st = static_cast<grid_state*>(p->ctx);
    grid_case(&st->grid, v, st->missing);
}

// ---- the plot

// VALUE in at most WIDTH characters: five decimals, or fewer, or in
// exponent form when even no decimals do not fit, or when five decimals
// show a value other than 0 as 0.
std::string axis_text(double value, int width) {
    for (int d = 5; d >= 0; --d) {
        std::string t = numtext("%.*f", d, value);
        // A nonzero value without a nonzero digit would read as 0: 0.000001 gives 0.00000 and
        // leaves the loop for the exponent form. For a width of 10, 1234567.5 is tried with 13, 12
        // and 11 characters before 1234567.50 fits.
        if (value != 0.0 && t.find_first_of("123456789") == std::string::npos) break;
        if (static_cast<int>(t.size()) <= width) return t;
    }
    // With three decimals a text such as -1.234e-05 has 10 characters, just the width of the
    // labels beside the grid.
    return numtext("%.*e", width >= 10 ? 3 : 1, value);
}

// Columns count from 1: labels take 1 to 10, the vertical axis 11, the marks start at 12. In a
// string each of these positions is one less.
constexpr int left_col = 12;  // the grid's first column
constexpr int top_row = 2;    // the grid's first row

// The rows of the plot, on screen glyphs (SCREEN) or in ASCII.
std::vector<std::string> plot_lines(const plotgrid& g, const char* xname, const char* yname,
                                    int64_t n, double r, bool screen) {
    // The index is the result of plot_mark, so the order must agree with the legend printed below
    // the plot. The casts are needed because codes above 127 do not fit a signed char within
    // braces.
    const char marks_screen[] = {' ', static_cast<char>(0xFA), 'o', static_cast<char>(0xFE)};
    const char marks_ascii[] = {' ', '.', 'o', '#'};
    const char* marks = screen ? marks_screen : marks_ascii;
    const char vert = screen ? static_cast<char>(0xB3) : '|';
    const char horiz = screen ? static_cast<char>(0xC4) : '-';
    const char corner = screen ? static_cast<char>(0xC0) : '+';
    const char tee = screen ? static_cast<char>(0xC3) : '+';
    std::vector<std::string> out;
    out.push_back(numtext("Y = %s", yname));
    const int zero = zero_row(g.ymin, g.ymax);
    for (int row = 0; row < plot_rows; ++row) {
        std::string label;
        // Rows run downwards from the greatest Y to the least; the rows between have an empty
        // label.
        if (row == 0) label = axis_text(g.ymax, left_col - 2);
        if (row == plot_rows - 1) label = axis_text(g.ymin, left_col - 2);
        // Even an empty label is padded to 10 characters, which keeps the axis at the same place
        // in each row; show_plot cuts the lines there.
        std::string line = numtext("%*s", left_col - 2, label.c_str());
        line += row == zero ? tee : vert;
        for (int c = 0; c < plot_cols; ++c) {
            const int m = plot_mark(g.count[row][c]);
            // The zero line shows only through empty cells, so it never hides a mark.
            line += m == 0 && row == zero ? horiz : marks[m];
        }
        out.push_back(line);
    }
    out.push_back(std::string(static_cast<size_t>(left_col - 2), ' ') + corner +
                  std::string(plot_cols, horiz));
    std::string lo = axis_text(g.xmin, 20), hi = axis_text(g.xmax, 20);
    std::string ends = std::string(static_cast<size_t>(left_col - 1), ' ') + lo;
    const size_t right = static_cast<size_t>(left_col - 1 + plot_cols);
    // The upper limit ends flush with the grid if at least one blank stays between the two. With
    // 0.00000 and 9.50000, ends has 11 + 7 = 18 characters, so the row must be at least 18 + 1 + 7
    // = 26 wide; otherwise the upper limit just follows after a blank.
    if (ends.size() + 1 + hi.size() <= right)
        ends += std::string(right - ends.size() - hi.size(), ' ') + hi;
    else
        ends += " " + hi;
    out.push_back(ends);
    out.push_back(numtext("%*sX = %s", left_col - 1, "", xname));
    out.push_back(numtext("%*s%c 1 case   o 2 to 4 cases   %c 5 or more cases", left_col - 1, "",
                          marks[1], marks[3]));
    out.push_back(numtext("%*sN = %" PRId64 "   r = %0.5f", left_col - 1, "", n, r));
    return out;
}

// Builds the lines twice from the same grid, with glyphs for the screen and in ASCII for the
// report.
void show_plot(const plotgrid& g, const char* xname, const char* yname, int64_t n, double r) {
    clearscreen(0);
    std::vector<std::string> lines = plot_lines(g, xname, yname, n, r, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = 1 + static_cast<int>(i);
        const std::string& l = lines[i];
        const bool grid = row >= top_row && row < top_row + plot_rows;
        if (!grid) {
            // The two rows with the variable names get the brighter attribute: the first row, and
            // the third one below the grid, after the axis and its limits.
            putat(row == 1 || row == top_row + plot_rows + 2 ? 0x0F : 0x0E, row, 1, l);
            continue;
        }
        // A grid row is written in three parts, label, axis and marks, each with its own
        // attribute.
        putat(0x0F, row, 1, l.substr(0, static_cast<size_t>(left_col - 2)));
        putat(0x0B, row, left_col - 1, l.substr(static_cast<size_t>(left_col - 2), 1));
        putat(0x0E, row, left_col, l.substr(static_cast<size_t>(left_col - 1)));
    }
    std::vector<std::string> ascii = plot_lines(g, xname, yname, n, r, false);
    openreport_quiet();
    std::fputs("\n\nSCATTER PLOT\n\n", report);
    for (const auto& l : ascii) {
        size_t end = l.find_last_not_of(' ');
        std::fprintf(report, "%s\n", end == std::string::npos ? "" : l.substr(0, end + 1).c_str());
    }
    std::fputs("\n", report);
    // The error flag of a stream stays set, so one test here covers the failures reported by all
    // the writes above.
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();
    statusline(0x30, 2, 1, 1);
}

void nothing(const char* first, const char* second) {
    const char* const lines[] = {"", first, second, ""};
    askwindow(lines);
}

// Retention until two variables are kept. Returns 0, or -1 when the user left.
int keep_two(int nvars, const char (*names)[raw_name_len + 1], int16_t* map) {
    for (;;) {
        // Starts at 0 in each round, so a count from the round before is not taken for the new
        // one.
        int k = 0;
        if (retain_variables(nvars, names, map, &k) == -1) return -1;
        if (k == 2) return 0;
        static const char* const lines[] = {"",
                                            " A scatter plot needs exactly two ",
                                            " variables: the first is plotted across ",
                                            " (X), the second up (Y).  Please ",
                                            " retain two of your variables. ",
                                            ""};
        // An asterisk leaves; any other answer goes back to the choice of variables.
        if (askwindow(lines) == '*') return -1;
    }
}

void plot() {
    static char filename[56];
    static char names[raw_max_vars][raw_name_len + 1];
    if (open_raw_file(filename) == -1) return;
    rawhead rh;
    if (read_names(filename, &rh, names) == -1) return;
    const int nvars = static_cast<int>(rh.nvars);
    int16_t map[raw_max_vars];
    if (keep_two(nvars, names, map) == -1) return;
    // The order settled here holds to the end: both passes get map, and names[0] and names[1] are
    // printed as X and Y.
    if (reorder_variables(2, nvars, names, map) == -1) return;

    static first_state st;
    // The state is static and still has the contents of an earlier run, so it is emptied before
    // the sums are started.
    st = first_state{};
    crossprod_start(&st.sums, 2, false);
    rawpass p;
    p.filename = filename;
    p.retain_map = map;
    p.nretained = 2;
    p.nvars = nvars;
    p.names = names;
    p.ctx = &st;
    p.onfile = first_onfile;
    p.oncase = first_oncase;
    p.onend = first_onend;
    // The same pass in pieces: add fills a first_piece and fold merges it into st, where
    // first_oncase puts its cases directly.
    rawsplit split;
    split.ctx = &st;
    split.make = first_make;
    split.add = first_add;
    split.fold = first_fold;
    split.drop = first_drop;
    split.accbytes = sizeof(first_piece);
    p.split = &split;
    if (read_raw_cases(&p) != 0) return;
    // Without a complete case the limits are still their initial zeros and describe no data.
    if (st.ext.n == 0) {
        nothing(" No case has values of both variables, ", " so there is nothing to plot.");
        return;
    }
    // The held cases were discarded at the overflow, so a grid made now would lack them.
    if (st.overflow) {
        nothing(" More than 8000000 cases came from data that ",
                " cannot be read twice: they cannot be plotted. ");
        return;
    }

    static grid_state gs;
    gs = grid_state{};
    // The limits must be in place before the pass starts: grid_make copies them into each piece.
    gs.grid.xmin = st.ext.xmin;
    gs.grid.xmax = st.ext.xmax;
    gs.grid.ymin = st.ext.ymin;
    gs.grid.ymax = st.ext.ymax;
    rawpass q;
    q.retain_map = map;
    q.nretained = 2;
    q.nvars = nvars;
    q.ctx = &gs;
    q.onfile = grid_onfile;
    q.oncase = grid_oncase;
    rawsplit gsplit;
    gsplit.ctx = &gs;
    gsplit.make = grid_make;
    gsplit.add = grid_add;
    gsplit.fold = grid_fold;
    gsplit.drop = grid_drop;
    gsplit.accbytes = sizeof(grid_piece);
    q.split = &gsplit;
    if (reread(&q, st.files, "Your data records are being read again (pass 2).") != 0) return;
    // The cases kept by the first pass go into the same cells, without being read again.
    for (const auto& xy : st.held) gs.grid.add(xy.first, xy.second);
    int64_t total = 0;
    for (const auto& row : gs.grid.count)
        for (int64_t c : row) total += c;
    // Both numbers count complete cases, so a difference, say 100 in the first pass and 99 now,
    // means that the data changed in between.
    if (total != st.ext.n) {
        changed_window();
        return;
    }
    // The correlations are a packed triangle: 2 variables need 2 * 3 / 2 = 3 elements, of which
    // the one for 0 and 1 is r.
    double means[2], sds[2], corr[3];
    crossprod_results(&st.sums, means, sds, corr);
    show_plot(gs.grid, names[0], names[1], st.ext.n, corr[packed_index(0, 1, 2)]);
    // As st is static, the held cases would otherwise keep their memory after the run.
    std::vector<std::pair<double, double>>().swap(st.held);
}

}  // namespace

// The one function here with a name visible to other files; the rest is in the unnamed namespace.
void freqdist_plot() { plot(); }
