// Scatter plot cells, counts, marks and the line at Y = 0, from tables.
#include "modules/freqdist/grid.h"

#include <gtest/gtest.h>

namespace {

TEST(freqdist_grid, cells_put_the_extremes_at_the_ends) {
    struct row {
        double x, min, max;
        int cells, cell;
    } rows[] = {
        {0, 0, 10, 60, 0},
        {10, 0, 10, 60, 59},
        {5, 0, 10, 60, 30},
        {9.99, 0, 10, 60, 59},
        {0.17, 0, 10, 60, 1},
        {3, 3, 3, 60, 30},
        {-1, -1, 1, 16, 0},
        {0, -1, 1, 16, 8},
        {1, -1, 1, 16, 15},
        {0, -1e308, 1e308, 16, 8},
        {1e308, -1e308, 1e308, 16, 15},
    };
    for (const row& r : rows) EXPECT_EQ(plot_cell(r.x, r.min, r.max, r.cells), r.cell) << r.x;
}

TEST(freqdist_grid, counts_on_a_small_grid) {
    plotgrid g;
    g.xmin = 0;
    g.xmax = 60;
    g.ymin = 0;
    g.ymax = 16;
    // Three cases in the corner of the smallest values, one at the largest,
    // one in the middle.
    for (int i = 0; i < 3; ++i) g.add(0.5, 0.5);
    g.add(60, 16);
    g.add(30.5, 8.5);
    plotgrid h = g;
    h.add(0.2, 0.9);  // the same cell again
    g.merge(h);
    EXPECT_EQ(g.count[plot_rows - 1][0], 7);
    EXPECT_EQ(g.count[0][plot_cols - 1], 2);
    EXPECT_EQ(g.count[plot_rows - 1 - 8][30], 2);
    int64_t total = 0;
    for (const auto& row : g.count)
        for (int64_t c : row) total += c;
    EXPECT_EQ(total, 11);
}

TEST(freqdist_grid, marks_and_the_zero_line) {
    const int marks[] = {0, 1, 2, 2, 2, 3, 3};
    for (int c = 0; c <= 6; ++c) EXPECT_EQ(plot_mark(c), marks[c]) << c;
    EXPECT_EQ(zero_row(-1, 1), plot_rows - 1 - 8);
    EXPECT_EQ(zero_row(-3, 1), 3);  // 0 in cell 12 of 16 from the bottom
    EXPECT_EQ(zero_row(0, 5), -1);
    EXPECT_EQ(zero_row(-5, -1), -1);
    EXPECT_EQ(zero_row(-5, 0), -1);
}

}  // namespace
