// What a module takes from the PC and DOS beside the screen and the keys:
// ending the program, a short pause, console output and the buffered line
// input of standard input, and DOS file and device names. The modules use
// these rather than the platform layer itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Ends the program with STATUS: the last screen goes to the screen log, the
// terminal is restored, open files are flushed and closed.
[[noreturn]] void endprogram(int status);

// Pauses MS milliseconds with the screen shown; no pause in a scripted run.
void delay(int ms);

// Writes byte C at the cursor as DOS console output does (a printable
// character keeps the attribute of its cell; BS, CR, LF and BEL act).
void putch(uint8_t c);

// Writes the text S through putch.
void cputs(const char* s);

// Standard input as DOS gives it to a program: when no line is waiting, a
// line is read from the keys with echo at the cursor (Backspace edits,
// Enter ends it); it is then delivered character by character, ending in
// '\n'. linepending tells whether characters of an entered line are still
// to come; lineflush discards them.
int linechar();
bool linepending();
void lineflush();

// DOS names: "PRN" (or "prn") is the printer; a name that starts with a
// drive letter and a colon refers to the directory that stands for that
// drive.
bool isprinter(const char* name);
std::string hostpath(const char* name);             // the host path of a DOS name
FILE* dosopen(const char* name, const char* mode);  // fopen of a DOS name; PRN for writing
int dosclose(FILE* f);            // closes a file of dosopen: 0, or EOF when that failed
int dosremove(const char* name);  // removes the file NAME: 0 on success

// A work file of the program: NAME in the current directory, created anew
// for writing (an old file of that name goes first). Should a signal or an
// exit end the program before workfile_remove, the file goes with it.
FILE* workfile_open(const char* name);
// Removes the work file NAME; one that does not exist is ignored.
void workfile_remove(const char* name);
