// Output files that the modules write for the user, complete or absent. A
// new file is written under a temporary name beside the target and renamed
// over it only when every byte is out, so that a file written over survives
// a failure; cases added to an existing file are appended in place and, on
// failure, cut back to the former length. The printer ("PRN", "prn"),
// devices and pipes are written directly. outfile_failed is the one window
// that tells the user of a failure; the rest draws nothing.
#pragma once

#include <cstdio>
#include <string>

struct outfile {
    FILE* f = nullptr;     // where the text goes (out_write, or fwrite to it)
    std::string target;    // host path of the named file
    std::string temp;      // host path written instead of target, or empty
    bool printer = false;  // the name was PRN
    bool device = false;   // a device or a pipe, written as it is
    bool append = false;   // cases added to an existing file
    bool inplace = false;  // an existing file written over where it is
    bool failed = false;   // flushing or closing failed in out_finish
    bool open = false;     // from a successful out_open to out_close
    long oldsize = 0;      // length of the appended file before adding
};

// Opens NAME (a DOS name, through the device mapping) for a new file, or
// for adding to the end of it when APPEND (a missing file is then created).
// A write-protected file is refused. Returns 0, or -1 when nothing could be
// opened; nothing is left behind then.
int out_open(outfile* out, const char* name, bool append);

// The same for the host path PATH as it is (a name given on a command
// line): no drive letters, no printer, no mapping of the code page.
int out_open_host(outfile* out, const std::string& path, bool append);

// Writes TEXT; -1 when the write failed (out_close must still be called).
int out_write(outfile* out, const std::string& text);

// Flushes and closes the text written so far without giving it the
// target's name yet, so that it can be read back from out_readback first.
// Returns 0, or -1 when that failed (out_close must still be called, and
// will then fail).
int out_finish(outfile* out);

// The host path that holds the text after out_finish: the temporary file,
// or the named file when that was appended to or written in place. Empty
// for the printer, a device or a pipe, which cannot be read back.
std::string out_readback(const outfile* out);

// Opens PATH, a name from out_readback, for reading it back; nullptr when
// it cannot be opened.
FILE* out_reopen(const std::string& path);

// Finishes the output (out_finish, unless that was done). With OK, and when
// finishing worked, a new file takes the target's name and 0 is returned.
// Otherwise the temporary file is removed, an appended file cut back to its
// former length, a file written in place removed (emptied when it cannot
// be removed), and -1 is returned.
int out_close(outfile* out, bool ok);

// The short window saying that the output to NAME could not be created or
// written and that nothing was stored (with APPEND, that the file is left
// as it was; for the printer, that the printout is incomplete, and below
// it why: the print command's first line of error or its exit status).
// Waits for a key.
void outfile_failed(const char* name, bool append = false);
