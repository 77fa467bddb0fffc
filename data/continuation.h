// Continuation files: at the end of a raw data file the data pass asks
// whether the data go on in another file of the same structure.
#pragma once

// The end-of-file dialog with its help. Returns 1 when the user wants to
// read another file (after telling the user that its name comes next), 0
// for no more files, -1 when the user left.
int ask_continuation();

// The two pages of the CONTINUATION DATA FILES help, over the current screen.
void continuation_help();
