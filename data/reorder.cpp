// Reordering of variables, raw and summary, and summary-data retention.
#include "data/reorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/retention.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "stats/packed.h"

namespace {

// " Would you like to reorder your variables?", answered with the status
// line in STATUS: 1 yes, 0 no, -1 leave.
int reorder_question(int status) {
    // STATUS differs by caller: raw data passes 0x4F and summary data 0x30, while the question and
    // its keys stay the same.
    static const char* const lines[] = {"", " Would you like to reorder ", " your variables?", ""};
    for (;;) {
        int key = askwindow(lines, {.status = status, .hints = 1, .prompt = 4});
        if (key == '?') {
            reordering_help();
            continue;
        }
        if (key == '*') return -1;
        // Any key other than y, Y, * and ? counts as no, so a stray key leaves the order as it is.
        return key == 'y' || key == 'Y' ? 1 : 0;
    }
}

// One order code at row 15: PROMPT is shown there and the digits are typed
// from column 45. Returns 0 with *VALUE, 63 for help, 42 to leave.
int code_entry(const char* prompt, double* value) {
    // Blanking 65 columns first removes the previous prompt and its typed digits. The longest
    // prompt is 42 characters (7 + a name of 15 + 5 + 15), so it ends before the entry column 45.
    putat(0x0E, 15, 1, std::string(65, ' '));
    putat(0x0E, 15, 1, prompt);
    locate(15, 45);
    // The result of getdigits goes straight to the callers, which test it for 42 and 63, the
    // character codes of * and ?.
    return getdigits(value);
}

void checking(const char* text, int col) {
    clearscreen(0);
    pleasewait(5, 80);
    putat(0x0E, 15, col, text);
}

// Both entry screens share this title; they differ only in where the window and its prompt stand.
const char* const entry_lines[] = {"", "           ENTER ORDER CODES          ", ""};

// The raw-data entry screen.
void raw_entry_screen() {
    // The result is ignored because the keys are read afterwards by code_entry, on row 15.
    askwindow(entry_lines,
              {.attr = 0x1F, .top = 7, .status = 0x1F, .hints = 1, .wait = 0, .prompt = 5});
}

void summary_entry_screen() {
    askwindow(entry_lines, {.attr = 0x1F, .top = 4, .status = 0x1F, .wait = 0, .prompt = 8});
}

// Shown by both code dialogs when order_codes_valid refuses a complete set.
const char* const improper_lines[] = {"", " You have an improper set of order codes. ",
                                      " Please re-enter your order codes.", ""};

// Takes the codes of the K variables NAMES[0..K-1] into CODES, on the raw
// data screens. Returns 0, or -1 when the user left.
int raw_codes(int k, const char* const* names, int* codes) {
    // Each pass takes a whole set of codes. Help or an improper set starts a new pass at the first
    // name, and the codes typed before are overwritten.
    for (;;) {
        raw_entry_screen();
        bool again = false;
        // m moves on only when a code is accepted, so a refused code leads back to the same
        // variable.
        for (int m = 0; m < k && !again;) {
            char prompt[96];
            std::snprintf(prompt, sizeof prompt, "Name = %s     Order code = ? ", names[m]);
            double value = 0;
            int rc = code_entry(prompt, &value);
            if (rc == 42) return -1;
            if (rc == 63) {
                order_codes_help();
                again = true;
                continue;
            }
            // The upper bound is tested while the value is still a double, so a number too large
            // for an int is never converted. With k = 3, a 3 is refused and a 2 accepted.
            // Duplicates pass here and are found only when the set is complete.
            if (value >= k) {
                static const char* const lines[] = {" At least one order code exceeds ",
                                                    " the number of variabls.  Press",
                                                    " the space bar and try again."};
                // The same variable is asked for again below the message.
                askwindow(lines, {.status = 0x4F});
                continue;
            }
            codes[m++] = static_cast<int>(value);
        }
        if (again) continue;

        checking("Your order codes are being checked.", 23);
        if (order_codes_valid(codes, k)) return 0;
        // Only * leaves here. After ?, which shows the help first, or any other key, the loop asks
        // for all codes again.
        int key = askwindow(improper_lines, {.status = 0x4F, .hints = 1});
        if (key == '*') return -1;
        if (key == '?') improper_codes_help();
    }
}

// The same for the N variables of summary data.
int summary_codes(int n, const char (*names)[raw_name_len + 1], int* codes) {
    for (;;) {
        summary_entry_screen();
        for (int i = 0; i < n;) {
            char prompt[96];
            // Padding the name to 15 characters keeps the words after it in the same columns for
            // every variable.
            std::snprintf(prompt, sizeof prompt, "Name = %15s     Order code = ? ", names[i]);
            double value = 0;
            int rc = code_entry(prompt, &value);
            if (rc == 42) return -1;
            if (rc == 63) {
                order_codes_help();
                // Unlike in raw_codes, help does not start over: the screen is redrawn and i is
                // unchanged, so the same variable is asked for and the earlier codes stay.
                summary_entry_screen();
                continue;
            }
            if (value >= n) {
                // The message takes the prompt's own row. Its words end at column 65, so the 65
                // blanks of the next code_entry remove them completely.
                putat(0x0E, 15, 1,
                      "Order code exceeds number of variables. Try again. Press any key.       "
                      "      ");
                statusline(0x4F, 0, 1, 1);
                continue;
            }
            codes[i++] = static_cast<int>(value);
        }
        // The notice clears the screen, so it appears only for more than 10 variables; for fewer,
        // the entry screen stays up during the check.
        if (n > 10) checking("Your order codes are being checked.", 23);
        if (order_codes_valid(codes, n)) return 0;
        int key = askwindow(improper_lines, {.top = 4, .status = 0x4F, .hints = 1});
        if (key == '*') return -1;
        if (key == '?') improper_codes_help();
    }
}

void setname(char* slot, const char* name) {
    // Stops after raw_name_len characters even when NAME has no terminator before that. The slot
    // must have raw_name_len + 1 bytes, the last for the terminator.
    size_t len = strnlen(name, raw_name_len);
    std::memcpy(slot, name, len);
    slot[len] = 0;
}

}  // namespace

bool order_codes_valid(const int* codes, int n) {
    // One counter per possible code, so n must not exceed raw_max_vars.
    int seen[raw_max_vars] = {};
    for (int i = 0; i < n; ++i) {
        // The range test must come before the count, since the code is used as an index into seen.
        if (codes[i] < 0 || codes[i] >= n) return false;
        ++seen[codes[i]];
    }
    // With n codes all in range, a duplicate always leaves another code unused. For n = 3, the
    // codes 2, 0, 1 pass, while 0, 0, 2 fail because code 0 was counted twice.
    for (int c = 0; c < n; ++c)
        if (seen[c] != 1) return false;
    return true;
}

int reorder_variables(int k, int nvars, const char (*names)[raw_name_len + 1],
                      int16_t* retain_map) {
    int answer = reorder_question(0x4F);
    // Both 0 (no reordering) and -1 (leave) go back to the caller as they are, before RETAIN_MAP
    // is touched.
    if (answer != 1) return answer;
    order_codes_help();

    // The retained variables in file order.
    const char* retained[raw_max_vars];
    // k must equal the number of entries in retain_map that are not negative, because raw_codes
    // reads retained[0] to retained[k-1].
    int m = 0;
    for (int i = 0; i < nvars && m < k; ++i)
        if (retain_map[i] >= 0) retained[m++] = names[i];
    int codes[raw_max_vars];
    if (raw_codes(k, retained, codes) == -1) return -1;
    // The map is written only after a valid set, so leaving the dialog keeps the old one. The walk
    // matches the one that filled retained, so codes[m] meets its own variable: a map of 0, -1, 1,
    // 2 with codes 2, 0, 1 becomes 2, -1, 0, 1.
    m = 0;
    for (int i = 0; i < nvars && m < k; ++i)
        if (retain_map[i] >= 0) retain_map[i] = static_cast<int16_t>(codes[m++]);
    return 0;
}

int retain_summary_variables(int* n, char (*names)[raw_name_len + 1], double* means, double* sds,
                             double* corr) {
    static const char* const question[] = {"", " Do you wish to delete one ", " or more variables?",
                                           ""};
    for (;;) {
        int key = askwindow(question, {.attr = 0x1F, .hints = 1, .prompt = 4});
        if (key == '?') {
            selecting_help();
            continue;
        }
        if (key == '*') return -1;
        if (key != 'y' && key != 'Y') return 0;
        break;
    }
    static const char* const select[] = {"", " Select the  variables  that you wish ",
                                         " to RETAIN in the correlation matrix.", ""};
    askwindow(select, {.attr = 0x1F, .top = 4, .wait = 0, .prompt = 4});
    // The old count is still needed to index the old triangle after variables have been dropped.
    const int old = *n;
    bool keep[raw_max_vars] = {};
    for (int i = 0; i < old; ++i) {
        char text[96];
        putat(0x0E, 15, 1, std::string(68, ' '));
        std::snprintf(text, sizeof text, "Do you wish to retain:   %s?     Y or N", names[i]);
        putat(0x0E, 15, 1, text);
        int key = statusline(0x1F, 0, 1, 7);
        // Only y or Y keeps a variable. Any other key drops it, * and ? included, so the selection
        // cannot be left once it has begun.
        keep[i] = key == 'y' || key == 'Y';
    }
    // Positions and packed indices of the kept variables never exceed their
    // old ones and grow in the same order, so the copy runs front to back.
    int pos[raw_max_vars];
    int k = 0;
    // Keeping the first and third of three variables gives pos 0, -1, 1 and k = 2.
    for (int i = 0; i < old; ++i) {
        pos[i] = keep[i] ? k++ : -1;
        if (!keep[i]) continue;
        setname(names[pos[i]], names[i]);
        means[pos[i]] = means[i];
        sds[pos[i]] = sds[i];
    }
    // The correlations need a loop of their own because their new packed indices depend on the
    // final k. With pos 0, -1, 1, the value at (0,2) moves to (0,1) and the one at (2,2) to (1,1).
    for (int i = 0; i < old; ++i) {
        if (!keep[i]) continue;
        for (int j = i; j < old; ++j)
            if (keep[j]) corr[packed_index(pos[i], pos[j], k)] = corr[packed_index(i, j, old)];
    }
    *n = k;
    return 0;
}

int reorder_summary_variables(int n, char (*names)[raw_name_len + 1], double* means, double* sds,
                              double* corr, double* scratch) {
    int answer = reorder_question(0x30);
    if (answer != 1) return answer;
    order_codes_help();
    int codes[raw_max_vars];
    // Nothing is moved before the codes are valid, so leaving here keeps the data in their old
    // order.
    if (summary_codes(n, names, codes) == -1) return -1;
    if (n > 10) checking("Your data are being reordered.", 25);

    // The moves may form a cycle, so they read from copies. With codes 1, 0, writing the first
    // variable into place 1 directly would destroy the second before it was moved.
    char oldnames[raw_max_vars][raw_name_len + 1];
    double oldmeans[raw_max_vars], oldsds[raw_max_vars];
    for (int i = 0; i < n; ++i) {
        setname(oldnames[i], names[i]);
        oldmeans[i] = means[i];
        oldsds[i] = sds[i];
    }
    // Codes 2, 0, 1 turn the means 10, 20, 30 into 20, 30, 10.
    for (int i = 0; i < n; ++i) {
        setname(names[codes[i]], oldnames[i]);
        means[codes[i]] = oldmeans[i];
        sds[codes[i]] = oldsds[i];
    }
    const long size = packed_size(n);
    // The whole old triangle is saved first, for the same reason as the names and means.
    std::copy(corr, corr + size, scratch);
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            // Only pairs with a <= b are stored, and reordering can turn a pair round. With codes
            // 2, 0, 1 the pair (0,1) maps to (2,0) and is stored at (0,2); the correlation is the
            // same either way.
            int a = std::min(codes[i], codes[j]), b = std::max(codes[i], codes[j]);
            corr[packed_index(a, b, n)] = scratch[packed_index(i, j, n)];
        }
    }
    return 0;
}

void reordering_help() {
    static const char* const page1[] = {
        "            REORDERING VARIABLES",
        "",
        " You may need to reorder your variables to mark",
        " a dependent variable, or to arrange the",
        " independent variables in the order that an",
        " ordered (hierarchical) analysis is to take",
        " them.  Each variable gets an order code, and",
        " after reordering it stands at that position.",
    };
    static const char* const page2[] = {
        " The dependent variable, if there is one, gets",
        " order code 0.  Each independent variable gets",
        " a code of its own from 1 to p, where p is the",
        " number of independent variables.  No two",
        " variables may share a code, and no code may",
        " be left out.",
        "",
    };
    static const char* const page3[] = {
        " If there is no dependent variable, the codes",
        " run from 0 to p, where p is one less than the",
        " number of variables.",
        "",
        " Each variable name is shown in turn.  Type its",
        " order code and press the Enter key.  Type * to",
        " leave, or ? for instructions.",
    };
    // The second argument is the number of lines in the page, so it must change together with the
    // array. The last two grow by 3 from page to page, which shifts each window against the one
    // before.
    helpwindow(page1, 8, 3, 5);
    helpwindow(page2, 7, 6, 8);
    helpwindow(page3, 7, 9, 11);
}

void order_codes_help() {
    static const char* const page1[] = {
        "      INSTRUCTIONS FOR ENTERING ORDER CODES",
        "",
        " Each of your variables will be shown to you",
        " by name.  Type its order code and press the",
        " Enter key.  Give the dependent variable, if",
        " there is one, the code 0, and each independent",
        " variable a different code from 1 to p, the",
        " number of independent variables, in the order",
        " in which they are to be taken.",
    };
    static const char* const page2[] = {
        " With no dependent variable, give the codes",
        " 0 to p, one less than the number of variables.",
        " Every code must be used exactly once.",
        "",
        " Type * to leave, or ? to see these",
        " instructions again.",
    };
    // The line counts 9 and 6 must match the two arrays.
    helpwindow(page1, 9, 3, 5);
    helpwindow(page2, 6, 6, 8);
}

void improper_codes_help() {
    // Describes the two faults that order_codes_valid refuses: a code out of range and a code used
    // twice.
    static const char* const lines[] = {
        "              IMPROPER ORDER CODES",
        "",
        " With k variables retained, the order codes",
        " must range from 0 to p, where p = k - 1.",
        " A code outside that range is an error.",
        "",
        " A second error is giving the same code to two",
        " or more variables.  Both errors may occur",
        " together.",
        "",
        " Enter the order codes with care.",
    };
    helpwindow(lines, 11, 3, 5);
}
