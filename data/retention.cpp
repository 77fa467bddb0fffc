// Retention of variables.
#include "data/retention.h"

#include <cstdio>
#include <string>

#include "data/chooser.h"
#include "data/raw.h"
#include "data/rawhelp.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

namespace {

// The window for a file, or a selection, of more than max_retained
// variables. Returns 0 to go on with the selection, -1 to leave.
int too_many_window() {
    static const char* const lines[] = {
        "", " You have too many variables in the  ", " input data file.", "", "", ""};
    char text[64];
    // The limit is padded to three places, so the line keeps its width for any limit up to 999.
    // The note only points at this buffer, which therefore lives outside the loop and serves again
    // when the window returns after help.
    std::snprintf(text, sizeof text, " You may retain up to %3d variables. ", max_retained);
    const promptnote note = {0x4F, 9, 22, text};
    for (;;) {
        int key = askwindow(
            lines,
            {.attr = 0x4F, .top = 4, .status = 0x4F, .hints = 1, .notes = &note, .nnotes = 1});
        if (key == '?') {
            too_many_help();
            continue;
        }
        // Only '*' leaves; any other key goes on to the selection.
        return key == '*' ? -1 : 0;
    }
}

// " Do you wish to delete one or more variables?": 1 yes, 0 no, -1 leave.
int delete_question() {
    for (;;) {
        static const char* const lines[] = {"", " Do you wish to delete one or ",
                                            " or more variables?", ""};
        int key = askwindow(
            {.lines = lines, .n = 4, .attr = 0x4F, .status = 0x4F, .hints = 1, .prompt = 4});
        if (key == '?') {
            selecting_help();
            continue;
        }
        if (key == '*') return -1;
        // Any key but y or Y counts as no, which makes retain_variables keep everything.
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

// One retain key per variable. Returns 0, or -1 when the user left.
int select_variables(int nvars, const char (*names)[raw_name_len + 1], int16_t* retain_map,
                     int* nretained) {
    // Each turn is a whole pass over the variables. Asking for help ends the pass, and the next
    // one starts again at the first variable with the count back at 0, so answers given before the
    // help are asked for again and overwritten.
    for (;;) {
        *nretained = 0;
        static const char* const lines[] = {"", " Select the variables that you wish to ",
                                            " RETAIN in the correlation matrix.", ""};
        askwindow(lines,
                  {.attr = 0x1F, .top = 7, .status = 0x1F, .hints = 1, .wait = 0, .prompt = 4});
        bool again = false;
        for (int i = 0; i < nvars && !again; ++i) {
            char text[80];
            // Blanks out the previous question, whose name may have been longer. The longest
            // question has 25 + 15 + 13 = 53 characters, so 55 blanks cover it.
            putat(0x0E, 15, 1, std::string(55, ' '));
            std::snprintf(text, sizeof text, " Do you wish to retain   %.15s?     Y or N ",
                          names[i]);
            putat(0x0E, 15, 1, text);
            int key = getkey();
            // getkey delivers the function keys as such; they are turned into the '*' and '?' that
            // the tests below look for.
            if (key == key_f10) key = '*';
            if (key == key_f1) key = '?';
            if (key == '*') return -1;
            if (key == '?') {
                selecting_help();
                again = true;
            } else if (key == 'y' || key == 'Y') {
                // The map holds the position among the retained variables, not a yes or no.
                // Answers Y, N, Y give 0, -1, 1 and a count of 2, so rawfile::record stores the
                // kept values without gaps and skips the dropped one.
                retain_map[i] = static_cast<int16_t>((*nretained)++);
            } else {
                retain_map[i] = -1;
            }
        }
        if (!again) return 0;
    }
}

}  // namespace

int retain_variables(int nvars, const char (*names)[raw_name_len + 1], int16_t* retain_map,
                     int* nretained) {
    // Starts with every variable kept in its own place, so that a no to the delete question can
    // return at once with a valid result.
    for (int i = 0; i < nvars; ++i) retain_map[i] = static_cast<int16_t>(i);
    *nretained = nvars;
    bool too_many = nvars > max_retained;
    for (;;) {
        // A file over the limit cannot be kept whole, so the user is not asked whether to delete
        // but sent straight to the selection.
        if (too_many) {
            if (too_many_window() == -1) return -1;
        } else {
            int answer = delete_question();
            // 0 and -1 are passed on as they are: nothing to delete, or the user left.
            if (answer != 1) return answer;
        }
        if (select_variables(nvars, names, retain_map, nretained) == -1) return -1;
        // A file within the limit passes here on the first turn; only a larger one can come round
        // again. A selection of no variables passes too, so the caller must be ready for a count
        // of 0.
        if (*nretained <= max_retained) return 0;
        too_many = true;
    }
}

namespace {

// " Do you wish to  retain " / " all of your variables?": 1 for all, 0 to
// choose them one by one, -1 to leave.
int retain_all() {
    for (;;) {
        static const char* const lines[] = {"", " Do you wish to  retain ",
                                            " all of your variables?", ""};
        int key = askwindow(lines, {.attr = 0x1F, .top = 4, .left = 8, .hints = 1, .prompt = 4});
        if (key == '*') return -1;
        if (key == '?') {
            selecting_help(true);
            continue;
        }
        // Yes means the opposite of yes in delete_question: here it keeps all, there it starts the
        // selection.
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

}  // namespace

// Calls keep with the number, counted from 1, of each variable to retain, and returns how many it
// took. A result of -1 means that the user left or keep returned false; calls of keep made before
// that are not undone.
int retain_each(int nvars, const char (*names)[raw_name_len + 1],
                bool (*keep)(void* ctx, int number), void* ctx) {
    int all = retain_all();
    if (all == -1) return -1;
    if (all == 1) onemoment("");
    // The hint row still reads " Help = F1     Exit = F10 "; the questions
    // below offer no help, and their shorter hint would not cover it.
    if (all == 0) fillcells(0, 23, 1, 80, ' ');
    int kept = 0;
    for (int j = 1; j <= nvars; ++j) {
        if (all == 0) {
            char text[128];
            // The row is cleared first: a shorter name would leave the end
            // of a longer one showing.
            fillcells(0, 12, 1, 80, ' ');
            std::snprintf(text, sizeof text, "Would you like to retain %.15s?           ",
                          names[j - 1]);
            putat(0x0E, 12, 1, text);
            // The count is the one before this answer, so the first question shows 0.
            std::snprintf(text, sizeof text, "Variables presently retained = %d", kept);
            putat(0x0A, 14, 1, text);
            int key = statusline(0x30, 2, 1, 4);
            if (key == '*') return -1;
            // Passing over a variable does not shift the numbers: keeping the first and third of
            // three calls keep with 1 and 3.
            if (key != 'y' && key != 'Y') continue;
        }
        if (!keep(ctx, j)) return -1;
        ++kept;
    }
    return kept;
}

// Opens the file, reads its names and asks for the selection, stopping with -1 at the first step
// that fails. The counts are stored only once the names are read, so they stay untouched if an
// earlier step fails but are already set if the user leaves the selection.
int read_variable_names(char* filename, int64_t* cases, int* nretained, int* nvars,
                        char (*var_names)[raw_name_len + 1], int16_t* retain_map) {
    if (open_raw_file(filename) == -1) return -1;
    rawhead head;
    if (read_names(filename, &head, var_names) == -1) return -1;
    *cases = head.cases;
    *nvars = static_cast<int>(head.nvars);
    return retain_variables(*nvars, var_names, retain_map, nretained);
}

void selecting_help(bool retain_question) {
    // The two callers ask opposite questions, so the keys named in the text are swapped to match:
    // y keeps all for retain_all, n for the others.
    const char* keep_key = retain_question ? " If you press y or Y, all of the variables in"
                                           : " If you press n or N, all of the variables in";
    const char* select_key = retain_question ? " If you press n or N, each variable name will"
                                             : " If you press y or Y, each variable name will";
    // Not static, unlike the other tables, because two of its entries are chosen anew on each
    // call.
    const char* const lines[] = {
        "            SELECTING VARIABLES",
        "",
        " You must identify the variables that you wish",
        " to RETAIN for your analysis.",
        "",
        keep_key,
        " your input file will be retained.",
        "",
        select_key,
        " be presented to you in turn, and you will",
        " decide for each whether it is to be retained.",
    };
    helpwindow(lines, 11, 3, 5);
}
