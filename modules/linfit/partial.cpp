// The HIERARCHICAL and SIMULTANEOUS SEMI-PARTIAL AND PARTIAL CORRELATIONS
// tables.
#include <string>
#include <vector>

#include "frame/screens.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/partial_rows.h"
#include "modules/linfit/table.h"

namespace {

void showpages(const char* title, const std::vector<table_page>& pages) {
    const char* const head[4] = {
        title,
        "                                 Squared                     Squared",
        "                   Semi-partial  Semi-partial  Partial       Partial",
        "  Variable Name    Correlations  Correlations  Correlations  Correlations    ",
    };
    resulttable table(head);
    for (const table_page& page : pages) {
        for (const std::string& row : page) {
            if (row.empty())
                table.blank();
            else
                table.row(row);
        }
        table.endpage();
    }
    table.finish();
}

}  // namespace

void hierarchical_correlations(const analysis& a) {
    onemoment("Your hierarchical correlations are being computed.");
    showpages("              HIERARCHICAL SEMI-PARTIAL AND PARTIAL CORRELATIONS",
              hierarchical_pages(a));
}

void simultaneous_correlations(const analysis& a) {
    showpages("              SIMULTANEOUS SEMI-PARTIAL AND PARTIAL CORRELATIONS",
              simultaneous_pages(a));
}
