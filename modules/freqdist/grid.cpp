// Scatter plot cells.
#include "modules/freqdist/grid.h"

#include <cmath>

// Maps values to cells of a fixed grid, counts cases per cell and grades the counts into marks.
// plotgrid's add and zero_row flip the Y cell alike, so the zero line fits the counts.
int plot_cell(double x, double min, double max, int cells) {
    if (!(max > min)) return cells / 2;
    double d = max - min, at;
    // Values of both signs near the top of the range: halves do not overflow.
    if (std::isfinite(d))
        at = (x - min) / d * cells;
    else
        at = (x * 0.5 - min * 0.5) / (max * 0.5 - min * 0.5) * cells;
    // The negated test also sends a NaN to cell 0 before the cast to int.
    if (!(at > 0.0)) return 0;
    return at < cells ? static_cast<int>(at) : cells - 1;
}

void plotgrid::add(double x, double y) {
    const int c = plot_cell(x, xmin, xmax, plot_cols);
    // With 16 rows, ymax has cell 15 and so row 0.
    const int r = plot_rows - 1 - plot_cell(y, ymin, ymax, plot_rows);
    ++count[r][c];
}

void plotgrid::merge(const plotgrid& o) {
    for (int r = 0; r < plot_rows; ++r)
        for (int c = 0; c < plot_cols; ++c) count[r][c] += o.count[r][c];
}

int plot_mark(int64_t count) {
    if (count <= 0) return 0;
    if (count == 1) return 1;
    return count <= 4 ? 2 : 3;
}

int zero_row(double ymin, double ymax) {
    if (!(ymin < 0.0 && ymax > 0.0)) return -1;
    return plot_rows - 1 - plot_cell(0.0, ymin, ymax, plot_rows);
}
