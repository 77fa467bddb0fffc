// The import over any bytes: it refuses (status 1, nothing written) or
// writes a raw data file that the raw data file reader takes whole: its
// counts line gives the rows and the columns kept, as many names, and that
// many cases of numbers, each case one line.
#include <cstdio>
#include <string>
#include <vector>

#include "data/rawfile.h"
#include "fuzz/fuzz.h"
#include "modules/import/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in = fuzz_file("in.csv", data, size);
    std::string out = fuzz_dir() + "/in.dat";
    std::remove(out.c_str());
    static FILE* null = std::fopen("/dev/null", "w");
    importopts o;
    o.file = in.c_str();
    o.out = out.c_str();
    o.force = true;
    int status = import_run(o, null, null);
    FILE* f = std::fopen(out.c_str(), "r");
    FUZZ_CHECK(status == 0 || status == 1, "status %d", status);
    if (status == 1) {
        FUZZ_CHECK(!f, "refused, and yet %s was written", out.c_str());
        return 0;
    }
    FUZZ_CHECK(f, "done, and no %s", out.c_str());
    std::fclose(f);
    rawfile rf;
    rawhead h;
    FUZZ_CHECK(rf.begin(out.c_str(), &h) == raw_ok, "the raw data file does not begin");
    FUZZ_CHECK(h.type == 'R' && h.has_code, "type %c, code %d", h.type, h.has_code);
    FUZZ_CHECK(h.nvars >= 1 && h.nvars <= raw_max_vars, "%lld variables",
               static_cast<long long>(h.nvars));
    const int n = static_cast<int>(h.nvars);
    std::vector<char[raw_name_len + 1]> names(static_cast<size_t>(n));
    FUZZ_CHECK(rf.names(n, names.data()) == n, "fewer names than %d", n);
    std::vector<int16_t> map(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) map[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    std::vector<double> v(static_cast<size_t>(n));
    int64_t cases = 0;
    int rc;
    while ((rc = rf.record(n, map.data(), v.data())) == 1) ++cases;
    FUZZ_CHECK(rc == 0, "case %lld: record gave %d", static_cast<long long>(cases + 1), rc);
    FUZZ_CHECK(cases == h.cases, "%lld cases, the counts line says %lld",
               static_cast<long long>(cases), static_cast<long long>(h.cases));
    return 0;
}
