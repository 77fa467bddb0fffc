// The reference model of the raw data file reader that the fuzz targets of
// the readers built on it share: the file held whole in memory; the header is
// the first line up to its LF, or its first raw_line_bound bytes when it
// runs on, a CR before the LF dropped and 80 characters kept; the rest is cut
// at its first Ctrl-Z and split at white space, and a token of the block size
// or longer is handed out cut (its first block of bytes), which is no count,
// no code, no name and no value. Counts are read with strtoll, numbers with
// strtod (digits or a point after the sign, no hexadecimal, nothing left
// over, finite).
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/rawfile.h"
#include "platform/cp437.h"

inline bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool ref_integer(const std::string& t, int64_t* v) {
    if (t.empty() || space(t[0])) return false;
    errno = 0;
    char* end = nullptr;
    long long x = std::strtoll(t.c_str(), &end, 10);
    if (errno == ERANGE || end != t.c_str() + t.size()) return false;
    *v = x;
    return true;
}

inline bool ref_number(const std::string& t, double* v) {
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

// A name token as the readers keep it: in the code page, cut to
// raw_name_len characters.
inline std::string model_name(const std::string& tok) {
    std::string n = cp437_from_utf8(tok);
    return n.substr(0, raw_name_len);
}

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
        // The first bytes of the line, enough for raw_header_len characters
        // of UTF-8, in the code page, then cut to that many.
        header = cp437_from_utf8(line.substr(0, raw_header_len * 4));
        header.resize(std::strlen(header.c_str()));  // a C string: a NUL ends it
        if (header.size() > raw_header_len) header.resize(raw_header_len);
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
