// The summary data path of LINFIT: a summary data file chosen, read,
// retained and reordered, then written as corr.wrk. Nothing goes to the
// report on this path.
#include "data/chooser.h"
#include "data/reorder.h"
#include "data/summary.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "modules/linfit/linfit.h"

int summary_to_workfile(linfit_state* st) {
    static analysis a;
    static double scratch[lf_max_packed];
    a = analysis{};
    if (open_summary_file(st->filename) == -1) return -1;
    if (read_summary_file(st->filename, &a.n, &a.nv, a.mean, a.sd, a.r, a.names) == -1) return -1;
    // Refused before the order codes are asked for: they could not help.
    if (no_independent(a.nv) || too_few_cases(a.n, a.nv)) return 1;
    if (reorder_summary_variables(a.nv, a.names, a.mean, a.sd, a.r, scratch) == -1) return -1;
    if (outdrive == 0) outputdisk();
    if (write_corr_work(a) == -1) {
        workfile_failed(corr_work);
        return 1;
    }
    st->n = a.n;
    st->nv = a.nv;
    return 0;
}
