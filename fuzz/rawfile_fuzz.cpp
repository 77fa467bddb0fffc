// The raw data file reader over any bytes, with blocks of 1 to 64 bytes so
// that tokens, line ends and the header are cut at every possible place.
// The first input byte chooses the block size and whether the counts line
// is read as a raw (R) or a summary (S) file's; the rest is the file.
//
// Reference model: fuzz/rawmodel.h.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/rawfile.h"
#include "fuzz/fuzz.h"
#include "fuzz/rawmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t blk = 1 + data[0] % 64;
    countsline kind = data[0] & 64 ? summary_counts : raw_counts;
    std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string path = fuzz_file("raw.dat", data + 1, size - 1);
    model m(file, blk);

    rawfile f(blk);
    rawhead h;
    int rc = f.begin(path.c_str(), &h, kind);
    if (m.noheader) {
        FUZZ_CHECK(rc == raw_noheader, "empty file: begin gave %d", rc);
        return 0;
    }
    FUZZ_CHECK(rc == raw_ok || rc == raw_badcounts, "begin gave %d", rc);
    FUZZ_CHECK(m.header == h.header, "header [%s], model [%s]", h.header, m.header.c_str());
    int64_t cases = 0, nvars = 0;
    auto whole = [](const token_m* t) { return t && !t->cut; };
    const token_m* t1 = m.token();
    const token_m* t2 = whole(t1) && ref_integer(t1->text, &cases) ? m.token() : nullptr;
    const token_m* t3 = whole(t2) && ref_integer(t2->text, &nvars) ? m.token() : nullptr;
    bool good = whole(t3);
    double code = 0;
    bool has_code = false;
    if (good && kind == raw_counts && m.next < m.tokens.size()) {
        const token_m& t4 = m.tokens[m.next];
        if (t4.cut)
            good = false;
        else if ((has_code = ref_number(t4.text, &code)))
            ++m.next;
    }
    if (!good) {
        FUZZ_CHECK(rc == raw_badcounts, "counts line refused by the model, begin gave %d", rc);
        return 0;
    }
    FUZZ_CHECK(rc == raw_ok, "counts line taken by the model, begin gave %d", rc);
    FUZZ_CHECK(h.cases == cases && h.nvars == nvars, "counts %lld %lld, model %lld %lld",
               (long long)h.cases, (long long)h.nvars, (long long)cases, (long long)nvars);
    FUZZ_CHECK(h.type == t3->text[0], "type %d, model %d", h.type, t3->text[0]);
    FUZZ_CHECK(h.has_code == has_code && (!has_code || h.missing_code == code),
               "missing code %d %.17g, model %d %.17g", h.has_code, h.missing_code, has_code, code);

    // The cases are read with as many values as the file says, within the
    // limit the programs keep; other counts read a few values a case.
    int n = nvars >= 1 && nvars <= raw_max_vars ? static_cast<int>(nvars)
                                                : 1 + static_cast<int>(uint64_t(nvars) % 5);
    char names[raw_max_vars][raw_name_len + 1];
    bool failed = false;
    int got = f.names(n, names, &failed);
    FUZZ_CHECK(!failed, "names: a read failed");
    for (int i = 0; i < got; ++i) {
        const token_m* t = m.token();
        FUZZ_CHECK(whole(t), "name %d the model does not have whole", i);
        const std::string want = model_name(t->text);
        FUZZ_CHECK(std::memcmp(names[i], want.data(), want.size()) == 0 &&
                       names[i][want.size()] == 0,
                   "name %d differs", i);
    }
    if (got < n) {
        FUZZ_CHECK(!whole(m.token()), "names: %d of %d, the model has more", got, n);
        return 0;
    }
    // Every third variable dropped, the others kept in reverse order.
    int16_t map[raw_max_vars];
    int kept = 0;
    for (int i = 0; i < n; ++i) map[i] = i % 3 == 2 ? -1 : static_cast<int16_t>(kept++);
    for (int i = 0; i < n; ++i)
        if (map[i] >= 0) map[i] = static_cast<int16_t>(kept - 1 - map[i]);
    double out[raw_max_vars], want[raw_max_vars];
    for (long c = 0;; ++c) {
        int r = f.record(n, map, out);
        int wr = 1;
        for (int i = 0; i < n && wr == 1; ++i) {
            const token_m* t = m.token();
            double v;
            if (!t)
                wr = 0;
            else if (t->cut || !ref_number(t->text, &v))
                wr = -2;
            else if (map[i] >= 0)
                want[map[i]] = v;
        }
        FUZZ_CHECK(r == wr, "case %ld: record gave %d, model %d", c, r, wr);
        if (r != 1) break;
        for (int k = 0; k < kept; ++k)
            FUZZ_CHECK(out[k] == want[k], "case %ld value %d: %.17g, model %.17g", c, k, out[k],
                       want[k]);
    }
    FUZZ_CHECK(f.close() == 0, "close failed");
    return 0;
}
