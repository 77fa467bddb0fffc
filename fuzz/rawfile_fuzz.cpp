// The raw data file reader over any bytes, with blocks of 1 to 64 bytes so
// that tokens, line ends and the header are cut at every possible place.
// The first input byte chooses the block size and whether the counts line
// is read as a raw (R) or a summary (S) file's; the rest is the file.
//
// Reference model: the file held whole in memory; the header is the first
// line up to its LF, or its first raw_line_bound bytes when it runs on, a CR
// before the LF dropped and 80 characters kept; the rest is cut at its first
// Ctrl-Z and split at white space, and a token of the block size or longer
// is handed out cut (its first block of bytes), which is no count, no code,
// no name and no value. Counts are read with strtoll, numbers with strtod
// (digits or a point after the sign, no hexadecimal, nothing left over,
// finite).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/rawfile.h"
#include "fuzz/fuzz.h"

namespace {

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool ref_integer(const std::string& t, int64_t* v) {
    if (t.empty() || space(t[0])) return false;
    errno = 0;
    char* end = nullptr;
    long long x = std::strtoll(t.c_str(), &end, 10);
    if (errno == ERANGE || end != t.c_str() + t.size()) return false;
    *v = x;
    return true;
}

bool ref_number(const std::string& t, double* v) {
    size_t d = 0;
    if (d < t.size() && (t[d] == '+' || t[d] == '-')) ++d;
    if (d == t.size() || !((t[d] >= '0' && t[d] <= '9') || t[d] == '.')) return false;
    if (t.find_first_of("xX") != std::string::npos) return false;
    if (t.find('\0') != std::string::npos) return false;
    char* end = nullptr;
    double x = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(x)) return false;
    *v = x;
    return true;
}

struct token_m {
    std::string text;
    bool cut;
};

struct model {
    std::string header;
    std::vector<token_m> tokens;
    size_t next = 0;
    bool noheader = false;

    model(std::string_view file, size_t blk) {
        if (file.empty()) {
            noheader = true;
            return;
        }
        const size_t bound = rawfile::raw_line_bound;
        size_t lf = file.find('\n');
        std::string_view line, rest;
        if (lf != std::string_view::npos && lf <= bound) {
            line = file.substr(0, lf);
            rest = file.substr(lf + 1);
        } else {
            line = file.substr(0, bound);
            rest = file.substr(line.size());
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        header.assign(line.substr(0, raw_header_len));
        header.resize(std::strlen(header.c_str()));  // a C string: a NUL ends it
        rest = rest.substr(0, rest.find('\x1a'));
        size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && space(rest[i])) ++i;
            size_t s = i;
            while (i < rest.size() && !space(rest[i])) ++i;
            if (i > s)
                tokens.push_back({std::string(rest.substr(s, std::min(i - s, blk))), i - s >= blk});
        }
    }
    const token_m* token() { return next < tokens.size() ? &tokens[next++] : nullptr; }
};

}  // namespace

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
        size_t len = std::min(t->text.size(), size_t{raw_name_len});
        FUZZ_CHECK(std::memcmp(names[i], t->text.data(), len) == 0 && names[i][len] == 0,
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
