// The summary data file: its layout, the writer's dialog and the reader.
#include "data/summary.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/raw.h"
#include "data/rawhelp.h"
#include "data/reorder.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/textcode.h"
#include "stats/packed.h"

namespace {

constexpr const char* para = "\r\n\r\n";  // the end of a line and an empty line

// Appends to OUT what printf writes for F; a mean of 1e300 takes some 300
// digits, so the room is what the text needs.
__attribute__((format(printf, 2, 3))) void appendf(std::string* out, const char* f, ...) {
    va_list ap, again;
    va_start(ap, f);
    va_copy(again, ap);
    char small[64];
    int len = std::vsnprintf(small, sizeof small, f, ap);
    va_end(ap);
    if (len < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(len) < sizeof small) {
        out->append(small, static_cast<size_t>(len));
    } else {
        size_t at = out->size();
        out->resize(at + static_cast<size_t>(len) + 1);
        std::vsnprintf(out->data() + at, static_cast<size_t>(len) + 1, f, again);
        out->resize(at + static_cast<size_t>(len));
    }
    va_end(again);
}

// The BAD INPUT FILE help: the summary file could not be created.
void bad_file_help() {
    static const char* const lines[] = {
        "              BAD INPUT FILE",
        "",
        " The file that you named is improperly",
        " constructed or could not be created.  Make",
        " sure that your data medium (diskette or hard",
        " disk) is in place and has room, and that you",
        " have used a proper file name.",
    };
    helpwindow(lines, 7, 3, 5);
}

// " Would you like to store your correlations as a Summary Data disk file?"
bool store_question() {
    static const char* const lines[] = {"", " Would you like to store your correlations ",
                                        " as a Summary Data disk file?", ""};
    int key = askwindow(lines, {.attr = 0x1F, .status = 0x4F, .prompt = 4});
    return key == 'y' || key == 'Y';
}

void read_error(const char* what, int index) {
    char text[96];
    std::snprintf(text, sizeof text, "An error has occurred in reading %s # %d\n", what, index);
    // The line end is for the console; in video memory it would show as a glyph.
    stripnl(text);
    clearscreen(0);
    putat(0x0E, 10, 1, text);
    statusline(0x4F, 0, 1, 1);
}

// Reads COUNT numbers into OUT: the count read, fewer when the file ended or
// a token was not a number.
int numbers(rawfile* rf, int count, double* out) {
    std::string_view tok;
    for (int i = 0; i < count; ++i)
        if (rf->token(&tok) != 1 || !raw_number(tok, &out[i])) return i;
    return count;
}

}  // namespace

std::string summary_text(const char* header, int64_t cases, int n,
                         const char (*names)[raw_name_len + 1], const double* means,
                         const double* sds, const double* corr) {
    std::string out;
    out.reserve(static_cast<size_t>(120 + 40 * n + 20 * packed_size(n)));
    // Header and names go out in the terminal's encoding, UTF-8.
    out += text_out(header);
    out += para;
    appendf(&out, "%" PRId64 " %d S ", cases, n);
    out += para;
    for (int i = 0; i < n; ++i) {
        out += text_out(std::string_view(names[i], strnlen(names[i], raw_name_len)));
        out += ' ';
    }
    out += para;
    for (int i = 0; i < n; ++i) appendf(&out, "%0.14f ", means[i]);
    out += para;
    for (int i = 0; i < n; ++i) appendf(&out, "%0.14f ", sds[i]);
    out += para;
    for (long p = 0; p < packed_size(n); ++p) {
        if (corr[p] > 0.99999999) out += para;
        appendf(&out, "%0.15f ", corr[p]);
    }
    return out;
}

int summary_body(rawfile* rf, int n, char (*names)[raw_name_len + 1], double* means, double* sds,
                 double* corr, int* index) {
    int got = rf->names(n, names);
    if (got < n) return *index = got, 1;
    if ((got = numbers(rf, n, means)) < n) return *index = got, 2;
    if ((got = numbers(rf, n, sds)) < n) return *index = got, 3;
    const int pairs = static_cast<int>(packed_size(n));
    if ((got = numbers(rf, pairs, corr)) < pairs) return *index = got, 4;
    return 0;
}

int write_summary_file(int64_t cases, int n, const double* corr, const double* means,
                       const double* sds, const char (*names)[raw_name_len + 1]) {
    if (!store_question()) return 0;
    char name[56] = {};
    if (outputname(name) == -1) return -1;

    clearlines();
    setline(2, " Please enter one header line that");
    setline(3, " describes your correlation matrix. ");
    clearscreen(0x0E);
    window(2, 0x1F, 4, 80, 4);
    locate(12, 1);
    char header[raw_header_len + 1] = {};
    getentry(header, raw_header_len);
    // The header is one line of the file, whatever keys were typed.
    header[std::strcspn(header, "\r\n")] = 0;

    outfile out;
    if (out_open(&out, name, false) != 0) {
        bad_file_help();
        return -1;
    }
    onemoment("Your disk file is being written.");
    std::string text = summary_text(header, cases, n, names, means, sds, corr);
    bool ok = out_write(&out, text) == 0;
    if (out_close(&out, ok) != 0) {
        outfile_failed(name);
        return -1;
    }
    return 0;
}

int read_summary_file(const char* filename, int64_t* cases, int* n, double* means, double* sds,
                      double* corr, char (*names)[raw_name_len + 1]) {
    clearscreen(0);
    pleasewait(8, 80);
    putat(0x0E, 15, 21, "Your summary data file is being read.");

    rawfile rf;
    rawhead head;
    int rc = rf.begin(filename, &head, summary_counts);
    // The chooser has checked the file; it may have changed since.
    if (rc != raw_ok || head.nvars <= 0 || head.nvars > summary_max_vars) {
        input_data_error();
        return -1;
    }
    *cases = head.cases;
    *n = static_cast<int>(head.nvars);
    int index = 0;
    int group = summary_body(&rf, *n, names, means, sds, corr, &index);
    rf.close();
    // A standard deviation below 0 or a correlation outside -1..1 is no
    // value of a correlation matrix: the regression would run on nonsense.
    for (int i = 0; group == 0 && i < *n; ++i)
        if (!(sds[i] >= 0.0)) group = 3, index = i;
    for (long k = 0; group == 0 && k < packed_size(*n); ++k)
        if (!(corr[k] >= -1.0 && corr[k] <= 1.0)) group = 4, index = static_cast<int>(k);
    if (group != 0) {
        static const char* const what[] = {"", "variable name", "arithmetic mean",
                                           "standard deviation", "correlation"};
        read_error(what[group], index);
        return -1;
    }
    return retain_summary_variables(n, names, means, sds, corr);
}
