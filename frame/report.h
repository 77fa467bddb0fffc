// The report file PRINTER.WRK, where results are appended as plain text, and
// the dialog that names an output file or the printer.
#pragma once

#include <cstdio>

// The open report file, between openreport and closereport.
extern FILE* report;

// "b:printer.wrk" when outdrive is 0, else "printer.wrk".
const char* reportname();

// The output disk prompt, then the report file opened for appending; a
// failure ends the program through fatal with status 1.
void openreport();

// The report file opened for appending without the output disk prompt; a
// failure ends the program through fatal with status 1.
void openreport_quiet();

// Closes the report (or a held one, see holdreport): what was written is
// added to the report file whole (nothing of it when a write failed); a
// failure ends the program through fatal with status 1 unless
// IGNORE_FAILURE is set.
void closereport(bool ignore_failure = false);

// Ends a part of a report that goes on later in the same run (LINFIT's
// correlations, before its analysis): the report file gets nothing yet; the
// next openreport_quiet goes on with the report, and closereport adds it
// whole, also when no report is open then. A failed write ends the program
// through fatal with status 1.
void holdreport();

// Copies the screen rectangle TOP..BOTTOM, LEFT..RIGHT to FILE as text: one
// line per row holding the characters 20h to 7Dh of its cells and the
// letters and symbols of the code page (cp437_textual: box-drawing, block
// and control characters are dropped), then the file is flushed. FILE is
// the report, which stores them as UTF-8. When the flush fails (a full
// disk), the report is dropped and fatal ends the program with "Can't
// write the PRINTER.WRK file" and status 1.
void screendump(int top, int left, int bottom, int right, FILE* file);

// The check screendump makes of the report once a page of it is written:
// when what was written to the report failed (a full disk), the report is
// dropped and fatal ends the program with "Can't write the PRINTER.WRK
// file" and status 1. For pages written to the report as text.
void reportpage();

// Asks for an output file name into BUFFER (56 bytes), with the overwrite
// warning for an existing file. Returns 0 with a destination ("PRN" or
// "prn" is the printer), -1 when the user left.
int outputname(char* buffer);

// The warning before an existing output file is written over: LINES[0..3]
// go into screen lines 2, 4, 5 and 7 of a window (style 2, attribute 4Fh)
// centred across from row 4, NAME is written below it from row 16, column
// 23, and the answer is read with the help hint and prompt 4. Returns the
// key as statusline gives it.
int overwrite_warning(const char* const lines[4], const char* name);

// The CAUTION: POSSIBLE FILE DESTRUCTION help of the overwrite warning;
// waits for a key. Without arguments it is the output file dialogs' help;
// TITLE and QUERY are its first line and its fifth text line, which other
// dialogs write with other trailing blanks.
void caution_help();
void caution_help(const char* title, const char* query);

// The warning of outputname before the existing file NAME is written over,
// with its help on F1. Returns 1 when the user says yes, 0 for no (another
// name is wanted), -1 when the user left. The long form asks with the
// warning lines WARNING and the help caution_help(TITLE, QUERY).
int overwrite_ok(const char* name);
int overwrite_ok(const char* const warning[4], const char* name, const char* title,
                 const char* query);

// "Turn on your printer and load paper." and a wait.
void printerready(int top, int left);
