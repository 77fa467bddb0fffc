// RTABLE's report: the summary statistics in pages of 15 variables, copied
// from the screen into the report file, then the correlations of each
// variable with itself and the variables after it, in pages of 15 lines on
// screen and unpaged in the report.
#include "frame/report.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/rtable/rtable.h"
#include "stats/packed.h"

namespace {

constexpr int first_row = 9;
constexpr int page_lines = 15;
constexpr int dump_cols = 75;

// Blanks rows FROM to 23 below the lines of a page.
void blank_rest(int from) {
    const std::string spaces(78, ' ');
    for (int row = from; row <= 23; ++row) putat(0x0E, row, 1, spaces);
}

void summary_pages(const rtable_results& r) {
    clearlines();
    setline(1, "                               SUMMARY STATISTICS                             ");
    setline(2, "      Variable Name   Sample Size         Mean         Standard Deviation     ");
    setline(3, "      -------------   -----------     ------------     ------------------     ");
    clearscreen(0);
    window(2, 0x1F, 3, 1, 3);
    screendump(3, 1, 7, 79, report);

    std::string lines[page_lines];
    int m = 0;
    for (int i = 0; i < r.k; ++i) {
        const int64_t n = r.counts[packed_index(i, i, r.k)];
        lines[m] = numtext("     %15s   %11" PRId64 "    %13.5f     %18.5f", r.names[i], n,
                           r.means[i], r.sds[i]);
        putat(0x0E, first_row + m, 1, lines[m]);
        ++m;
        if (m < page_lines && i < r.k - 1) continue;
        blank_rest(first_row + m);
        // A line that a very large mean or deviation makes wider than the
        // copied columns goes to the report whole, so that no digit is lost.
        for (int j = 0; j < m; ++j) {
            if (static_cast<int>(lines[j].size()) > dump_cols)
                std::fprintf(report, "%s\n", lines[j].c_str());
            else
                screendump(first_row + j, 1, first_row + j, dump_cols, report);
        }
        std::fprintf(report, "%s\n", std::string(dump_cols, ' ').c_str());
        reportpage();
        statusline(0x30, 0, 1, 1);
        m = 0;
    }
}

void correlation_pages(const rtable_results& r) {
    clearscreen(0);
    putat(0x0A, 3, 1, "                               CORRELATIONS");
    std::fputs("\n\nCORRELATIONS\n", report);
    for (int i = 0; i < r.k; ++i) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "          Correlations between    Var(%2d) = %-15s    and: ", i, r.names[i]);
        putat(0x0E, 7, 1, text);
        std::fprintf(report, "\n%s\n\n", text);
        int m = 0;
        for (int j = i; j < r.k; ++j) {
            const long p = packed_index(i, j, r.k);
            numbuf(text, sizeof text, "          Var(%2d) = %15s = %10.5f  N = %5" PRId64, j,
                   r.names[j], r.corr[p], r.counts[p]);
            putat(0x0E, first_row + m, 1, text);
            std::fprintf(report, "%s\n", text);
            ++m;
            if (m < page_lines && j < r.k - 1) continue;
            blank_rest(first_row + m);
            reportpage();
            statusline(0x30, 0, 1, 1);
            m = 0;
        }
    }
}

}  // namespace

void rtable_report(const rtable_results& r) {
    summary_pages(r);
    correlation_pages(r);
}
