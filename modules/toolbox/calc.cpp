// The RPN screen calculator (option A). Numbers typed on the console's line
// input go onto the stack; single keys act on its top. Pop-up menus give the
// functions, trigonometry, clearing, statistics and memory registers; each
// menu ends by drawing the keypad again, since its window covers it. The
// characters typed after a number on the same line are taken as the keys
// that follow it, so "2 3 +" on one line pushes 2 and 3 and adds them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/screen.h"
#include "modules/toolbox/calc_core.h"
#include "modules/toolbox/calc_screen.h"
#include "modules/toolbox/toolbox.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr int entry_room = 19;  // characters of a number being typed
constexpr int number_attr = 0x0F;
constexpr int message_attr = 0x0E;
constexpr int menu_attr = 0x4F;

// Texts of the display rows, padded to overwrite what stood there before.
constexpr const char* unknown_text = "Unknown Command              ";
constexpr const char* divide_text = "Divide by Zero               ";
constexpr const char* overflow_text = "OVERFLOW                     ";
constexpr const char* undefined_text = "Result undefined             ";
constexpr const char* nostat_text = "Statistic undefined          ";

// The keypad: label lines, cell by cell; the rules between them are built
// from the cell borders above and below.
constexpr const char* keycells[7][5] = {
    {" Clear ", " Functions  ", " Radians  ", " Degrees ", "  Pi  "},
    {" Sum   ", " Negate sum ", " Memories ", " Get statistics ", nullptr},
    {" Trig functions     ", " Inverse trig functions    ", nullptr, nullptr, nullptr},
    {"   +   ", "      0     ", "     1    ", "     2          ", nullptr},
    {"   -   ", "      3     ", "     4    ", "     5          ", nullptr},
    {"   *   ", "      6     ", "     7    ", "     8          ", nullptr},
    {"   /   ", "      9     ", "     .    ", "   Help   Exit  ", nullptr},
};
constexpr int keypad_width = 48;
constexpr char cell_bar = '\xB3';

struct command_letter {
    int row, col;
    const char* letter;
};
constexpr command_letter letters[] = {
    {8, 10, "C"},  {8, 18, "F"},  {8, 31, "R"},  {8, 42, "D"},  {8, 53, "P"},
    {10, 10, "S"}, {10, 18, "N"}, {10, 31, "M"}, {10, 42, "G"}, {12, 10, "T"},
    {12, 31, "I"}, {20, 44, "H"}, {20, 51, "E"},
};

// Menu lines: a key text, the arrow (code 26) and a label.
constexpr const char* function_lines[] = {
    " Change sign",        " Square root", " Reciprocal", " Logarithm (common) ",
    " Naperian logarithm", " Exp()",       " y^x",
};
constexpr const char* trig_lines[] = {
    "", "  s \x1A Sin           ", "  c \x1A Cos", "  t \x1A Tan", "  e \x1A Exit", "",
};
constexpr const char* inverse_lines[] = {
    "", "  s \x1A Inv-sin       ", "  c \x1A Inv-cos", "  t \x1A Inv-tan", "  e \x1A Exit", "",
};
constexpr const char* clear_lines[] = {" Calculator ", " Statistics", " Memories"};
constexpr const char* stat_lines[] = {
    " mx \x1A Mean X",
    " my \x1A Mean Y",
    " sx \x1A SD X",
    " sy \x1A SD Y",
    " ax \x1A Intercept, a(yx)",
    " bx \x1A Slope, b(yx)",
    " ay \x1A Intercept, a(xy) ",
    " by \x1A Slope, b(xy)",
    "  r \x1A Correlation",
    " py \x1A y' = a + bx",
    " px \x1A x' = a + by",
    "  e \x1A Exit",
};
constexpr const char* memory_lines[] = {
    " si \x1A Store in Mi    ", " ri \x1A Recall Mi", " +i \x1A Mi add", " -i \x1A Mi subtract",
    " xi \x1A Mi multiply",     " /i \x1A Mi divide", "  e \x1A Exit",
};

// The 13 keypad lines, built once.
const std::string* keypad_lines() {
    static std::string lines[13];
    if (!lines[0].empty()) return lines;
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 5 && keycells[i][c]; ++c) {
            if (c > 0) lines[2 * i] += cell_bar;
            lines[2 * i] += keycells[i][c];
        }
    // A rule joins the borders of the cells above and below it: a cross
    // where both lines have one, a tee up or down where only one has.
    for (int i = 1; i < 13; i += 2) {
        const std::string& above = lines[i - 1];
        const std::string& below = lines[i + 1];
        for (int c = 0; c < keypad_width; ++c) {
            bool up = c < static_cast<int>(above.size()) && above[c] == cell_bar;
            bool down = c < static_cast<int>(below.size()) && below[c] == cell_bar;
            lines[i] += up && down ? '\xC5' : up ? '\xC1' : down ? '\xC2' : '\xC4';
        }
    }
    return lines;
}

bool isdigitkey(int k) { return k >= '0' && k <= '9'; }

int lower(int k) { return k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k; }

void clear_display() {
    static const std::string blanks(46, ' ');
    putat(number_attr, 4, 10, blanks);
    putat(number_attr, 5, 10, blanks);
}

void message(const char* text) { putat(message_attr, 4, 10, text); }

// Shows the top of the stack (an empty stack gets a 0): large and small
// magnitudes in exponent form, beyond 9.999999999999998E299 as OVERFLOW. A
// zero, and a value too small for eight decimals, is shown without a sign.
void showtop() {
    double v = stack_peek();
    double a = std::fabs(v);
    char text[64];
    if (a > 1e10 || a < 1e-11)
        numbuf(text, sizeof text, "%.8e", v);
    else
        numbuf(text, sizeof text, "%.8f", v);
    clear_display();
    putat(number_attr, 4, 10, text);
    if (a > 9.999999999999998e299) message(overflow_text);
}

// Pushes V. Returns 0, or -1 when the stack was full and has been emptied.
int push(double v) {
    if (stack_push(v) == 0) return 0;
    clear_display();
    putat(message_attr, 4, 10, "Calculator Full");
    putat(message_attr, 5, 10, "It's now cleared for you.");
    return -1;
}

// Pushes a result and shows it. A value that is no number (infinities that
// cancel, the sine of an overflow) is never pushed: a message says so.
void result(double v) {
    if (std::isnan(v)) {
        message(undefined_text);
        return;
    }
    if (push(v) == 0) showtop();
}

void menu(const char* const* lines, int n, int top, int left) {
    for (int i = 0; i < n; ++i) setline(i + 1, lines[i]);
    window(2, menu_attr, top, left, n);
}

// The number whose first character FIRST has been read: the rest comes from
// the console's line input. Digits are taken, then a decimal point and more
// digits; the first character not taken ends the number and becomes the
// next key. A number of 20 or more characters is refused and the rest of its
// line thrown away, with a beep for each character.
void number(int first) {
    char text[entry_room + 1];
    int taken = 0;
    auto take = [&](int c) {
        if (taken < entry_room) text[taken] = static_cast<char>(c);
        ++taken;
    };
    take(first);
    int c = linechar();
    while (isdigitkey(c)) {
        take(c);
        c = linechar();
    }
    if (c == '.') {
        take(c);
        c = linechar();
        while (isdigitkey(c)) {
            take(c);
            c = linechar();
        }
    }
    if (taken <= entry_room) {
        text[taken] = 0;
        keyslot = static_cast<uint8_t>(c);
        // A push that found the stack full leaves its message standing.
        if (push(numval(text)) == 0) putat(message_attr, 4, 10, text);
        return;
    }
    while (c != '\n') {
        putch(7);
        c = linechar();
    }
    message("Entry too long               ");
}

// A refused logarithm or exponential: the message stays until a key.
void improper(const char* what) {
    putat(message_attr, 4, 10, what);
    putat(message_attr, 5, 10, "Value <= 0.0 ");
    calc_key();
    clear_display();
}

void functions() {
    menu(function_lines, 7, 10, 12);
    putat(menu_attr, 10, 15, "Space Bar Exits");
    switch (lower(calc_key())) {
        case 'c':
            result(-stack_pop());
            break;
        case 's': {
            double x = stack_pop();
            if (x < 0)
                message("Negative square root         ");
            else
                result(std::sqrt(x));
            break;
        }
        case 'r': {
            double x = stack_pop();
            if (x == 0)
                message("Divide by zero               ");
            else
                result(1 / x);
            break;
        }
        case 'l': {
            double x = stack_pop();
            if (x <= 0)
                improper("Improper log:");
            else
                result(std::log10(x));
            break;
        }
        case 'n': {
            double x = stack_pop();
            if (x <= 0)
                improper("Improper log:");
            else
                result(std::log(x));
            break;
        }
        case 'e': {
            double x = stack_pop();
            if (x <= 0)
                improper("Improper exponent:");
            else
                result(std::exp(x));
            break;
        }
        case 'y': {
            double x = stack_pop();
            double y = stack_pop();
            if (y <= 0)
                message("Negative y for y^x           ");
            else
                result(std::pow(y, x));
            break;
        }
        default:
            break;
    }
}

// With SHOW the trig window is drawn before the key is read.
void trig(bool show) {
    if (show) menu(trig_lines, 6, 9, 9);
    switch (calc_key()) {
        case 's':
            result(std::sin(stack_pop()));
            break;
        case 'c':
            result(std::cos(stack_pop()));
            break;
        case 't':
            result(std::tan(stack_pop()));
            break;
        default:
            break;
    }
}

void inverse() {
    menu(inverse_lines, 6, 9, 9);
    switch (calc_key()) {
        case 's': {
            double x = stack_pop();
            result(std::fabs(x) <= 1 ? std::asin(x) : 0.0);
            break;
        }
        case 'c': {
            double x = stack_pop();
            result(std::fabs(x) <= 1 ? std::acos(x) : 0.0);
            break;
        }
        case 't':
            result(std::atan(stack_pop()));
            break;
        default:
            break;
    }
}

void clearmenu() {
    menu(clear_lines, 3, 10, 12);
    int k = lower(calc_key());
    clear_display();
    if (k == 'c') {
        calcstack.count = 0;
        message("Calculator Cleared");
    } else if (k == 's') {
        stats_clear();
        message("Statistics Cleared");
    } else if (k == 'm') {
        memory_clear();
        message("Memories Cleared");
    }
}

// Adds (SIGN 1) or takes away (SIGN -1) the pair x, y from the top of the
// stack and shows the count of pairs.
void pair(int sign) {
    double x = stack_pop();
    double y = stack_pop();
    stats_pair(x, y, sign);
    char text[64];
    numbuf(text, sizeof text, "N = %5.0f                    ", statregs.n);
    message(text);
}

void statistic(stat_value s) {
    if (s.ok)
        result(s.v);
    else
        message(nostat_text);
}

// The value predicted from the top of the stack by the line A + B v. The top
// stays where it is when the line is undefined.
void predict(stat_value a, stat_value b) {
    if (!a.ok || !b.ok) {
        message(nostat_text);
        return;
    }
    result(a.v + b.v * stack_pop());
}

void statsmenu() {
    menu(stat_lines, 12, 7, 10);
    stat_summary s = stats_summary();
    // Each of m, s, a and b reads its second key into the same place as the
    // first, so a second key that is itself s, a, b or p goes on to the tests
    // below it: m s x gives the standard deviation of x.
    int k = calc_key();
    if (k == 'e') return;
    if (k == 'r') statistic(s.r);
    if (k == 'm') {
        k = calc_key();
        if (k == 'x') statistic(s.mx);
        if (k == 'y') statistic(s.my);
    }
    if (k == 's') {
        k = calc_key();
        if (k == 'x') statistic(s.sdx);
        if (k == 'y') statistic(s.sdy);
    }
    if (k == 'a') {
        k = calc_key();
        if (k == 'x') statistic(s.ayx);
        if (k == 'y') statistic(s.axy);
    }
    if (k == 'b') {
        k = calc_key();
        if (k == 'x') statistic(s.byx);
        if (k == 'y') statistic(s.bxy);
    }
    if (k == 'p') {
        k = calc_key();
        if (k == 'y') predict(s.ayx, s.byx);
        if (k == 'x') predict(s.axy, s.bxy);
    }
}

// The register number of the memory menu. Typed on the line that is being
// taken apart, it is read from there by the rules of the digits field;
// otherwise the digits field asks for it. Returns 0 with the number, or 42
// and 63 as the field does for * and for ? or /.
int regnumber(double* value) {
    char text[entry_room + 1];
    int count = 0;
    while (keyslot == 0 && linepending()) {
        int c = linechar();
        if (c == '\n') {
            if (count == 0) break;
            text[count] = 0;
            *value = numval(text);
            return 0;
        }
        if (c == '?' || c == '/') return 63;
        if (c == '*') return 42;
        if (c > 126 || c < 32) continue;
        if (isdigitkey(c) && count < entry_room)
            text[count++] = static_cast<char>(c);
        else
            putch(7);
    }
    return getdigits(value);
}

void memorymenu() {
    menu(memory_lines, 7, 8, 9);
    int k = calc_key();
    if (k == 'e') return;
    double v;
    if (regnumber(&v) != 0) return;
    if (v >= memory_count) {
        message("No such memory.              ");
        return;
    }
    int i = static_cast<int>(v);
    double t = stack_peek();
    if (k == 'r') {
        if (push(memregs[i]) != 0) return;
    } else {
        int rc = memory_apply(k, i, t);
        // The register keeps its value, and the message stays on the display.
        if (rc == -1) {
            message(divide_text);
            return;
        }
        if (rc == -2) {
            message(undefined_text);
            return;
        }
    }
    showtop();
}

int command(int k) {
    switch (k) {
        case '+': {
            double x = stack_pop();
            double y = stack_pop();
            result(y + x);
            break;
        }
        case '-': {
            double x = stack_pop();
            double y = stack_pop();
            result(y - x);
            break;
        }
        case '*': {
            double x = stack_pop();
            double y = stack_pop();
            result(y * x);
            break;
        }
        case '/': {
            double x = stack_pop();
            if (x == 0) {
                message(divide_text);
                break;
            }
            double y = stack_pop();
            result(y / x);
            break;
        }
        case '=':
            showtop();
            break;
        case 'P':
        case 'p':
            result(pi);
            break;
        case 'R':
        case 'r':
            result(stack_pop() * pi / 180);
            break;
        case 'D':
        case 'd':
            result(stack_pop() * 180 / pi);
            break;
        case 'F':
        case 'f':
            functions();
            calc_keypad();
            break;
        case 'T':
        case 't':
            trig(k == 't');
            calc_keypad();
            break;
        case 'I':
        case 'i':
            inverse();
            calc_keypad();
            break;
        case 'C':
        case 'c':
            clearmenu();
            calc_keypad();
            break;
        case 'S':
        case 's':
            pair(1);
            break;
        case 'N':
        case 'n':
            pair(-1);
            break;
        case 'G':
        case 'g':
            statsmenu();
            calc_keypad();
            break;
        case 'M':
        case 'm':
            memorymenu();
            calc_keypad();
            break;
        case 'H':
        case 'h':
            calc_help();
            calc_draw();
            break;
        case 'E':
        case 'e':
            return 1;
        default:
            message(unknown_text);
            break;
    }
    return 0;
}

}  // namespace

int calc_pending() {
    if (keyslot != 0) return 0;
    while (linepending()) {
        int c = linechar();
        if (c != '\n') return c;
    }
    return 0;
}

int calc_key() {
    if (int c = calc_pending()) return c;
    int k = rawkey();
    // An extended key is one key here: its scan code must not act as a
    // command letter of its own (Down would push pi).
    if (k == 0) k = 256 + rawkey();
    return k;
}

void calc_keypad() {
    const std::string* lines = keypad_lines();
    for (int i = 0; i < 13; ++i) setline(i + 1, lines[i].c_str());
    window(2, 0x1F, 7, 8, 13);
    for (const auto& l : letters) putat(0x1C, l.row, l.col, l.letter);
}

void calc_draw() {
    static const std::string blanks(48, ' ');
    clearscreen(0);
    clearlines();
    setline(1, blanks.c_str());
    setline(2, "");
    window(2, 0x0E, 3, 8, 2);
    putat(number_attr, 4, 10, " The TARN Screen Calculator");
    putat(number_attr, 5, 10, " Uses Reverse Polish Notation");
    statusline(0x1F, 0, 0, 11);
    calc_keypad();
}

int calc_entry() {
    locate(4, 10);
    int k;
    do k = calc_key();
    while (k == ' ' || k == '\t' || k == '\n');
    clear_display();
    if (k < 256) putch(static_cast<uint8_t>(k));
    if (isdigitkey(k) || k == '.') {
        number(k);
        return 0;
    }
    return command(k);
}

void calculator() {
    statregs = {};
    // Only characters typed after a number in the calculator are its keys.
    lineflush();
    calc_draw();
    while (calc_entry() == 0) {
    }
    // Keys typed on the line after E belong to nobody.
    keyslot = 0;
    lineflush();
}
