// The shared screens. Texts keep their leading and trailing blanks: they set
// the width and centring of the windows.
#include "frame/screens.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/sys.h"

namespace {

// Hint row 0 offers neither help nor exit, and the key that ends the wait is dropped, so callers
// cannot tell which one was pressed.
void wait_space(int attr) { statusline(attr, 0, 1, 1); }

}  // namespace

// Entry i of the caller's array goes to screen line i + 1, since window draws from entry 1 on. The
// screen is not cleared first, so the help lies over what was there. N may be at most 20, as
// window cuts further lines.
void helpwindow(const char* const* lines, int n, int top, int left, int status_attr) {
    clearlines();
    for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
    window(2, 0x0B, top, left, n);
    wait_space(status_attr);
}

void menuassist() {
    static const char* const lines[] = {
        "   M E N U    A S S I S T A N C E",    "",
        " Press the space bar.  Then press   ", " one of the capital letters beside",
        " the option you wish to use.",
    };
    helpwindow(lines, 5, 3, 5);
}

// The box and the year are placed separately from the same TOP and LEFT. A box that does not fit
// is moved by window while the year is not, so TOP may be at most 16 (16 + 5 + 2 = 23).
void noticebox(const char* year, int top, int left) {
    clearlines();
    // The 16th to 19th characters of the first line are the gap for the year.
    setline(1, " Copyright (C)      The TARN Statistical Press  ");
    setline(2, "");
    setline(3, " The TARN Statistical Press");
    setline(4, " Post Office Box 4040");
    setline(5, " Highmoor Tarn, Northfell  NF4 0TS");
    window(2, 0x74, top, left, 5);
    // The border takes column left, so the 16th character of the text stands at left + 16: with
    // top 4 and left 8, as in credits, the year starts at row 5, column 24.
    putat(0x74, top + 1, left + 16, year);
}

void credits() {
    clearscreen(0);
    noticebox("1990", 4, 8);
    statusline(0x30, 0, 1, 1);
    static const char* const lines[] = {
        "          THE TARN SYSTEM  4.0  --  CREDITS", "",
        " Written by the TARN development group:",     " 12 Scree Lane,",
        " Highmoor Tarn, Northfell  NF4 0TS",          " Version 4.0, December 1990",
    };
    askwindow(lines, {.attr = 0x0F, .top = 7, .left = 12});
}

// Returns without waiting for a key, so the message stays up while the caller works.
void onemoment(const char* message) {
    clearscreen(0);
    putat(0x0A, 10, 29, "One Moment Please ...");
    // A message of 20 characters starts at column 30. Beyond 78 characters the result falls below
    // column 1, the first one there is.
    putat(0x0E, 12, (80 - static_cast<int>(std::strlen(message))) / 2, message);
    statusline(0x4F, 0, 0, 2);
}

void pleasewait(int top, int left) {
    // Changed before anything is drawn, because window and the putat below must agree on the
    // column.
    if (left > 62) left = 31;
    if (top > 20) top = 10;
    clearlines();
    setline(1, "");
    setline(2, "                ");
    setline(3, "");
    // CFh is 4Fh with the blink bit of PC text attributes set; the words are then written over the
    // blank middle line without it.
    window(2, 0xCF, top, left, 3);
    putat(0x4F, top + 2, left + 3, "PLEASE  WAIT");
    statusline(0x1F, 0, 0, 2);
}

// Shows the message, waits for a key, resets the border and the screen, and only then ends the
// program with STATUS. Callers count on it not returning: openreport_quiet would otherwise go on
// with a null stream. Whatever they must drop or close has to be done before the call.
void fatal(const char* message, int status) {
    CLSB(4);
    con_putch(7);
    putat(0x4F, 10, 8, "A FATAL ERROR HAS OCCURRED!");
    putat(0x4F, 12, 8, message);
    statusline(0x30, 0, 1, 1);
    setborder(0);
    clearscreen(7);
    backend_exit(status);
}

// Help leads back to the question; `*` gives -1 and every other key 0. The drive itself is not
// looked at.
int insertdata(int top, int left) {
    static const char* const lines[] = {"", " Insert your data storage diskette ",
                                        " into the drive of your choice.", ""};
    for (;;) {
        int key = askwindow(lines, {.attr = 0x4F, .top = top, .left = left, .hints = 1});
        if (key == '?') {
            static const char* const help[] = {
                "             INSERT DATA DISKETTE",
                "",
                " The diskette containing your input data, or",
                " the diskette on which you wish to store your",
                " your output data, should be inserted into the ",
                " disk  drive  that  you  wish to use.",
                "",
                " Insert your data diskette at this time if it",
                " is not currently in place.",
            };
            askwindow(help, {.attr = 0x2F, .top = 3, .left = 5, .clear = -1});
            continue;
        }
        return key == '*' ? -1 : 0;
    }
}

void outputdisk() {
    // 0 is the value for which reportname puts the report on b:, so only then is a disk asked for.
    // openreport calls this before it opens the file.
    if (outdrive != 0) return;
    const char* const lines[] = {"", " Insert your TARN OUTPUT DISK in Drive B ", ""};
    askwindow(lines, {.status = 0x4F});
}

int inputname(char* buffer) {
    static const promptnote notes[] = {{0x0E, 16, 8, "Press * <cr> to exit."}};
    for (;;) {
        nameprompt(buffer, " Enter the name of your INPUT file ", "       (Include  drive-path)", 8,
                   0, 13, notes, 1);
        // Only the first character is compared, so any entry that begins with `*` leaves.
        if (buffer[0] == '*') return -1;
        if (insertdata(25, 80) == -1) return -1;
        // A named pipe or a device that can be read is not opened here: its
        // writer may write its data once, for one open only, which must be
        // the reading's. A file is opened without waiting.
        struct stat st;
        if (sys_stat(dev_path(buffer).c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISDIR(st.st_mode) && sys_access(dev_path(buffer).c_str(), R_OK) == 0)
            return 0;
        // The open is only a test: the descriptor is closed at once, and the caller opens the file
        // again by the name left in BUFFER. Directories and unreadable devices also come here.
        if (int fd = dev_open_read(buffer); fd >= 0) {
            close(fd);
            return 0;
        }
        static const char* const lines[] = {" Your INPUT file could ", " not be found on the",
                                            " indicated device!"};
        // Shown for every failed open, whatever the cause; the loop then asks for the name again.
        askwindow(lines, {.attr = 0x0E});
    }
}

void nofilehelp() {
    static const char* const lines[] = {
        "            NON-EXISTENT FILE",
        "",
        " You have attempted to access a file that",
        " cannot be found on the device that you",
        " indicated.",
        "",
        " Make sure that your data medium (diskette",
        " or hard disk) has been properly referenced ",
        " and you have used the correct file name.",
    };
    // The count must match the array: a larger one would read past its end, a smaller one would
    // lose the last lines.
    helpwindow(lines, 9, 3, 5);
}

void accessedhelp() {
    static const char* const lines[] = {
        "                ACCESSED FILE",
        "",
        " You have accessed and read the file that was ",
        " presented  to  you.  If that is the file you",
        " wish to use,  press  the letter  y or Y.  If",
        " the file that was  accessed and  read is not",
        " the one you wish to  use,  press  n or N and",
        " then enter the file that you wish to use.",
    };
    helpwindow(lines, 8, 3, 5);
}

// Unlike fatal, this returns after the key, so the caller decides what becomes of the reading.
void pastend(int top, int left) {
    setline(1, "");
    setline(2, " You have attempted to read beyond ");
    setline(3, " the end of your data file.");
    setline(4, "");
    clearscreen(0);
    window(2, 0x4F, top, left, 5);
    con_putch(7);
    con_putch(7);
    statusline(0x1F, 0, 1, 1);
}
