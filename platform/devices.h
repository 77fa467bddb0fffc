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

// The host path for a DOS name. A DOS name is code page 437 text (as typed
// in an entry field); the host path is UTF-8, so that a name typed as
// "café.txt" opens the file the terminal shows by that name.
std::string dev_path(const char* name);

// Opens NAME with MODE as fopen does; the printer for "PRN"/"prn" opened
// for writing. Returns nullptr on failure.
FILE* dev_fopen(const char* name, const char* mode);

// Closes a file from dev_fopen; for a print command, waits for it. Returns
// 0, or EOF when the close or the print command failed.
int dev_fclose(FILE* f);

// Why the last print job failed to open or to close, as code page 437
// text for the screen: the first line a print command wrote on its
// standard error, else how it ended ("... exit status 1"), or why the
// printer file could not be opened. Empty after a job that worked. What a
// print command writes on its standard error is shown only this way.
const std::string& dev_print_error();

// Opens the DOS name NAME for reading as a descriptor, without waiting for
// a writer when it names a pipe. Returns the descriptor, or -1.
int dev_open_read(const char* name);

// Reads up to N bytes of FD (from dev_open_read) into BUF as read(2) does,
// but waits for data with Ctrl-C ending the program, and a Ctrl-C typed
// during a long read of a file ends it too. Returns the number of bytes
// read, 0 at the end, -1 when the read failed.
long dev_read(int fd, char* buf, size_t n);

// True when the DOS names A and B are equal as typed or lead to one file
// all the same (through ./, a drive letter, a symbolic link, a full path).
bool dev_samefile(const char* a, const char* b);

// Removes the file NAME; 0 on success.
int dev_remove(const char* name);

// Checks TARN_PRINTER: it must name a file or start with a command that can
// be run; a value with a blank whose first word is no command is refused,
// as is a directory. (A drive whose directory is missing is a drive without
// a disk: that is found when a file is opened there.) Returns 0, or -1 with
// a one-line reason naming the setting in *err.
int dev_check(std::string* err);

// Temporary files that the program removes should a signal end it, or an
// exit while they are being written. dev_temp_fopen creates PATH for
// writing ("wx": never an existing file) and adds it, with signals held
// back in between so that no file escapes; nullptr with errno set when it
// cannot be created, or when dev_temp_slots files are being written already.
// dev_temp_drop is called once the file has been renamed or removed.
constexpr int dev_temp_slots = 8;
FILE* dev_temp_fopen(const char* path);
void dev_temp_drop(const char* path);

// A file that text is being added to through the descriptor FD, SIZE bytes
// long before: should a signal end the program, or an exit, it is cut back
// to SIZE. Returns 0, or -1 when every slot is taken. dev_append_done goes
// before FD is closed.
int dev_append_guard(int fd, long size);
void dev_append_done(int fd);

// A folder of the program's own for files no other program may meet: made
// from TEMPLATE (a path ending in XXXXXX, which becomes a unique name), for
// the owner alone, and removed should a signal or an exit end the program,
// after the temporary files in it. Returns the folder's path, or an empty
// text when it cannot be made. dev_temp_dir_drop removes the folder, which
// must be empty by then; 0 when it is gone.
std::string dev_temp_dir(const char* templ);
int dev_temp_dir_drop(const std::string& path);

// A report for the report file NAME (a DOS name), written first to a
// private file beside it (in the folder of the file a symbolic link leads
// to, so on the same disk) and added to the report file whole at its end.
// dev_report_begin opens the report file for adding and creates the private
// file; nullptr when either cannot be (nothing is left behind then).
// dev_report_end appends what the private file holds to the report file
// under an advisory lock (fcntl) held for the append, so that reports of
// programs running side by side never mix; an append that fails cuts the
// report file back to its length before it. Returns 0, or -1. The private
// file is removed either way. dev_report_drop removes it without appending.
// Should a signal or an exit end the program in between, what the private
// file holds is appended as by dev_report_end. One report at a time.
FILE* dev_report_begin(const char* name);
int dev_report_end(FILE* f);
void dev_report_drop(FILE* f);

// Removes every temporary file added and not dropped, every temporary folder
// (once its files are gone), and cuts back every guarded file. Safe in a
// signal handler.
void dev_temp_remove_all();
