// Report file and output destination.
#include "frame/report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/video.h"

// Appends results to a text work file and runs the dialogs that pick an output destination. The
// open calls and closereport share the handle `report`: an open sets it, a close clears it, and
// each open needs its close before the next. outputname loops over the name prompt, the printer
// test and a trial open, and passes an existing name to overwrite_ok. That draws the question
// through overwrite_warning and its help through caution_help. The chosen name comes back in the
// caller's buffer, still to be opened.
FILE* report = nullptr;

const char* reportname() { return outdrive == 0 ? "b:printer.wrk" : "printer.wrk"; }

namespace {

// The report file takes the text in the code page and stores it in UTF-8:
// a stream whose writes map every byte from 80h on to its character's
// UTF-8 before they go on to the file (and are flushed there, so that a
// failed write shows in the report's own error flag at once).
ssize_t report_write(void* cookie, const char* buf, size_t n) {
    FILE* f = static_cast<FILE*>(cookie);
    std::string text = cp437_to_utf8(std::string_view(buf, n));
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0)
        return -1;
    return static_cast<ssize_t>(n);
}

// The private file under the report's stream (see openreport_quiet),
// which closereport adds to the report file or drops.
FILE* privfile = nullptr;

// The report could not be written whole: nothing of it is added.
void dropreport() {
    FILE* f = report;
    report = nullptr;
    std::fclose(f);
    dev_report_drop(privfile);
    privfile = nullptr;
}

}  // namespace

// The report is written to a private file beside the report file as it is
// shown, and added to the report file whole when it is closed (or when a
// signal or an exit ends the program), so that reports of programs running
// side by side never mix, and a full disk is found at the page it meets.
void openreport_quiet() {
    // A report held by holdreport goes on where it stopped.
    FILE* f = privfile ? privfile : dev_report_begin(reportname());
    if (!f) fatal("Can't open the PRINTER.WRK file", 1);
    cookie_io_functions_t io = {};
    io.write = report_write;
    report = fopencookie(f, "a", io);
    if (!report) {
        dev_report_drop(f);
        fatal("Can't open the PRINTER.WRK file", 1);
    }
    // Unbuffered: every text is in the private file as soon as it is
    // written, so that a signal adds all that was shown.
    std::setvbuf(report, nullptr, _IONBF, 0);
    privfile = f;
}

void openreport() {
    outputdisk();
    openreport_quiet();
}

void holdreport() {
    if (!report) return;
    if (std::fflush(report) != 0 || std::ferror(report)) {
        dropreport();
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    std::fclose(report);
    report = nullptr;
}

void closereport(bool ignore_failure) {
    if (!report && !privfile) return;
    if (!report) {
        // A held report.
        FILE* f = privfile;
        privfile = nullptr;
        if (dev_report_end(f) != 0 && !ignore_failure) fatal("Can't close the PRINTER.WRK file", 1);
        return;
    }
    if (std::fflush(report) != 0 || std::ferror(report)) {
        dropreport();
        if (!ignore_failure) fatal("Can't close the PRINTER.WRK file", 1);
        return;
    }
    std::fclose(report);
    report = nullptr;
    FILE* f = privfile;
    privfile = nullptr;
    if (dev_report_end(f) != 0 && !ignore_failure) fatal("Can't close the PRINTER.WRK file", 1);
}

void screendump(int top, int left, int bottom, int right, FILE* file) {
    for (int row = top; row <= bottom; ++row) {
        char line[82];
        int n = 0;
        for (int col = left; col <= right && n < 80; ++col) {
            // Letters and symbols are kept (the report file stores them as
            // UTF-8); frames, blocks and control codes are dropped.
            uint8_t c = video_char(row, col);
            if (cp437_textual(c)) line[n++] = static_cast<char>(c);
        }
        line[n++] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(n), file);
    }
    if (file == report) reportpage();
}

void reportpage() {
    // The report's page is on the disk once it is shown; a full disk ends
    // the program here, before the next page, and the report file keeps
    // what it held.
    if (report && (std::fflush(report) != 0 || std::ferror(report))) {
        dropreport();
        fatal("Can't write the PRINTER.WRK file", 1);
    }
}

void printerready(int top, int left) {
    const char* const lines[] = {"", " Turn on your printer and load paper. ", ""};
    askwindow(lines, {.attr = 0x4F, .top = top, .left = left, .status = 0x1F});
}

int overwrite_warning(const char* const lines[4], const char* name) {
    clearlines();
    setline(2, lines[0]);
    setline(4, lines[1]);
    setline(5, lines[2]);
    setline(7, lines[3]);
    clearscreen(0);
    // Left 80 can never fit, so window centres the box: with the longest output_warning line of 35
    // characters it starts at column (80 - 35) / 2 = 22. Its bottom border is on row 4 + 8 + 1 =
    // 13, clear of the name on row 16.
    window(2, 0x4F, 4, 80, 8);
    // The cleared screen is black on black, and console output keeps the
    // attribute of its cells: the name gets a visible one first.
    fillcells(0x0E, 16, 23, static_cast<int>(std::strlen(name)), ' ');
    locate(16, 23);
    con_puts(name);
    return statusline(0x30, 1, 1, 4);
}

namespace {

// The warning and CAUTION help texts of the output file dialogs.
const char* const output_warning[4] = {
    "  WARNING WARNING WARNING WARNING", " You already have an existing file ",
    " with the name shown below.", " Do you wish to write over it?"};
const char* const output_title = "               CAUTION: POSSIBLE FILE DESTRUCTION";
const char* const output_query = " 'n' or 'N' to the query. If you answer by pressing 'y' or 'Y' ";

}  // namespace

void caution_help(const char* title, const char* query) {
    const char* const lines[] = {
        title,
        "",
        " There currently exists a file that has the same name as that",
        " which you designated to be your 'output' file. If you do not",
        " want the existing file to be destroyed, respond by pressing",
        query,
        " the currently existing named file will be overwritten.",
        "",
        " There will be no further warning.",
    };
    askwindow(lines, {.attr = 0x0B, .top = 3, .left = 8});
}

void caution_help() { caution_help(output_title, output_query); }

int overwrite_ok(const char* const warning[4], const char* name, const char* title,
                 const char* query) {
    for (;;) {
        int key = overwrite_warning(warning, name);
        if (key == '?') {
            caution_help(title, query);
            // The next pass clears and redraws the whole warning, so nothing of the help window
            // stays behind.
            continue;
        }
        if (key == '*') return -1;
        // Every key other than y or Y counts as no, so a stray key cannot lead to overwriting.
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

int overwrite_ok(const char* name) {
    return overwrite_ok(output_warning, name, output_title, output_query);
}

int outputname(char* buffer) {
    static const promptnote notes[] = {
        {0x0A, 16, 8, "Press * <cr> to exit."},
        {0x0A, 18, 8, "Enter PRN to send ouput to your printer."},
    };
    for (;;) {
        nameprompt(buffer, " Enter the name of your OUTPUT file ", "        (Include drive-path)",
                   8, 2, 12, notes, 2);
        if (buffer[0] == '*') return -1;
        if (dev_isprinter(buffer)) {
            printerready(25, 80);
            return 0;
        }
        // Opening for reading tests for the file without changing it; a name that does not open is
        // accepted without a question.
        FILE* f = dev_fopen(buffer, "r");
        if (!f) return 0;
        std::fclose(f);
        int ok = overwrite_ok(buffer);
        // An answer of 0 falls through to the name prompt again; 1 becomes success and -1 is
        // passed on.
        if (ok != 0) return ok == 1 ? 0 : -1;
    }
}
