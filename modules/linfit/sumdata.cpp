// The summary data path of LINFIT: a summary data file chosen, read,
// retained and reordered, then written as corr.wrk. Nothing goes to the
// report on this path. The file's numbers (15 decimals) are read as
// doubles and analysed from there in double-double, as those of raw data.
#include "data/chooser.h"
#include "data/reorder.h"
#include "data/summary.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "modules/linfit/linfit.h"
#include "stats/packed.h"

int summary_to_workfile(linfit_state* st) {
    static analysis a;
    static double mean[lf_max_vars], sd[lf_max_vars], r[lf_max_packed], scratch[lf_max_packed];
    a = analysis{};
    if (open_summary_file(st->filename) == -1) return -1;
    if (read_summary_file(st->filename, &a.n, &a.nv, mean, sd, r, a.names) == -1) return -1;
    // Refused before the order codes are asked for: they could not help.
    if (no_independent(a.nv) || too_few_cases(a.n, a.nv)) return 1;
    if (reorder_summary_variables(a.nv, a.names, mean, sd, r, scratch) == -1) return -1;
    for (int i = 0; i < a.nv; ++i) a.mean[i] = mean[i], a.sd[i] = sd[i];
    for (long k = 0; k < packed_size(a.nv); ++k) a.r[k] = r[k];
    if (outdrive == 0) outputdisk();
    if (write_corr_work(a) == -1) {
        workfile_failed(corr_work);
        return 1;
    }
    st->n = a.n;
    st->nv = a.nv;
    return 0;
}
