// Screens shared by random integers and random normal variables: the
// question window, the seed question, the whole-number field they repeat,
// and the printer prompt after a failed open.
#pragma once

#include "frame/outfile.h"

// Clears the screen in 0Eh, draws LINES[0..N-1] in a window of ATTR at row
// 4, column 8 and the status line with PROMPT (no wait). The answer is typed
// at row 10, column 8.
void question(const char* const* lines, int n, int attr, int prompt);

// A whole number typed at row 10, column 8, asked again (the field blanked)
// until one is entered; * and ? count as nothing typed.
double askdigits();

// The seed question; the generator is then seeded with the answer.
void askseed();

// Opens NAME as out_open does. A printer that cannot be opened brings up the
// printer prompt again (F10 there gives up); a file that cannot be created
// is reported with outfile_failed. Returns 0, or -1 when nothing was
// opened.
int openoutput(outfile* out, const char* name, bool append);
