// A whole RTABLE run over a raw data file of any bytes, in this process on
// the script backend: the title (listwise or pairwise, as the first input
// byte says), the file name, the confirmation, no variable deleted, no
// reordering, (when the first byte asks for it) the same file once more as
// a continuation file, a key for every report page, no summary file stored;
// then F10. The readers take blocks of 1 to 64 bytes (the first byte
// chooses). Whatever the file holds, the run must come back to the title
// without the program ending or running out of keys, the data file must be
// as it was, and nothing but the report file may be left beside it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/rawfile.h"
#include "frame/keys.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/rtable/rtable.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t opts = data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz_file("raw.dat", data + 1, size - 1);
    std::remove("printer.wrk");
    rawfile_block = 1 + (opts >> 2) % 64;
    std::string keys = opts & 1 ? "b" : "a";
    keys += " \"raw.dat\" <Enter> <Space> y n n ";
    if (opts & 2) keys += "y <Space> \"raw.dat\" <Enter> <Space> y ";
    keys += "n";
    for (int i = 0; i < 150; ++i) keys += " <Space>";
    for (int i = 0; i < 10; ++i) keys += " <F10>";
    int status = run_keys(keys, [] { rtable_title(); });
    FUZZ_CHECK(status == -1, "the run ended the program (status %d)", status);
    rawfile_block = rawfile::block;

    FUZZ_CHECK(slurp("raw.dat") == file, "the data file changed");
    only_files({"raw.dat", "printer.wrk"});
    return 0;
}
