// Text of the random normal variables file.
#include "modules/toolbox/normdev_data.h"

#include <cstdio>

#include "data/rawlayout.h"
#include "stats/rand48.h"

int16_t atoi16(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint16_t v = 0;
    // The cast drops the high bits at every digit: 70000 becomes 70000 - 65536 = 4464. Text
    // without digits leaves 0, which askcount refuses.
    for (; *p >= '0' && *p <= '9'; ++p)
        v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) v = static_cast<uint16_t>(0u - v);
    return static_cast<int16_t>(v);
}

std::string normdev_head(const char* header, int cases, int vars, double missing) {
    std::string out = raw_head_text(header, true, cases, vars, &missing);
    char buf[32];
    for (int i = 0; i < vars; ++i) {
        std::snprintf(buf, sizeof buf, "VAR%d ", i);
        out += buf;
    }
    out += "\n\n";
    return out;
}

// Takes twelve generator values for each variable, so the seed and the order of calls fix the
// whole file. With mean 100 and sd 10, a sum of 7.5 gives 1.5 * 10 + 100, written as " 115 ".
void normdev_case(std::string* out, int vars, double mean, double sd) {
    char buf[512];
    for (int i = 0; i < vars; ++i) {
        double sum = 0;
        for (int j = 0; j < 12; ++j) sum += rng_next();
        std::snprintf(buf, sizeof buf, "%4.0lf ", (sum - 6) * sd + mean);
        *out += buf;
    }
    *out += '\n';
}
