// What DOS names mean here. "PRN" (or "prn") opened for writing is the
// printer: TARN_PRINTER names a file that print jobs are appended to, or a
// print command run directly (never through a shell); unset, jobs are
// appended to prn.txt in the current directory. A name that starts with a
// drive letter and a colon refers to the directory in TARN_DRIVE_<letter>,
// or to the current directory when that is unset; backslashes after a drive
// become slashes.
#pragma once

#include <cstdio>
#include <string>

// True for "PRN" and "prn" only.
bool dev_isprinter(const char* name);

// The host path for a DOS name.
std::string dev_path(const char* name);

// Opens NAME with MODE as fopen does; the printer for "PRN"/"prn" opened
// for writing. Returns nullptr on failure.
FILE* dev_fopen(const char* name, const char* mode);

// Closes a file from dev_fopen; for a print command, waits for it. Returns
// 0, or EOF when the close or the print command failed.
int dev_fclose(FILE* f);

// Removes the file NAME; 0 on success.
int dev_remove(const char* name);
