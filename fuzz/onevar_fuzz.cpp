// A whole ONEVAR run over a raw data file of any bytes, in this process on
// the script backend: the title, the file name, the confirmation, keeping
// every variable, the data pass, (when the first input byte asks for it) the
// same file once more as a continuation file, and the report; then F10 until
// the title ends. Whatever the file holds, the run must come back to the
// title without the program ending, the data file must be as it was, and
// nothing but the report file may be left beside it. The run's readers
// take blocks of 1 to 64 bytes (the first byte chooses). The report is written
// exactly when the raw file reader (checked on its own by the rawfile target)
// finds a raw data file of 1 to 200 variables, all names and only numbers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/rawfile.h"
#include "frame/keys.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/onevar/onevar.h"
#include "platform/backend.h"

namespace {

// True when the file is one that ONEVAR reports on, read with the blocks of
// the run (a token of a block or longer is refused); *ZERO tells whether
// its counts line gives 0 cases (ONEVAR then shows how many it read).
bool reportable(const char* path, bool* zero, int* nvars) {
    rawfile f;
    rawhead h;
    *zero = false;
    *nvars = 0;
    if (f.begin(path, &h) != raw_ok || (h.type != 'r' && h.type != 'R')) return false;
    if (h.nvars < 1 || h.nvars > raw_max_vars) return false;
    *zero = h.cases == 0;
    *nvars = static_cast<int>(h.nvars);
    static char names[raw_max_vars][raw_name_len + 1];
    int n = static_cast<int>(h.nvars);
    if (f.names(n, names) != n) return false;
    int16_t map[raw_max_vars] = {};
    double values[raw_max_vars];
    int r;
    while ((r = f.record(n, map, values)) == 1) {
    }
    return r == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t opts = data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string path = fuzz_file("raw.dat", data + 1, size - 1);
    // The readers of the run take blocks of 1 to 64 bytes, so that every
    // part of the file meets a block boundary.
    rawfile_block = 1 + (opts >> 2) % 64;
    bool zero = false;
    int nvars = 0;
    const bool wanted = reportable(path.c_str(), &zero, &nvars);
    const char* notice = zero ? "<Space> " : "";
    std::remove("printer.wrk");

    std::string keys = opts & 1 ? "y" : "n";
    keys += " \"raw.dat\" <Enter> <Space> y y ";
    keys += notice;
    if (opts & 2) {
        keys += "y <Space> \"raw.dat\" <Enter> <Space> y ";
        keys += notice;
    }
    keys += "n";
    // One key for each variable's report screen, and enough to leave any
    // step and the title.
    for (int i = 0; i < nvars + 20; ++i) keys += " <F10>";
    int status = run_keys(keys, [] { onevar_title(); });
    FUZZ_CHECK(status == -1, "the run ended the program (status %d)", status);

    FUZZ_CHECK(slurp("raw.dat") == file, "the data file changed");
    std::error_code ec;
    auto report = std::filesystem::file_size("printer.wrk", ec);
    FUZZ_CHECK(wanted == (!ec && report > 0), "report of %lld bytes, %s",
               ec ? -1LL : (long long)report, wanted ? "one was due" : "none was due");
    only_files({"raw.dat", "printer.wrk"});
    return 0;
}
