// Drawing, sorting and formatting of random integer samples.
#include "modules/toolbox/randint_sample.h"

#include <cstdio>

#include "stats/rand48.h"

namespace {

constexpr int per_line = 10;
constexpr int page_lines = 50;
constexpr char margin[] = "     ";

void addvalue(std::string* out, int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6ld ", static_cast<long>(v));
    *out += buf;
}

// Exchange sort: each position in turn takes every later value smaller than
// the one it holds.
void sortsample(int32_t* v, int k) {
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            if (v[j] < v[i]) {
                int32_t t = v[i];
                v[i] = v[j];
                v[j] = t;
            }
}

}  // namespace

uint32_t seedvalue(double typed) {
    // Both range tests come before the cast because converting a double that does not fit uint32_t
    // is undefined.
    if (typed >= 4294967296.0) return 2147483647u;
    if (typed < 0) return 0;
    return static_cast<uint32_t>(typed);
}

int samplecheck(double k, int32_t s, int32_t e) {
    if (k > sample_max) return 1;
    // The range stops short of e: from 1 to 6 there are five values, so a count of 5 passes and 6
    // returns 2.
    if (k > static_cast<double>(e) - s) return 2;
    return 0;
}

void drawsample(int32_t* sample, int k, int32_t s, int32_t e, bool replace) {
    double w = static_cast<double>(e) - s;
    int held = 0;
    // Without replacement this ends only because k is at most e - s; a larger k would use up the
    // distinct values and loop for ever.
    while (held < k) {
        // With s = 1 and e = 6, w is 5, and a draw of 0.5 gives 3.5, cut to 3.
        int32_t v = static_cast<int32_t>(rng_next() * w + s);
        bool seen = false;
        if (!replace)
            for (int i = 0; i < held && !seen; ++i) seen = sample[i] == v;
        // A value drawn before is dropped again, so the next drawing takes
        // its place.
        if (!seen) sample[held++] = v;
    }
    sortsample(sample, k);
}

std::string sampletext(const int32_t* sample, int k) {
    std::string out;
    for (int i = 0; i < k; ++i) {
        addvalue(&out, sample[i]);
        if ((i + 1) % per_line == 0) out += '\n';
    }
    return out;
}

std::vector<std::string> printpages(const int32_t* sample, int k) {
    std::vector<std::string> pages(1, std::string("\n\n\n") + margin);
    int lines = 0;
    for (int i = 0; i < k; ++i) {
        // The current page is looked up through back() each time, since push_back below starts a
        // new one and may move the others.
        addvalue(&pages.back(), sample[i]);
        if ((i + 1) % per_line != 0) continue;
        pages.back() += '\n';
        pages.back() += margin;
        // Fifty lines of ten make 500 values, so value 501 is the first on the second page.
        if (++lines == page_lines) {
            pages.back() += '\f';
            pages.push_back(std::string("\n\n\n") + margin);
            lines = 0;
        }
    }
    pages.back() += '\f';
    return pages;
}
