// Internal interface between the backend dispatcher and its two backends.
#pragma once

#include <string>
#include <vector>

// Terminal backend (terminal.cpp), the only code that touches curses.
int term_start(std::string* err);
void term_stop();
// Gives the terminal its modes back and leaves the screen without curses:
// safe in a signal handler. The screen is left as it stands.
void term_restore_now();
int term_key();
// Takes the keys typed meanwhile without waiting; true when one was Ctrl-C.
// The others are delivered by term_key first.
bool term_typed_break();
void term_render();
void term_bell();

// Key script parser (script.cpp): appends the keys of TEXT to *KEYS.
// Returns 0, or -1 with the reason in *err.
int script_parse(const std::string& text, std::vector<int>* keys, std::string* err);

// Key script item for KEY, as TARN_RECORD writes it.
std::string script_item(int key);
