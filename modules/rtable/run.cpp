// A run of RTABLE: the file and its variables, the data pass over it and its
// continuation files into one accumulator of sums and cross-products, the
// report, and the offer to store the results. Nothing grows with the number
// of cases.
#include <cstdio>
#include <limits>

#include "data/crosspass.h"
#include "data/raw.h"
#include "data/reorder.h"
#include "data/retention.h"
#include "data/summary.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/rtable/rtable.h"
#include "stats/crossprod.h"

namespace {

struct pass_state {
    crossprod* acc;
    bool pairwise;
    double missing;  // the code in force, or NaN, which no value equals
};

void onfile(rawpass* p, const rawhead&) {
    auto* st = static_cast<pass_state*>(p->ctx);
    st->missing = pass_missing(p);
    if (st->pairwise) {
        onemoment("Your input data file is being read.");
    } else {
        clearscreen(0);
        pleasewait(8, 80);
        putat(0x0E, 15, 22, "Your input data file is being read.");
    }
}

void oncase(rawpass* p, const double* values) {
    auto* st = static_cast<pass_state*>(p->ctx);
    crossprod_add(st->acc, values, st->missing);
}

// A window that says why there is nothing to compute, and a wait.
void nothing(const char* first, const char* second) {
    const char* const lines[] = {"", first, second, ""};
    askwindow(lines);
}

}  // namespace

void rtable_run(bool pairwise) {
    static char filename[56];
    static char names[raw_max_vars][raw_name_len + 1];
    static int16_t map[raw_max_vars];
    static crossprod acc;
    static rtable_results r;

    int64_t cases = 0;
    int k = 0, nvars = 0;
    if (read_variable_names(filename, &cases, &k, &nvars, names, map) == -1) return;
    if (k == 0) {
        nothing(" No variable has been retained, ", " so there is nothing to compute.");
        return;
    }
    if (reorder_variables(k, nvars, names, map) == -1) return;

    crossprod_start(&acc, k, pairwise);
    pass_state st{&acc, pairwise, std::numeric_limits<double>::quiet_NaN()};
    rawpass p;
    p.filename = filename;
    p.retain_map = map;
    p.nretained = k;
    p.nvars = nvars;
    p.names = names;
    p.ctx = &st;
    p.onfile = onfile;
    p.oncase = oncase;
    const rawsplit split = crossprod_split(&acc);
    p.split = &split;
    if (read_raw_cases(&p) != 0) return;

    r.pairwise = pairwise;
    r.k = k;
    r.n = crossprod_n(&acc);
    if (r.n == 0) {
        if (pairwise)
            nothing(" Your data files hold no case, ", " so nothing has been computed.");
        else
            nothing(" Your data files hold no complete case, ", " so nothing has been computed.");
        return;
    }
    for (int i = 0; i < k; ++i) std::snprintf(r.names[i], sizeof r.names[i], "%s", names[i]);

    openreport();
    onemoment("Your correlation matrix is being computed.");
    crossprod_results(&acc, r.means, r.sds, r.corr, r.counts);
    rtable_report(r);
    onemoment("");
    // A write that failed on the way must not pass for a complete report.
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();

    write_summary_file(r.n, r.k, r.corr, r.means, r.sds, r.names);
}
