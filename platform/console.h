// The DOS console services as the frame sees them: one key byte without
// echo, one byte of output at the cursor, and the buffered line input that a
// C program's standard input gives on DOS.
#pragma once

#include <cstdint>

// Reads one key byte without echo. An extended key arrives as 0 and then its
// scan code on the next call. Ctrl-C ends the program, as Ctrl-Break does.
int con_getch();

// Writes byte C at the cursor as DOS console output does: a printable
// character is stored and keeps the attribute already in its cell, BS moves
// left without erasing, CR goes to column 1, LF to the next row, BEL rings
// the bell; writing past column 80 wraps and writing past row 25 scrolls
// the screen up.
void con_putch(uint8_t c);

// Writes the text S through con_putch.
void con_puts(const char* s);

// The next character of standard input: when the line buffer is empty, a
// line is read from the keys with echo at the cursor (Backspace edits, Enter
// ends it); the line is then delivered character by character, ending in
// '\n'.
int con_getchar();

// True when characters of a line already entered are still to be delivered.
bool con_line_pending();

// Discards what is left of the current input line.
void con_line_flush();

// Exit status of a program ended by Ctrl-C.
constexpr int ctrl_c_status = 130;
