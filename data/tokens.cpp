// The token reader: counts the tokens of a piece and reads them as numbers,
// a common number at once, with the masks and readers of the widest vector
// instructions the processor has, any other as std::from_chars reads it.
#include "data/tokens.h"

#include "stats/isa.h"

#if TARN_X86
#include <immintrin.h>
#endif

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "data/pieces.h"
#include "data/raw.h"
#include "data/rawfile.h"

namespace {

// The tokens that start in U[1] .. U[LEN], U[0] being the byte before: bytes
// of a token whose byte before is white space. (The data hold no Ctrl-Z
// there.) Byte by byte, from I on.
size_t count_plain(const unsigned char* u, size_t i, size_t len) {
    size_t count = 0;
    for (; i <= len; ++i) count += is_token(u[i]) && !is_token(u[i - 1]);
    return count;
}

#if TARN_X86
// The same sixteen bytes at a time (SSE2): a byte of 0xFF for each byte of
// a token, shifted by one byte against itself for the byte before, and the
// starts counted in sixteen byte-wide counters, which are summed before
// they could overflow.
size_t count_sse2(const unsigned char* u, size_t len) {
    size_t count = 0;
    size_t i = 1;
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i five = _mm_set1_epi8(static_cast<char>(0x80 + 5));
    const __m128i zero = _mm_setzero_si128();
    // The byte before the first as the last byte of a previous vector.
    __m128i last = _mm_slli_si128(_mm_cvtsi32_si128(is_token(u[0]) ? 0xFF : 0), 15);
    __m128i acc = zero;
    int rounds = 0;
    for (; i + 16 <= len + 1; i += 16) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        // Tab to carriage return: c - 9 below 5 as unsigned bytes.
        __m128i ctl = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(c, nine), bias), five);
        __m128i sp = _mm_or_si128(_mm_cmpeq_epi8(c, blank), ctl);
        __m128i tok = _mm_andnot_si128(sp, _mm_set1_epi8(static_cast<char>(0xFF)));
        __m128i before = _mm_or_si128(_mm_slli_si128(tok, 1), _mm_srli_si128(last, 15));
        acc = _mm_sub_epi8(acc, _mm_andnot_si128(before, tok));
        last = tok;
        if (++rounds == 255) {
            __m128i s = _mm_sad_epu8(acc, zero);
            count += static_cast<size_t>(_mm_cvtsi128_si32(s)) +
                     static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
            acc = zero;
            rounds = 0;
        }
    }
    __m128i s = _mm_sad_epu8(acc, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(s)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    return count + count_plain(u, i, len);
}
#endif

// The common number at once: an optional minus, at most 19 digits with an
// optional point, an optional exponent, then white space (or the blank
// behind the data). When the digits make an integer m of at most 2^53 and
// the power of ten p lies within 10^-22 .. 10^22, both are doubles exactly
// and m * 10^p or m / 10^-p is one operation, rounded once: the double
// nearest the number, as from_chars gives it (Clinger, How to read floating
// point numbers accurately, PLDI 1990). Returns where the number ends, or
// nullptr for anything else, which from_chars then reads.
constexpr double tens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace

const char* quick_number(const char* p, double* out) {
    const char* q = p;
    const bool negative = *q == '-';
    if (negative) ++q;
    // The digits are counted from where they end: a sentinel that is no
    // digit ends every run. Beyond 19 digits m may have wrapped, and the
    // number is left to from_chars.
    uint64_t m = 0;
    const char* const start = q;
    for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) m = m * 10 + d;
    int digits = static_cast<int>(q - start), power = 0;
    if (*q == '.') {
        const char* const point = ++q;
        for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) m = m * 10 + d;
        power = -static_cast<int>(q - point);
        digits -= power;
    }
    if (digits == 0 || digits > 19) return nullptr;
    if (*q == 'e' || *q == 'E') {
        ++q;
        const bool down = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        int e = 0, n = 0;
        for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) {
            if (++n > 4) return nullptr;
            e = e * 10 + static_cast<int>(d);
        }
        if (n == 0) return nullptr;
        power += down ? -e : e;
    }
    if (is_token(static_cast<unsigned char>(*q))) return nullptr;
    if (m > (uint64_t{1} << 53) || power < -22 || power > 22) return nullptr;
    double v = static_cast<double>(m);
    v = power < 0 ? v / tens[-power] : v * tens[power];
    *out = negative ? -v : v;
    return q;
}

namespace {

constexpr uint64_t ones = 0x0101010101010101;

// Whether every byte of W is a digit's value (0 to 9): a byte above 9 gets
// its top bit set by adding 0x76, or had it.
inline bool all_digits(uint64_t w) { return ((w | (w + ones * 0x76)) & (ones * 0x80)) == 0; }

// The number of eight digits' values, one a byte, the first the lowest and
// most significant: pairs of digits, then fours, then all eight, by three
// multiplications.
inline uint32_t eight_digits(uint64_t w) {
    w = w * 10 + (w >> 8);
    w = (((w & 0x000000FF000000FF) * (100 + (uint64_t{1000000} << 32))) +
         (((w >> 16) & 0x000000FF000000FF) * (1 + (uint64_t{10000} << 32)))) >>
        32;
    return static_cast<uint32_t>(w);
}

// The powers of ten that the digits of a number are divided by, the
// second row negative: an exact division rounds alike either way, so the
// sign comes with the one division (and digits that are all zeros give -0
// after a minus, as they should).
constexpr double divisors[2][16] = {
    {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15},
    {-1e0, -1e1, -1e2, -1e3, -1e4, -1e5, -1e6, -1e7, -1e8, -1e9, -1e10, -1e11, -1e12, -1e13, -1e14,
     -1e15}};

// A common number of N bytes (1 to 8: digits and at most one point, the
// first point at byte AT, or AT at least N when there is none) at P read
// at once, as quick_number reads it: true, and its value, negative when
// NEG, in *OUT; false for anything else. The digits go into one word, the
// first byte the lowest and most significant, for an integer below 10^8
// with a power of ten of -7 to 0: one division, rounded once.
inline bool short_number(const char* p, unsigned n, unsigned at, unsigned neg, double* out) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w ^= ones * '0';  // the digits' values
    unsigned frac = 0;
    if (at < n) {
        // The bytes after the point move down into its place.
        w ^= (w ^ (w >> 8)) & (~uint64_t{0} << (8 * at));
        frac = n - 1 - at;
        if (--n == 0) return false;  // a point alone
    }
    w <<= (64 - 8 * n) & 63;  // leading zeros in place of the bytes beyond the digits
    if (!all_digits(w)) return false;
    *out = static_cast<double>(eight_digits(w)) / divisors[neg][frac];
    return true;
}

// The same for N of 9 to 15 bytes, in two words: at most 15 digits, an
// integer below 10^15 (so below 2^53) with a power of ten of -14 to 0.
inline bool long_number(const char* p, unsigned n, unsigned at, unsigned neg, double* out) {
    uint64_t lo, hi;  // bytes 0 to 7 and 8 to 15
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, p + 8, 8);
    lo ^= ones * '0';
    hi ^= ones * '0';
    unsigned frac = 0;
    if (at < n) {
        if (at < 8) {
            lo ^= (lo ^ ((lo >> 8) | (hi << 56))) & (~uint64_t{0} << (8 * at));
            hi >>= 8;
        } else {
            hi ^= (hi ^ (hi >> 8)) & (~uint64_t{0} << (8 * (at - 8)));
        }
        frac = n - 1 - at;
        --n;
    }
    // 8 to 15 digits: the last moved to byte 15, leading zeros before the
    // first.
    if (const unsigned s = 8 * (16 - n); s == 64) {
        hi = lo;
        lo = 0;
    } else {
        hi = (hi << s) | (lo >> (64 - s));
        lo <<= s;
    }
    if (!all_digits(lo) || !all_digits(hi)) return false;
    const uint64_t m = uint64_t{eight_digits(lo)} * 100000000 + eight_digits(hi);
    *out = static_cast<double>(m) / divisors[neg][frac];
    return true;
}

// The 64 bytes at a window's start, a bit a byte, the first byte the
// lowest bit: white space, and white space or a point (so that the first
// point of a token, or its end when it has none, is one look away).
struct window {
    uint64_t space, mark;
};

// The masks byte by byte, and the common numbers read by short_number and
// long_number: the reader any processor runs.
struct plain {
    static window at(const char* p) {
        window k{0, 0};
        for (unsigned i = 0; i < 64; ++i) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            k.space |= uint64_t{is_space(c)} << i;
            k.mark |= uint64_t{is_space(c) || c == '.'} << i;
        }
        return k;
    }

    // The first bit set in X, or 63 when there is none: a bit set at 63
    // costs less than the test for none on processors that count trailing
    // zeros with no answer for none.
    static unsigned first(uint64_t x) {
        return static_cast<unsigned>(__builtin_ctzll(x | uint64_t{1} << 63));
    }

    // The token of LEN bytes at T, its first point at AT (LEN when it has
    // none), when it is a common number: true and its value in *OUT.
    static bool number(const char* t, unsigned len, unsigned at, double* out) {
        const unsigned neg = *t == '-';
        const unsigned n = len - neg;
        if (n - 1 < 8) return short_number(t + neg, n, at - neg, neg, out);
        if (n - 9 < 7 && len < 16) return long_number(t + neg, n, at - neg, neg, out);
        return false;
    }
};

#if TARN_X86
// The same with the masks 16 bytes at a time (SSE2).
struct narrow : plain {
    // The masks of the 16 bytes at P.
    [[gnu::always_inline]] static void sixteen(const char* p, unsigned* space, unsigned* mark) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Tab to carriage return: c - 9 below 5 as unsigned bytes.
        const __m128i ctl = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(c, _mm_set1_epi8(9)),
                                                         _mm_set1_epi8(static_cast<char>(0x80))),
                                           _mm_set1_epi8(static_cast<char>(0x80 + 5)));
        const __m128i sp = _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8(' ')), ctl);
        const __m128i mk = _mm_or_si128(sp, _mm_cmpeq_epi8(c, _mm_set1_epi8('.')));
        *space = static_cast<unsigned>(_mm_movemask_epi8(sp));
        *mark = static_cast<unsigned>(_mm_movemask_epi8(mk));
    }

    [[gnu::always_inline]] static window at(const char* p) {
        unsigned s0, s1, s2, s3, m0, m1, m2, m3;
        sixteen(p, &s0, &m0);
        sixteen(p + 16, &s1, &m1);
        sixteen(p + 32, &s2, &m2);
        sixteen(p + 48, &s3, &m3);
        return {(uint64_t{s3} << 48 | uint64_t{s2} << 32) | (s1 << 16 | s0),
                (uint64_t{m3} << 48 | uint64_t{m2} << 32) | (m1 << 16 | m0)};
    }
};

// How the wide reader takes a common number of LEN bytes (1 to 15), with
// or without a minus, its point at AT (LEN when it has none), counted from
// its first byte: the byte shuffle that drops the minus and the point and
// puts the digits at the end of 16 bytes, zeros before them, and the power
// of ten to divide by, negative after a minus. A point alone, or a minus
// alone, has the point or the white space after the minus shuffled in, so
// that it fails as no digit.
struct shape {
    int8_t take[16];
    double by, unused;
};

// The shapes, by minus, length and point (256 NEG + 16 LEN + AT), and the
// constants of the reader.
struct alignas(64) widetables {
    shape s[2 * 16 * 16];
    uint8_t zero[16], over[16];
    int8_t tens[16];
    int16_t hundreds[8], tenthousands[8];
    double weights[2];
};

constexpr widetables make_widetables() {
    widetables t{};
    for (int i = 0; i < 16; ++i) {
        t.zero[i] = '0';
        t.over[i] = 0x76;
        t.tens[i] = i % 2 == 0 ? 10 : 1;
    }
    for (int i = 0; i < 8; ++i) {
        t.hundreds[i] = i % 2 == 0 ? 100 : 1;
        t.tenthousands[i] = i % 2 == 0 ? 10000 : 1;
    }
    t.weights[0] = 1e8;
    t.weights[1] = 1.0;
    for (int neg = 0; neg < 2; ++neg) {
        for (int len = 1; len < 16; ++len) {
            for (int at = neg; at <= len; ++at) {
                shape& h = t.s[neg * 256 + len * 16 + at];
                for (auto& b : h.take) b = static_cast<int8_t>(0x80);  // a zero
                const int digits = len - neg - (at < len ? 1 : 0);
                const int frac = at < len ? len - 1 - at : 0;
                if (digits == 0) {
                    h.take[15] = static_cast<int8_t>(at);
                } else {
                    int d = 16 - digits;
                    for (int i = neg; i < len; ++i)
                        if (i != at) h.take[d++] = static_cast<int8_t>(i);
                }
                h.by = divisors[neg][frac];
            }
        }
    }
    return t;
}

constexpr widetables wide_tables = make_widetables();

// The masks 32 bytes at a time (AVX2). A byte is white space when the
// byte of the table that its low four bits choose is the byte itself: the
// table holds the blank at 0 and tab to carriage return at 9 to 13, and
// elsewhere a byte whose low bits differ from its place; a byte of 128 or
// more draws 0 and matches nothing. The common numbers are read in vector
// registers: the digits shuffled into place, checked at once, and combined
// into two numbers of eight digits by three multiply-adds.
struct wide {
    // The first bit set in X, or 64 when there is none (the instruction
    // itself, which spares a test for none).
    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline unsigned first(uint64_t x) {
        return static_cast<unsigned>(_tzcnt_u64(x));
    }

    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline uint32_t space32(__m256i c) {
        const __m256i table =
            _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 13, 0, 0, ' ', 0, 0, 0, 0,
                             0, 0, 0, 0, 9, 10, 11, 12, 13, 0, 0);
        return static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, c), c)));
    }

    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline uint64_t spaces(const char* p) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        return space32(lo) | uint64_t{space32(hi)} << 32;
    }

    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline window at(const char* p) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i point = _mm256_set1_epi8('.');
        const uint64_t space = space32(lo) | uint64_t{space32(hi)} << 32;
        const uint32_t plo =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, point)));
        const uint32_t phi =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, point)));
        return {space, space | plo | uint64_t{phi} << 32};
    }

    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline bool number(const char* t, unsigned len,
                                                                      unsigned at, double* out) {
        // Tokens of up to 15 bytes, shorter than any block that is not
        // tiny.
        if (len - 1 >= 15) return false;
        const unsigned neg = *t == '-';
        // The tables through a pointer the compiler cannot see through, so
        // that it takes the constants from memory as operands rather than
        // build them in registers again after every call in the loop.
        const widetables* w = &wide_tables;
        asm("" : "+r"(w));
        const shape& h = w->s[size_t{neg} * 256 + len * 16 + at];
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        v = _mm_shuffle_epi8(_mm_sub_epi8(v, load(w->zero)), load(h.take));
        // A byte above 9 gets its top bit set by adding 0x76 (saturated).
        if (_mm_movemask_epi8(_mm_adds_epu8(v, load(w->over))) != 0) return false;
        v = _mm_maddubs_epi16(v, load(w->tens));       // pairs: 10 a + b
        v = _mm_madd_epi16(v, load(w->hundreds));      // fours: 100 a + b
        v = _mm_packus_epi32(v, v);                    // as 16 bits
        v = _mm_madd_epi16(v, load(w->tenthousands));  // eights: 10000 a + b
        // The first eight digits times 10^8 and the last eight: below 2^53,
        // exact as doubles, their sum too.
        const __m128d e = _mm_mul_pd(_mm_cvtepi32_pd(v), _mm_load_pd(w->weights));
        *out = _mm_cvtsd_f64(_mm_hadd_pd(e, e)) / h.by;
        return true;
    }

    [[gnu::target("avx2,bmi,bmi2,popcnt")]] static inline __m128i load(const void* p) {
        return _mm_load_si128(static_cast<const __m128i*>(p));
    }
};
#endif

// Any other token at P, up to LIM (a blank there), no longer than BLOCK
// allows: true, its value in *OUT and its end in *END; false when it is no
// number. Kept out of the loop that reads the common ones.
[[gnu::noinline]] bool other_number(const char* p, const char* lim, size_t block, double* out,
                                    const char** end) {
    double y;
    if (const char* q = quick_number(p, &y); q && static_cast<size_t>(q - p) < block) {
        *out = y;
        *end = q;
        return true;
    }
    if (auto r = std::from_chars(p, lim + 1, y);
        r.ec == std::errc() && !is_token(static_cast<unsigned char>(*r.ptr)) && std::isfinite(y) &&
        static_cast<size_t>(r.ptr - p) < block) {
        *out = y;
        *end = r.ptr;
        return true;
    }
    const char* e = p;
    while (is_token(static_cast<unsigned char>(*e))) ++e;
    if (static_cast<size_t>(e - p) >= block ||
        !raw_number(std::string_view(p, static_cast<size_t>(e - p)), &y))
        return false;
    *out = y;
    *end = e;
    return true;
}

// The second step over one piece, with the masks and readers of K. The
// piece is read in windows of 64 bytes, each starting at a token's start
// or at white space: the masks give every token that starts in the window,
// its length when it ends there too, and its first point, so that a
// common number costs no look at its bytes but the reading of its digits.
// A token that runs on beyond its window gets a window that starts with
// it. TINY: blocks of 15 bytes or less, as the tests make them; then
// other_number reads every token.
template <class K, bool tiny>
[[gnu::always_inline]] inline void parse_piece_with(const parser& ps, const char* b,
                                                    piecetext* pc) {
    pc->cases = 0;
    pc->bad = false;
    pc->heads = pc->tails = 0;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(b);
    const char* p = b + 1;
    const char* const end = b + 1 + pc->len;
    const char* const lim = end + pc->more;  // a blank there
    const size_t block = rawfile_block;
    // A token that began in the piece before is that piece's.
    if (is_token(u[0]))
        while (p < end && is_token(static_cast<unsigned char>(*p))) ++p;

    const int n = ps.n;
    const int v0 = static_cast<int>(pc->first % n);
    bool inhead = v0 != 0;
    // The case being read, here on this thread's stack: the small blocks
    // of the pieces' heads and tails lie side by side, and written value
    // by value from several threads they would share cache lines. A value
    // not retained goes to the slot beyond the retained ones.
    double cur[raw_max_vars + 1];
    int16_t slot[raw_max_vars];
    for (int i = 0; i < n; ++i) slot[i] = ps.map[i] >= 0 ? ps.map[i] : raw_max_vars;
    const int16_t* dst = slot + v0;  // the slot of the next value
    const int16_t* const last = slot + n;
    int64_t cases = 0;
    bool bad = false;  // a token is no number
    auto put = [&](double x) {
        cur[*dst] = x;
        if (++dst == last) {
            dst = slot;
            if (inhead) {
                copy_values(ps.map, v0, n, cur, pc->head.data());
                pc->heads = n - v0;
                inhead = false;
            } else {
                ps.split->add(pc->acc, cur);
                ++cases;
            }
        }
    };
    // The window's start W is white space or a token's start (the byte
    // before it then white space), and so is the byte after a window whose
    // tokens all ended in it. No token starts at END or in the 64 bytes
    // after it: there lie the rest of the last token and blanks.
    for (const char* w = p; w < end && !bad;) {
        const window k = K::at(w);
        uint64_t starts = ~k.space & ((k.space << 1) | 1);
        const char* next = w + 64;
        while (starts) {
            const unsigned s = static_cast<unsigned>(std::countr_zero(starts));
            starts &= starts - 1;
            const char* const t = w + s;
            // At least 64 - S when the token runs on to the window's end or
            // beyond.
            const unsigned len = K::first(k.space >> s);
            const unsigned at = K::first(k.mark >> s);
            double x;
            if (!tiny && K::number(t, len, at, &x)) {
                put(x);
            } else if (s != 0 && s + len >= 64) {
                next = t;  // a window of its own
                break;
            } else {
                const char* e;
                double y;  // apart from x, whose address is not taken
                if (!other_number(t, lim, block, &y, &e)) {
                    bad = true;
                    break;
                }
                put(y);
                if (e >= next) {
                    next = e;  // it ran on beyond the window: the next after it
                    break;
                }
            }
        }
        w = next;
    }
    pc->cases = cases;
    pc->bad = bad;
    const int v = static_cast<int>(dst - slot);
    // The tokens of the piece read so far: those of the case it began
    // with, of its complete cases and of the case it leaves unfinished.
    const int64_t read = inhead ? v - v0 : (v0 != 0 ? n - v0 : 0) + cases * n + v;
    if (bad) pc->badat = pc->first + read;
    if (inhead) {
        copy_values(ps.map, v0, v, cur, pc->head.data());
        pc->heads = v - v0;
    } else {
        pc->tails = v;
        copy_values(ps.map, 0, v, cur, pc->tail.data());
    }
}

// Each kind of masks and readers compiled into a loop of its own, the
// vector ones for processors that have them.
template <class K, bool tiny>
void parse_with(const parser& ps, const char* b, piecetext* pc) {
    parse_piece_with<K, tiny>(ps, b, pc);
}

#if TARN_X86
template <bool tiny>
[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] void parse_wide(const parser& ps,
                                                                      const char* b,
                                                                      piecetext* pc) {
    parse_piece_with<wide, tiny>(ps, b, pc);
}

// count_plain 64 bytes at a time: the bytes of tokens as a mask, shifted
// by one against itself for the byte before, the starts counted at once.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] size_t count_wide(const unsigned char* u, size_t len) {
    size_t count = 0;
    size_t i = 1;
    uint64_t before = is_token(u[0]);  // whether the byte before the 64 is a token's
    for (; i + 64 <= len + 1; i += 64) {
        const uint64_t tok = ~wide::spaces(reinterpret_cast<const char*>(u + i));
        count += static_cast<size_t>(std::popcount(tok & ~((tok << 1) | before)));
        before = tok >> 63;
    }
    return count + count_sse2(u + i - 1, len + 1 - i);
}
#endif

template <class K>
void parse_as(const parser& ps, const char* b, piecetext* pc) {
    if (rawfile_block <= 15)
        parse_with<K, true>(ps, b, pc);
    else
        parse_with<K, false>(ps, b, pc);
}

}  // namespace

size_t count_tokens(const unsigned char* u, size_t len) {
#if TARN_X86
    const int level = isa_level();
    if (level >= isa_avx2) return count_wide(u, len);
    if (level >= isa_sse2) return count_sse2(u, len);
#endif
    return count_plain(u, 1, len);
}

void parse_piece(const parser& ps, const char* b, piecetext* pc) {
#if TARN_X86
    const int level = isa_level();
    if (level >= isa_avx2) {
        if (rawfile_block <= 15)
            parse_wide<true>(ps, b, pc);
        else
            parse_wide<false>(ps, b, pc);
        return;
    }
    if (level >= isa_sse2) {
        parse_as<narrow>(ps, b, pc);
        return;
    }
#endif
    parse_as<plain>(ps, b, pc);
}
