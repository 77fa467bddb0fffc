// DOS console input and output over video memory and the backend's keys.
#include "platform/console.h"

#include <string>

#include "platform/backend.h"
#include "platform/video.h"

namespace {

// Scan code of an extended key whose leading 0 con_getch has already returned; -1 when none is
// waiting.
int pending_scan = -1;
std::string line;
size_t line_pos = 0;
bool line_ready = false;

constexpr size_t line_max = 127;  // the DOS line buffer holds 127 characters

// On the last row *row stays and the screen moves up instead.
void advance_row(int* row) {
    if (*row < video_rows - 1) {
        ++*row;
        return;
    }
    // Scrolling blanks the new bottom row in the attribute under the cursor.
    uint8_t attr = video_attr(video_rows, video_cols);
    bios_scrollup(1, attr, 0, 0, video_rows - 1, video_cols - 1);
}

}  // namespace

int con_getch() {
    if (pending_scan >= 0) {
        int s = pending_scan;
        pending_scan = -1;
        return s;
    }
    int key = backend_key();
    if (key == 3) backend_exit(ctrl_c_status);
    if (key >= key_ext) {
        // F1, key_ext + 59, is returned as 0 here and as 59 by the next call.
        pending_scan = key - key_ext;
        return 0;
    }
    return key & 0xFF;
}

void con_putch(uint8_t c) {
    int row, col;
    bios_getcursor(&row, &col);
    switch (c) {
        case 7:
            backend_bell();
            return;
        case 8:
            if (col > 0) --col;
            break;
        case 13:
            col = 0;
            break;
        case 10:
            advance_row(&row);
            break;
        default: {
            // A row takes 160 bytes, two per cell: row 2, column 5 is offset 330. Only the
            // character byte is written, so the attribute after it stays.
            int off = row * 160 + col * 2;
            video_write(seg_colour, off, &c, 1);
            // The wrap comes right after column 79 is filled, so a character in the bottom right
            // cell scrolls the screen at once.
            if (++col >= video_cols) {
                col = 0;
                advance_row(&row);
            }
        }
    }
    bios_setcursor(row, col);
}

void con_puts(const char* s) {
    while (*s) con_putch(static_cast<uint8_t>(*s++));
}

int con_getchar() {
    if (!line_ready) {
        line.clear();
        line_pos = 0;
        for (;;) {
            int k = con_getch();
            if (k == 0) {
                con_getch();  // an extended key has no place in a text line
                continue;
            }
            if (k == 13) {
                con_putch(13);  // DOS echoes the carriage return only
                // Added without the line_max test, so a full line still gets its end and the line
                // is never empty when delivery starts.
                line.push_back('\n');
                break;
            }
            if (k == 8) {
                if (!line.empty()) {
                    line.pop_back();
                    // Code 8 only moves the cursor, so a blank has to overwrite the character
                    // before stepping back again.
                    con_putch(8);
                    con_putch(' ');
                    con_putch(8);
                }
                continue;
            }
            if (line.size() >= line_max) {
                con_putch(7);
                continue;
            }
            line.push_back(static_cast<char>(k));
            con_putch(static_cast<uint8_t>(k));
        }
        line_ready = true;
    }
    int c = static_cast<unsigned char>(line[line_pos++]);
    // Dropped with the '\n' itself, so the next call reads a new line.
    if (line_pos >= line.size()) line_ready = false;
    return c;
}

bool con_line_pending() { return line_ready; }

void con_line_flush() {
    line_ready = false;
    line.clear();
    line_pos = 0;
}
