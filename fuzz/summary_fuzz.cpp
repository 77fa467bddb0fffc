// The summary data file reader over any bytes: the counts line read as a
// summary file's, then the body (names, means, standard deviations, packed
// correlations) with blocks of 1 to 64 bytes (the first input byte chooses),
// against the model of fuzz/rawmodel.h: the first item that is missing, cut
// or not a number names its group and its index within the group, and the
// values read are the model's.
#include <cstring>
#include <string>
#include <string_view>

#include "data/rawfile.h"
#include "data/summary.h"
#include "fuzz/fuzz.h"
#include "fuzz/rawmodel.h"
#include "stats/packed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t blk = 1 + data[0] % 64;
    std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string path = fuzz_file("sum.dat", data + 1, size - 1);
    model m(file, blk);
    rawfile f(blk);
    rawhead h;
    int rc = f.begin(path.c_str(), &h, summary_counts);
    if (rc != raw_ok) return 0;  // the counts line itself is the rawfile target's
    m.next = 3;
    int n = h.nvars >= 1 && h.nvars <= summary_max_vars
                ? static_cast<int>(h.nvars)
                : 1 + static_cast<int>(uint64_t(h.nvars) % 4);
    static char names[summary_max_vars][raw_name_len + 1];
    static double means[summary_max_vars], sds[summary_max_vars];
    static double corr[summary_max_vars * (summary_max_vars + 1) / 2];
    int index = -1;
    int group = summary_body(&f, n, names, means, sds, corr, &index);

    int wgroup = 0, windex = 0;
    for (int i = 0; i < n && !wgroup; ++i) {
        const token_m* t = m.token();
        if (!t || t->cut) {
            wgroup = 1, windex = i;
            break;
        }
        const std::string want = model_name(t->text);
        FUZZ_CHECK(std::memcmp(names[i], want.data(), want.size()) == 0 &&
                       names[i][want.size()] == 0,
                   "name %d differs", i);
    }
    struct grp {
        int count;
        const double* got;
    };
    const grp groups[] = {{n, means}, {n, sds}, {static_cast<int>(packed_size(n)), corr}};
    for (int g = 0; g < 3 && !wgroup; ++g) {
        for (int i = 0; i < groups[g].count; ++i) {
            const token_m* t = m.token();
            double v;
            if (!t || t->cut || !ref_number(t->text, &v)) {
                wgroup = g + 2, windex = i;
                break;
            }
            FUZZ_CHECK(groups[g].got[i] == v, "group %d item %d: %.17g, model %.17g", g + 2, i,
                       groups[g].got[i], v);
        }
    }
    FUZZ_CHECK(group == wgroup && (group == 0 || index == windex),
               "summary_body gave group %d index %d, model %d %d", group, index, wgroup, windex);
    return 0;
}
