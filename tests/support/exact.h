// Exact arithmetic on the numbers doubles stand for: every double is an
// integer times a power of two, and so are their sums, differences and
// products. A value here is such a number held exactly (a sign, an integer
// of any length in 32-bit words, a power of two), so that tests can tell
// how far a result of double or double-double arithmetic lies from the
// exact one, with no rounding in the telling.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct exact {
    bool neg = false;
    std::vector<uint32_t> mag;  // the integer, least significant word first
    int exp = 0;                // the value is (neg ? -1 : 1) mag 2^exp

    static exact of(double x) {
        exact e;
        if (x == 0.0) return e;
        e.neg = x < 0.0;
        int ex = 0;
        const double m = std::frexp(std::fabs(x), &ex);
        const uint64_t bits = static_cast<uint64_t>(std::ldexp(m, 53));
        e.mag = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
        e.exp = ex - 53;
        e.trim();
        return e;
    }
    bool zero() const { return mag.empty(); }

    void trim() {
        while (!mag.empty() && mag.back() == 0) mag.pop_back();
        if (mag.empty()) neg = false, exp = 0;
    }
    // The same value with its power of two lowered to E (E <= exp).
    exact at(int e) const {
        exact r = *this;
        if (zero()) return r;
        const int sh = exp - e, words = sh / 32, bits = sh % 32;
        std::vector<uint32_t> m(words, 0);
        uint32_t carry = 0;
        for (uint32_t w : mag) {
            m.push_back(bits ? (w << bits) | carry : w);
            carry = bits ? w >> (32 - bits) : 0;
        }
        if (carry) m.push_back(carry);
        r.mag = m;
        r.exp = e;
        return r;
    }
};

namespace exact_detail {

inline int cmp_mag(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

inline std::vector<uint32_t> add_mag(const std::vector<uint32_t>& a,
                                     const std::vector<uint32_t>& b) {
    std::vector<uint32_t> r(std::max(a.size(), b.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        uint64_t s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r[i] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

// A - B for |A| >= |B|.
inline std::vector<uint32_t> sub_mag(const std::vector<uint32_t>& a,
                                     const std::vector<uint32_t>& b) {
    std::vector<uint32_t> r(a.size(), 0);
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t s = static_cast<int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = s < 0;
        r[i] = static_cast<uint32_t>(s + (borrow ? (int64_t{1} << 32) : 0));
    }
    return r;
}

}  // namespace exact_detail

inline exact operator-(exact a) {
    if (!a.zero()) a.neg = !a.neg;
    return a;
}

inline exact operator+(const exact& x, const exact& y) {
    using namespace exact_detail;
    if (x.zero()) return y;
    if (y.zero()) return x;
    const int e = std::min(x.exp, y.exp);
    const exact a = x.at(e), b = y.at(e);
    exact r;
    r.exp = e;
    if (a.neg == b.neg) {
        r.mag = add_mag(a.mag, b.mag);
        r.neg = a.neg;
    } else if (cmp_mag(a.mag, b.mag) >= 0) {
        r.mag = sub_mag(a.mag, b.mag);
        r.neg = a.neg;
    } else {
        r.mag = sub_mag(b.mag, a.mag);
        r.neg = b.neg;
    }
    r.trim();
    return r;
}

inline exact operator-(const exact& x, const exact& y) { return x + (-y); }

inline exact operator*(const exact& x, const exact& y) {
    exact r;
    if (x.zero() || y.zero()) return r;
    std::vector<uint64_t> acc(x.mag.size() + y.mag.size() + 1, 0);
    for (size_t i = 0; i < x.mag.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < y.mag.size(); ++j) {
            uint64_t t = acc[i + j] + static_cast<uint64_t>(x.mag[i]) * y.mag[j] + carry;
            acc[i + j] = t & 0xffffffffu;
            carry = t >> 32;
        }
        for (size_t k = i + y.mag.size(); carry; ++k) {
            uint64_t t = acc[k] + carry;
            acc[k] = t & 0xffffffffu;
            carry = t >> 32;
        }
    }
    r.mag.assign(acc.begin(), acc.end());
    r.neg = x.neg != y.neg;
    r.exp = x.exp + y.exp;
    r.trim();
    return r;
}

// Whether |X| <= |Y|.
inline bool abs_le(const exact& x, const exact& y) {
    if (x.zero()) return true;
    if (y.zero()) return false;
    const int e = std::min(x.exp, y.exp);
    return exact_detail::cmp_mag(x.at(e).mag, y.at(e).mag) <= 0;
}

// Whether GOT lies within a relative 2^-BITS of WANT: |GOT - WANT| 2^BITS
// <= |WANT|.
inline bool within(const exact& got, const exact& want, int bits) {
    exact d = got - want;
    d.exp += bits;
    return abs_le(d, want);
}

// Exact sum of a double-double's two parts, or of any doubles.
inline exact exact_sum(double a, double b) { return exact::of(a) + exact::of(b); }
