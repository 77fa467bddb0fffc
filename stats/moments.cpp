// Descriptive statistics from the running sums, and the accumulation of runs
// of values into them.
#include "stats/moments.h"

#include "stats/isa.h"

#if TARN_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "stats/dd.h"
#include "stats/means.h"

namespace {

// Two doubles side by side, and four: a value and its scaled deviation go
// through their powers together, and the sums of the first and second
// powers (and of the third and fourth) through their additions, as one
// vector operation each.
typedef double v2 __attribute__((vector_size(16)));
typedef double v4 __attribute__((vector_size(32)));
typedef int64_t i2 __attribute__((vector_size(16)));
constexpr int64_t sign_bit = INT64_MIN;

// twosum_add on every lane (Knuth's and Møller's error-free two-sum).
inline void twosum4(v4& s, v4& c, const v4& x) {
    v4 a = s + x;
    v4 z = a - s;
    c += (s - (a - z)) + (x - z);
    s = a;
}

// Four sums from or to their place in a moments record (by reference: a
// 32-byte vector is passed differently with and without AVX).
inline void load4(v4& v, const double* p) { std::memcpy(&v, p, sizeof v); }
inline void store4(double* p, const v4& v) { std::memcpy(p, &v, sizeof v); }

// A scaled deviation beyond this would bring its fourth power, summed over
// 2^63 values, near the top of the range.
constexpr double deviation_limit = 0x1p200;

constexpr uint64_t mantissa_bits = (uint64_t{1} << 52) - 1;
constexpr uint64_t exponent_one = uint64_t{1023} << 52;

// P as its mantissa in [1, 2), its unbiased exponent added to *E.
double fold(double p, int64_t* e) {
    uint64_t b = std::bit_cast<uint64_t>(p);
    *e += static_cast<int64_t>(b >> 52) - 1023;
    return std::bit_cast<double>((b & mantissa_bits) | exponent_one);
}

// Lane L of X (the value itself, or its deviation from the first value)
// is 0 no more, or beyond the limit: its scale moves up to it, so that the
// scaled number lies in [1, 2), and the sums already made in that lane
// follow exactly (what they lose is below 2^-1074 of the new powers,
// nothing a sum of them can show).
void rescale(moments* m, int lane, double x) {
    // Halved, the difference cannot overflow.
    const double base = lane == 0 ? 0.0 : m->shift;
    double w = std::fabs(x * 0.5 - base * 0.5);
    int e = w > 0.0 ? std::ilogb(w) + 1 : -1000;
    // 2^-e and the scaled first value stay representable.
    if (e < -1000) e = -1000;
    if (e > 1074) e = 1074;
    if (m->limit[lane] == 0.0) {
        m->scale[lane] = e;  // every sum of the lane is still 0
    } else if (e > m->scale[lane]) {
        const int delta = e - m->scale[lane];
        for (int k = 0; k < 4; ++k) {
            m->s[k][lane] = std::ldexp(m->s[k][lane], -(k + 1) * delta);
            m->c[k][lane] = std::ldexp(m->c[k][lane], -(k + 1) * delta);
        }
        m->scale[lane] = e;
    }
    m->down[lane] = std::ldexp(1.0, -m->scale[lane]);
    m->cdown[lane] = base * m->down[lane];
    m->limit[lane] = deviation_limit;
}

}  // namespace

double logprod::value() const {
    // ln(p 2^e) = ln(mantissa of p) + (its exponent + e) ln 2, with ln 2 to
    // 32 digits; the exponents were counted with their bias of 1023 each.
    int64_t ex = e - 1023 * n;
    double mant = fold(p, &ex);
    const dd ln2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
    return val(dd{std::log(mant), 0.0} + dd{static_cast<double>(ex), 0.0} * ln2);
}

namespace {

// The body of moments_add_run, compiled twice: for any x86-64 and for
// processors with AVX2, whose three-operand instructions spare most of the
// register copies. Both do the same operations in the same order, so their
// results are the same to the last bit.
[[gnu::always_inline]] inline void add_run(moments* m, const double* x, size_t stride, int count,
                                           double missing) {
    // Data values are finite: +inf stands for "no code", and one quiet
    // comparison then skips both a value equal to the code and a NaN.
    if (missing != missing) missing = HUGE_VAL;
    if (m->n == 0) {
        // The first value accumulated is the shift c, unless one was given.
        while (count > 0 && !std::islessgreater(*x, missing)) --count, x += stride;
        if (count == 0) return;
        if (!m->anchored) m->shift = *x;
        m->minimum = m->maximum = *x;
        m->cdown[1] = m->shift * m->down[1];
    }
    // {of x, of d', of x^2, of d'^2} and {of x^3, of d'^3, of x^4, of d'^4}
    v4 s12, s34, c12, c34;
    load4(s12, &m->s[0][0]), load4(s34, &m->s[2][0]);
    load4(c12, &m->c[0][0]), load4(c34, &m->c[2][0]);
    int64_t n = m->n;
    double mn = m->minimum, mx = m->maximum;
    v2 down = {m->down[0], m->down[1]}, cdown = {m->cdown[0], m->cdown[1]};
    v2 limits = {m->limit[0], m->limit[1]};
    for (int i = 0; i < count; ++i, x += stride) {
        const double v = *x;
        if (!std::islessgreater(v, missing)) continue;  // equal to the code, or NaN
        // x 2^-f, and (x - c) 2^-e computed as x 2^-e - c 2^-e: the same
        // number where nothing overflows, and no overflow where x and c lie
        // far apart.
        const v2 xx = {v, v};
        v2 p1 = xx * down - cdown;
        // |p1| by clearing the sign bits; no NaN: values are finite.
        const v2 mag = reinterpret_cast<v2>(reinterpret_cast<i2>(p1) & i2{~sign_bit, ~sign_bit});
        const i2 beyond = mag > limits;
        if (__builtin_expect((beyond[0] | beyond[1]) != 0, 0)) {
            store4(&m->s[0][0], s12), store4(&m->s[2][0], s34);
            store4(&m->c[0][0], c12), store4(&m->c[2][0], c34);
            for (int lane = 0; lane < 2; ++lane)
                if (!(std::fabs(p1[lane]) <= m->limit[lane])) rescale(m, lane, v);
            load4(s12, &m->s[0][0]), load4(s34, &m->s[2][0]);
            load4(c12, &m->c[0][0]), load4(c34, &m->c[2][0]);
            down = v2{m->down[0], m->down[1]}, cdown = v2{m->cdown[0], m->cdown[1]};
            limits = v2{m->limit[0], m->limit[1]};
            p1 = xx * down - cdown;
        }
        ++n;
        // Powers by repeated multiplication, of x' and of d' at once.
        const v2 p2 = p1 * p1;
        const v2 p3 = p2 * p1;
        const v2 p4 = p3 * p1;
        const v4 p12 = __builtin_shufflevector(p1, p2, 0, 1, 2, 3);
        const v4 p34 = __builtin_shufflevector(p3, p4, 0, 1, 2, 3);
        twosum4(s12, c12, p12);
        twosum4(s34, c34, p34);
        mn = v < mn ? v : mn;
        mx = v > mx ? v : mx;
    }
    store4(&m->s[0][0], s12), store4(&m->s[2][0], s34);
    store4(&m->c[0][0], c12), store4(&m->c[2][0], c34);
    m->n = n;
    m->minimum = mn;
    m->maximum = mx;
}

// The same loop for any processor and for one with AVX2.
#if TARN_X86
[[gnu::target("avx2")]] void add_run_avx2(moments* m, const double* x, size_t stride, int count,
                                          double missing) {
    add_run(m, x, stride, count, missing);
}
#endif

void add_run_plain(moments* m, const double* x, size_t stride, int count, double missing) {
    add_run(m, x, stride, count, missing);
}

}  // namespace

void moments_add_run(moments* m, const double* x, size_t stride, int count, double missing,
                     bool means) {
#if TARN_X86
    if (isa_level() >= isa_avx2)
        add_run_avx2(m, x, stride, count, missing);
    else
#endif
        add_run_plain(m, x, stride, count, missing);
    if (means) means_add_run(m, x, stride, count, missing);
}

#if TARN_X86
namespace {

// Four variables side by side in the eight lanes of an AVX-512 vector:
// lanes 2j and 2j + 1 hold x' and d' of variable j, as add_run holds them
// for one variable, so that each operation serves four values; the four
// sums and four error terms stay in registers over the run. Lane by lane the
// operations are those of add_run, in the same order, so every sum comes out
// the same to the last bit. A case that add_run would take apart (a value
// beyond its lane's limit, a record with no value yet) goes to add_run for
// every variable of the group. Nothing is added where M[j] is null, and
// X[j] is not read for j at LANES or beyond.
#define TARN_AVX512 gnu::target("avx2,avx512f,avx512vl")

[[TARN_AVX512]] inline void twosum8(__m512d& s, __m512d& c, __m512d x) {
    const __m512d a = _mm512_add_pd(s, x);
    const __m512d z = _mm512_sub_pd(a, s);
    c = _mm512_add_pd(c, _mm512_add_pd(_mm512_sub_pd(s, _mm512_sub_pd(a, z)), _mm512_sub_pd(x, z)));
    s = a;
}

[[TARN_AVX512]] void add_group(moments* const* m, int lanes, const double* x, size_t width,
                               int count, double missing) {
    auto one = [&](int c) {
        for (int j = 0; j < lanes; ++j)
            if (m[j]) add_run_avx2(m[j], x + static_cast<size_t>(c) * width + j, 1, 1, missing);
    };
    __mmask8 live = 0;
    for (int j = 0; j < lanes; ++j)
        if (m[j]) live |= static_cast<__mmask8>(3u << (2 * j));
    const __mmask8 row_lanes = static_cast<__mmask8>((1u << lanes) - 1);
    const double code = missing != missing ? HUGE_VAL : missing;
    const __m512d miss = _mm512_set1_pd(code);
    const __m512i pairs = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    const __m512i onei = _mm512_set1_epi64(1);
    int c = 0;
    while (c < count) {
        bool fresh = false;
        for (int j = 0; j < lanes; ++j) fresh |= m[j] && m[j]->n == 0;
        if (fresh) {
            one(c++);
            continue;
        }
        // The records into vectors (a lane without a variable gets zeros).
        alignas(64) double t[13][8] = {};
        alignas(64) int64_t tn[8] = {};
        for (int l = 0; l < 8; ++l) {
            const moments* r = l / 2 < lanes ? m[l / 2] : nullptr;
            if (!r) continue;
            const int k = l % 2;
            t[0][l] = r->down[k], t[1][l] = r->cdown[k], t[2][l] = r->limit[k];
            t[3][l] = r->minimum, t[4][l] = r->maximum;
            for (int q = 0; q < 4; ++q) t[5 + q][l] = r->s[q][k], t[9 + q][l] = r->c[q][k];
            tn[l] = r->n;
        }
        const __m512d down = _mm512_load_pd(t[0]), cdown = _mm512_load_pd(t[1]);
        const __m512d lim = _mm512_load_pd(t[2]);
        __m512d mn = _mm512_load_pd(t[3]), mx = _mm512_load_pd(t[4]);
        __m512d s1 = _mm512_load_pd(t[5]), s2 = _mm512_load_pd(t[6]);
        __m512d s3 = _mm512_load_pd(t[7]), s4 = _mm512_load_pd(t[8]);
        __m512d e1 = _mm512_load_pd(t[9]), e2 = _mm512_load_pd(t[10]);
        __m512d e3 = _mm512_load_pd(t[11]), e4 = _mm512_load_pd(t[12]);
        __m512i n = _mm512_load_si512(tn);
        bool beyond = false;
        for (; c < count; ++c) {
            const double* row = x + static_cast<size_t>(c) * width;
            const __m512d v =
                _mm512_maskz_permutexvar_pd(0xFF, pairs, _mm512_maskz_loadu_pd(row_lanes, row));
            // Not the code and no NaN, as islessgreater tells; a value
            // skipped adds 0 to every sum, which leaves it as it is.
            const __mmask8 ok = _mm512_mask_cmp_pd_mask(live, v, miss, _CMP_NEQ_OQ);
            const __m512d p1 = _mm512_maskz_sub_pd(ok, _mm512_mul_pd(v, down), cdown);
            if (__builtin_expect(_mm512_cmp_pd_mask(_mm512_abs_pd(p1), lim, _CMP_GT_OQ) != 0, 0)) {
                beyond = true;
                break;
            }
            n = _mm512_mask_add_epi64(n, ok, n, onei);
            const __m512d p2 = _mm512_mul_pd(p1, p1);
            const __m512d p3 = _mm512_mul_pd(p2, p1);
            const __m512d p4 = _mm512_mul_pd(p3, p1);
            twosum8(s1, e1, p1);
            twosum8(s2, e2, p2);
            twosum8(s3, e3, p3);
            twosum8(s4, e4, p4);
            // v < mn ? v : mn, and v > mx ? v : mx, where the value counts.
            mn = _mm512_mask_min_pd(mn, ok, v, mn);
            mx = _mm512_mask_max_pd(mx, ok, v, mx);
        }
        _mm512_store_pd(t[3], mn), _mm512_store_pd(t[4], mx);
        _mm512_store_pd(t[5], s1), _mm512_store_pd(t[6], s2);
        _mm512_store_pd(t[7], s3), _mm512_store_pd(t[8], s4);
        _mm512_store_pd(t[9], e1), _mm512_store_pd(t[10], e2);
        _mm512_store_pd(t[11], e3), _mm512_store_pd(t[12], e4);
        _mm512_store_si512(tn, n);
        for (int l = 0; l < 8; ++l) {
            moments* r = l / 2 < lanes ? m[l / 2] : nullptr;
            if (!r) continue;
            const int k = l % 2;
            r->minimum = t[3][l], r->maximum = t[4][l];
            for (int q = 0; q < 4; ++q) r->s[q][k] = t[5 + q][l], r->c[q][k] = t[9 + q][l];
            r->n = tn[l];
        }
        // The case as add_run adds it: the scale moves up first.
        if (beyond) one(c++);
    }
}

#undef TARN_AVX512

}  // namespace
#endif

void moments_add_cases(moments* const* m, int nvars, const double* x, size_t width, int count,
                       double missing, bool means) {
#if TARN_X86
    if (isa_level() >= isa_avx512) {
        for (int k = 0; k < nvars; k += 4)
            add_group(m + k, std::min(4, nvars - k), x + k, width, count, missing);
    } else
#endif
    {
        for (int k = 0; k < nvars; ++k)
            if (m[k]) moments_add_run(m[k], x + k, width, count, missing, false);
    }
    // The sums of the means apart, several variables at a time.
    if (means) means_add_cases(m, nvars, x, width, count, missing);
}

void moments_anchor(moments* m, double c) {
    m->shift = c;
    m->anchored = true;
    m->cdown[1] = c * m->down[1];
}

namespace {

// The exponent that rescale gives a lane for a scaled number of magnitude
// about W 2 (W halved, so that it could not overflow).
int scale_of(double w) {
    int e = w > 0.0 ? std::ilogb(w) + 1 : -1000;
    if (e < -1000) e = -1000;
    if (e > 1074) e = 1074;
    return e;
}

// X 2^E; the same as ldexp, without its call where E is 0, as it mostly is
// when the pieces of a file are merged.
double times2(double x, int e) { return e == 0 ? x : std::ldexp(x, e); }

// Adds the double-double X to the compensated sum (*S, *C).
void add_dd(double* s, double* c, dd x) {
    dd t = two_sum(*s, x.hi);
    *s = t.hi;
    *c += t.lo + x.lo;
}

}  // namespace

void moments_merge(moments* a, const moments& b) {
    if (b.n == 0) return;
    if (a->n == 0) {
        *a = b;
        return;
    }
    // Lane 0, the values: both at the larger scale, then added.
    {
        const bool an = a->limit[0] != 0.0, bn = b.limit[0] != 0.0;
        int f = an && bn ? std::max(a->scale[0], b.scale[0]) : an ? a->scale[0] : b.scale[0];
        for (int k = 0; k < 4; ++k) {
            const int shift_a = an ? -(k + 1) * (f - a->scale[0]) : 0;
            const int shift_b = bn ? -(k + 1) * (f - b.scale[0]) : 0;
            a->s[k][0] = times2(a->s[k][0], shift_a);
            a->c[k][0] = times2(a->c[k][0], shift_a);
            add_dd(&a->s[k][0], &a->c[k][0],
                   dd{times2(b.s[k][0], shift_b), times2(b.c[k][0], shift_b)});
        }
        if (an || bn) {
            a->scale[0] = f;
            a->down[0] = std::ldexp(1.0, -f);
            a->limit[0] = deviation_limit;
        }
    }
    // Lane 1, the deviations: B's deviations from its first value c_b are,
    // from A's first value c_a and at A's new scale e, r d' + t with
    // r = 2^(e_b - e) and t = (c_b - c_a) 2^-e; so over B's n values
    //   sum (r d' + t)^k = sum over j of C(k, j) t^(k-j) r^j S'_j  (S'_0 = n).
    {
        const bool an = a->limit[1] != 0.0, bn = b.limit[1] != 0.0;
        const bool apart = b.shift != a->shift;
        int e = an && bn ? std::max(a->scale[1], b.scale[1]) : an ? a->scale[1] : b.scale[1];
        if (apart) {
            const int need = scale_of(std::fabs(b.shift * 0.5 - a->shift * 0.5));
            if (!(an || bn) || need > e) e = need;
        }
        if (an || bn || apart) {
            const int up = an ? e - a->scale[1] : 0;
            for (int k = 0; k < 4; ++k) {
                a->s[k][1] = times2(a->s[k][1], -(k + 1) * up);
                a->c[k][1] = times2(a->c[k][1], -(k + 1) * up);
            }
            static const double binom[5][5] = {
                {1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}};
            const double down = std::ldexp(1.0, -e);
            const dd t = two_sum(b.shift * down, -(a->shift * down));
            const int rexp = bn ? b.scale[1] - e : 0;
            dd sj[5];
            sj[0] = dd{static_cast<double>(b.n), 0.0};
            for (int j = 1; j <= 4; ++j) {
                dd x = two_sum(b.s[j - 1][1], b.c[j - 1][1]);
                sj[j] = dd{times2(x.hi, j * rexp), times2(x.lo, j * rexp)};
            }
            for (int k = 1; k <= 4; ++k) {
                dd sum{0.0, 0.0};
                for (int j = 0; j <= k; ++j) {
                    if (j > 0 && !bn) break;  // B's deviations are all 0
                    dd term{binom[k][j], 0.0};
                    for (int i = 0; i < k - j; ++i) term = term * t;
                    sum = sum + term * sj[j];
                }
                add_dd(&a->s[k - 1][1], &a->c[k - 1][1], sum);
            }
            a->scale[1] = e;
            a->down[1] = down;
            a->cdown[1] = a->shift * down;
            a->limit[1] = deviation_limit;
        }
    }
    a->n += b.n;
    a->minimum = std::min(a->minimum, b.minimum);
    a->maximum = std::max(a->maximum, b.maximum);
    a->logrefused |= b.logrefused;
    a->recrefused |= b.recrefused;
    if (!a->logrefused) {
        a->logsum.p *= b.logsum.p;
        a->logsum.e += b.logsum.e;
        a->logsum.n += b.logsum.n;
        a->logsum.p = fold(a->logsum.p, &a->logsum.e);
    }
    if (!a->recrefused) add_dd(&a->recsum.s, &a->recsum.c, dd{b.recsum.s, b.recsum.c});
}

namespace {

// Sum K (1 to 4) of the scaled deviations as a dd: a sum and what its
// additions rounded away.
dd dev_of(const moments& m, int k) { return two_sum(m.s[k - 1][1], m.c[k - 1][1]); }

dd scaled(dd x, int e) { return {std::ldexp(x.hi, e), std::ldexp(x.lo, e)}; }

}  // namespace

void moments_stats(const moments& m, onestats* s) {
    *s = onestats{};
    // The extremes tell exactly whether all values are equal; the sums of
    // squares could only approach that.
    if (m.n == 0 || m.minimum == m.maximum) {
        s->constant = true;
        return;
    }
    const double n = static_cast<double>(m.n);
    const int e = m.scale[1];
    const dd nn{n, 0.0};
    const dd n2 = nn * nn;  // beyond 94,906,265 values, N^2 is no longer exact in a double
    const dd s1 = dev_of(m, 1), s2 = dev_of(m, 2), s3 = dev_of(m, 3), s4 = dev_of(m, 4);
    const dd two{2.0, 0.0}, three{3.0, 0.0}, four{4.0, 0.0};
    // Worked on the scaled deviations; M2, M3 and M4 carry 2^(2e), 2^(3e)
    // and 2^(4e), the standard deviations 2^e, skewness and kurtosis none.
    const double m2 = val(s2 - s1 * s1 / nn);
    const double m3 = val((s3 - s1 * s1 * s1 / n2) - (s2 - s1 * s1 / nn) * (s1 * three / nn));
    const double m4 =
        val((s4 - s3 * four * s1 / nn) + (s2 * two - s1 * s1 / nn) * (s1 * three * s1 / n2));
    // Values that differ give M2 > 0 to within a relative 2 N 2^-53; this
    // only keeps a NaN out should rounding ever say otherwise.
    if (!(m2 > 0.0)) {
        s->constant = true;
        return;
    }
    s->mean = val(dd{m.shift, 0.0} + scaled(s1 / nn, e));
    s->m2 = std::ldexp(m2, 2 * e);
    s->m3 = std::ldexp(m3, 3 * e);
    s->m4 = std::ldexp(m4, 4 * e);
    const double sd = std::sqrt(m2 / (n - 1.0));
    const double bsd = std::sqrt(m2 / n);
    s->sd = std::ldexp(sd, e);
    s->se = std::ldexp(sd / std::sqrt(n), e);
    s->bsd = std::ldexp(bsd, e);
    s->skew = m3 / (m2 * bsd);
    s->kurt = n * m4 / (m2 * m2) - 3.0;
    s->range = m.maximum - m.minimum;
    s->cv_ok = s->mean != 0.0;
    if (s->cv_ok) s->cv = std::isfinite(s->sd) ? s->sd / s->mean : sd / std::ldexp(s->mean, -e);
    s->geo_ok = !m.logrefused;
    if (s->geo_ok) s->geo = std::exp(m.logsum.value() / n);
    s->harm_ok = !m.recrefused && m.recsum.value() > 0.0;
    if (s->harm_ok) s->harm = n / m.recsum.value();
    for (int k = 1; k <= 4; ++k) s->sums[k - 1] = m.sum(k);
}
