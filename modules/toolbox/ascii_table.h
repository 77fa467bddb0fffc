// The rows of the ASCII table, as the viewer shows them and as the written
// table holds them: each code in decimal, octal and lower-case hexadecimal
// with its character.
#pragma once

#include <cstdio>
#include <string>

// The screen row of CODE (0 to 255): "%5d     %4o    %3x       %c". For
// code 0 the text ends before the character.
std::string ascii_screenrow(int code);

// The written row of CODE: "     %5d   %6o  %5x   %4c" for the printable
// codes 32 to 126, and "     %5d   %6o  %5x      NPC" for the others.
std::string ascii_filerow(int code);

// Writes the whole table to OUT: the heading lines, a newline and the row of
// each code from 0 to 255, then the note on NPC without a final newline.
// Returns 0, or -1 when a write failed.
int ascii_write(FILE* out);
