// A whole LINFIT run from a summary data file of any bytes, in this process
// on the script backend: the input menu, the file name, the confirmation,
// no variable deleted, no reordering, no ordered sets, a key for every
// page, F10 at the menu; the readers take blocks of 1 to 64 bytes (the
// first input byte chooses). The run must come back to the menu or end the
// program through its own fatal or singular matrix screens, never crash or
// run out of keys; the summary file must be as it was and nothing but the
// report file and the work files (which the main loop removes) may be left.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/rawfile.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/linfit/linfit.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz_file("s.sum", data + 1, size - 1);
    std::remove("printer.wrk");
    rawfile_block = 1 + data[0] % 64;
    std::string keys = "b \"s.sum\" <Enter> <Space> y n n n";
    for (int i = 0; i < 120; ++i) keys += " <Space>";
    for (int i = 0; i < 5; ++i) keys += " <F10>";
    static linfit_state st;
    int status = run_keys(keys, [] {
        // The main loop of the program, twice at most: the keys end it.
        for (int i = 0; i < 2; ++i) {
            st = linfit_state{};
            if (linfit_menu(&st) == -1) break;
            run_analysis(&st);
            remove_work_files();
        }
    });
    rawfile_block = rawfile::block;
    if (report) closereport(true);
    FUZZ_CHECK(status == -1 || status == 0 || status == 1,
               "the run ended the program with status %d (3: the keys ran out)", status);
    FUZZ_CHECK(slurp("s.sum") == file, "the summary file changed");
    remove_work_files();
    only_files({"s.sum", "printer.wrk"});
    return 0;
}
