// LINFIT's data pass over a raw data file and its continuation files: sums
// over the complete cases (listwise deletion), the means, standard
// deviations and correlations, corr.wrk, and the report sections SUMMARY
// STATISTICS and CORRELATION MATRIX under MULTIPLE REGRESSION.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/raw.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/table.h"
#include "stats/packed.h"

namespace {

// Sums of the values shifted by each variable's value in the first complete
// case, so that data far from 0 keep the digits of their spread.
struct sums {
    int nv = 0;
    int64_t n = 0;
    double shift[lf_max_vars] = {};
    double s[lf_max_vars] = {};
    double c[lf_max_packed] = {};
};

struct pass_state {
    sums* acc;
};

void onfile(rawpass*, const rawhead&) { onemoment("Your input data file is being read."); }

void oncase(rawpass* p, const double* x) {
    sums* a = static_cast<pass_state*>(p->ctx)->acc;
    const int nv = a->nv;
    if (p->has_code)
        for (int i = 0; i < nv; ++i)
            if (x[i] == p->missing_code) return;
    if (a->n == 0)
        for (int i = 0; i < nv; ++i) a->shift[i] = x[i];
    ++a->n;
    double d[lf_max_vars];
    for (int i = 0; i < nv; ++i) {
        d[i] = x[i] - a->shift[i];
        a->s[i] += d[i];
    }
    double* c = a->c;
    for (int i = 0; i < nv; ++i)
        for (int j = i; j < nv; ++j) *c++ += d[i] * d[j];
}

// Means, standard deviations (divisor N - 1) and correlations into A.
void moments_of(const sums& acc, analysis* a) {
    const int nv = acc.nv;
    const double n = static_cast<double>(acc.n);
    double q[lf_max_vars];
    for (int i = 0; i < nv; ++i) q[i] = acc.c[packed_index(i, i, nv)] - acc.s[i] * acc.s[i] / n;
    for (int i = 0; i < nv; ++i)
        for (int j = i; j < nv; ++j) {
            long k = packed_index(i, j, nv);
            double c = acc.c[k] - acc.s[i] * acc.s[j] / n;
            a->r[k] = (q[i] <= 0.0 || q[j] <= 0.0) ? 0.0 : c / std::sqrt(q[i] * q[j]);
        }
    for (int i = 0; i < nv; ++i) {
        a->sd[i] = std::sqrt((q[i] > 0.0 ? q[i] : 0.0) / (n - 1.0));
        a->mean[i] = acc.shift[i] + acc.s[i] / n;
    }
}

void report_sections(const analysis& a) {
    FILE* f = report;
    std::fputs("\n\nMULTIPLE REGRESSION\n\n", f);
    std::fputs("SUMMARY STATISTICS\n\n", f);
    std::fputs(" Variable Name    Sample Size         Mean         Standard Deviation\n", f);
    std::fputs("---------------   -----------     ------------     ------------------\n\n", f);
    int lines = 0;
    for (int i = 0; i < a.nv; ++i) {
        std::fprintf(f, "%15s   %11" PRId64 "    %s     %s\n", a.names[i], a.n,
                     numfield(a.mean[i], 13, 5).c_str(), numfield(a.sd[i], 18, 5).c_str());
        ++lines;
        if (lines == 45 || i == a.nv - 1) {
            std::fputs("\n\n", f);
            lines = 0;
        }
    }
    std::fputs("\n\nCORRELATION MATRIX", f);
    ++lines;
    for (int i = 0; i < a.nv; ++i) {
        std::fprintf(f, "\n\nCorrelations Between Var(%2d) = %s and:\n\n", i, a.names[i]);
        lines += 3;
        for (int j = i; j < a.nv; ++j) {
            std::fprintf(f, "Var(%2d) = %15s = %s  N = %5" PRId64 "\n", j, a.names[j],
                         numfield(a.r[packed_index(i, j, a.nv)], 10, 5).c_str(), a.n);
            ++lines;
            if (lines == 50 || i == a.nv - 1) {
                std::fputs("\n\n", f);
                lines = 0;
            }
        }
    }
}

}  // namespace

int raw_correlations(linfit_state* st) {
    static sums acc;
    static analysis a;
    acc = sums{};
    a = analysis{};
    acc.nv = st->nv;
    pass_state ps{&acc};
    rawpass p;
    p.filename = st->filename;
    p.retain_map = st->retain_map;
    p.nretained = st->nv;
    p.nvars = st->nfile;
    p.names = a.names;
    p.counter = {{"", " Processing ", " Record #", "", ""}, 5, 0x4F, 16, 21};
    p.ctx = &ps;
    p.onfile = onfile;
    p.oncase = oncase;
    if (read_raw_cases(&p) == -1) return -1;
    st->n = acc.n;
    if (too_few_cases(st->n, st->nv)) return -1;
    onemoment("Your correlation matrix is being computed.");
    a.n = acc.n;
    a.nv = acc.nv;
    moments_of(acc, &a);
    if (outdrive == 0) outputdisk();
    onemoment("");
    if (write_corr_work(a) == -1) {
        workfile_failed(corr_work);
        return -1;
    }
    openreport_quiet();
    report_sections(a);
    onemoment("");
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();
    return 0;
}
