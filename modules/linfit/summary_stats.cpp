// The end of an analysis: the simultaneous correlations and the SUMMARY
// STATISTICS screen, which hands the standard error of regression on to the
// residual step.
#include <cstdio>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/partial_rows.h"
#include "modules/linfit/summary_stats_rows.h"

void final_results(analysis* a) {
    onemoment("Your final results are being computed.");
    const summary_values v = summary_compute(*a);
    a->see = v.see;
    simultaneous_correlations(*a);

    static const char* const lines[] = {
        "", "                            SUMMARY STATISTICS                              ", ""};
    askwindow(lines, {.attr = 0x1F, .top = 3, .left = 1, .wait = 0});
    screendump(4, 1, 5, 78, report);
    std::fputs("\n\n", report);
    const auto rows = summary_rows(*a, v);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (!rows[i].empty()) putat(0x0E, 9 + i, 1, rows[i]);
    screendump(9, 1, 22, 78, report);
    std::fputs("\n\n", report);
    statusline(0x30, 0, 1, 1);
}
