// The ASCII table, viewed (option F) sixteen codes to a page, and written
// (option G) to a file or the printer.
#include <string>

#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/toolbox/ascii_table.h"
#include "modules/toolbox/toolbox.h"

void view_ascii() {
    clearscreen(0);
    putat(0x0E, 3, 32, "THE ASCII TABLE");
    putat(0x0C, 4, 23, "DECIMAL   OCTAL   HEX   CHARACTER");
    int first = 0;
    for (;;) {
        int code = first;
        for (int k = 0; k < 16 && code <= 255; ++k, ++code) {
            int attr = k % 2 == 0 ? 0x0A : 0x0E;
            std::string row = ascii_screenrow(code);
            putat(attr, 6 + k, 23, row);
            // Code 0 has no glyph to show: its place is blanked so that the
            // glyph of another code shown there before does not stay.
            if (code == 0) putat(attr, 6 + k, 23 + static_cast<int>(row.size()), " ");
        }
        int key = statusline(0x30, 2, 1, 1);
        if (key == '*') return;
        if (key == key_home)
            first = 0;
        else if (key == key_end)
            first = 240;
        else if (key == key_pgup)
            first -= 16;
        else if (key == key_up)
            first -= 1;
        else if (key == key_down)
            first += 1;
        else
            first += 16;
        if (first < 0 || first > 255) first = 0;
    }
}

void print_ascii() {
    clearscreen(0x0E);
    putat(0x0C, 4, 8, "PRINT AN ASCII TABLE");
    putat(0x0A, 6, 8, "Enter the name of the file where you want the ASCII");
    putat(0x0A, 7, 8, "table to be printed.  Use DRIVE\\PATH\\FILENAME.");
    putat(0x0A, 8, 8, "Enter PRN <cr> to send table to the printer.");
    statusline(0x4F, 0, 0, 11);
    locate(11, 8);
    char name[56];
    getentry(name, 55);
    onemoment("I am printing your ASCII table.");
    if (name[0] == '*') return;
    outfile out;
    if (out_open(&out, name, false) != 0) {
        outfile_failed(name);
        return;
    }
    if (out_close(&out, ascii_write(out.f) == 0) != 0) outfile_failed(name);
}
