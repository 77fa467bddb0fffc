// The ready-made screens every program shares: menu help, the notice and
// credits, the waiting screens, the fatal error screen, the diskette prompts,
// the input file name prompt and the help of the input file dialog. Every
// window has the double-line border.
#pragma once

// Menu assistance window over the current screen; waits for a key.
void menuassist();

// Publisher notice at TOP, LEFT with YEAR written into the gap of its first
// line.
void noticebox(const char* year, int top, int left);

// The notice, then the credits window; back to the caller after two keys.
void credits();

// "One Moment Please ..." with MESSAGE centred below; returns at once.
void onemoment(const char* message);

// Blinking "PLEASE  WAIT" box; returns at once.
void pleasewait(int top, int left);

// Red screen with "A FATAL ERROR HAS OCCURRED!" and MESSAGE; after a key
// the program ends with STATUS.
[[noreturn]] void fatal(const char* message, int status);

// Asks for the data diskette (F1 help). Returns 0, or -1 for exit.
int insertdata(int top, int left);

// When outdrive is 0, asks for the output disk in drive B and waits.
void outputdisk();

// Asks for the name of an existing input file into BUFFER (56 bytes) until
// one opens. Returns 0, or -1 when the user typed * (or F10).
int inputname(char* buffer);

// Help windows of the input file dialog, over the current screen.
void nofilehelp();
void accessedhelp();

// "You have attempted to read beyond the end of your data file."
void pastend(int top, int left);

// A help window as every help screen of the system draws it: LINES[0] to
// LINES[N-1] into screen lines 1 to N, a window (style 2, attribute 0Bh) at
// TOP, LEFT over the current screen, then a wait with the status line in
// attribute STATUS_ATTR (prompt 1, no hint).
void helpwindow(const char* const* lines, int n, int top, int left, int status_attr = 0x4F);
