// The help screens of the raw data file format, shown by the chooser, the
// retention dialog, the summary file reader and the data pass. Each waits
// for the space bar.
#pragma once

// INPUT DATA ERROR: the header line or the counts line does not read.
void input_data_error();

// VARIABLE NAMES ERROR, TOO MANY VARIABLES and IMPROPER INPUT FILE.
void names_error_help();
void too_many_help();
void improper_file_help();

// The data file cannot be read for want of memory (a window of its own, not
// a help screen: the reader could not get the memory for its block).
void no_memory_help();
