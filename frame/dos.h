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
// True when the names A and B are equal as typed, or lead to one file all
// the same ("a.txt" and "./a.txt", a drive letter, a symbolic link, a full
// path): writing one as an output would destroy the other as an input.
bool samefile(const char* a, const char* b);

// The work files of a run live in a folder of the run's own, made in the
// current directory at the first work file (.tarn-XXXXXX, for the owner
// alone), so that two programs in one folder never share them and a user's
// file of the same name is never touched. The folder goes with the last
// work file removed, and with the program should a signal or an exit end it.
// workfile_path is the path of the work file NAME (the folder made when
// needed; empty when it cannot be made).
std::string workfile_path(const char* name);
// The work file NAME created anew for writing (an old one of the run goes
// first); nullptr when it cannot be created.
FILE* workfile_open(const char* name);
// The work file NAME opened for reading; nullptr when there is none.
FILE* workfile_read(const char* name);
// Removes the work file NAME; one that does not exist is ignored.
void workfile_remove(const char* name);
