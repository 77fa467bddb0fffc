// Conversion of whole numbers between bases 2 to 36 (option E): the bases,
// then any number of values converted with them, until the user asks for
// new bases or leaves. The arithmetic is in bases_convert.
#include <algorithm>
#include <cstdio>
#include <string>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/toolbox/bases_convert.h"
#include "modules/toolbox/toolbox.h"

namespace {

// Draws the form with both bases blank. With top 5 the b1 label falls on row 10 and the b2 label
// on row 11, the rows base_conversions uses for its cursor and for putbase, so a change to the
// lines must keep them there.
void drawscreen() {
    static const char* const lines[] = {"",
                                        " NUMERIC BASE CONVERSIONS  ",
                                        "",
                                        " Convert numeric values",
                                        " from base, b1 =",
                                        " to base,   b2 =",
                                        ""};
    askwindow(lines, {.attr = 0x1F, .top = 5, .clear = 0x0A, .hints = 2, .wait = 0});
}

// FORMAT carries the label and takes one double. Both labels are 17 characters up to the number,
// which starting at column 27 puts it at column 44, where the user typed it. B has passed
// properbase, so it needs two digits at most.
void putbase(int row, const char* format, double b) {
    char text[40];
    std::snprintf(text, sizeof text, format, b);
    putat(0x1F, row, 27, text);
}

void basehelp() {
    static const char* const first[] = {
        " This procedure allows you to convert ", " any number from one base to another.",
        " For example, if you wish to convert",   " the number 1025 from octal (base 8)",
        " to hexidecimal (base 16), you need",    " only enter b1 = 8, b2 = 16 and then",
        " enter the value to be converted,",      " e.g., 1025."};
    static const char* const second[] = {" You may enter any base from 2 to 36.",
                                         " Digit symbols for the values to be",
                                         " converted can range from 0 through Z. "};
    helpwindow(first, 8, 3, 3, 0x30);
    helpwindow(second, 3, 10, 5, 0x30);
}

void improper() {
    static const char* const lines[] = {"", " You have entered an improper ",
                                        " base value.  The base value", " can range from 2 to 36.",
                                        ""};
    askwindow(lines, {.attr = 0x4F, .clear = -1});  // over the conversion screen
}

// The two empty lines in the middle leave room for the notes: with top 8 they are rows 11 and 12.
// TEXT appears in capitals even though it was refused, because frombase converts the letters
// before it checks the digits.
void nosuch(const char* text, double b1) {
    static const char* const lines[] = {"", " There is no such number as ", "", "", ""};
    char value[40], base[40];
    std::snprintf(value, sizeof value, " %15s", text);
    std::snprintf(base, sizeof base, " in base, b1 = %2.0f", b1);
    const promptnote notes[] = {{0x4F, 11, 26, value}, {0x4F, 12, 26, base}};
    askwindow(lines, {.attr = 0x4F, .top = 8, .left = 25, .notes = notes, .nnotes = 2});
}

// The result window. A result of more than 15 digits (a large value in base
// 2 has up to 42) widens its field and the window instead of being cut.
void showresult(const char* text, double b1, const std::string& result, double b2) {
    int field = std::max<int>(15, static_cast<int>(result.size()));
    // The width is the field plus a space on each side, but at least 30, since the longest caption
    // takes 29 characters. A 42-digit result makes it 44, which still fits line[64].
    std::string blanks(static_cast<size_t>(std::max(30, field + 2)), ' ');
    clearlines();
    setline(1, blanks.c_str());
    clearscreen(0);
    window(2, 0x1F, 5, 24, 4);
    char line[64];
    std::snprintf(line, sizeof line, " The input base %-2.0f value of ", b1);
    putat(0x1F, 6, 25, line);
    std::snprintf(line, sizeof line, " %*s ", field, text);
    putat(0x1F, 7, 25, line);
    std::snprintf(line, sizeof line, " equals the base %-2.0f value of ", b2);
    putat(0x1F, 8, 25, line);
    std::snprintf(line, sizeof line, " %*s ", field, result.c_str());
    putat(0x1F, 9, 25, line);
    statusline(0x30, 0, 1, 1);
}

// " Change either base? ": 1 for new bases, 0 for another value with the
// same bases, -1 to leave.
int changebase() {
    for (;;) {
        static const char* const lines[] = {"", " Change either base? ", ""};
        int key = askwindow(lines, {.attr = 0x4F, .hints = 1, .prompt = 4});
        if (key == '*') return -1;
        if (key == '?') {
            basehelp();
            continue;
        }
        // Any key other than y or Y, '*' and '?' counts as no and keeps the bases.
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

}  // namespace

// The outer loop reads b1, the first inner loop reads b2 until it is proper, and the second
// converts values with that pair. The return codes 42 and 63 are the character codes of '*' and
// '?'.
void base_conversions() {
    double b1 = 0, b2 = 0;
    for (;;) {
        drawscreen();
        locate(10, 44);
        int rc = getdecimal(&b1);
        if (rc == 42) return;
        if (rc == 63) {
            basehelp();
            continue;
        }
        if (!properbase(b1)) {
            improper();
            continue;
        }
        // Help or a bad b2 repeats only this loop, so b1 is kept. The form is redrawn at the end
        // of such a pass with b1 filled in again; the first pass needs no redraw, as b1 still
        // stands where it was typed.
        for (;;) {
            locate(11, 44);
            rc = getdecimal(&b2);
            if (rc == 42) return;
            if (rc == 63)
                basehelp();
            else if (!properbase(b2))
                improper();
            else
                break;
            drawscreen();
            putbase(10, " from base, b1 = %2.0f", b1);
            putat(0x1F, 11, 27, " to base,   b2 = ");
        }
        for (;;) {
            drawscreen();
            putbase(10, " from base, b1 = %2.0f", b1);
            putbase(11, " to base,   b2 = %2.0f", b2);
            putat(0x0E, 15, 1, "What value do you wish to convert?");
            locate(15, 40);
            // Eight symbols and the terminating zero, matching the limit given to getentry.
            char text[9];
            getentry(text, 8);
            // Here '*' goes back to asking for new bases, whereas at the base prompts it leaves
            // the procedure. It is tested before frombase, which would refuse it as a digit.
            if (text[0] == '*') break;
            double value = 0;
            // The casts lose nothing, because properbase let only whole numbers through. An empty
            // entry is accepted as 0.
            if (frombase(text, static_cast<int>(b1), &value) != 0) {
                nosuch(text, b1);
                continue;
            }
            showresult(text, b1, tobase(value, static_cast<int>(b2)), b2);
            int change = changebase();
            if (change < 0) return;
            // With 0 the loop goes on to the next value with the same bases.
            if (change > 0) break;
        }
    }
}
