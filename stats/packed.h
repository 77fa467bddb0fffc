// Packed storage of a symmetric n x n matrix: the upper triangle, row by
// row, in n*(n+1)/2 elements. Row i holds the elements (i,i) .. (i,n-1).
#pragma once

// Position of element (i, j), 0-based, i <= j < n. Rows 0 .. i-1 take
// n + (n-1) + ... + (n-i+1) = i*n - i*(i-1)/2 places; (i, j) is the
// (j-i)th of row i. The form below is the same sum, rearranged.
constexpr long packed_index(long i, long j, long n) { return i * (n - 1) - i * (i - 1) / 2 + j; }

// Number of elements of the packed triangle.
constexpr long packed_size(long n) { return n * (n + 1) / 2; }
