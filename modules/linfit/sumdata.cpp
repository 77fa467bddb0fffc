// The summary data path of LINFIT: a summary data file chosen, read,
// retained and reordered, then written as corr.wrk. Nothing goes to the
// report on this path.
#include "modules/linfit/linfit.h"

int summary_to_workfile(linfit_state*) {
    // The summary data file reader is not part of the package yet.
    return 1;
}
