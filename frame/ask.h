// The shapes every dialog repeats: the question window (a cleared screen,
// one window of style 2 with the caller's lines, the status line) and the
// file name prompt.
#pragma once

// A text written at a place of the screen, beside a window or a prompt.
struct promptnote {
    int attr;
    int row;
    int col;
    const char* text;
};

// A question window. Fields left out take the values after them: a window
// centred both ways, the screen cleared in 00h, the status line in 30h
// without hints, waiting with "Press Space Bar".
struct askbox {
    const char* const* lines = nullptr;  // screen lines 1 to N; nullptr or "" for an empty one
    int n = 0;                           // lines of the window
    int attr = 0x4F;                     // window attribute
    int top = 25;                        // the window's row and column (25, 80: centred)
    int left = 80;
    int clear = 0;      // attribute the screen is cleared in; -1: the screen is kept
    int status = 0x30;  // status line attribute
    int hints = 0;      // hint row: 0 none, 1 help and exit, 2 exit only
    int wait = 1;       // wait for a key
    int prompt = 1;     // status line prompt
    const promptnote* notes = nullptr;  // texts written after the window
    int nnotes = 0;
};

// Empties the screen line table, sets lines 1 to N, clears the screen, draws
// the window, writes the notes and draws the status line. Returns
// statusline's result: the key (F10 as '*', F1 as '?' with hints 1), or 32
// without a wait.
int askwindow(const askbox& box);

// The same with the lines of LINES, as many as it holds.
template <int N>
int askwindow(const char* const (&lines)[N], askbox box = {}) {
    box.lines = lines;
    box.n = N;
    return askwindow(box);
}

// The file name prompt: TITLE and NOTE as lines 2 and 4 of a window of 5
// lines in 4Fh at row 4, column LEFT, on a screen cleared in 0Eh; the status
// line (30h, HINTS, no wait, "Enter File Name"); the NNOTES texts of NOTES;
// then up to 55 characters into BUFFER (56 bytes) at ROW, column LEFT.
// Returns what getentry returns.
int nameprompt(char* buffer, const char* title, const char* note, int left, int hints, int row,
               const promptnote* notes, int nnotes);
