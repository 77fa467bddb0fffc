// TOOLBOX's frame: start-up with the report file held open, the main menu
// with its zoom-open effect and highlight bar, the description screen, and
// the utility menu that three utilities share.
#include <cctype>

#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "modules/toolbox/toolbox.h"

namespace {

// The zoom pause: the PC version counted to delay x 1024; here it is a
// short real sleep, and none in a scripted run.
void zoompause(double length) { delay(static_cast<int>(length * 400)); }

void description() {
    frame(0x0B, 5, 8, 8, 69, ' ');
    static const char* const lines[] = {
        "This module contains a collection of statistical odds and ends.",
        "They are often of enormous use, yet they fall into no obvious",
        "category of the traditional statistical procedures.  The best",
        "way to use this module is to go through each of its procedures",
        "and to study the instructional materials that accompany them on",
        "your  TARN  Learn  disk.",
    };
    for (int i = 0; i < 6; ++i) putat(0x0E, 6 + i, 10, lines[i]);
    statusline(0x1F, 0, 1, 1);
}

}  // namespace

// Grows the box from its middle, two rows and 2 * s columns a step, where s is the longer side
// divided by the shorter, then draws it at full size. The main menu's box, 9 rows by 41 columns,
// has s = 41 / 9 = 4: frames of 2x8, 4x16, 6x24 and 8x32 start at (7, 26), (6, 22), (5, 18) and
// (4, 14), then the full one at (4, 8).
void zoomopen(int attr, int top, int left, int height, int width, int fill, double delay) {
    if (height < 1 || width < 1) return;  // no box to grow, and no step to divide by
    int s = height <= width ? width / height : height / width;
    if (s < 1) return;
    int h = 2, w = 2 * s;
    int row = top + height / 2 - 1;
    int col = left + width / 2 - 2;
    while (h < height) {
        frame(attr, row, col, h, w, fill);
        row -= 1;
        col -= s;
        h += 2;
        w = s * h;
        // These limits keep the next frame's corner and width within the final box. They matter
        // most for a tall box, where s still multiplies the columns and w soon passes width.
        if (row < top) row = top;
        if (col < left) col = left;
        if (w > width) w = width;
        zoompause(delay);
    }
    frame(attr, top, left, height, width, fill);
    zoompause(delay);
}

// Returns the chosen item from 1, 0 for Esc, 42 for F10, 63 for F1, or the key itself otherwise.
// 42 and 63 are the codes of '*' and '?', so typing those characters has the same effect as the
// function keys. Item numbers share this range, so count must stay below 42.
int barmenu(int normal_attr, int bar_attr, int count, int width, int first_row, int col) {
    if (dispmode != 1) {
        bar_attr = 0x0E;
        normal_attr = 0x17;
    }
    uint16_t seg;
    uint8_t normal = static_cast<uint8_t>(normal_attr);
    uint8_t bar = static_cast<uint8_t>(bar_attr);
    mapattr(&seg, &normal);
    mapattr(&seg, &bar);
    int item = 1;
    for (;;) {
        paintattr(bar, first_row + item - 1, col, width);
        int key = getkey();
        int moved = item;
        if (key == key_up)
            moved = item == 1 ? count : item - 1;
        else if (key == key_down)
            moved = item == count ? 1 : item + 1;
        else if (key == key_home)
            moved = 1;
        else if (key == key_end)
            moved = count;
        else if (key == key_enter)
            return item;
        else if (key == key_esc)
            return 0;
        else if (key == key_f10)
            return 42;
        else if (key == key_f1)
            return 63;
        else
            return key;
        // Only the four moving keys get here. The old row must be repainted before item changes,
        // or two bars would show; on a return the bar stays on its row.
        paintattr(normal, first_row + item - 1, col, width);
        item = moved;
    }
}

void utility_menu(const char* const* lines, int n, const char* title, int title_col,
                  const utility_option* options, int noptions, const char* const help[3]) {
    for (;;) {
        clearlines();
        for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
        clearscreen(0);
        window(2, 0x1F, 4, 8, n);
        putat(0x1F, 4, title_col, title);
        int key = statusline(0x30, 1, 1, 9);
        if (key == '*') return;
        if (key == '?') {
            helpwindow(help, 3, 3, 5, 0x30);
            menuassist();
            continue;
        }
        // tolower is defined only for character codes and EOF, so larger key codes pass unchanged.
        if (key < 256) key = std::tolower(key);
        for (int i = 0; i < noptions; ++i)
            if (options[i].letter == key) {
                // The option runs to its end here, then the outer loop rebuilds the whole menu, as
                // it also does after a key that matches no option.
                options[i].run();
                break;
            }
    }
}

void toolbox_run() {
    outputdisk();
    onemoment("");
    openreport_quiet();
    static const char* const items[] = {
        "  A  On-Screen Calculator              ",
        "  B  Data Encryption",
        "  C  Random Integers",
        "  D  Random Normal Variables",
        "  E  Base Conversions",
        "  F  View ASCII Table",
        "  G  Print ASCII Table",
    };
    // The order must match items, since the item number less 1 is the index here.
    static void (*const utilities[])() = {calculator,       encryption,       random_integers,
                                          normal_variables, base_conversions, view_ascii,
                                          print_ascii};
    for (;;) {
        clearlines();
        for (int i = 0; i < 7; ++i) setline(i + 1, items[i]);
        clearscreen(0);
        zoomopen(0x0E, 4, 8, 9, 41, ' ', 0.1);
        window(2, 0x1F, 4, 8, 7);
        putat(0x1F, 4, 22, " Toolbox ");
        statusline(0x30, 1, 0, 7);
        int choice = barmenu(0x1F, 0x71, 7, 39, 5, 9);
        // The special results are dealt with before the letters and item numbers. F10 is the only
        // way out of the loop, and it closes the report that was opened once before it and stayed
        // open while the utilities ran.
        if (choice == 42) {
            onemoment("");
            closereport();
            return;
        }
        if (choice == 63) {
            description();
            menuassist();
            continue;
        }
        if (choice == 0) {
            credits();
            continue;
        }
        if (choice >= 'A' && choice <= 'Z') choice = std::tolower(choice);
        onemoment("");
        int n = 0;
        // Bar choices and typed letters meet in one number: Enter on the third row gives 3, and
        // 'c' gives 99 - 97 + 1 = 3. Other keys leave n at 0 and the menu is redrawn.
        if (choice >= 1 && choice <= 7)
            n = choice;
        else if (choice >= 'a' && choice <= 'g')
            n = choice - 'a' + 1;
        if (n > 0) utilities[n - 1]();
    }
}
