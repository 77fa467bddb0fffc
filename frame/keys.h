// Keys, the status line and the entry fields. Key codes: an ordinary key is
// its character code, an extended key 256 + scan code (F1 = 315, F10 = 324).
// Throughout the system `*` (42) means leave this step and `?` (63) show help.
#pragma once

#include <cstdint>

constexpr int key_f1 = 315;
constexpr int key_f10 = 324;
constexpr int key_up = 256 + 72;
constexpr int key_down = 256 + 80;
constexpr int key_left = 256 + 75;
constexpr int key_right = 256 + 77;
constexpr int key_home = 256 + 71;
constexpr int key_end = 256 + 79;
constexpr int key_pgup = 256 + 73;
constexpr int key_pgdn = 256 + 81;
constexpr int key_enter = 13;
constexpr int key_esc = 27;
constexpr int key_bs = 8;

// The push-back slot of rawkey: when not 0, the next rawkey returns it and
// empties the slot.
extern uint8_t keyslot;

// The prompt table, entries 1 to 11 (entry 0 is unused).
extern const char* const prompts[12];

// One key byte without echo: the push-back slot if set, else the console.
int rawkey();

// One key code: rawkey, and for the extended prefix 0, 256 + the scan code.
int getkey();

// Draws the hint row (HINTS 1: help and exit, 2: exit only) and the status
// line in ATTR with prompt PROMPT (no prompt text outside 1 to 11) and parks
// the cursor at row 25, column 80. With WAIT 1 it reads a key and returns it
// with F10 as 42 and, when HINTS is 1, F1 as 63; otherwise it returns 32.
int statusline(int attr, int hints, int wait, int prompt);

// Text field of at most MAX characters at the cursor; BUFFER holds MAX + 1
// bytes. Returns 0 after Enter, -1 after F10 (BUFFER "*") or Esc (BUFFER
// what was typed), 63 after F1 (BUFFER "?").
int getentry(char* buffer, int max);

// Number fields (digits, and for getdecimal one decimal point; at most 19
// characters). Return 0 with the value stored, 63 for help (? or /), 42 for
// exit (*, and F10 too when F10 is set: for a prompt whose hint row offers
// "Exit = F10").
int getdecimal(double* value, bool f10 = false);
int getdigits(double* value);

// The numeric value of TEXT: leading white space skipped, an optional sign,
// then a decimal number; 0 for text without one. At most 99 characters are
// looked at.
double numval(const char* text);

// A line typed at the cursor through the console's line input (echo,
// Backspace edits, Enter ends it, extended keys are ignored). Its first MAX
// characters go into BUFFER (MAX + 1 bytes) without the line end; the rest
// of a longer line is dropped. Returns the length kept.
int lineinput(char* buffer, int max);

// Sounds the bell (BEL written to the console).
void bell();

// Cuts TEXT at its first newline.
void stripnl(char* text);
