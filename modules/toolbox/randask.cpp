// Questions and output screens of the random utilities.
#include "modules/toolbox/randask.h"

#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "modules/toolbox/randint_sample.h"
#include "stats/rand48.h"

namespace {

constexpr int answer_row = 10;
constexpr int answer_col = 8;
constexpr int field_width = 20;  // the number field's 19 characters and the cursor

// The printer prompt once more, now with F10 offered as the way out, since
// the printer did not open. Returns -1 for F10.
int printeragain() {
    static const char* const lines[] = {"", " Turn on your printer and load paper. ", ""};
    return askwindow(lines, {.attr = 0x4F, .status = 0x1F, .hints = 2}) == '*' ? -1 : 0;
}

}  // namespace

void question(const char* const* lines, int n, int attr, int prompt) {
    clearlines();
    for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
    clearscreen(0x0E);
    window(2, attr, 4, 8, n);
    statusline(0x30, 0, 0, prompt);
    locate(answer_row, answer_col);
}

double askdigits() {
    for (;;) {
        // What was typed before is blanked, so that the new answer is not
        // read together with the digits of the old one.
        fillcells(0x0E, answer_row, answer_col, field_width, ' ');
        locate(answer_row, answer_col);
        double v = 0;
        if (getdigits(&v) == 0) return v;
    }
}

void askseed() {
    static const char* const lines[] = {" Please enter a value to seed ",
                                        " the random number generator."};
    question(lines, 2, 0x4F, 8);
    rng_seed(seedvalue(askdigits()));
}

int openoutput(outfile* out, const char* name, bool append) {
    while (out_open(out, name, append) != 0) {
        if (!isprinter(name)) {
            outfile_failed(name, append);
            return -1;
        }
        if (printeragain() != 0) return -1;
    }
    return 0;
}
