// LINFIT: multiple regression. Each run: the input step writes corr.wrk, the
// analysis runs from it, a raw-data run may go on to the residuals, and the
// work files are removed before the input menu comes back.
#include <cstdlib>

#include "frame/dos.h"
#include "frame/report.h"
#include "frame/startup.h"
#include "modules/linfit/linfit.h"

int main(int argc, char** argv) {
    startup(argc, argv, "linfit",
            "performs simultaneous and hierarchical multiple regression from a raw or a summary "
            "data file");
    // A fatal error ends the program from inside a run: the work files go
    // with it.
    std::atexit(remove_work_files);
    static linfit_state st;
    for (;;) {
        int source = linfit_menu(&st);
        if (source == -1) break;
        run_analysis(&st);
        // The residuals need the coefficients of a finished analysis.
        if (source == 1 && st.completed) residual_analysis(st);
        // The run's report, when the analysis was left before it added it.
        closereport();
        remove_work_files();
    }
    remove_work_files();
    endprogram(0);
}
