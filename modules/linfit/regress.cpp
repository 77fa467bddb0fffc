// Square-root factorization, triangular inverse and coefficients on packed
// triangles, in the order of operations the printed results depend on.
#include "modules/linfit/regress.h"

#include <cmath>

#include "stats/packed.h"

namespace {

// Element (i, j), i <= j, of a packed triangle of NV variables.
inline dd& at(dd* m, int i, int j, int nv) { return m[packed_index(i, j, nv)]; }
inline dd at(const dd* m, int i, int j, int nv) { return m[packed_index(i, j, nv)]; }

}  // namespace

// Square-root (Cholesky) factorization, row by row: for k = 2..p,
//   U[k][k]^2 = R[k][k] - sum_{a<k} U[a][k]^2
//   U[k][a]   = (R[k][a] - sum_{c<k} U[c][k] U[c][a]) / U[k][k],  a > k.
// Row 1 is U's first row as it stands, since R[1][1] is 1. The running
// determinant is the product of the squared pivots. Each squared pivot is
// tested on its own: a product of many pivots near 0.1 is tiny for a matrix
// that is perfectly well posed.
int factor_correlations(dd* r, int nv, dd* det, dd* red) {
    const int m = nv - 1;
    *det = 1.0;
    red[1] = 0.0;
    if (m >= 1 && !(at(r, 1, 1, nv).hi > singular_limit)) return 1;
    for (int k = 2; k <= m; ++k) {
        dd& pivot = at(r, k, k, nv);
        for (int a = 1; a < k; ++a) pivot = pivot - at(r, a, k, nv) * at(r, a, k, nv);
        *det = *det * pivot;
        red[k] = (dd{1.0} - *det) * 100.0;
        // Written so that a NaN pivot fails too.
        if (!(pivot.hi > singular_limit)) return k;
        pivot = sqrt(pivot);
        for (int a = k + 1; a <= m; ++a) {
            dd& u = at(r, k, a, nv);
            for (int c = 1; c < k; ++c) u = u - at(r, c, k, nv) * at(r, c, a, nv);
            u = u / pivot;
        }
    }
    return 0;
}

// Back substitution column by column: T[a][a] = 1 / U[a][a] and, for c < k,
//   T[c][k] = -(sum_{a=c..k-1} U[a][k] T[c][a]) / U[k][k].
void invert_factor(const dd* r, dd* t, int nv) {
    const int m = nv - 1;
    for (int a = 1; a <= m; ++a) at(t, a, a, nv) = dd{1.0} / at(r, a, a, nv);
    for (int k = 2; k <= m; ++k) {
        for (int c = 1; c < k; ++c) {
            dd s = 0.0;
            for (int a = c; a < k; ++a) s = s + at(r, a, k, nv) * at(t, c, a, nv);
            at(t, c, k, nv) = s / (-at(r, k, k, nv));
        }
    }
}

void compute_coefficients(int nv, const dd* r, const dd* t, dd* w, dd* beta, dd* b, const dd* mean,
                          const dd* sd, dd* r2) {
    const int p = nv - 1;
    for (int i = 1; i <= p; ++i) {
        dd s = 0.0;
        for (int j = 1; j <= i; ++j) s = s + at(t, j, i, nv) * at(r, 0, j, nv);
        w[i] = s;
    }
    *r2 = 0.0;
    for (int i = 1; i <= p; ++i) {
        dd s = 0.0;
        for (int j = i; j <= p; ++j) s = s + at(t, i, j, nv) * w[j];
        beta[i] = s;
        *r2 = *r2 + w[i] * w[i];
    }
    b[0] = mean[0];
    for (int i = 1; i <= p; ++i) {
        b[i] = sd[0] * beta[i] / sd[i];
        b[0] = b[0] - b[i] * mean[i];
    }
}

dd inverse_diagonal(const dd* t, int nv, int i) {
    dd c = 0.0;
    for (int j = i; j < nv; ++j) c = c + at(t, i, j, nv) * at(t, i, j, nv);
    return c;
}
