// Shifted sums and cross-products, listwise and pairwise.
#include "stats/crossprod.h"

#include "stats/isa.h"

#if TARN_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "stats/packed.h"
#include "stats/scaling.h"

namespace {

// Whether the loops with AVX-512 are to run (stats/isa). They do each
// value's operations as the plain loops below do, with the same roundings,
// so the sums are the same to the bit; what is left of a loop beyond its
// last eight goes to the plain one (masked stores cost more than they
// save).
#if TARN_X86
bool wide() { return isa_level() >= isa_avx512; }
#endif

// Whether no value of X[I] .. X[K - 1] is MISSING (x != missing, so a NaN
// code finds none).
bool none_missing_from(const double* x, int i, int k, double missing) {
    bool all = true;
    for (; i < k; ++i) all &= x[i] != missing;
    return all;
}

#if TARN_X86
[[gnu::target("avx512f")]] bool none_missing_avx512(const double* x, int k, double missing) {
    const __m512d code = _mm512_set1_pd(missing);
    int i = 0;
    for (; i + 8 <= k; i += 8)
        if (_mm512_cmp_pd_mask(_mm512_loadu_pd(x + i), code, _CMP_NEQ_UQ) != 0xFF) return false;
    return none_missing_from(x, i, k, missing);
}
#endif

bool none_missing(const double* x, int k, double missing) {
#if TARN_X86
    if (wide()) return none_missing_avx512(x, k, missing);
#endif
    return none_missing_from(x, 0, k, missing);
}

// D[i] = (X[i] - SHIFT[i]) SCALE[i] for i from I to K - 1; whether one
// lies beyond LIMIT (or is no number).
bool deviations_from(const double* x, const double* shift, const double* scale, double* d, int i,
                     int k, double limit) {
    bool beyond = false;
    for (; i < k; ++i) {
        d[i] = (x[i] - shift[i]) * scale[i];
        beyond |= !(std::fabs(d[i]) <= limit);
    }
    return beyond;
}

#if TARN_X86
[[gnu::target("avx512f")]] bool deviations_avx512(const double* x, const double* shift,
                                                  const double* scale, double* d, int k,
                                                  double limit) {
    const __m512d lim = _mm512_set1_pd(limit);
    __mmask8 far = 0;
    int i = 0;
    for (; i + 8 <= k; i += 8) {
        const __m512d v =
            _mm512_mul_pd(_mm512_sub_pd(_mm512_loadu_pd(x + i), _mm512_loadu_pd(shift + i)),
                          _mm512_loadu_pd(scale + i));
        _mm512_storeu_pd(d + i, v);
        // Not |v| <= limit: beyond it, or unordered.
        far |= _mm512_cmp_pd_mask(_mm512_abs_pd(v), lim, _CMP_NLE_UQ);
    }
    return deviations_from(x, shift, scale, d, i, k, limit) || far != 0;
}
#endif

bool deviations(const double* x, const double* shift, const double* scale, double* d, int k,
                double limit) {
#if TARN_X86
    if (wide()) return deviations_avx512(x, shift, scale, d, k, limit);
#endif
    return deviations_from(x, shift, scale, d, 0, k, limit);
}

// ROW[j] += DI D[j] for j from J to LEN - 1: each product rounded, then
// added.
void add_products_from(double* row, double di, const double* d, int j, int len) {
    for (; j < len; ++j) row[j] += di * d[j];
}

#if TARN_X86
[[gnu::target("avx512f")]] void add_products_avx512(double* row, double di, const double* d,
                                                    int len) {
    const __m512d v = _mm512_set1_pd(di);
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        const __m512d p = _mm512_mul_pd(v, _mm512_loadu_pd(d + j));
        _mm512_storeu_pd(row + j, _mm512_add_pd(_mm512_loadu_pd(row + j), p));
    }
    add_products_from(row, di, d, j, len);
}
#endif

// The triangle of cross-products of one complete case: row i, contiguous
// (cp[(i,i)] .. cp[(i,k-1)]), gets d_i d_j for j from i on.
void add_triangle(double* row, const double* d, int k) {
#if TARN_X86
    if (wide()) {
        for (int i = 0; i < k; ++i) {
            const int len = k - i;
            add_products_avx512(row, d[i], d + i, len);
            row += len;
        }
        return;
    }
#endif
    for (int i = 0; i < k; ++i) {
        const int len = k - i;
        add_products_from(row, d[i], d + i, 0, len);
        row += len;
    }
}

// The scaled deviation (X - SHIFT) SCALE; where the difference would
// overflow, X SCALE - SHIFT SCALE, which powers of two scale exactly.
double deviation(double x, double shift, double scale) {
    const double v = x - shift;
    return std::isfinite(v) ? v * scale : x * scale - shift * scale;
}

// Sets the shift of every variable not yet shifted whose value in X is
// present: its first accepted value.
void set_shifts(crossprod* a, const double* x, double missing) {
    for (int i = 0; i < a->nvars; ++i) {
        if (a->shifted[i] || x[i] == missing) continue;
        a->shifted[i] = true;
        a->shift[i] = x[i];
        --a->unshifted;
    }
}

// Gives variable I, which has none yet, the scale SCALE. Its sums hold
// only zeros so far, and stay right.
void set_scale(crossprod* a, int i, double scale) {
    a->scaled[i] = true;
    a->scale[i] = scale;
    --a->unscaled;
}

// A scaled deviation beyond this moves its variable's scale down: squares
// and products of two stay below 2^802, and their sums over 2^63 cases
// within the range of a double.
constexpr double deviation_limit = 0x1p400;

// Moves the scale of variable I down to SCALE (a smaller power of two):
// every sum of I is multiplied by SCALE / its scale, its squares by the
// square of that. Powers of two scale exactly, so the results stay those
// of the sums at the old scale; what falls below the range of a double is
// below 2^-1074 of the larger deviation that asked for the new scale.
void rescale(crossprod* a, int i, double scale) {
    const int k = a->nvars;
    const int down = std::ilogb(scale) - std::ilogb(a->scale[i]);
    a->scale[i] = scale;
    a->sum[i] = std::ldexp(a->sum[i], down);
    for (int j = 0; j < k; ++j) {
        const long p = j < i ? packed_index(j, i, k) : packed_index(i, j, k);
        a->cp[p] = std::ldexp(a->cp[p], j == i ? 2 * down : down);
        if (!a->pairwise) continue;
        // Pair (i, j) holds I first, pair (j, i) second; (i, i) both.
        if (j >= i) {
            a->pa[p] = std::ldexp(a->pa[p], down);
            a->paa[p] = std::ldexp(a->paa[p], 2 * down);
        }
        if (j <= i) {
            a->pb[p] = std::ldexp(a->pb[p], down);
            a->pbb[p] = std::ldexp(a->pbb[p], 2 * down);
        }
        a->pcp[p] = std::ldexp(a->pcp[p], j == i ? 2 * down : down);
    }
}

// The scaled deviation of X, a value of variable I; one beyond the limit
// first moves the variable's scale down to it.
double deviation_of(crossprod* a, int i, double x) {
    const double d = deviation(x, a->shift[i], a->scale[i]);
    if (std::fabs(d) <= deviation_limit) return d;
    const double scale = scale_between(x, a->shift[i]);
    if (scale < a->scale[i]) rescale(a, i, scale);
    return deviation(x, a->shift[i], a->scale[i]);
}

// Sets the scale of every shifted variable without one whose value in X is
// present and differs from its shift.
void set_scales(crossprod* a, const double* x, double missing) {
    for (int i = 0; i < a->nvars; ++i)
        if (a->shifted[i] && !a->scaled[i] && x[i] != missing && x[i] != a->shift[i])
            set_scale(a, i, scale_between(x[i], a->shift[i]));
}

// The correlation of a pair from its sums of squared deviations SSI and
// SSJ and its sum of products SP: 0 when a variance is not positive, else
// clamped to -1..1, which rounding can leave by an ulp or so.
double correlation(double sp, double ssi, double ssj) {
    if (!(ssi > 0.0) || !(ssj > 0.0)) return 0.0;
    double r = sp / std::sqrt(ssi * ssj);
    if (!std::isfinite(r)) return 0.0;
    if (r > 1.0) return 1.0;
    if (r < -1.0) return -1.0;
    return r;
}

// The sum of squared deviations from the sum S and the sum of squares Q of
// N shifted values; a value that rounding leaves below 0 counts as 0.
double squares(double q, double s, int64_t n) {
    if (n <= 0) return 0.0;
    double ss = q - s * s / static_cast<double>(n);
    // Values near the top of the range of a double overflow their squares:
    // such a sum cannot be computed here, and counts as none.
    return ss > 0.0 && std::isfinite(ss) ? ss : 0.0;
}

// The standard deviation from the sum of squared scaled deviations SS of N
// values scaled by SCALE; 0 when it cannot be computed or is not finite.
double stddev(double ss, int64_t n, double scale) {
    if (n < 2 || !(ss > 0.0)) return 0.0;
    double sd = std::sqrt(ss / static_cast<double>(n - 1)) / scale;
    return std::isfinite(sd) ? sd : 0.0;
}

// The mean from the SHIFT and the sum S of N shifted values scaled by
// SCALE; 0 when there is none, or when the sum overflowed.
double mean(double shift, double s, int64_t n, double scale) {
    if (n <= 0) return 0.0;
    double m = shift + s / static_cast<double>(n) / scale;
    return std::isfinite(m) ? m : 0.0;
}

}  // namespace

void crossprod_start(crossprod* a, int nvars, bool pairwise) {
    assert(nvars >= 1 && nvars <= crossprod_max_vars);
    // Listwise, nothing reads or writes the pairwise sums, six sevenths of
    // the record: they are left as they are (a data pass in pieces empties
    // a record for every piece).
    std::memset(static_cast<void*>(a), 0, pairwise ? sizeof *a : offsetof(crossprod, pn));
    a->nvars = nvars;
    a->pairwise = pairwise;
    a->unshifted = nvars;
    a->unscaled = nvars;
    for (int i = 0; i < nvars; ++i) a->scale[i] = 1.0;
}

void crossprod_add(crossprod* a, const double* x, double missing) {
    const int k = a->nvars;
    ++a->cases;
    const bool complete = none_missing(x, k, missing);
    if (!complete && !a->pairwise) return;
    if (a->unshifted > 0) set_shifts(a, x, missing);
    if (a->unscaled > 0) set_scales(a, x, missing);

    double d[crossprod_max_vars];
    if (complete) {
        ++a->complete;
        // A deviation beyond the limit (or one whose difference overflows)
        // is rare: looked for once a case.
        if (deviations(x, a->shift, a->scale, d, k, deviation_limit))
            for (int i = 0; i < k; ++i) d[i] = deviation_of(a, i, x[i]);
        for (int i = 0; i < k; ++i) a->sum[i] += d[i];
        add_triangle(a->cp, d, k);
        return;
    }

    // An incomplete case: the pairs of its present values, one by one.
    bool present[crossprod_max_vars];
    for (int i = 0; i < k; ++i) {
        present[i] = x[i] != missing;
        d[i] = present[i] ? deviation_of(a, i, x[i]) : 0.0;
    }
    for (int i = 0; i < k; ++i) {
        if (!present[i]) continue;
        const double di = d[i];
        const long base = packed_index(i, i, k) - i;
        for (int j = i; j < k; ++j) {
            if (!present[j]) continue;
            const long p = base + j;
            const double dj = d[j];
            ++a->pn[p];
            a->pa[p] += di;
            a->pb[p] += dj;
            a->paa[p] += di * di;
            a->pbb[p] += dj * dj;
            a->pcp[p] += di * dj;
        }
    }
}

void crossprod_merge(crossprod* a, const crossprod* b) {
    const int k = a->nvars;
    a->cases += b->cases;
    if (b->complete == 0 && (!a->pairwise || b->unshifted == k)) return;
    // A value's deviation in B, d = (x - B's shift) B's scale, is r d + e in
    // A's, with r = A's scale / B's (a power of two) and e = (B's shift -
    // A's shift) A's scale. Over n cases then
    //   sum (r_i d_i + e_i)                    = r_i S_i + n e_i
    //   sum (r_i d_i + e_i)(r_j d_j + e_j) = r_i r_j C_ij + r_i e_j S_i
    //                                          + r_j e_i S_j + n e_i e_j
    // (Chan, Golub and LeVeque's pairwise update, written for shifted sums).
    double r[crossprod_max_vars], e[crossprod_max_vars];
    bool same[crossprod_max_vars];
    for (int i = 0; i < k; ++i) {
        r[i] = 1.0;
        e[i] = 0.0;
        if (b->shifted[i] && !a->shifted[i]) {
            a->shifted[i] = true;
            a->shift[i] = b->shift[i];
            --a->unshifted;
            if (b->scaled[i]) set_scale(a, i, b->scale[i]);
        } else if (b->shifted[i]) {
            // A's sums of a variable without a scale are zeros: it takes
            // B's scale, or one from the step between the two shifts.
            if (!a->scaled[i] && b->scaled[i])
                set_scale(a, i, b->scale[i]);
            else if (!a->scaled[i] && b->shift[i] != a->shift[i])
                set_scale(a, i, scale_between(b->shift[i], a->shift[i]));
            // The smaller of the two scales, and one at which the step
            // between the shifts stays within the limit: B's deviations then
            // move to A's scale without growing, and nothing overflows.
            if (a->scaled[i]) {
                double scale = a->scale[i];
                if (b->scaled[i] && b->scale[i] < scale) scale = b->scale[i];
                if (!(std::fabs(deviation(b->shift[i], a->shift[i], scale)) <= deviation_limit))
                    scale = std::min(scale, scale_between(b->shift[i], a->shift[i]));
                if (scale < a->scale[i]) rescale(a, i, scale);
            }
            // A part without a scale has only zeros for sums: whatever its
            // ratio, they stay 0 (a ratio beyond 2^512 would make its
            // squares infinite, and 0 times that a NaN).
            r[i] = b->scaled[i] ? a->scale[i] / b->scale[i] : 1.0;
            // Each shift scaled first: near 1, their difference cannot overflow.
            e[i] = b->shift[i] * a->scale[i] - a->shift[i] * a->scale[i];
        }
        // With the same shift and scale a sum stays as it is, even one that
        // overflowed (0 times an infinite sum would make a NaN of it).
        same[i] = r[i] == 1.0 && e[i] == 0.0;
    }
    const int64_t nc = b->complete;
    if (nc > 0) {
        const double n = static_cast<double>(nc);
        a->complete += nc;
        const double* brow = b->cp;
        double* arow = a->cp;
        for (int i = 0; i < k; ++i) {
            const int len = k - i;
            const double ri = r[i], ei = e[i], si = b->sum[i];
            for (int j = 0; j < len; ++j) {
                const int jj = i + j;
                if (same[i] && same[jj]) {
                    arow[j] += brow[j];
                    continue;
                }
                const double rj = r[jj], ej = e[jj], sj = b->sum[jj];
                arow[j] += ri * rj * brow[j] + (ri * ej * si + rj * ei * sj + n * ei * ej);
            }
            arow += len;
            brow += len;
        }
        for (int i = 0; i < k; ++i) a->sum[i] += same[i] ? b->sum[i] : r[i] * b->sum[i] + n * e[i];
    }
    if (!a->pairwise) return;
    for (int i = 0; i < k; ++i) {
        const long base = packed_index(i, i, k) - i;
        for (int j = i; j < k; ++j) {
            const long p = base + j;
            const int64_t m = b->pn[p];
            if (m == 0) continue;
            a->pn[p] += m;
            if (same[i] && same[j]) {
                a->pa[p] += b->pa[p];
                a->pb[p] += b->pb[p];
                a->paa[p] += b->paa[p];
                a->pbb[p] += b->pbb[p];
                a->pcp[p] += b->pcp[p];
                continue;
            }
            const double n = static_cast<double>(m);
            const double ri = r[i], rj = r[j], ei = e[i], ej = e[j];
            const double sa = b->pa[p], sb = b->pb[p];
            a->pa[p] += ri * sa + n * ei;
            a->pb[p] += rj * sb + n * ej;
            a->paa[p] += ri * ri * b->paa[p] + (2.0 * ri * ei * sa + n * ei * ei);
            a->pbb[p] += rj * rj * b->pbb[p] + (2.0 * rj * ej * sb + n * ej * ej);
            a->pcp[p] += ri * rj * b->pcp[p] + (ri * ej * sa + rj * ei * sb + n * ei * ej);
        }
    }
}

int64_t crossprod_n(const crossprod* a) { return a->pairwise ? a->cases : a->complete; }

void crossprod_results(const crossprod* a, double* means, double* sds, double* corr,
                       int64_t* counts) {
    const int k = a->nvars;
    const int64_t nc = a->complete;
    if (!a->pairwise) {
        double ss[crossprod_max_vars];
        for (int i = 0; i < k; ++i) {
            ss[i] = squares(a->cp[packed_index(i, i, k)], a->sum[i], nc);
            means[i] = mean(a->shift[i], a->sum[i], nc, a->scale[i]);
            sds[i] = stddev(ss[i], nc, a->scale[i]);
        }
        for (int i = 0; i < k; ++i) {
            for (int j = i; j < k; ++j) {
                const long p = packed_index(i, j, k);
                if (counts) counts[p] = nc;
                if (i == j) {
                    corr[p] = ss[i] > 0.0 ? 1.0 : 0.0;
                    continue;
                }
                double sp =
                    nc > 0 ? a->cp[p] - a->sum[i] * a->sum[j] / static_cast<double>(nc) : 0.0;
                corr[p] = correlation(sp, ss[i], ss[j]);
            }
        }
        return;
    }

    // Pairwise: the complete cases' sums plus the pair's own over the rest.
    for (int i = 0; i < k; ++i) {
        const long p = packed_index(i, i, k);
        const int64_t m = nc + a->pn[p];
        const double s = a->sum[i] + a->pa[p];
        means[i] = mean(a->shift[i], s, m, a->scale[i]);
        sds[i] = stddev(squares(a->cp[p] + a->paa[p], s, m), m, a->scale[i]);
        corr[p] = 1.0;
        if (counts) counts[p] = m;
    }
    for (int i = 0; i < k; ++i) {
        const long pi = packed_index(i, i, k);
        for (int j = i + 1; j < k; ++j) {
            const long p = packed_index(i, j, k);
            const long pj = packed_index(j, j, k);
            const int64_t m = nc + a->pn[p];
            if (counts) counts[p] = m;
            if (m <= 0) {
                corr[p] = 0.0;
                continue;
            }
            const double sa = a->sum[i] + a->pa[p];
            const double sb = a->sum[j] + a->pb[p];
            const double ssa = squares(a->cp[pi] + a->paa[p], sa, m);
            const double ssb = squares(a->cp[pj] + a->pbb[p], sb, m);
            const double sp = a->cp[p] + a->pcp[p] - sa * sb / static_cast<double>(m);
            corr[p] = correlation(sp, ssa, ssb);
        }
    }
}
