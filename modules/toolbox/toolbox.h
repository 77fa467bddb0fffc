// TOOLBOX: the utilities that belong to no statistical procedure, reached
// from one main menu. Each utility takes no arguments, runs its own screens
// and returns to the main menu when the user leaves it.
#pragma once

// The whole program after start-up: opens the report file, runs the main
// menu until F10 and closes the report file.
void toolbox_run();

// The seven utilities of the main menu, options A to G.
void calculator();
void encryption();
void random_integers();
void normal_variables();
void base_conversions();
void view_ascii();
void print_ascii();

// The options of a utility menu: a letter (lower case) and what it starts.
struct utility_option {
    char letter;
    void (*run)();
};

// The utility menu shared by encryption, random integers and normal
// variables: LINES[0..N-1] in a window at row 4, column 8, TITLE written over
// its top border at TITLE_COL, the options started by their letters, and the
// three HELP lines on F1. Returns on F10.
void utility_menu(const char* const* lines, int n, const char* title, int title_col,
                  const utility_option* options, int noptions, const char* const help[3]);

// The opening effect of the main menu: a frame that grows from the middle of
// the target area to HEIGHT by WIDTH at TOP, LEFT, pausing DELAY between
// stages.
void zoomopen(int attr, int top, int left, int height, int width, int fill, double delay);

// The highlight-bar menu over COUNT rows from FIRST_ROW, the bar WIDTH cells
// wide from COL. Returns the item chosen with Enter (1 to COUNT), 0 for Esc,
// 42 for F10, 63 for F1, or the key code of any other key.
int barmenu(int normal_attr, int bar_attr, int count, int width, int first_row, int col);
