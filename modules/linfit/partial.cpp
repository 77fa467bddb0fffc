// The HIERARCHICAL and SIMULTANEOUS SEMI-PARTIAL AND PARTIAL CORRELATIONS
// tables.
#include <vector>

#include "frame/screens.h"
#include "modules/linfit/anova.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/partial_rows.h"

namespace {

void showpages(const char* title, const std::vector<table_page>& pages) {
    // The column headings keep the 14-column step of rowtext, whose fields are 12 wide and two
    // blanks apart; a change to either needs the other.
    const char* const head[4] = {
        title,
        "                                 Squared                     Squared",
        "                   Semi-partial  Semi-partial  Partial       Partial",
        "  Variable Name    Correlations  Correlations  Correlations  Correlations    ",
    };
    show_pages(head, pages);
}

}  // namespace

// Needs a.w from compute_coefficients and the set sizes in a.sets; the order of the variables
// decides each value.
void hierarchical_correlations(const analysis& a) {
    onemoment("Your hierarchical correlations are being computed.");
    showpages("              HIERARCHICAL SEMI-PARTIAL AND PARTIAL CORRELATIONS",
              hierarchical_pages(a));
}

// By now a.red must hold tolerances, not the percentages factor_correlations leaves there:
// simultaneous_row takes its square root as a factor of sr.
void simultaneous_correlations(const analysis& a) {
    showpages("              SIMULTANEOUS SEMI-PARTIAL AND PARTIAL CORRELATIONS",
              simultaneous_pages(a));
}
