// Random normal variables written as a raw data file (option D): a new file
// with its header records, or cases added to the end of an existing one.
#include <cstdio>
#include <string>

#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/textcode.h"
#include "modules/toolbox/normdev_data.h"
#include "modules/toolbox/randask.h"
#include "modules/toolbox/toolbox.h"

namespace {

constexpr int entry_max = 50;
constexpr int header_max = 80;
constexpr size_t chunk = 1 << 16;  // text gathered before each write

// A question answered in a text field at row 10, column 8.
void askentry(const char* text, int attr, char* buf) {
    const char* lines[] = {"", text, ""};
    question(lines, 3, attr, 8);
    getentry(buf, entry_max);
}

// A count read as atoi reads it, asked again (the field blanked) until it
// lies from 1 to MAX.
int askcount(const char* text, int attr, int max) {
    const char* lines[] = {"", text, ""};
    question(lines, 3, attr, 8);
    for (;;) {
        char buf[entry_max + 1];
        getentry(buf, entry_max);
        int n = atoi16(buf);
        if (n >= 1 && n <= max) return n;
        fillcells(0x0E, 10, 8, entry_max + 1, ' ');
        locate(10, 8);
    }
}

// The output file name, with the overwrite warning for a new sample (added
// cases never ask). Returns 0 with a name, -1 when the run ends.
int normname(char* name, bool append) {
    static const promptnote notes[] = {{0x0E, 18, 23, "Enter PRN to send ouput to your printer."}};
    static const char* const warning[4] = {
        "  WARNING WARNING WARNING WARNING  ", " You already have an existing file",
        " with the name shown below.", " Do you wish to write over it?"};
    for (;;) {
        if (nameprompt(name, " Enter the name of your OUTPUT file ", "        (Include drive-path)",
                       21, 2, 12, notes, 1) < 0)
            return -1;
        if (isprinter(name)) {
            printerready(25, 80);
            return 0;
        }
        FILE* f = dosopen(name, "r");
        if (!f) return 0;
        std::fclose(f);
        if (append) return 0;
        int answer = overwrite_ok(warning, name,
                                  "               CAUTION: POSSIBLE FILE DESTRUCTION              ",
                                  " 'n' or 'N' to the query. If you answer by pressing 'y' or 'Y'");
        if (answer != 0) return answer == 1 ? 0 : -1;
    }
}

// One run of either option: the six questions, the file name, the seed,
// then the file written in one pass.
void run(bool append) {
    int cases = askcount(" How many cases do you want? ", 0x1F, 32767);
    int vars = askcount(" How many variables do you want? ", 0x4F, normdev_max_vars);
    char buf[entry_max + 1];
    askentry(" Enter the population mean ", 0x1F, buf);
    double mean = numval(buf);
    askentry(" Enter the population standard deviation ", 0x4F, buf);
    double sd = numval(buf);
    char header[header_max + 1];
    {
        const char* lines[] = {"", " Enter a header for your output file ", ""};
        question(lines, 3, 0x4F, 6);
        locate(10, 1);
        getentry(header, header_max);
    }
    askentry(" Enter a missing values code. ", 0x4F, buf);
    double missing = numval(buf);
    char name[56];
    if (normname(name, append) != 0) return;
    askseed();
    outfile out;
    if (openoutput(&out, name, append) != 0) return;
    clearscreen(0);
    pleasewait(8, 80);
    putat(0x0E, 15, 29, "I am writing your file");
    std::string text;
    // The header typed goes out in the terminal's encoding, UTF-8.
    if (!append) text = text_out(normdev_head(header, cases, vars, missing));
    bool ok = true;
    for (int i = 0; i < cases && ok; ++i) {
        normdev_case(&text, vars, mean, sd);
        if (text.size() >= chunk) {
            ok = out_write(&out, text) == 0;
            text.clear();
        }
    }
    if (ok) ok = out_write(&out, text) == 0;
    if (out_close(&out, ok) != 0) {
        outfile_failed(name, append);
        return;
    }
    static const char* const lines[] = {"", " Your output file is written ", ""};
    askwindow(lines, {.attr = 0x1F});
}

void new_sample() { run(false); }
void add_cases() { run(true); }

}  // namespace

void normal_variables() {
    static const char* const lines[] = {" A  Start a new random sample  ",
                                        " B  Add cases to a sample"};
    static const utility_option options[] = {{'a', new_sample}, {'b', add_cases}};
    static const char* const help[3] = {" Detailed instructions for use of  this  NORMDEV ",
                                        " facilty are contained in the User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 2, " RANDOM NORMAL VARIABLES ", 12, options, 2, help);
}
