// LINFIT's residual step over a bcoeff.wrk and a raw data file of any
// bytes, in this process on the script backend. The first input byte gives
// the analysis variables (2 to 51), the second the variables of the file
// beyond them (0 to 3) and the readers' block size; up to the first FFh byte
// the rest is bcoeff.wrk, after it the raw data file. The step is taken
// through: yes, 100 percent, the file, its confirmation, the output file,
// no continuation file. It must come back, leave the data file as it was,
// and leave a residual file only when it is a raw data file of 4 variables
// whose every value is a finite number.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/rawfile.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/linfit/linfit.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static linfit_state st;
    st = linfit_state{};
    st.nv = 2 + data[0] % (lf_max_vars - 1);
    st.nfile = st.nv + data[1] % 4;
    for (int k = 0; k < raw_max_vars; ++k) st.retain_map[k] = k < st.nv ? k : -1;
    st.n = 10;
    st.see = 1.0;
    st.completed = true;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t cut = rest.find('\xff');
    const std::string coeffs = rest.substr(0, cut);
    const std::string file = cut == std::string::npos ? "" : rest.substr(cut + 1);
    fuzz_dir();  // the current directory, where the work folder is made
    fuzz_file(workfile_path(bcoeff_work).c_str(), reinterpret_cast<const uint8_t*>(coeffs.data()), coeffs.size());
    fuzz_file("r.dat", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    std::remove("out.raw");
    rawfile_block = 1 + (data[1] >> 2) % 64;

    std::string keys = "y 100 <Enter> \"r.dat\" <Enter> <Space> y \"out.raw\" <Enter> n <Space>";
    for (int i = 0; i < 10; ++i) keys += " <F10>";
    int rc = 0;
    int status = run_keys(keys, [&] { rc = residual_analysis(st); });
    FUZZ_CHECK(status == -1, "the residual step ended the program (status %d)", status);
    rawfile_block = rawfile::block;
    FUZZ_CHECK(rc == 0 || rc == -1, "residual_analysis gave %d", rc);
    FUZZ_CHECK(slurp("r.dat") == file, "the data file changed");

    if (std::filesystem::exists("out.raw")) {
        rawfile f(1 << 16);
        rawhead h;
        FUZZ_CHECK(f.begin("out.raw", &h) == raw_ok, "the residual file does not read");
        FUZZ_CHECK((h.type == 'R' || h.type == 'r') && h.nvars == 4, "type %c, %lld variables",
                   h.type, (long long)h.nvars);
        char names[4][raw_name_len + 1];
        FUZZ_CHECK(f.names(4, names) == 4, "the residual file lacks names");
        int16_t map[4] = {0, 1, 2, 3};
        double v[4];
        int r;
        while ((r = f.record(4, map, v)) == 1)
            for (double x : v) FUZZ_CHECK(std::isfinite(x), "a value that is not finite");
        FUZZ_CHECK(r == 0, "a value of the residual file is not a number");
    }
    only_files({"r.dat", "out.raw", workfile_path("").substr(2, 12)});
    return 0;
}
