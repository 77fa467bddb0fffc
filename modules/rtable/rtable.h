// RTABLE: means, standard deviations and the correlation matrix of up to 51
// variables of a raw data file, with listwise or pairwise deletion.
#pragma once

// The title menu, in a loop until F10; then returns.
void rtable_title();

// The three pages of the module help.
void rtable_help();
