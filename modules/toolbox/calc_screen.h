// The calculator's screen and main cycle, in the steps that calculator()
// strings together: the full screen, the keypad, one entry read and acted
// on, and the help windows.
#pragma once

// Draws the whole calculator screen: display window, title texts, status
// line and keypad.
void calc_draw();

// Draws the keypad window with its command letters.
void calc_keypad();

// Reads one entry (a number or a command key) and acts on it. Returns 1 when
// the entry was E (leave the calculator), else 0.
int calc_entry();

// The six help windows, one after another, each waiting for a key.
void calc_help();

// The next character left on the input line last typed, its line end
// dropped; 0 when none is left or the push-back slot is full.
int calc_pending();

// The next key of the calculator: the push-back slot first, then what is
// left of the input line last typed (its line end dropped), then the
// keyboard. An extended key comes back whole, as 256 + its scan code.
int calc_key();
