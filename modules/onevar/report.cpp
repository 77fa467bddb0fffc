// ONEVAR's report: one screen per variable, rows 9 to 22, copied as text into
// the report file. A row that a very large number makes wider than the
// copied 78 columns goes to the report whole, so that no digit is lost.
#include "frame/report.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "stats/moments.h"
#include "modules/onevar/onevar.h"

namespace {

constexpr int first_row = 9;
constexpr int last_row = 22;
constexpr int report_cols = 78;

// A value near the top of the range of a double takes some 300 digits, and
// a row holds two of them: the text is sized to what it needs. A value that
// rounds to zero at five decimals is shown without a minus sign.
__attribute__((format(printf, 1, 2))) std::string fmt(const char* f, ...) {
    va_list ap;
    va_start(ap, f);
    std::string out = vnumtext(f, ap);
    va_end(ap);
    return out;
}

// The missing-data code as a value is shown, left-aligned in WIDTH; "none"
// when no file named a code.
std::string code_text(const onevar_list* head, int width) {
    if (head->has_code) return fmt("%-*.5f", width, head->missing_code);
    return fmt("%-*s", width, "none");
}

// VALUE left-aligned in WIDTH with five decimals; a value beyond the range
// of a double as the word "overflow".
std::string num(double value, int width) {
    if (!std::isfinite(value)) return fmt("%-*s", width, "overflow");
    return fmt("%-*.5f", width, value);
}

std::string value_or_code(bool ok, double value, const onevar_list* head, int width) {
    return ok ? num(value, width) : code_text(head, width);
}

// The texts of rows 9 to 22 for variable V; ATTRS gets the attribute of each.
void rows_of(const onevar_list* head, const onevar_var* v, std::string* rows, int* attrs) {
    for (int i = 0; i <= last_row - first_row; ++i) attrs[i] = 0x0E;
    onestats s;
    moments_stats(v->m, &s);
    rows[0] = fmt("(%d) Variable Name = %-15s", v->number, v->name);
    if (s.constant) {
        rows[2] = "This variable is not a variable.  It's a constant.";
        attrs[2] = 0x0C;
        return;
    }
    const moments& m = v->m;
    rows[1] = fmt("Mean      = %s  Std Dev     = %s  N = %-5" PRId64, num(s.mean, 12).c_str(),
                  num(s.sd, 12).c_str(), m.n);
    rows[2] =
        fmt("SE Mean   = %s  Biased S.D. = %s", num(s.se, 12).c_str(), num(s.bsd, 12).c_str());
    rows[3] =
        fmt("Skew      = %s  Kurtosis    = %s", num(s.skew, 12).c_str(), num(s.kurt, 12).c_str());
    rows[4] = fmt("Minimum   = %s  Maximum     = %s", num(m.minimum, 12).c_str(),
                  num(m.maximum, 12).c_str());
    rows[5] = fmt("Range     = %s  Coeff of var = %s", num(s.range, 12).c_str(),
                  value_or_code(s.cv_ok, s.cv, head, 12).c_str());
    if (head->means)
        rows[6] = fmt("Geometric mean = %s  Harmonic mean  = %s",
                      value_or_code(s.geo_ok, s.geo, head, 0).c_str(),
                      value_or_code(s.harm_ok, s.harm, head, 0).c_str());
    // "%-0.5lf": the 0 is a flag that '-' overrides, so it reads "%-.5f".
    rows[8] = "Sum X   = " + num(s.sums[0], 12);
    rows[9] = fmt("Sum X^2 = %s Sum x^2 = %s", num(s.sums[1], 20).c_str(), num(s.m2, 0).c_str());
    rows[10] = fmt("Sum X^3 = %s Sum x^3 = %s", num(s.sums[2], 20).c_str(), num(s.m3, 0).c_str());
    rows[11] = fmt("Sum X^4 = %s Sum x^4 = %s", num(s.sums[3], 20).c_str(), num(s.m4, 0).c_str());
    rows[13] = "Missing value = " + code_text(head, 0);
}

}  // namespace

void onevarreport(const onevar_list* head) {
    outputdisk();
    onemoment("");
    openreport_quiet();
    std::fputs("\n\nSUMMARY STATISTICS\n\n", report);
    for (const onevar_var* v = head->first; v; v = v->next) {
        clearlines();
        setline(2, "          SUMMARY STATISTICS          ");
        clearscreen(0);
        window(2, 0x1F, 3, 20, 3);
        std::string rows[last_row - first_row + 1];
        int attrs[last_row - first_row + 1];
        rows_of(head, v, rows, attrs);
        for (int i = 0; i <= last_row - first_row; ++i)
            if (!rows[i].empty()) putat(attrs[i], first_row + i, 1, rows[i]);
        for (int i = 0; i <= last_row - first_row; ++i) {
            if (static_cast<int>(rows[i].size()) > report_cols)
                std::fprintf(report, "%s\n", rows[i].c_str());
            else
                screendump(first_row + i, 1, first_row + i, report_cols, report);
        }
        std::fputs("\n\n", report);
        reportpage();
        statusline(0x30, 0, 1, 1);
    }
    onemoment("");
    // A write that failed on the way must not pass for a complete report.
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();
}
