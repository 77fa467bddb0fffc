// Random integers, sampled with or without replacement (option C): the
// range and count questions, the drawing, and the output menu that sends one
// sample to the screen, the printer or a disk file as often as wanted.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/toolbox/randask.h"
#include "modules/toolbox/randint_sample.h"
#include "modules/toolbox/toolbox.h"

namespace {

int32_t sample[sample_max];

void writingscreen() {
    clearscreen(0);
    pleasewait(8, 80);
    putat(0x0E, 15, 28, "I am writing your integers");
}

// Screen output: the values through the console from row 3, scrolling as
// needed.
void toscreen(int k) {
    clearscreen(0x0E);
    locate(3, 1);
    std::string text = sampletext(sample, k) + "\n\n";
    for (char c : text) {
        if (c == '\n') putch('\r');
        putch(static_cast<uint8_t>(c));
    }
    statusline(0x30, 0, 1, 1);
}

// Writes TEXTS to the open output, waiting for a new sheet between two of
// them; then finishes the output and reports a failure.
void finish(outfile* out, const char* name, const std::vector<std::string>& texts) {
    writingscreen();
    bool ok = true;
    for (size_t i = 0; i < texts.size() && ok; ++i) {
        if (i > 0) {
            clearscreen(0);
            putat(0x0E, 15, 30, "Insert a new page");
            statusline(0x30, 0, 1, 1);
            writingscreen();
        }
        ok = out_write(out, texts[i]) == 0;
    }
    if (out_close(out, ok) != 0) outfile_failed(name);
}

void toprinter(int k) {
    printerready(25, 80);
    outfile out;
    if (openoutput(&out, "PRN", false) != 0) return;
    finish(&out, "PRN", printpages(sample, k));
}

void todisk(int k) {
    char name[56];
    if (outputname(name) != 0) return;
    outfile out;
    if (openoutput(&out, name, false) != 0) return;
    finish(&out, name, {sampletext(sample, k)});
}

void outputmenu(int k) {
    for (;;) {
        static const char* const lines[] = {" Send output to: ", "", " A  Screen", " B  Printer",
                                            " C  Disk File"};
        int key = askwindow(
            {.lines = lines, .n = 5, .attr = 0x1F, .top = 4, .left = 8, .hints = 1, .prompt = 9});
        if (key == '*') return;
        if (key == '?')
            menuassist();
        else if (key == 'a' || key == 'A')
            toscreen(k);
        else if (key == 'b' || key == 'B')
            toprinter(k);
        else if (key == 'c' || key == 'C')
            todisk(k);
    }
}

void toomany(const char* const* lines, int n) {
    clearlines();
    for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
    clearscreen(0);
    window(2, 0x4F, 4, 8, n);
}

// One run: seed, range and count (a refused count starts again from the
// seed), the drawing, then the output menu.
void run(bool replace) {
    static const char* const start_lines[] = {" Enter the starting  value ",
                                              " for the range of integers", " you wish to use."};
    static const char* const end_lines[] = {" Enter  the  ending  value ",
                                            " for the range of integers", " you wish to use."};
    static const char* const count_lines[] = {
        " How many  integers would ", " you like to obtain  from", " the range you specified?"};
    static const char* const max_lines[] = {" You have requested too many ",
                                            " values.  Please try again."};
    static const char* const range_lines[] = {" You requested too many integers.",
                                              " Expand your range or reduce the",
                                              " number of requested integers."};
    double s, e, k;
    for (;;) {
        askseed();
        // The start must leave room for an ending value, or the next
        // question could never be answered.
        question(start_lines, 3, 0x1F, 8);
        do s = askdigits();
        while (s < 1 || s >= range_top);
        question(end_lines, 3, 0x4F, 8);
        do e = askdigits();
        while (e <= s || e > range_top);
        question(count_lines, 3, 0x1F, 8);
        k = askdigits();
        int check = samplecheck(k, static_cast<int32_t>(s), static_cast<int32_t>(e));
        if (check == 0) break;
        if (check == 1) {
            toomany(max_lines, 2);
            char text[48];
            std::snprintf(text, sizeof text, "Maximum number of integers = %d", sample_max);
            putat(0x0E, 4, 9, text);
        } else {
            toomany(range_lines, 3);
        }
        statusline(0x30, 0, 1, 1);
    }
    clearscreen(0);
    pleasewait(8, 80);
    putat(0x0E, 15, 28, "I am drawing your sample");
    int n = static_cast<int>(k);
    drawsample(sample, n, static_cast<int32_t>(s), static_cast<int32_t>(e), replace);
    outputmenu(n);
}

void without_replacement() { run(false); }
void with_replacement() { run(true); }

}  // namespace

void random_integers() {
    static const char* const lines[] = {"", " A  Sample Without Replacement ",
                                        " B  Sample With Replacement", ""};
    static const utility_option options[] = {{'a', without_replacement}, {'b', with_replacement}};
    static const char* const help[3] = {" Detailed instructions for use of this INTEGERS ",
                                        " facilty are contained in the User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 4, " RANDOM INTEGERS ", 15, options, 2, help);
}
