// Shifted sums and cross-products in double-double, listwise.
#include "stats/crossdd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "stats/isa.h"
#include "stats/packed.h"
#include "stats/scaling.h"

#if TARN_X86
#include <immintrin.h>
#endif

namespace {

// Whether the products go through the AVX2 loop with fused multiply-adds
// (stats/isa). The fused product's error is the exact error of the
// product, as Dekker's product gives it, and every other operation is the
// plain loop's in the same order: the sums are the same to the bit.
bool fused() { return isa_level() >= isa_avx2; }

// A scaled deviation beyond this moves its variable's scale down (as in
// crossprod.cpp): products of two stay below 2^802 and their sums within
// the range of a double; the split of a deviation (below 2^996) is exact.
constexpr double deviation_limit = 0x1p400;

// (X - SHIFT) SCALE exactly: the two-sum of the difference, scaled by a
// power of two; where the difference would overflow, that of the scaled
// values. Only what falls below 2^-1074 is lost.
dd deviation(double x, double shift, double scale) {
    const dd v = two_sum(x, -shift);
    if (std::isfinite(v.hi)) return {v.hi * scale, v.lo * scale};
    return two_sum(x * scale, -(shift * scale));
}

// *HI + *LO += X (a double-double), the rounding of the addition to *HI
// and the low part of X gathered in *LO.
inline void add_to(double* hi, double* lo, dd x) {
    const double s = *hi, t = s + x.hi, z = t - s;
    *lo += ((s - (t - z)) + (x.hi - z)) + x.lo;
    *hi = t;
}

// A sum and the low part gathered beside it, as one normalised pair.
inline dd pair(double hi, double lo) { return two_sum(hi, lo); }

void set_scale(crossdd* a, int i, double scale) {
    a->scaled[i] = true;
    a->scale[i] = scale;
    --a->unscaled;
}

// Moves the scale of variable I down to SCALE: its sums times the ratio of
// the scales (a power of two), its squares times its square.
void rescale(crossdd* a, int i, double scale) {
    const int k = a->nvars;
    const int down = std::ilogb(scale) - std::ilogb(a->scale[i]);
    a->scale[i] = scale;
    a->sum[i] = std::ldexp(a->sum[i], down);
    a->sumlo[i] = std::ldexp(a->sumlo[i], down);
    for (int j = 0; j < k; ++j) {
        const long p = j < i ? packed_index(j, i, k) : packed_index(i, j, k);
        const int by = j == i ? 2 * down : down;
        a->cp[p] = std::ldexp(a->cp[p], by);
        a->cplo[p] = std::ldexp(a->cplo[p], by);
    }
}

// The scaled deviation of X, a value of variable I; one beyond the limit
// first moves the variable's scale down to it.
dd deviation_of(crossdd* a, int i, double x) {
    const dd d = deviation(x, a->shift[i], a->scale[i]);
    if (std::fabs(d.hi) <= deviation_limit) return d;
    const double scale = scale_between(x, a->shift[i]);
    if (scale < a->scale[i]) rescale(a, i, scale);
    return deviation(x, a->shift[i], a->scale[i]);
}

// The triangle of products of one case, row I against the deviations from
// J on: D (high parts) and DL (low parts), and the halves SH, SL of D.
// d_i d_j = D_i D_j + (D_i DL_j + DL_i D_j) + DL_i DL_j; the first product
// is taken exactly (Dekker), the cross terms rounded once each (each is
// some 2^-53 of the first), the last is below 2^-106 of it and left out.
// CP and LO are the row's sums, from (i, i) on.
void add_row_from(double* __restrict cp, double* __restrict lo, const double* __restrict d,
                  const double* __restrict dl, const double* __restrict sh,
                  const double* __restrict sl, int i, int j, int k) {
    const double di = d[i], dli = dl[i], hi = sh[i], li = sl[i];
    for (; j < k; ++j) {
        const double p = di * d[j];
        const double e = ((hi * sh[j] - p) + hi * sl[j] + li * sh[j]) + li * sl[j];
        const double c = di * dl[j] + dli * d[j];
        const double s = cp[j - i], t = s + p, z = t - s;
        lo[j - i] += ((s - (t - z)) + (p - z)) + (e + c);
        cp[j - i] = t;
    }
}

#if TARN_X86
// The same, four products at a time, the error of each product from a
// fused multiply-subtract.
[[gnu::target("avx2,fma")]] void add_row_fused(double* cp, double* lo, const double* d,
                                               const double* dl, int i, int k) {
    const __m256d di = _mm256_set1_pd(d[i]), dli = _mm256_set1_pd(dl[i]);
    int j = i;
    for (; j + 4 <= k; j += 4) {
        const __m256d dj = _mm256_loadu_pd(d + j), dlj = _mm256_loadu_pd(dl + j);
        const __m256d p = _mm256_mul_pd(di, dj);
        const __m256d e = _mm256_fmsub_pd(di, dj, p);
        const __m256d c = _mm256_add_pd(_mm256_mul_pd(di, dlj), _mm256_mul_pd(dli, dj));
        double* const cj = cp + (j - i);
        double* const lj = lo + (j - i);
        const __m256d s = _mm256_loadu_pd(cj);
        const __m256d t = _mm256_add_pd(s, p);
        const __m256d z = _mm256_sub_pd(t, s);
        const __m256d err =
            _mm256_add_pd(_mm256_sub_pd(s, _mm256_sub_pd(t, z)), _mm256_sub_pd(p, z));
        _mm256_storeu_pd(lj, _mm256_add_pd(_mm256_loadu_pd(lj),
                                           _mm256_add_pd(err, _mm256_add_pd(e, c))));
        _mm256_storeu_pd(cj, t);
    }
    // The rest one at a time, the same operations on single values.
    const double si = d[i], sli = dl[i];
    for (; j < k; ++j) {
        const double p = si * d[j];
        const double e = __builtin_fma(si, d[j], -p);
        const double c = si * dl[j] + sli * d[j];
        const double s = cp[j - i], t = s + p, z = t - s;
        lo[j - i] += ((s - (t - z)) + (p - z)) + (e + c);
        cp[j - i] = t;
    }
}
#endif

void add_triangle(crossdd* a, const double* d, const double* dl, const double* sh,
                  const double* sl) {
    const int k = a->nvars;
    double* row = a->cp;
    double* lo = a->cplo;
    [[maybe_unused]] const bool wide = fused();
    for (int i = 0; i < k; ++i) {
#if TARN_X86
        if (wide)
            add_row_fused(row, lo, d, dl, i, k);
        else
#endif
            add_row_from(row, lo, d, dl, sh, sl, i, i, k);
        row += k - i;
        lo += k - i;
    }
}

}  // namespace

void crossdd_start(crossdd* a, int nvars) {
    assert(nvars >= 1 && nvars <= crossdd_max_vars);
    std::memset(static_cast<void*>(a), 0, sizeof *a);
    a->nvars = nvars;
    a->unshifted = nvars;
    a->unscaled = nvars;
    for (int i = 0; i < nvars; ++i) a->scale[i] = 1.0;
}

void crossdd_take_shifts(crossdd* a, const crossdd* from) {
    a->unshifted = from->unshifted;
    a->unscaled = from->unscaled;
    for (int i = 0; i < a->nvars; ++i) {
        a->shifted[i] = from->shifted[i];
        a->shift[i] = from->shift[i];
        a->scaled[i] = from->scaled[i];
        a->scale[i] = from->scale[i];
    }
}

void crossdd_add(crossdd* a, const double* x, double missing) {
    const int k = a->nvars;
    ++a->cases;
    bool complete = true;
    for (int i = 0; i < k; ++i) complete &= x[i] != missing;
    if (!complete) return;
    ++a->complete;
    if (a->unshifted > 0) {
        for (int i = 0; i < k; ++i) {
            if (a->shifted[i]) continue;
            a->shifted[i] = true;
            a->shift[i] = x[i];
            --a->unshifted;
        }
    }
    if (a->unscaled > 0) {
        for (int i = 0; i < k; ++i)
            if (!a->scaled[i] && x[i] != a->shift[i])
                set_scale(a, i, scale_between(x[i], a->shift[i]));
    }
    double d[crossdd_max_vars], dl[crossdd_max_vars], sh[crossdd_max_vars],
        sl[crossdd_max_vars];
    bool beyond = false;
    for (int i = 0; i < k; ++i) {
        const dd v = two_sum(x[i], -a->shift[i]);
        d[i] = v.hi * a->scale[i];
        dl[i] = v.lo * a->scale[i];
        beyond |= !(std::fabs(d[i]) <= deviation_limit);
    }
    // A deviation beyond the limit, or one whose difference overflows, is
    // rare: looked for once a case.
    if (beyond) {
        for (int i = 0; i < k; ++i) {
            const dd v = deviation_of(a, i, x[i]);
            d[i] = v.hi;
            dl[i] = v.lo;
        }
    }
    for (int i = 0; i < k; ++i) {
        const dd s = split(d[i]);
        sh[i] = s.hi;
        sl[i] = s.lo;
        add_to(&a->sum[i], &a->sumlo[i], dd{d[i], dl[i]});
    }
    add_triangle(a, d, dl, sh, sl);
}

void crossdd_merge(crossdd* a, const crossdd* b) {
    const int k = a->nvars;
    a->cases += b->cases;
    if (b->complete == 0) return;
    // A value's deviation in B, d, is r d + e in A's, r = A's scale / B's
    // (a power of two), e = (B's shift - A's shift) A's scale, exact as a
    // double-double. Over n cases
    //   sum (r_i d_i + e_i)                = r_i S_i + n e_i
    //   sum (r_i d_i + e_i)(r_j d_j + e_j) = r_i r_j C_ij + r_i e_j S_i
    //                                        + r_j e_i S_j + n e_i e_j.
    double r[crossdd_max_vars];
    dd e[crossdd_max_vars];
    bool same[crossdd_max_vars];
    for (int i = 0; i < k; ++i) {
        r[i] = 1.0;
        e[i] = dd{};
        if (!a->shifted[i]) {
            // A has no complete case yet: it takes B's shift and scale.
            a->shifted[i] = true;
            a->shift[i] = b->shift[i];
            --a->unshifted;
            if (b->scaled[i]) set_scale(a, i, b->scale[i]);
        } else {
            if (!a->scaled[i] && b->scaled[i])
                set_scale(a, i, b->scale[i]);
            else if (!a->scaled[i] && b->shift[i] != a->shift[i])
                set_scale(a, i, scale_between(b->shift[i], a->shift[i]));
            if (a->scaled[i]) {
                double scale = a->scale[i];
                if (b->scaled[i] && b->scale[i] < scale) scale = b->scale[i];
                if (!(std::fabs(deviation(b->shift[i], a->shift[i], scale).hi) <= deviation_limit))
                    scale = std::min(scale, scale_between(b->shift[i], a->shift[i]));
                if (scale < a->scale[i]) rescale(a, i, scale);
            }
            r[i] = b->scaled[i] ? a->scale[i] / b->scale[i] : 1.0;
            e[i] = two_sum(b->shift[i] * a->scale[i], -(a->shift[i] * a->scale[i]));
        }
        same[i] = r[i] == 1.0 && e[i].hi == 0.0 && e[i].lo == 0.0;
    }
    const dd n{static_cast<double>(b->complete), 0.0};
    a->complete += b->complete;
    dd s[crossdd_max_vars];
    for (int i = 0; i < k; ++i) s[i] = pair(b->sum[i], b->sumlo[i]);
    long p = 0;
    for (int i = 0; i < k; ++i) {
        for (int j = i; j < k; ++j, ++p) {
            const dd c = pair(b->cp[p], b->cplo[p]);
            if (same[i] && same[j]) {
                add_to(&a->cp[p], &a->cplo[p], c);
                continue;
            }
            const dd ri{r[i], 0.0}, rj{r[j], 0.0};
            add_to(&a->cp[p], &a->cplo[p],
                   ri * rj * c + (ri * e[j] * s[i] + rj * e[i] * s[j] + n * e[i] * e[j]));
        }
    }
    for (int i = 0; i < k; ++i)
        add_to(&a->sum[i], &a->sumlo[i], same[i] ? s[i] : dd{r[i], 0.0} * s[i] + n * e[i]);
}

namespace {

bool finite(dd x) { return std::isfinite(x.hi) && std::isfinite(x.lo); }

}  // namespace

void crossdd_results(const crossdd* a, dd* means, dd* sds, dd* corr) {
    const int k = a->nvars;
    const int64_t nc = a->complete;
    const dd n{static_cast<double>(nc), 0.0};
    dd ss[crossdd_max_vars], s[crossdd_max_vars];
    for (int i = 0; i < k; ++i) {
        s[i] = pair(a->sum[i], a->sumlo[i]);
        const dd scale{a->scale[i], 0.0};
        means[i] = nc > 0 ? dd{a->shift[i], 0.0} + s[i] / n / scale : dd{};
        if (!finite(means[i])) means[i] = dd{};
        const long p = packed_index(i, i, k);
        ss[i] = nc > 0 ? pair(a->cp[p], a->cplo[p]) - s[i] * s[i] / n : dd{};
        if (!finite(ss[i]) || !(ss[i].hi > 0.0)) ss[i] = dd{};
        sds[i] = dd{};
        if (nc >= 2 && ss[i].hi > 0.0) {
            sds[i] = sqrt(ss[i] / dd{static_cast<double>(nc - 1), 0.0}) / scale;
            if (!finite(sds[i])) sds[i] = dd{};
        }
    }
    const dd one{1.0, 0.0};
    for (int i = 0; i < k; ++i) {
        for (int j = i; j < k; ++j) {
            const long p = packed_index(i, j, k);
            if (i == j) {
                corr[p] = ss[i].hi > 0.0 ? one : dd{};
                continue;
            }
            if (!(ss[i].hi > 0.0) || !(ss[j].hi > 0.0)) {
                corr[p] = dd{};
                continue;
            }
            const dd sp = pair(a->cp[p], a->cplo[p]) - s[i] * s[j] / n;
            dd c = sp / sqrt(ss[i] * ss[j]);
            if (!finite(c)) c = dd{};
            if (c > one) c = one;
            if (c < -one) c = -one;
            corr[p] = c;
        }
    }
}
