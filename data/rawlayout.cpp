// The text of a raw data file's first records.
#include "data/rawlayout.h"

#include <cinttypes>
#include <cstdio>

std::string raw_head_text(const char* header, bool gap, int64_t cases, int64_t nvars,
                          const double* code) {
    std::string out = header;
    out += gap ? "\n\n" : "\n";
    char buf[400];  // %0.5lf of the largest double has 309 digits before the point
    std::snprintf(buf, sizeof buf, "%" PRId64 " %" PRId64 " %c", cases, nvars, raw_type);
    out += buf;
    if (code) {
        std::snprintf(buf, sizeof buf, " %0.5lf", *code);
        out += buf;
    }
    out += "\n\n";
    return out;
}
