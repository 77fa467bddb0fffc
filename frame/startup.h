// Start-up shared by every program: the system file tarn.sys, the display
// mode from the command line, and the backend that stands in for the PC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Display mode: 0 monochrome adapter, 1 colour, 2 colour adapter with a
// monochrome display.
extern int16_t dispmode;

// Output drive flag: 0 reports go to drive B, any other digit the current
// directory.
extern int16_t outdrive;

// Reads tarn.sys from the current directory into dispmode and outdrive.
// Returns 0, or -1 with the reason in MSG (at least 160 bytes) when the file
// cannot be opened or its display mode lies outside 0 to 2.
int readsys(char* msg);

// The start-up of every program. First the options, before anything else
// and without a terminal: --help and --version print to standard output
// and end the program with status 0; any other argument that starts with
// '-' ends it with a one-line message on standard error and status 2.
// Then readsys, the display mode from the first argument (kept from
// tarn.sys when it is outside 0 to 2), and the backend. Any failure ends the
// program before a window is drawn, with a one-line message on standard
// error and exit status 2. NAME is the program's name and WHAT says in a few
// words what it does, for --help; without them both come from argv[0].
void startup(int argc, char** argv, const char* name, const char* what);
void startup(int argc, char** argv);

// The option part of startup alone: -1 when the arguments hold no option
// and the program goes on; otherwise the status the program ends with,
// after the help or the version went to OUT or the message to ERR.
int startopts(int argc, char** argv, const char* name, const char* what, FILE* out, FILE* err);

// The threads a data pass may use: the setting TARN_THREADS (1 to 1024),
// else the machine's cores.
int tarn_threads();

// The bytes of a piece of a data pass: the setting TARN_PIECE (1 to 2^30),
// or 0 when it is not set (the pass then chooses by the size of the data).
size_t tarn_piece();

// Checks TARN_THREADS and TARN_PIECE when they are set: 0, or -1 with the
// reason in *ERR.
int threads_check(std::string* err);

// Reads TARN_ISA when it is set and makes the kernels use that level of
// vector instructions (stats/isa): 0, or -1 with the reason in *ERR when it
// names no level or one higher than the processor's.
int isa_check(std::string* err);
