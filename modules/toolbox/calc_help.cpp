// The calculator's help: six windows drawn one after another over the
// calculator screen, each held until a key. The second, fourth and fifth
// windows are drawn over the screen lines the window before them left.
#include <cstdint>

#include "frame/keys.h"
#include "frame/screen.h"
#include "modules/toolbox/calc_screen.h"

namespace {

constexpr const char* entry_lines[] = {
    "                    DATA ENTRY",
    "",
    " All numbers are entered by typing them and pressing Enter, shown as <cr>. ",
    " Results are obtained by entering an operator (+ - * /) or a command key.",
    "",
    " Example 1:   y = 2 * 3",
    "    2 <cr> 3 <cr> *",
    "",
    " Example 2:   y = (2 + 3) * (4 - 5)",
    "    2 <cr> 3 <cr> + 4 <cr> 5 <cr> - *",
    "",
    " Example 3:   y = \xFB(16.38 * 0.55) / 0.05",
    "    16.38 <cr> 0.55 <cr> * fs .05 <cr> /",
    "",
    " Example 4:   y = 14.8 * cos 45\xF8",
    "    14.8 <cr> 45 <cr> r tc *",
    "",
    " Each result appears on the display at the top of the screen.",
    "",
};

constexpr const char* note_lines[] = {
    "    PLEASE NOTE",
    "",
    " All trig functions ",
    " require radians.",
};

constexpr const char* stats_lines[] = {
    "            STATISTICAL FUNCTIONS              ",
    "",
    " Before you enter new data, clear the statistics ",
    " by pressing  c  and then  s.  Otherwise the new",
    " entries are added to those entered before.  So",
    " your data can be entered in parts, with other",
    " work on the calculator in between.",
    "",
    "",
};

constexpr const char* pair_lines[] = {
    "",
    " Enter each pair of values as",
    "    y <cr> x <cr> s",
    " and repeat this for every pair.  To remove a pair ",
    " from all statistical calculations, enter",
    "    y <cr> x <cr> n",
    "",
};

constexpr const char* onevar_lines[] = {
    " For one-variable statistics enter each value as ",
    "    x <cr> s",
    " Then the keys  g m x  give the mean of x and",
    " the keys  g s x  its standard deviation.",
    "",
};

constexpr const char* memory_lines[] = {
    "                  MEMORY ARITHMETIC",
    "",
    " To clear all 21 memory registers, press cm",
    "",
    " Store 15.67 in memory 9:",
    "    15.67 <cr> ms9 <cr>",
    " Add 15.67 to memory 14:",
    "    15.67 <cr> m+14 <cr>",
    " Recall memory 14:",
    "    mr14 <cr>",
    " Add the sum of memories 4 and 19 to memory 17: ",
    "    mr4 <cr> mr19 <cr> + m+17 <cr>",
};

// Sets LINES into screen lines 1 to N (after blanking them all when FRESH),
// draws the window and waits. A key still waiting on the input line is the
// key that is waited for.
void helpstep(const char* const* lines, int n, bool fresh, int attr, int top, int left) {
    if (fresh) clearlines();
    for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
    window(2, attr, top, left, n);
    if (int c = calc_pending()) keyslot = static_cast<uint8_t>(c);
    statusline(0x1F, 0, 1, 1);
}

}  // namespace

void calc_help() {
    helpstep(entry_lines, 19, true, 0x0B, 1, 1);
    helpstep(note_lines, 4, false, 0xCF, 5, 5);
    helpstep(stats_lines, 9, true, 0x0B, 5, 5);
    helpstep(pair_lines, 7, false, 0x0B, 8, 10);
    helpstep(onevar_lines, 5, false, 0x0B, 10, 12);
    helpstep(memory_lines, 12, true, 0x0B, 10, 20);
}
