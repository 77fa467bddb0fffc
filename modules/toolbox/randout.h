// Output files of the random utilities, written so that a failure never
// leaves a partial file passed off as complete. A new file is written under
// a temporary name beside the target and renamed over it only when every
// byte is out; cases added to an existing file are appended in place and,
// on failure, the file is cut back to its former length. The printer ("PRN",
// "prn") is written directly. Nothing here draws or reads keys.
#pragma once

#include <cstdio>
#include <string>

struct outfile {
    FILE* f = nullptr;     // where the text goes
    std::string target;    // host path of the named file
    std::string temp;      // host path written instead of target, or empty
    bool printer = false;  // the name was PRN
    bool append = false;   // cases added to an existing file
    long oldsize = 0;      // length of that file before adding
};

// Opens NAME (a DOS name, through the device mapping) for a new file, or
// for adding to the end of it when APPEND (a missing file is then created).
// Returns 0, or -1 when nothing could be opened; nothing is left behind.
int out_open(outfile* out, const char* name, bool append);

// Writes TEXT; -1 when the write failed (out_close must still be called).
int out_write(outfile* out, const std::string& text);

// Finishes the output. With OK, the text is flushed and closed and the new
// file takes the target's name; 0 when all of that worked. Without OK, or
// when finishing fails, the temporary file is removed or an appended file
// cut back to its former length, and -1 is returned.
int out_close(outfile* out, bool ok);
