// LINFIT's input menu: A raw data input, B summary data input, and the
// refusal of data that allow no regression.
#include "modules/linfit/linfit.h"

#include <cinttypes>
#include <cstdio>

#include "data/reorder.h"
#include "data/retention.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

namespace {

void refuse(const char* l2, const char* l3, const char* l4) {
    const char* const lines[] = {"", l2, l3, l4, ""};
    askwindow(lines, {.attr = 0x4F});
}

// The raw data path. Returns 1 with corr.wrk written, 0 to show the menu
// again, -1 to end the module.
int raw_input(linfit_state* st) {
    // The names are needed only between reading and reordering; what lasts is the retain_map in
    // ST, which reorder_variables may still change and raw_correlations then works from.
    static char var_names[raw_max_vars][raw_name_len + 1];
    int64_t cases = 0;
    if (read_variable_names(st->filename, &cases, &st->nv, &st->nfile, var_names, st->retain_map) ==
        -1)
        return -1;
    // Checked before the reordering and the data pass, so that a choice of fewer than two
    // variables goes straight back to the menu.
    if (no_independent(st->nv)) return 0;
    if (reorder_variables(st->nv, st->nfile, var_names, st->retain_map) == -1) return -1;
    // A failed data pass brings back the menu, whereas leaving either of the two steps before it
    // ends the module.
    if (raw_correlations(st) == -1) return 0;
    return 1;
}

}  // namespace

bool no_independent(int nv) {
    // NV counts the dependent variable as well, so 2 is the least that leaves one independent
    // variable.
    if (nv >= 2) return false;
    refuse(
        " A regression needs a dependent variable  ",
        " and at least one independent variable:   ", " please retain two or more variables.     ");
    return true;
}

bool too_few_cases(int64_t n, int nv) {
    // The error degrees of freedom are n - nv and serve as a divisor later: 4 cases with 3
    // variables leave 1 and pass, 3 cases leave 0 and are refused. For nv of 1 or more, n > nv
    // already implies n > 1.
    if (n > 1 && n > nv) return false;
    char l2[64], l3[64];
    std::snprintf(l2, sizeof l2, " Your data hold %" PRId64 " complete case%s. A", n,
                  n == 1 ? "" : "s");
    std::snprintf(l3, sizeof l3, " regression of %d variables needs more ", nv);
    refuse(l2, l3, " cases than variables.                    ");
    return true;
}

int linfit_menu(linfit_state* st) {
    for (;;) {
        clearlines();
        clearscreen(0);
        setline(1, "");
        setline(2, " SIMULTANEOUS AND HIERARCHICAL MULTIPLE REGRESSION ");
        setline(3, "");
        window(2, 0x1F, 4, 80, 3);
        // The title and the choices use the same numbered lines, so the title is cleared before
        // the second window is filled.
        clearlines();
        setline(1, " A  Raw Data Input");
        setline(2, " B  Summary Data Input ");
        window(2, 0x4F, 10, 80, 2);
        int key = statusline(0x30, 1, 1, 7);
        if (key == '?') {
            menuassist();
            continue;
        }
        if (key == '*') return -1;
        if (key == 27) {
            credits();
            continue;
        }
        if (key == 'a' || key == 'A') {
            int rc = raw_input(st);
            // Here 0 means the menu again, so only 1 and -1 are handed on.
            if (rc != 0) return rc;
            continue;
        }
        if (key == 'b' || key == 'B') {
            int rc = summary_to_workfile(st);
            if (rc == -1) return -1;
            // For summary data 0 is success, unlike the 0 of raw_input, and is returned as the
            // menu's own code for this path.
            if (rc == 0) return 0;
            continue;  // data that allow no regression
        }
    }
}
