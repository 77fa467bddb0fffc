// The LINFIT analysis over a corr.wrk of any bytes, in this process on the
// script backend: the work file as it might be found when someone changed
// it while the ordered-sets question waited. The first input byte gives the
// number of analysis variables the input step left (1 to 51), the rest is
// corr.wrk. The analysis runs with no ordered sets and a key for every page;
// it must come back, or end the program through its own fatal or singular
// matrix screens, never crash, and leave no work file behind when it ends
// the program.
#include <filesystem>
#include <string>

#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/linfit/linfit.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_dir();  // the current directory, where the work folder is made
    fuzz_file(workfile_path(corr_work).c_str(), data + 1, size - 1);
    std::remove(workfile_path(bcoeff_work).c_str());
    std::remove("printer.wrk");
    linfit_state st;
    st.nv = 1 + data[0] % lf_max_vars;
    st.n = 100;
    std::string keys = "n";
    for (int i = 0; i < 400; ++i) keys += " <Space>";
    int status = run_keys(keys, [&] { run_analysis(&st); });
    if (report) closereport(true);
    FUZZ_CHECK(status == -1 || status == 0 || status == 1,
               "the analysis ended the program with status %d (3: the keys ran out)", status);
    if (status == 0) FUZZ_CHECK(!std::filesystem::exists(workfile_path(corr_work)), "corr.wrk left behind");
    std::remove(workfile_path(corr_work).c_str());
    return 0;
}
