// The question window and the file name prompt.
#include "frame/ask.h"

#include "frame/keys.h"
#include "frame/screen.h"

// Both functions paint from back to front: the screen is cleared, then the window drawn, then the
// notes written, so nothing later wipes them. nameprompt goes through askwindow without a wait,
// adds its own texts and only then reads the entry.
int askwindow(const askbox& box) {
    clearlines();
    for (int i = 0; i < box.n && box.lines; ++i)
        if (box.lines[i]) setline(i + 1, box.lines[i]);
    if (box.clear >= 0) clearscreen(box.clear);
    window(2, box.attr, box.top, box.left, box.n);
    for (int i = 0; i < box.nnotes; ++i)
        putat(box.notes[i].attr, box.notes[i].row, box.notes[i].col, box.notes[i].text);
    return statusline(box.status, box.hints, box.wait, box.prompt);
}

int nameprompt(char* buffer, const char* title, const char* note, int left, int hints, int row,
               const promptnote* notes, int nnotes) {
    const char* const lines[] = {"", title, "", note, ""};
    askwindow(lines, {.attr = 0x4F,
                      .top = 4,
                      .left = left,
                      .clear = 0x0E,
                      .hints = hints,
                      .wait = 0,
                      .prompt = 3});
    for (int i = 0; i < nnotes; ++i)
        putat(notes[i].attr, notes[i].row, notes[i].col, notes[i].text);
    // statusline parked the cursor at row 25, column 80, and getentry echoes at the cursor, so it
    // must be moved to the field first.
    locate(row, left);
    return getentry(buffer, 55);
}
