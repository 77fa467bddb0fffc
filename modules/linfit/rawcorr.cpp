// LINFIT's data pass over a raw data file and its continuation files: sums
// over the complete cases (listwise deletion), the means, standard
// deviations and correlations, corr.wrk, and the report sections SUMMARY
// STATISTICS and CORRELATION MATRIX under MULTIPLE REGRESSION. The sums
// are double-doubles (stats/crossdd.h): a near-perfect fit needs the
// correlations' digits far beyond a double's.
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

#include "data/crosspass.h"
#include "data/raw.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/table.h"
#include "stats/crossdd.h"
#include "stats/packed.h"

namespace {

void onfile(rawpass*, const rawhead&) { onemoment("Your input data file is being read."); }

// Listwise: a case with a retained value equal to the code in force adds
// nothing. Without a code no value is missing, and NaN equals no value.
void oncase(rawpass* p, const double* x) {
    crossdd_add(&static_cast<crossdd_pass*>(p->ctx)->total, x,
                  p->has_code ? p->missing_code : std::numeric_limits<double>::quiet_NaN());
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
    static crossdd_pass acc;
    static analysis a;
    a = analysis{};
    crossdd_start(&acc.total, st->nv);
    acc.settled = false;
    rawpass p;
    p.filename = st->filename;
    p.retain_map = st->retain_map;
    p.nretained = st->nv;
    p.nvars = st->nfile;
    p.names = a.names;
    p.counter = {{"", " Processing ", " Record #", "", ""}, 5, 0x4F, 16, 21};
    p.ctx = &acc;
    p.onfile = onfile;
    p.oncase = oncase;
    const rawsplit split = crossdd_split(&acc);
    p.split = &split;
    if (read_raw_cases(&p) != 0) return -1;
    st->n = crossdd_n(&acc.total);
    if (too_few_cases(st->n, st->nv)) return -1;
    onemoment("Your correlation matrix is being computed.");
    a.n = st->n;
    a.nv = st->nv;
    crossdd_results(&acc.total, a.mean, a.sd, a.r);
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
    // The analysis of these data goes on with the same report, which is
    // added to printer.wrk whole at its end.
    holdreport();
    return 0;
}
