// The analysis sequence of LINFIT and its work files. Everything runs from
// corr.wrk; the coefficients go to bcoeff.wrk for the residual step. Both
// files are one line of fields each followed by one blank, and hold every
// number as a double-double, its high part then its low part, each written
// with 17 significant digits, which read back as the very doubles written:
//   corr.wrk    N nv, the nv names, then nv means, nv standard deviations
//               and the nv(nv+1)/2 correlations (packed by rows), each as
//               two fields hi lo: 2 + nv + 2 (3 nv + nv(nv+1)/2) fields;
//   bcoeff.wrk  b0 (the intercept) to bp, each as two fields hi lo.
// A near-perfect fit lives on the digits beyond a double's (1 - R^2 from
// correlations near 1), and a coefficient such as -3.16e-15 must not be cut
// to 0 by fixed decimals, or every residual computed from bcoeff.wrk is
// ruined.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/regress.h"
#include "stats/packed.h"
#include "stats/probability.h"

namespace {

void putdd(FILE* f, dd x) { std::fprintf(f, "%.17g %.17g ", x.hi, x.lo); }

// A double-double of two fields into *X; false when they are not two
// numbers, or not a finite pair whose low part is below the high one.
bool getdd(FILE* f, dd* x) {
    if (std::fscanf(f, "%lf %lf ", &x->hi, &x->lo) != 2) return false;
    return std::isfinite(x->hi) && std::isfinite(x->lo) && std::fabs(x->lo) <= std::fabs(x->hi);
}

}  // namespace

int write_corr_work(const analysis& a) {
    FILE* f = workfile_open(corr_work);
    if (!f) return -1;
    std::fprintf(f, "%" PRId64 " %d ", a.n, a.nv);
    for (int i = 0; i < a.nv; ++i) std::fprintf(f, "%s ", a.names[i]);
    for (int i = 0; i < a.nv; ++i) putdd(f, a.mean[i]);
    for (int i = 0; i < a.nv; ++i) putdd(f, a.sd[i]);
    for (long k = 0; k < packed_size(a.nv); ++k) putdd(f, a.r[k]);
    bool bad = std::ferror(f) != 0;
    if (std::fclose(f) != 0) bad = true;
    return bad ? -1 : 0;
}

int read_corr_work(analysis* a) {
    FILE* f = workfile_read(corr_work);
    if (!f) return -1;
    // The input step writes at least two variables, more cases than
    // variables and finite values, standard deviations of at least 0 and
    // correlations within -1..1; a file changed since then may hold
    // anything, and is not used (an N near the limits of its type would
    // overflow the degrees of freedom).
    int ok = std::fscanf(f, "%" SCNd64 "%d", &a->n, &a->nv) == 2 && a->nv >= 2 &&
             a->nv <= lf_max_vars && a->n > a->nv;
    for (int i = 0; ok && i < a->nv; ++i) ok = std::fscanf(f, "%15s ", a->names[i]) == 1;
    for (int i = 0; ok && i < a->nv; ++i) ok = getdd(f, &a->mean[i]);
    for (int i = 0; ok && i < a->nv; ++i) ok = getdd(f, &a->sd[i]) && a->sd[i].hi >= 0.0;
    for (long k = 0; ok && k < packed_size(a->nv); ++k)
        ok = getdd(f, &a->r[k]) && a->r[k] >= dd{-1.0} && a->r[k] <= dd{1.0};
    std::fclose(f);
    return ok ? 0 : -1;
}

int write_bcoeff_work(const analysis& a) {
    FILE* f = workfile_open(bcoeff_work);
    if (!f) return -1;
    for (int i = 0; i < a.nv; ++i) putdd(f, a.b[i]);
    bool bad = std::ferror(f) != 0;
    if (std::fclose(f) != 0) bad = true;
    return bad ? -1 : 0;
}

void workfile_failed(const char* name) {
    static const char* const lines[] = {"", " The work file shown below could not ",
                                        " be written (is the disk full?).",
                                        " The analysis cannot go on.", ""};
    const promptnote note = {0x0E, 14, 23, name};
    askwindow(lines, {.attr = 0x4F, .top = 5, .notes = &note, .nnotes = 1});
}

bool perfect_fit(dd r2) { return (dd{1.0} - r2).hi <= perfect_limit; }

void remove_work_files() {
    workfile_remove(corr_work);
    workfile_remove(bcoeff_work);
}

double f_ratio_probability(double f, double df1, double df2) {
    if (f < 0.0) {
        clearscreen(0);
        putat(0x0E, 10, 25, "Can't have a negative F-ratio");
        getkey();
        return -1.0;
    }
    return f_probability(f, df1, df2);
}

double step_probability(double f, int64_t n, double df) {
    if (n < 120) return f_ratio_probability(f, 1.0, df);
    // Both tails, as the F form gives them for fewer cases.
    return 2.0 * normal_tail(std::sqrt(f));
}

void singular_matrix_screen() {
    static const char* const lines[] = {"             SINGULAR MATRIX",
                                        "",
                                        " The correlation matrix for your independent",
                                        " variables is singular, it has no inverse,",
                                        " the determinant equals 0.0, and a final",
                                        " solution cannot be obtained.  You may remedy ",
                                        " this problem by deleting a variable.  You",
                                        " will be told which is the offending variable",
                                        " in your matrix.",
                                        "",
                                        " This is a fatal error and the program will",
                                        " terminate.  Please note the information to",
                                        " be given you when you press the space bar."};
    askwindow(lines, {.attr = 0x0B, .top = 3, .left = 5, .status = 0x4F});
}

void singular_matrix(int k) {
    singular_matrix_screen();
    // The first independent variable has no variables before it: its pivot
    // is 0 only when it has no variance.
    static const char* const linear[] = {"", "      F A T A L     E R R O R      ", "",
                                         "", " function of preceeding variables. ", ""};
    static const char* const constant[] = {"", "      F A T A L     E R R O R      ", "",
                                           "", " value is the same in every case.  ", ""};
    const char* const* lines = k == 1 ? constant : linear;
    char text[64];
    std::snprintf(text, sizeof text,
                  k == 1 ? " Variable %2d has no variance: its  "
                         : " Variable %2d is a perfect linear   ",
                  k);
    const promptnote note = {0x4F, 11, 22, text};
    for (;;) {
        if (askwindow({.lines = lines,
                       .n = 6,
                       .attr = 0x4F,
                              .top = 7,
                              .left = 21,
                              .status = 0x4F,
                              .hints = 1,
                              .notes = &note,
                              .nnotes = 1}) != '?')
            break;
        singular_matrix_screen();
    }
    closereport(true);
    remove_work_files();
    endprogram(0);
}

void run_analysis(linfit_state* st) {
    st->completed = false;
    static analysis a;
    a = analysis{};
    if (ask_ordered_sets(a.sets, st->nv) == -1) return;
    onemoment("I am computing your redundancies.");
    if (read_corr_work(&a) == -1) {
        // The input step wrote it moments ago; only a fault outside the
        // program can take it away.
        fatal("Can't read the work file corr.wrk", 1);
    }
    openreport_quiet();
    int k = factor_correlations(a.r, a.nv, &a.det, a.red);
    if (k != 0) singular_matrix(k);
    redundancy_table(a);
    onemoment("I am computing your coefficients.");
    invert_factor(a.r, a.t, a.nv);
    compute_coefficients(a.nv, a.r, a.t, a.w, a.beta, a.b, a.mean, a.sd, &a.r2);
    // A perfect fit counts as one from here on: no error variance is left
    // for any ratio to divide by.
    if (perfect_fit(a.r2)) a.r2 = 1.0;
    if (write_bcoeff_work(a) == -1) {
        closereport(true);
        workfile_failed(bcoeff_work);
        return;
    }
    coefficient_table(&a);
    anova_table(a);
    hierarchical_correlations(a);
    final_results(&a);
    // A report that could not be written whole must not pass for complete.
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();
    st->see = val(a.see);
    st->completed = true;
}
