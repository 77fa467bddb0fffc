// ONEVAR: descriptive statistics of the chosen variables of a raw data file.
#pragma once

// The title menu, in a loop until F10; then returns.
void onevar_title();

// The three help panels of the title menu.
void onevar_help();
