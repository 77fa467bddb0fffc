// The means' sums, a value at a time and four variables at a time.
#include "stats/means.h"

#include "stats/isa.h"

#if TARN_X86
#include <immintrin.h>
#endif

#include <bit>
#include <cmath>
#include <cstdint>

#include "stats/moments.h"
#include "stats/sums.h"

namespace {

constexpr uint64_t mantissa_bits = (uint64_t{1} << 52) - 1;
constexpr uint64_t exponent_one = uint64_t{1023} << 52;

// P as its mantissa in [1, 2), its unbiased exponent added to *E.
double fold(double p, int64_t* e) {
    const uint64_t b = std::bit_cast<uint64_t>(p);
    *e += static_cast<int64_t>(b >> 52) - 1023;
    return std::bit_cast<double>((b & mantissa_bits) | exponent_one);
}

}  // namespace

void means_add_run(moments* m, const double* x, size_t stride, int count, double missing) {
    // Data values are finite: +inf stands for "no code", and one quiet
    // comparison then skips both a value equal to the code and a NaN.
    if (missing != missing) missing = HUGE_VAL;
    double lp = m->logsum.p;
    int64_t le = m->logsum.e, ln = m->logsum.n;
    double rs = m->recsum.s, rc = m->recsum.c;
    bool refused = m->logrefused || m->recrefused;
    for (int i = 0; i < count; ++i, x += stride) {
        const double v = *x;
        if (!std::islessgreater(v, missing)) continue;  // equal to the code, or NaN
        if (!(v > 0.0)) refused = true;
        if (refused) continue;
        uint64_t b = std::bit_cast<uint64_t>(v);
        int64_t below = 0;
        if ((b >> 52) == 0) {
            // Below the normal range: its mantissa from v 2^64.
            b = std::bit_cast<uint64_t>(v * 0x1p64);
            below = 64;
        }
        lp *= std::bit_cast<double>((b & mantissa_bits) | exponent_one);
        le += static_cast<int64_t>(b >> 52) - below;
        // 128 mantissas below 2 keep the product below 2^128.
        if ((++ln & 127) == 0) lp = fold(lp, &le);
        const double r = 1.0 / v;
        twosum_add(&rs, &rc, r);
    }
    m->logsum.p = lp;
    m->logsum.e = le;
    m->logsum.n = ln;
    m->recsum.s = rs;
    m->recsum.c = rc;
    m->logrefused = m->recrefused = refused;
}

#if TARN_X86
namespace {

#define TARN_AVX2 gnu::target("avx2")

// Up to four variables, M[0] .. M[LANES - 1], one a lane: lane by lane the
// operations of means_add_run, in its order, and a lane that a value would
// not change there is left as it is by a blend. A lane without a record,
// or beyond LANES, starts refused and stays so; its values are not read.
[[TARN_AVX2]] void add_group(moments* const* m, int lanes, const double* x, size_t width,
                             int count, double missing) {
    alignas(32) double lp[4] = {1, 1, 1, 1}, rs[4] = {}, rc[4] = {};
    alignas(32) int64_t le[4] = {}, ln[4] = {}, refused[4] = {-1, -1, -1, -1}, read[4] = {};
    for (int j = 0; j < lanes; ++j) {
        read[j] = -1;
        if (!m[j]) continue;
        lp[j] = m[j]->logsum.p, le[j] = m[j]->logsum.e, ln[j] = m[j]->logsum.n;
        rs[j] = m[j]->recsum.s, rc[j] = m[j]->recsum.c;
        refused[j] = m[j]->logrefused || m[j]->recrefused ? -1 : 0;
    }
    __m256d p = _mm256_load_pd(lp), s = _mm256_load_pd(rs), c = _mm256_load_pd(rc);
    __m256i e = _mm256_load_si256(reinterpret_cast<const __m256i*>(le));
    __m256i n = _mm256_load_si256(reinterpret_cast<const __m256i*>(ln));
    __m256i ref = _mm256_load_si256(reinterpret_cast<const __m256i*>(refused));
    const __m256i lanes_read = _mm256_load_si256(reinterpret_cast<const __m256i*>(read));
    const __m256d code = _mm256_set1_pd(missing != missing ? HUGE_VAL : missing);
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d up = _mm256_set1_pd(0x1p64);
    const __m256i mant = _mm256_set1_epi64x(static_cast<int64_t>(mantissa_bits));
    const __m256i expone = _mm256_set1_epi64x(static_cast<int64_t>(exponent_one));
    const __m256i sixtyfour = _mm256_set1_epi64x(64), bias = _mm256_set1_epi64x(1023);
    const __m256i every128 = _mm256_set1_epi64x(127), zeroi = _mm256_setzero_si256();
    for (int k = 0; k < count; ++k) {
        const double* row = x + static_cast<size_t>(k) * width;
        const __m256d v = lanes == 4 ? _mm256_loadu_pd(row) : _mm256_maskload_pd(row, lanes_read);
        // Not the code and no NaN; then refused for good at 0 or below.
        const __m256i ok = _mm256_castpd_si256(_mm256_cmp_pd(v, code, _CMP_NEQ_OQ));
        const __m256i pos = _mm256_castpd_si256(_mm256_cmp_pd(v, zero, _CMP_GT_OQ));
        ref = _mm256_or_si256(ref, _mm256_andnot_si256(pos, ok));
        const __m256i take = _mm256_andnot_si256(ref, ok);
        const __m256d takepd = _mm256_castsi256_pd(take);
        // The mantissa and the exponent, from v 2^64 below the normal range.
        const __m256i below =
            _mm256_cmpeq_epi64(_mm256_srli_epi64(_mm256_castpd_si256(v), 52), zeroi);
        const __m256i b = _mm256_castpd_si256(
            _mm256_blendv_pd(v, _mm256_mul_pd(v, up), _mm256_castsi256_pd(below)));
        const __m256i ex =
            _mm256_sub_epi64(_mm256_srli_epi64(b, 52), _mm256_and_si256(below, sixtyfour));
        const __m256d mv = _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(b, mant), expone));
        p = _mm256_blendv_pd(p, _mm256_mul_pd(p, mv), takepd);
        e = _mm256_add_epi64(e, _mm256_and_si256(take, ex));
        n = _mm256_sub_epi64(n, take);  // take is -1 where the value counts
        const __m256i fold =
            _mm256_and_si256(take, _mm256_cmpeq_epi64(_mm256_and_si256(n, every128), zeroi));
        const __m256i pb = _mm256_castpd_si256(p);
        e = _mm256_add_epi64(e,
                             _mm256_and_si256(fold, _mm256_sub_epi64(_mm256_srli_epi64(pb, 52), bias)));
        p = _mm256_blendv_pd(
            p, _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(pb, mant), expone)),
            _mm256_castsi256_pd(fold));
        // The reciprocal into its compensated sum (twosum_add).
        const __m256d r = _mm256_div_pd(one, v);
        const __m256d a = _mm256_add_pd(s, r);
        const __m256d z = _mm256_sub_pd(a, s);
        const __m256d cc = _mm256_add_pd(
            c, _mm256_add_pd(_mm256_sub_pd(s, _mm256_sub_pd(a, z)), _mm256_sub_pd(r, z)));
        s = _mm256_blendv_pd(s, a, takepd);
        c = _mm256_blendv_pd(c, cc, takepd);
    }
    _mm256_store_pd(lp, p), _mm256_store_pd(rs, s), _mm256_store_pd(rc, c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(le), e);
    _mm256_store_si256(reinterpret_cast<__m256i*>(ln), n);
    _mm256_store_si256(reinterpret_cast<__m256i*>(refused), ref);
    for (int j = 0; j < lanes; ++j) {
        if (!m[j]) continue;
        m[j]->logsum.p = lp[j], m[j]->logsum.e = le[j], m[j]->logsum.n = ln[j];
        m[j]->recsum.s = rs[j], m[j]->recsum.c = rc[j];
        m[j]->logrefused = m[j]->recrefused = refused[j] != 0;
    }
}

#undef TARN_AVX2

}  // namespace
#endif

void means_add_cases(moments* const* m, int nvars, const double* x, size_t width, int count,
                     double missing) {
#if TARN_X86
    if (isa_level() >= isa_avx2) {
        for (int k = 0; k < nvars; k += 4)
            add_group(m + k, std::min(4, nvars - k), x + k, width, count, missing);
        return;
    }
#endif
    for (int k = 0; k < nvars; ++k)
        if (m[k]) means_add_run(m[k], x + k, width, count, missing);
}
