// The one chooser of raw and summary data files.
#include "data/chooser.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "data/rawhelp.h"
#include "data/summary.h"
#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

namespace {

// The first screen of the chooser when the file does not open. Returns 0 to
// ask for the name again, -1 when the user left.
int nofile_screen(const char* name, const filekind& kind) {
    char shown[96];
    std::snprintf(shown, sizeof shown, kind.name_format, name);
    static const char* const lines[] = {"", " The input file shown below does ",
                                        " not exist. Please provide a new", " file name or exit.",
                                        ""};
    const promptnote note = {0x0E, 14, 23, shown};
    for (;;) {
        int key =
            askwindow(lines, {.attr = 0x4F, .top = 5, .hints = 1, .notes = &note, .nnotes = 1});
        if (key == '?') {
            nofilehelp();
            continue;
        }
        return key == '*' ? -1 : 0;
    }
}

// The file is not of the kind's type. Returns 0 to ask for the name again,
// -1 to leave.
int improper_screen(const filekind& kind) {
    static const char* const lines[] = {"", " You have read an improper ", " type of data file.",
                                        ""};
    int key = askwindow(lines, {.attr = 0x4F, .top = 4, .hints = 1});
    if (key == '?') {
        kind.improper_help();
        return 0;
    }
    return key == '*' ? -1 : 0;
}

// The file holds more variables than a file of the kind may. Returns 0 to
// ask for the name again, -1 to leave.
int too_many_screen(const filekind& kind) {
    const char* const lines[] = {"", kind.limit_line, "", ""};
    char text[64];
    std::snprintf(text, sizeof text, " no more than %3d variables. ", kind.limit);
    const promptnote note = {0x4F, 7, 25, text};
    for (;;) {
        int key =
            askwindow(lines, {.attr = 0x4F, .top = 4, .hints = 1, .notes = &note, .nnotes = 1});
        if (key == '?') {
            too_many_help();
            continue;
        }
        return key == '*' ? -1 : 0;
    }
}

// Describes the file and asks for confirmation: 1 yes, 0 no, -1 leave.
int confirm_screen(const rawhead& head, const filekind& kind) {
    for (;;) {
        clearlines();
        setline(1, "                                        ");
        setline(4, " the header:");
        clearscreen(0);
        window(2, 0x4F, 4, 80, 5);
        char text[96];
        std::snprintf(text, sizeof text, " You have read a file with %5" PRId64 " cases  ",
                      head.cases);
        putat(0x4F, 6, 21, text);
        std::snprintf(text, sizeof text, " and %3" PRId64 " variables. It is described by  ",
                      head.nvars);
        putat(0x4F, 7, 21, text);
        // A header of 79 or 80 characters would start left of column 1.
        int len = static_cast<int>(std::strlen(head.header));
        putat(0x0E, 12, std::max(1, (80 - len) / 2), head.header);
        clearlines();
        setline(2, "       Is that the file you want?      ");
        window(2, 0x4F, 14, 80, 3);
        int key = statusline(kind.confirm_attr, 1, 1, 4);
        if (key == '?') {
            accessedhelp();
            continue;
        }
        if (key == '*') return -1;
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

void raw_close_failed() {
    clearscreen(0);
    locate(10, 30);
    cputs("Infile was not closed");
    rawkey();
}

void summary_close_failed() {
    clearscreen(0);
    putat(0x0E, 15, 25, "The input file was not closed.");
    statusline(0x4F, 0, 1, 1);
}

}  // namespace

const filekind raw_kind = {
    raw_counts, raw_type, raw_max_vars,       " A raw data file may contain ",
    "%s",       0x30,     improper_file_help, raw_close_failed,
};

const filekind summary_kind = {
    summary_counts, 'S',  summary_max_vars,      " A summary data file may contain ",
    " %15s ",       0x4F, summary_improper_help, summary_close_failed,
};

void summary_improper_help() {
    static const char* const lines[] = {
        "              IMPROPER INPUT FILE",
        "",
        " You have tried to input a file other than a",
        " 'summary' data file.  Most likely it is a 'raw'",
        " data file.  Check the type of the file that you",
        " wish to use: its second line must hold an S.",
    };
    helpwindow(lines, 6, 3, 5);
}

int open_data_file(char* filename, const filekind& kind) {
    const char lower = static_cast<char>(kind.type - 'A' + 'a');
    for (;;) {
        if (inputname(filename) == -1) return -1;
        rawfile rf;
        rawhead head;
        int rc = rf.begin(filename, &head, kind.counts);
        if (rc == raw_nomem) {
            no_memory_help();
            return -1;
        }
        if (rc == raw_cantopen) {
            if (nofile_screen(filename, kind) == -1) return -1;
            continue;
        }
        // A file without variables passes the counts line but has no cases.
        if (rc != raw_ok || head.nvars <= 0) {
            input_data_error();
            rf.close();
            continue;
        }
        // A pipe stays open, with its header read, for the reading that
        // follows: it could not be read from the start again.
        if (rf.park() != 0) {
            kind.close_failed();
            return -1;
        }
        if (head.type != kind.type && head.type != lower) {
            if (improper_screen(kind) == -1) return -1;
            continue;
        }
        int answer = confirm_screen(head, kind);
        if (answer == -1) return -1;
        if (answer == 0) continue;
        if (head.nvars > kind.limit) {
            if (too_many_screen(kind) == -1) return -1;
            continue;
        }
        return 0;
    }
}

int open_raw_file(char* filename) { return open_data_file(filename, raw_kind); }

int open_summary_file(char* filename) { return open_data_file(filename, summary_kind); }
