// The files of a data pass, kept to be read again without their dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "data/raw.h"

struct fd_file {
    char name[56] = {};
    int64_t cases = 0;      // its complete cases in the first pass
    bool regular = false;   // it can be read again
    bool has_code = false;  // the missing-data code in force for its cases
    double missing_code = 0.0;
};

// Notes the file P is about to read in FILES (from an onfile hook).
void note_file(std::vector<fd_file>* files, const rawpass* p);

// Notes the cases of the file just read (from an onend hook).
void note_cases(std::vector<fd_file>* files, int64_t cases);

// Reads every regular file of FILES again with the hooks of P, without the
// record counter or any dialog, after MESSAGE on the waiting screen. The
// missing-data codes are taken from the files as the first pass took them.
// Returns 0, or -1 after the screen that says why (a file that no longer
// reads, or that no longer holds the cases it held).
int reread(rawpass* p, const std::vector<fd_file>& files, const char* message);
