// A summary data file written and read back: from the input bytes a header,
// a number of cases, 1 to 51 names and any finite means, standard
// deviations and correlations; the text the writer makes is read by the
// reader, which must give the same header, counts and names, and each value
// as the writer printed it (14 decimals for means and standard deviations,
// 15 for correlations).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/rawfile.h"
#include "data/summary.h"
#include "fuzz/fuzz.h"
#include "stats/packed.h"

namespace {

struct bytes {
    const uint8_t* p;
    size_t n;
    uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    double value() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v) ? v : 0.0;
    }
};

double printed(const char* format, double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, format, v);
    return std::strtod(buf, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytes in{data, size};
    const int n = 1 + in.byte() % summary_max_vars;
    char header[raw_header_len + 1] = {};
    const int hlen = in.byte() % (raw_header_len + 1);
    for (int i = 0; i < hlen; ++i) {
        char c = static_cast<char>(in.byte());
        header[i] = c == '\n' || c == '\r' || c == 0 ? ' ' : c;
    }
    uint64_t ubits = 0;
    for (int i = 0; i < 8; ++i) ubits = ubits << 8 | in.byte();
    int64_t cases;
    std::memcpy(&cases, &ubits, sizeof cases);
    static char names[summary_max_vars][raw_name_len + 1];
    std::memset(names, 0, sizeof names);
    for (int i = 0; i < n; ++i) {
        const int len = 1 + in.byte() % raw_name_len;
        for (int k = 0; k < len; ++k) names[i][k] = static_cast<char>(33 + in.byte() % 94);
    }
    static double means[summary_max_vars], sds[summary_max_vars];
    static double corr[summary_max_vars * (summary_max_vars + 1) / 2];
    for (int i = 0; i < n; ++i) means[i] = in.value();
    for (int i = 0; i < n; ++i) sds[i] = in.value();
    for (long k = 0; k < packed_size(n); ++k) corr[k] = in.value();

    const std::string text = summary_text(header, cases, n, names, means, sds, corr);
    std::string path =
        fuzz_file("trip.sum", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    rawfile f(4096);  // longer than any number printed
    rawhead h;
    FUZZ_CHECK(f.begin(path.c_str(), &h, summary_counts) == raw_ok, "counts line not read");
    FUZZ_CHECK(std::strcmp(h.header, header) == 0, "header [%s], written [%s]", h.header, header);
    FUZZ_CHECK(h.cases == cases && h.nvars == n && (h.type == 'S'), "counts %lld %lld %c",
               (long long)h.cases, (long long)h.nvars, h.type);
    static char rnames[summary_max_vars][raw_name_len + 1];
    static double rmeans[summary_max_vars], rsds[summary_max_vars];
    static double rcorr[summary_max_vars * (summary_max_vars + 1) / 2];
    int index = -1;
    int group = summary_body(&f, n, rnames, rmeans, rsds, rcorr, &index);
    FUZZ_CHECK(group == 0, "group %d index %d not read back", group, index);
    for (int i = 0; i < n; ++i) {
        FUZZ_CHECK(std::strcmp(rnames[i], names[i]) == 0, "name %d", i);
        FUZZ_CHECK(rmeans[i] == printed("%0.14f", means[i]), "mean %d: %.17g of %.17g", i,
                   rmeans[i], means[i]);
        FUZZ_CHECK(rsds[i] == printed("%0.14f", sds[i]), "sd %d", i);
    }
    for (long k = 0; k < packed_size(n); ++k)
        FUZZ_CHECK(rcorr[k] == printed("%0.15f", corr[k]), "correlation %ld: %.17g of %.17g", k,
                   rcorr[k], corr[k]);
    return 0;
}
