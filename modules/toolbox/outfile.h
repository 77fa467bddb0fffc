// Output files that the utilities write for the user: how a failed write is
// cleaned up and told. A file that could not be written completely is never
// left behind looking finished: once it has been opened (and so emptied) and
// a write or the close fails, it is removed.
#pragma once

#include <cstdio>

// Closes OUT, opened with dev_fopen under NAME for writing. When FAILED is
// set, or the file shows a write error, or the close fails, the partial file
// is removed (unless NAME is the printer or no regular file) and -1 is
// returned; otherwise 0.
int outfile_close(FILE* out, const char* name, bool failed);

// The short window saying that the output file NAME could not be created or
// written and that nothing was stored; waits for a key.
void outfile_failed(const char* name);
