// The arithmetic of a scatter plot: the cell of a value between the axis'
// minimum and maximum, the count of cases in each cell of the grid, the
// mark a count gets and the row of the line at Y = 0. Nothing here draws
// or reads keys.
#pragma once

#include <cstdint>

constexpr int plot_cols = 60;  // cells across (X)
constexpr int plot_rows = 16;  // cells up (Y)

// The cell of X among CELLS cells from MIN to MAX: MIN in the first cell,
// MAX in the last, the cells of equal width between; the middle cell when
// MIN and MAX are equal.
int plot_cell(double x, double min, double max, int cells);

// The cases of each cell, row 0 at the top (the largest Y).
struct plotgrid {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    int64_t count[plot_rows][plot_cols] = {};
    // Counts the case (X, Y), both within the axes' ranges.
    void add(double x, double y);
    void merge(const plotgrid& o);
};

// What a cell shows: 0 nothing, 1 one case, 2 two to four, 3 five or more.
int plot_mark(int64_t count);

// The row (0 at the top) of the cell that holds Y = 0, when the range of Y
// runs from below 0 to above it; else -1.
int zero_row(double ymin, double ymax);
