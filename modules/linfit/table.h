// The result tables of LINFIT: a header window whose four lines are copied to
// the report, then body rows from row 10 on, page by page; each page waits for
// a key and is then copied to the report file as text. Also the formatting of
// a number into a column it must not outgrow.
#pragma once

#include <string>

#include "stats/dd.h"

// Where a table stands on the screen.
struct table_layout {
    int left = 1;         // column of the header window and of the body rows
    int right = 78;       // last column copied to the report
    int page = 13;        // body rows of a full page
    int blank_to = 23;    // rows below the body are blanked up to this one
    int blank_cols = 80;  // cells blanked in each such row, from LEFT
    int blank_attr = 0;   // in this attribute
};

constexpr int table_first_row = 10;

// The redundancy table's narrower layout: columns 19 to 60, 12 rows a page.
constexpr table_layout redundancy_layout = {19, 60, 12, 22, 42, 0x0E};

// One table on screen and in the report file (which must be open).
class resulttable {
public:
    // Clears the screen, shows HEADER[0..3] in a window (style 2, attribute
    // 1Fh) at row 3 and LAYOUT.left, "Press Space Bar" without waiting, and
    // copies rows 4 to 8 (the header and the window's lower border) to the
    // report.
    explicit resulttable(const char* const header[4], const table_layout& layout = {});

    // TEXT on the next body row, in attribute 0Eh.
    void row(const std::string& text);
    // An empty body row.
    void blank();
    // ROW, then the end of the page when it holds a full page.
    void add(const std::string& text);
    // Body rows on the current page.
    int rows() const { return rows_; }
    // Blanks the rows below the body, waits for a key, copies the page's rows
    // to the report; the next row is again row 10. Nothing on an empty page.
    void endpage();
    // Ends the last page and appends "\n\n" to the report.
    void finish();

private:
    table_layout layout_;
    int rows_ = 0;
};

// VALUE as "%*.*f" with WIDTH and DECIMALS would print it, but never wider
// than WIDTH: a number too wide loses decimals, then goes into exponent form.
// A value that rounds to zero has no minus sign. A value that is no number
// (infinite or NaN) is shown as "undefined", right-aligned.
std::string numfield(double value, int width, int decimals);

// The same for a double-double, rounded from its exact value (hi + lo) to
// DECIMALS: the printed digits are those of the number to about 32 digits,
// not those of the nearest double. A value with a low part of 0 prints
// exactly as the double does.
std::string numfield(dd value, int width, int decimals);
