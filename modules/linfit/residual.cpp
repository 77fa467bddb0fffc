// The residual step after a regression on raw data: for every case of the
// raw data file and its continuation files, or a random percentage of them,
// the estimated value of the dependent variable, the residual and the
// residual over the standard error of regression, written as a new raw data
// file of four variables through the output file unit (complete or absent).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/chooser.h"
#include "data/raw.h"
#include "data/rawlayout.h"
#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/residual_rows.h"
#include "stats/rand48.h"

namespace {

constexpr size_t chunk = 1 << 16;  // text gathered before each write

// What the hooks of the residual pass share.
struct residual_pass {
    const double* b;
    int p;
    double see;
    double fraction;
    double u = 0.0;  // the draw for the record being read
    outfile* out;
    std::string text;
    bool ok = true;  // every write so far worked
    int64_t written = 0;
    int64_t beyond = 0;  // cases whose estimate or residual is beyond a double
};

void flush(residual_pass* r) {
    if (r->ok && out_write(r->out, r->text) != 0) r->ok = false;
    r->text.clear();
}

void onfile(rawpass*, const rawhead&) { onemoment("I am preparing your residuals."); }

// One draw before every attempt to read a record, the attempt that meets
// the end of a file included, whether or not the case is then taken.
void onrecord(rawpass* p) { static_cast<residual_pass*>(p->ctx)->u = rng_next(); }

void oncase(rawpass* p, const double* x) {
    auto* r = static_cast<residual_pass*>(p->ctx);
    for (int k = 0; k < p->nretained; ++k) {
        // NaN: a continuation file whose cases do not reach this variable.
        if (x[k] != x[k] || (p->has_code && x[k] == p->missing_code)) return;
    }
    if (!residual_taken(r->fraction, r->u)) return;
    residual_value v = residual_case(r->b, r->p, x, r->see);
    // An infinity or a NaN is no value of a raw data file: such a case is
    // left out, and the user is told how many were.
    if (!std::isfinite(v.yhat) || !std::isfinite(v.e) || !std::isfinite(v.t)) {
        ++r->beyond;
        return;
    }
    r->text += residual_line(v);
    ++r->written;
    if (r->text.size() >= chunk) flush(r);
}

// Reads b[0] to b[p] from bcoeff.wrk, each the two parts of a double-double
// (run.cpp), rounded to the nearest double. Returns 0, or -1 after telling
// the user that they could not be read.
int read_coefficients(double* b, int nv) {
    FILE* f = workfile_read(bcoeff_work);
    int got = 0;
    if (f) {
        // A coefficient that is not finite (a damaged file) is none.
        double hi = 0.0, lo = 0.0;
        while (got < nv && std::fscanf(f, "%lf %lf", &hi, &lo) == 2 && std::isfinite(hi) &&
               std::isfinite(lo)) {
            b[got] = hi + lo;
            if (!std::isfinite(b[got])) break;
            ++got;
        }
        std::fclose(f);
    }
    if (got == nv) return 0;
    static const char* const lines[] = {"", " The coefficients of the regression ",
                                        " could not be read back from the    ",
                                        " work file bcoeff.wrk.              ", ""};
    askwindow(lines, {.attr = 0x4F});
    return -1;
}

// The percentage of the cases wanted: 1 to 100 as a fraction, or -1 when
// the user left.
double ask_fraction() {
    for (;;) {
        static const char* const lines[] = {"",
                                            " What percentage of the cases in your ",
                                            " data file do you wish to include in",
                                            " computing and plotting residuals?",
                                            "",
                                            "         (Enter a percentage)",
                                            ""};
        askwindow(lines,
                  {.attr = 0x1F, .top = 5, .clear = 0x0E, .hints = 1, .wait = 0, .prompt = 8});
        locate(16, 39);
        double value = 0.0;
        // The hint row offers F10 to leave, as * does.
        int rc = getdecimal(&value, true);
        if (rc == 42) return -1.0;
        if (rc == 63) {
            residual_help();
            continue;
        }
        if (value > 0.0 && value <= 100.0) return value / 100.0;
    }
}

// The refusal of an output file that is the data file INPUT itself.
void output_is_input(const char* input) {
    static const char* const lines[] = {"", " The output file you named is the same ",
                                        " file as your input file shown below, ",
                                        " which is the data file being read. ",
                                        " Please enter another name. ", ""};
    const promptnote note = {0x0E, 13, 23, input};
    askwindow(lines, {.attr = 0x4F, .top = 4, .notes = &note, .nnotes = 1});
}

// The name of the output file into NAME (56 bytes). The data file INPUT
// itself is refused, by whatever path it is named; an existing file is
// written over only when the user says so. Returns 0, or -1 to go back to
// the percentage.
int ask_output(char* name, const char* input) {
    static const promptnote notes[] = {{0x0E, 16, 23, "Press * <cr> to exit."}};
    for (;;) {
        nameprompt(name, " Enter the name of your OUTPUT file ", "        (Include drive-path)", 21,
                   0, 12, notes, 1);
        if (name[0] == '*') return -1;
        if (samefile(name, input)) {
            output_is_input(input);
            continue;
        }
        // Only a file can be written over; the test opens nothing, so that a
        // named pipe cannot hold the program here.
        std::error_code ec;
        if (isprinter(name) || !std::filesystem::is_regular_file(hostpath(name), ec)) return 0;
        int ok = overwrite_ok(name);
        if (ok != 0) return ok == 1 ? 0 : -1;
    }
}

// The closing screen: TEXTS as screen lines 1 to N in a window at row 4,
// column 8, and the file NAME below it.
void closing(const char* const* texts, int n, const char* name) {
    clearlines();
    for (int i = 0; i < n; ++i) setline(i + 1, texts[i]);
    clearscreen(0);
    window(2, 0x1F, 4, 8, n);
    putat(0x0E, 13, 8, name);
    statusline(0x30, 0, 1, 1);
}

}  // namespace

void residual_help() {
    static const char* const first[] = {
        " If you have a very large raw data file ", " you may wish to select only a portion",
        " of it to examine residuals.  If you", " choose less than 100 percent of the",
        " cases they will be selected randomly."};
    static const char* const second[] = {" Press the space bar and then enter the ",
                                         " percent of your cases that you wish to",
                                         " use for the residual analysis."};
    clearlines();
    for (int i = 0; i < 5; ++i) setline(i + 1, first[i]);
    window(2, 0x0B, 3, 5, 5);
    statusline(0x30, 0, 1, 1);
    clearlines();
    for (int i = 0; i < 3; ++i) setline(i + 1, second[i]);
    window(2, 0x0B, 5, 8, 3);
    statusline(0x30, 0, 1, 1);
}

int residual_analysis(const linfit_state& st) {
    // The selection of a percentage of the cases is the same in every start
    // of the module: the generator begins from the state srand48(0) gives,
    // once, and its draws go on from residual step to residual step.
    static bool seeded = false;
    if (!seeded) {
        rng_seed(0);
        seeded = true;
    }

    static const char* const lines[] = {"", " Would you like to compute estimated ",
                                        " values of Y and the residuals?", ""};
    int key = askwindow(lines, {.attr = 0x1F, .prompt = 4});
    if (key != 'y' && key != 'Y') return 0;

    double b[lf_max_vars];
    if (read_coefficients(b, st.nv) != 0) return 0;

    char infile[56] = {};
    char outname[56] = {};
    double fraction;
    outfile out;
    for (bool named = false; !named;) {
        fraction = ask_fraction();
        if (fraction < 0.0) return 0;
        if (open_raw_file(infile) != 0) return 0;
        while (ask_output(outname, infile) == 0) {
            onemoment("I am preparing your residuals.");
            if (out_open(&out, outname, false) == 0) {
                named = true;
                break;
            }
            // Nothing was created: another name, or * to go back.
            outfile_failed(outname);
        }
    }
    residual_pass r{b, st.nv - 1, st.see, fraction, 0.0, &out, {}, true, 0};
    r.text = raw_head_text("RESIDUAL ANALYSIS FOR MULTIPLE REGRESSION", false, st.n, 4) +
             "Y   Y'=Xb   e=Y-Xb   t=e/see\n\n";

    // Every file is read with its own number of variables, through the
    // retention of the regression; variables beyond the regression's file
    // are dropped.
    int16_t map[raw_max_vars];
    for (int k = 0; k < raw_max_vars; ++k) map[k] = k < st.nfile ? st.retain_map[k] : -1;
    rawpass pass;
    pass.filename = infile;
    pass.retain_map = map;
    pass.nretained = st.nv;
    pass.nvars = st.nfile;
    pass.own_length = true;
    pass.counting = false;
    pass.ctx = &r;
    pass.onfile = onfile;
    pass.onrecord = onrecord;
    pass.oncase = oncase;
    int rc = read_raw_cases(&pass);
    flush(&r);
    if (out_close(&out, r.ok) != 0) {
        outfile_failed(outname);
        return rc == pass_baddata || rc == pass_readerr ? -1 : 0;
    }
    if (rc == pass_baddata || rc == pass_readerr) {
        char count[64];
        std::snprintf(count, sizeof count, " it holds the %" PRId64 " case%s before it.", r.written,
                      r.written == 1 ? "" : "s");
        const char* const texts[] = {" Your data file has an error, and the  ",
                                     " residual file shown below ends where",
                                     " it was found:", count};
        closing(texts, 4, outname);
        return -1;
    }
    char beyond[64];
    std::snprintf(beyond, sizeof beyond, " %" PRId64 " case%s too large to compute left out.",
                  r.beyond, r.beyond == 1 ? "" : "s");
    const char* const texts[] = {
        " Your residuals have been written to the ", " file shown below.  You may process them",
        " using any procedure that requires input",  " of raw data.  We suggest using Summary",
        " Statistics or Frequency Distributions.",   beyond};
    closing(texts, r.beyond > 0 ? 6 : 5, outname);
    return 0;
}
