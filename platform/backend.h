// Where keys come from and where the screen goes. Two backends stand behind
// one interface: the terminal (ncursesw renders video memory and decodes the
// keys) and the key script (headless: keys from a file, nothing touches a
// terminal). The environment chooses: TARN_KEYS names a key script, else the
// program needs a terminal. Either backend can log every screen it waits on.
#pragma once

#include <string>

// Key codes as the backends deliver them: 0 to 255 for an ordinary byte,
// 256 + scan code for an extended key.
constexpr int key_ext = 256;
constexpr int scan_f1 = 59;
constexpr int scan_f10 = 68;
constexpr int scan_home = 71;
constexpr int scan_up = 72;
constexpr int scan_pgup = 73;
constexpr int scan_left = 75;
constexpr int scan_right = 77;
constexpr int scan_end = 79;
constexpr int scan_down = 80;
constexpr int scan_pgdn = 81;
constexpr int scan_ins = 82;
constexpr int scan_del = 83;

// Starts the backend the environment asks for. In a terminal, TARN_RECORD=FILE
// records the keys of this run into FILE, or FILE.2, FILE.3, ... when FILE
// holds another run's keys already. Returns 0, or -1 with a
// one-line reason in *err (no terminal, terminal too small, unreadable key
// script); nothing has been drawn then.
int backend_start(std::string* err);

// Starts the script backend on the key script SCRIPT itself (tests).
// Returns 0, or -1 with the reason in *err.
int backend_start_script(const std::string& script, std::string* err);

// The program's name, which the first line of a recording (TARN_RECORD)
// gives; set before backend_start.
void backend_program(const char* name);

// For a program that uses no backend (the command-line programs): the
// signals that end the program remove the temporary files first, as
// backend_start arranges for the others.
void backend_handlers();

// Restores the terminal; safe to call more than once and from any exit path.
void backend_stop();

// True when keys come from a script.
bool backend_scripted();

// Waits for one key and returns its code (see above). The screen is brought
// up to date (and logged) first. When a script has no key left, the screen is
// logged, "key script ended" goes to standard error and the program ends
// with status 3.
int backend_key();

// During a read of data: when Ctrl-C has been typed, ends the program as
// at a key wait (status 130); other keys typed meanwhile wait for the next
// key waits. Returns at once when nothing was typed or keys come from a
// script.
void backend_checkbreak();

// Waits until the descriptor FD has data to read or is at its end, with
// Ctrl-C ending the program meanwhile as above. Returns 0, or -1 when the
// wait failed.
int backend_waitfd(int fd);

// Video memory changed: the terminal is redrawn at most every few tens of
// milliseconds while the program works without waiting for keys.
void backend_touch();

// Sounds the bell (counted, so that tests can see it).
void backend_bell();
long backend_bells();

// Pauses MS milliseconds with the screen shown; no pause in a scripted run.
void backend_pause(int ms);

// Ends the program with STATUS: the last screen goes to the screen log, the
// terminal is restored, open files are flushed and closed.
[[noreturn]] void backend_exit(int status);

// For a program run inside another process (the fuzz targets): when HOOK is
// set, backend_exit calls it with the status after logging the last screen,
// in place of ending the process. HOOK must not return (it may throw).
void backend_exit_hook(void (*hook)(int status));
