// The factorization, the triangular inverse and the coefficients on small
// correlation matrices whose results are worked by hand below.
#include "modules/linfit/regress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/packed.h"

namespace {

// A packed matrix of NV variables from its full square form FULL (row by
// row); only the upper triangle is taken.
std::vector<dd> packed(int nv, const std::vector<double>& full) {
    std::vector<dd> m(packed_size(nv));
    for (int i = 0; i < nv; ++i)
        for (int j = i; j < nv; ++j) m[packed_index(i, j, nv)] = full[i * nv + j];
    return m;
}

double el(const std::vector<dd>& m, int i, int j, int nv) { return val(m[packed_index(i, j, nv)]); }

struct factored {
    int rc;
    double det;
    double red[8];
    std::vector<dd> u, t;
};

factored factor(int nv, const std::vector<double>& full) {
    factored f{};
    f.u = packed(nv, full);
    f.t.assign(packed_size(nv), 0.0);
    dd det = 0.0, red[8] = {};
    f.rc = factor_correlations(f.u.data(), nv, &det, red);
    f.det = val(det);
    for (int k = 0; k < 8; ++k) f.red[k] = val(red[k]);
    if (f.rc == 0) invert_factor(f.u.data(), f.t.data(), nv);
    return f;
}

// p = 2 with r(1,2) = 0.6 (position 0, the dependent variable, correlates
// 0.5 and 0.3): det = 1 - 0.36 = 0.64, red[2] = 36, U[1][2] = 0.6,
// U[2][2] = sqrt(0.64) = 0.8, T[1][2] = -0.6 / 0.8 = -0.75.
TEST(factor_correlations, two_variables_correlated_r) {
    factored f = factor(3, {1, 0.5, 0.3, 0.5, 1, 0.6, 0.3, 0.6, 1});
    ASSERT_EQ(f.rc, 0);
    EXPECT_NEAR(f.det, 0.64, 1e-15);
    EXPECT_EQ(f.red[1], 0.0);
    EXPECT_NEAR(f.red[2], 36.0, 1e-12);
    EXPECT_EQ(el(f.u, 1, 2, 3), 0.6);
    EXPECT_NEAR(el(f.u, 2, 2, 3), 0.8, 1e-15);
    EXPECT_NEAR(el(f.t, 1, 1, 3), 1.0, 0);
    EXPECT_NEAR(el(f.t, 1, 2, 3), -0.75, 1e-15);
    EXPECT_NEAR(el(f.t, 2, 2, 3), 1.25, 1e-15);
    // Row 0 stays as it was.
    EXPECT_EQ(el(f.u, 0, 1, 3), 0.5);
    EXPECT_EQ(el(f.u, 0, 2, 3), 0.3);
}

// Uncorrelated independent variables: every pivot 1, det 1, no redundancy,
// T the identity.
TEST(factor_correlations, uncorrelated_give_the_identity) {
    factored f = factor(4, {1, 0.2, -0.4, 0.1, 0.2, 1, 0, 0, -0.4, 0, 1, 0, 0.1, 0, 0, 1});
    ASSERT_EQ(f.rc, 0);
    EXPECT_EQ(f.det, 1.0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(f.red[k], 0.0) << k;
        for (int j = k; j <= 3; ++j) EXPECT_EQ(el(f.t, k, j, 4), k == j ? 1.0 : 0.0) << k << j;
    }
}

// One independent variable: no step of the factorization runs.
TEST(factor_correlations, one_variable) {
    factored f = factor(2, {1, 0.7, 0.7, 1});
    ASSERT_EQ(f.rc, 0);
    EXPECT_EQ(f.det, 1.0);
    EXPECT_EQ(f.red[1], 0.0);
    EXPECT_EQ(el(f.t, 1, 1, 2), 1.0);
}

struct singular_case {
    const char* what;
    int nv;
    std::vector<double> full;
    int variable;  // the position reported
};

const singular_case singular_cases[] = {
    // Exact duplicates: at k = 2 the squared pivot is 1 - 1 = 0.
    {"duplicates", 3, {1, 0.5, 0.5, 0.5, 1, 1, 0.5, 1, 1}, 2},
    // Variable 3 = variable 1 + variable 2 scaled: r13 = r23 = 1/sqrt 2 with
    // r12 = 0, so its squared pivot is 1 - 1/2 - 1/2 = 0 (to rounding).
    {"a sum of two others",
     4,
     {1, 0, 0, 0, 0, 1, 0, M_SQRT1_2, 0, 0, 1, M_SQRT1_2, 0, M_SQRT1_2, M_SQRT1_2, 1},
     3},
    // The first independent variable without variance: its correlations,
    // the diagonal included, are 0.
    {"first variable constant", 3, {1, 0, 0.2, 0, 0, 0, 0.2, 0, 1}, 1},
    // A later one without variance.
    {"second variable constant", 3, {1, 0.3, 0, 0.3, 1, 0, 0, 0, 0}, 2},
};

TEST(factor_correlations, singular_matrices_name_the_variable) {
    for (const auto& c : singular_cases) {
        factored f = factor(c.nv, c.full);
        EXPECT_EQ(f.rc, c.variable) << c.what;
    }
}

// 30 independent variables correlated 0.9 with each other are well posed:
// the squared pivot of variable k is (1 - r)(1 + (k - 1) r) / (1 + (k - 2) r),
// never below 1 - r = 0.1, while the determinant (1 - r)^29 (1 + 29 r) =
// 27.1e-29 lies far below the 1e-20 a test on the determinant refused.
TEST(factor_correlations, many_correlated_variables_pass) {
    const int nv = 31;
    const double r = 0.9;
    std::vector<double> full(nv * nv, r);
    for (int i = 0; i < nv; ++i) full[i * nv + i] = 1.0;
    for (int j = 1; j < nv; ++j) full[j] = full[j * nv] = 0.5;
    std::vector<dd> m = packed(nv, full);
    dd det = 0.0, red[nv] = {};
    ASSERT_EQ(factor_correlations(m.data(), nv, &det, red), 0);
    EXPECT_NEAR(val(det) / 27.1e-29, 1.0, 1e-9);
    for (int k = 2; k < nv; ++k) {
        double pivot = (1 - r) * (1 + (k - 1) * r) / (1 + (k - 2) * r);
        EXPECT_NEAR(el(m, k, k, nv), std::sqrt(pivot), 1e-12) << k;
        EXPECT_LE(val(red[k - 1]), val(red[k])) << k;
    }
}

// Rxx^-1 = T T' for a general matrix: Rxx (T T') is the identity.
TEST(invert_factor, inverse_of_a_general_matrix) {
    const int nv = 5;
    std::vector<double> full = {1,   0.3, 0.2,  -0.1, 0.4, 0.3, 1,    0.5, 0.2, 0.1, 0.2,  0.5, 1,
                                0.3, 0.6, -0.1, 0.2,  0.3, 1,   -0.2, 0.4, 0.1, 0.6, -0.2, 1};
    factored f = factor(nv, full);
    ASSERT_EQ(f.rc, 0);
    for (int i = 1; i < nv; ++i)
        for (int j = 1; j < nv; ++j) {
            double s = 0.0;
            for (int k = 1; k < nv; ++k) {
                double inv = 0.0;  // (T T')[k][j]
                for (int m = std::max(k, j); m < nv; ++m)
                    inv += el(f.t, k, m, nv) * el(f.t, j, m, nv);
                s += full[i * nv + k] * inv;
            }
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
        }
    for (int i = 1; i < nv; ++i) {
        double c = 0.0;
        for (int m = i; m < nv; ++m) c += el(f.t, i, m, nv) * el(f.t, i, m, nv);
        EXPECT_NEAR(val(inverse_diagonal(f.t.data(), nv, i)), c, 1e-15);
    }
}

struct coeffs {
    double w[4], beta[4], b[4], r2;
};

coeffs coefficients(int nv, const std::vector<double>& full, const double* mean, const double* sd) {
    factored f = factor(nv, full);
    dd w[4], beta[4], b[4], r2, m[4], s[4];
    for (int i = 0; i < nv; ++i) m[i] = mean[i], s[i] = sd[i];
    compute_coefficients(nv, f.u.data(), f.t.data(), w, beta, b, m, s, &r2);
    coeffs c{};
    for (int i = 0; i < 4; ++i) c.w[i] = val(w[i]), c.beta[i] = val(beta[i]), c.b[i] = val(b[i]);
    c.r2 = val(r2);
    return c;
}

// T the identity: w = beta = r(0, i), R2 = 0.5^2 + 0.3^2 = 0.34, c[i] = 1.
TEST(compute_coefficients, uncorrelated_independents) {
    const double mean[3] = {0, 0, 0}, sd[3] = {1, 1, 1};
    coeffs c = coefficients(3, {1, 0.5, 0.3, 0.5, 1, 0, 0.3, 0, 1}, mean, sd);
    EXPECT_EQ(c.w[1], 0.5);
    EXPECT_EQ(c.w[2], 0.3);
    EXPECT_EQ(c.beta[1], 0.5);
    EXPECT_EQ(c.beta[2], 0.3);
    EXPECT_NEAR(c.r2, 0.34, 1e-16);
    EXPECT_EQ(c.b[0], 0.0);  // all means 0
}

// r01 = 0.5, r02 = 0.3, r12 = 0.6:
//   beta1 = (0.5 - 0.6 * 0.3) / 0.64 = 0.5,
//   beta2 = (0.3 - 0.6 * 0.5) / 0.64 = 0,
//   w2 = (0.3 - 0.6 * 0.5) / 0.8 = 0, w1 = 0.5, R2 = 0.25, c1 = c2 = 1/0.64.
// With means 10, 2, 4 and sds 3, 1.5, 2: b1 = 3 * 0.5 / 1.5 = 1, b2 = 0,
// b0 = 10 - 1 * 2 - 0 * 4 = 8.
TEST(compute_coefficients, two_correlated_independents) {
    const double mean[3] = {10, 2, 4}, sd[3] = {3, 1.5, 2};
    std::vector<double> full = {1, 0.5, 0.3, 0.5, 1, 0.6, 0.3, 0.6, 1};
    coeffs c = coefficients(3, full, mean, sd);
    EXPECT_NEAR(c.w[1], 0.5, 1e-15);
    EXPECT_NEAR(c.w[2], 0.0, 1e-15);
    EXPECT_NEAR(c.beta[1], 0.5, 1e-15);
    EXPECT_NEAR(c.beta[2], 0.0, 1e-15);
    EXPECT_NEAR(c.r2, 0.25, 1e-15);
    EXPECT_NEAR(c.b[1], 1.0, 1e-15);
    EXPECT_NEAR(c.b[0], 8.0, 1e-14);
    factored f = factor(3, full);
    EXPECT_NEAR(val(inverse_diagonal(f.t.data(), 3, 1)), 1 / 0.64, 1e-14);
    EXPECT_NEAR(val(inverse_diagonal(f.t.data(), 3, 2)), 1 / 0.64, 1e-14);
    // The general formulas with r02 = -0.4: beta1 = (0.5 + 0.24) / 0.64,
    // beta2 = (-0.4 - 0.3) / 0.64, w2 = -0.7 / 0.8.
    full = {1, 0.5, -0.4, 0.5, 1, 0.6, -0.4, 0.6, 1};
    c = coefficients(3, full, mean, sd);
    EXPECT_NEAR(c.beta[1], 0.74 / 0.64, 1e-15);
    EXPECT_NEAR(c.beta[2], -0.7 / 0.64, 1e-15);
    EXPECT_NEAR(c.w[2], -0.7 / 0.8, 1e-15);
    EXPECT_NEAR(c.r2, 0.25 + 0.49 / 0.64, 1e-15);
}

// Each side of the singularity limit (1e-10 on a squared pivot): a
// squared pivot of 5e-11 makes its variable singular, one of 2e-10 does
// not, for the first variable (its diagonal), the second (r12 with the
// first) and the third (r23 with the second, r13 = r12 = 0).
TEST(factor_correlations, each_side_of_the_singularity_limit) {
    const struct {
        double pivot;
        bool singular;
    } sides[] = {{5e-11, true}, {2e-10, false}};
    for (const auto [pivot, singular] : sides) {
        const double r = std::sqrt(1.0 - pivot);
        struct edge {
            int nv;
            std::vector<double> full;
            int variable;
        };
        const edge edges[] = {
            {2, {1, 0, 0, pivot}, 1},
            {3, {1, 0.1, 0.1, 0.1, 1, r, 0.1, r, 1}, 2},
            {4, {1, 0.1, 0.1, 0.1, 0.1, 1, 0, 0, 0.1, 0, 1, r, 0.1, 0, r, 1}, 3},
        };
        for (const auto& e : edges) {
            factored f = factor(e.nv, e.full);
            EXPECT_EQ(f.rc, singular ? e.variable : 0)
                << "squared pivot " << pivot << " at " << e.variable;
        }
    }
}

}  // namespace
