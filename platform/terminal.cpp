// The terminal backend: renders video memory through ncursesw and decodes
// terminal keys into PC key codes. This is the only file that includes the
// curses header. Colours are the PC's own: every attribute gets a colour
// pair of its exact foreground and background, never the terminal defaults.
#include "platform/backend_impl.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/video.h"

// Last: the terminal database, whose capability names are macros.
#include <term.h>

namespace {

volatile sig_atomic_t running = 0;
bool colours16 = false;
bool have_colour = false;

// What a signal handler needs to give the terminal back without curses,
// which cannot be called from a handler: the terminal modes as they were
// before the program started, and the bytes that leave its screen.
volatile sig_atomic_t saved_ok = 0;
struct termios saved_modes;
char leave_bytes[256];
size_t leave_len = 0;

// Adds the terminal's capability NAME to the bytes that leave the screen.
void add_leave(const char* name) {
    char* cap = tigetstr(const_cast<char*>(name));
    if (!cap || cap == reinterpret_cast<char*>(-1)) return;
    size_t n = std::strlen(cap);
    if (leave_len + n >= sizeof leave_bytes) return;
    std::memcpy(leave_bytes + leave_len, cap, n);
    leave_len += n;
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// curses colour numbers.
constexpr short pc_to_curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool too_small() { return COLS < video_cols || LINES < video_rows; }

// The locale's character set is UTF-8: the glyphs are drawn as their
// Unicode characters. Otherwise (LANG=C) each cell is drawn as one byte:
// frames from the terminal's line-drawing set (curses falls back to + - |
// where the terminal has none), letters as their plain ASCII letter.
bool utf8_terminal = true;

// The cell B in a terminal that is not UTF-8.
chtype narrow(uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return b;
    // 80h to A8h: the accented letters and the currency signs.
    static const char letters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?";
    if (b >= 0x80 && b <= 0xA8) return static_cast<unsigned char>(letters[b - 0x80]);
    // The bytes drawn from the line-drawing set, by the letter curses
    // knows each of its characters by (ACS_VLINE is x, ACS_HLINE q, ...):
    // double and mixed lines as single ones, shades and blocks, arrows.
    static const struct {
        const char* bytes;
        char acs;
    } sets[] = {
        {"\xB3\xBA", 'x'},
        {"\xC4\xCD", 'q'},
        {"\xDA\xC9\xD5\xD6", 'l'},
        {"\xBF\xBB\xB7\xB8", 'k'},
        {"\xC0\xC8\xD3\xD4", 'm'},
        {"\xD9\xBC\xBD\xBE", 'j'},
        {"\xC3\xCC\xC6\xC7", 't'},
        {"\xB4\xB9\xB5\xB6", 'u'},
        {"\xC2\xCB\xD1\xD2", 'w'},
        {"\xC1\xCA\xCF\xD0", 'v'},
        {"\xC5\xCE\xD7\xD8", 'n'},
        {"\xB0\xB1\xB2", 'a'},
        {"\xDB\xDC\xDD\xDE\xDF\xFE", '0'},
        {"\xF8", 'f'},
        {"\xF1", 'g'},
        {"\xF2", 'z'},
        {"\xF3", 'y'},
        {"\xE3", '{'},
        {"\x07\xF9\xFA", '~'},
        {"\x18\x1E", '-'},
        {"\x19\x1F", '.'},
        {"\x1A\x10", '+'},
        {"\x1B\x11", ','},
        {"\x04", '`'},
    };
    for (const auto& set : sets)
        for (const char* p = set.bytes; *p; ++p)
            if (static_cast<uint8_t>(*p) == b) return NCURSES_ACS(set.acs);
    switch (b) {
        case 0x00:
        case 0xFF:
            return ' ';
        case 0xE1:
            return 'B';
        case 0xE6:
            return 'u';
        default:
            return '?';
    }
}

void setup_colours() {
    have_colour = has_colors();
    if (!have_colour) return;
    start_color();
    colours16 = COLORS >= 16;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            short f = pc_to_curses[fg & 7];
            if (colours16 && fg >= 8) f = static_cast<short>(f + 8);
            init_pair(static_cast<short>(1 + fg + bg * 16), f, pc_to_curses[bg]);
        }
}

attr_t cell_attrs(uint8_t a, short* pair) {
    int fg = a & 15;
    int bg = (a >> 4) & 7;
    attr_t at = A_NORMAL;
    if (a & 0x80) at |= A_BLINK;
    if (have_colour) {
        *pair = static_cast<short>(1 + fg + bg * 16);
        if (!colours16 && fg >= 8) at |= A_BOLD;
    } else {
        *pair = 0;
        if (bg != 0) at |= A_REVERSE;
        if (fg >= 8) at |= A_BOLD;
    }
    return at;
}

void show_too_small() {
    erase();
    attrset(A_NORMAL);
    mvaddstr(0, 0, "TARN needs a terminal of at least 80 columns by 25 rows.");
    mvaddstr(1, 0, "Please enlarge this window.");
    refresh();
}

void define_keys() {
    struct seq {
        const char* s;
        int key;
    };
    static const seq seqs[] = {
        {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},
        {"\033[8~", KEY_END},    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},
        {"\033OH", KEY_HOME},    {"\033OF", KEY_END},    {"\033[2~", KEY_IC},
        {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
        {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
        {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},   {"\033OP", KEY_F(1)},
        {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
        {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
        {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
        {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
        {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},
    };
    for (const auto& s : seqs)
        if (key_defined(s.s) <= 0) define_key(s.s, s.key);
}

// PC key code for a curses function key, or -1 for one the PC lacks.
int map_function_key(int k) {
    if (k >= KEY_F(1) && k <= KEY_F(10)) return key_ext + scan_f1 + (k - KEY_F(1));
    switch (k) {
        case KEY_UP:
            return key_ext + scan_up;
        case KEY_DOWN:
            return key_ext + scan_down;
        case KEY_LEFT:
            return key_ext + scan_left;
        case KEY_RIGHT:
            return key_ext + scan_right;
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND:
            return key_ext + scan_home;
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:
            return key_ext + scan_end;
        case KEY_PPAGE:
        case KEY_A3:
            return key_ext + scan_pgup;
        case KEY_NPAGE:
        case KEY_C3:
            return key_ext + scan_pgdn;
        case KEY_IC:
            return key_ext + scan_ins;
        case KEY_DC:
            return key_ext + scan_del;
        case KEY_BACKSPACE:
            return 8;
        case KEY_ENTER:
            return 13;
        default:
            return -1;
    }
}

// Whether TERM names a terminal that a full-screen program can drive: one
// the terminfo database knows and that can put the cursor anywhere. curses
// would end the program itself on an unknown type, and draw a dumb
// terminal's screen as a stream of text. Returns 0, or -1 with the reason.
int terminal_type(std::string* err) {
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        *err =
            "TERM is not set, so the type of the terminal is unknown (set TERM, e.g. "
            "TERM=xterm-256color, or TARN_KEYS to run from a key script)";
        return -1;
    }
    const std::string named = "TERM=" + std::string(term);
    int found = 0;
    if (setupterm(term, STDOUT_FILENO, &found) != OK) {
        *err = found == 0 ? named +
                                " names a terminal type unknown here (set TERM to a known "
                                "one, or TARN_KEYS to run from a key script)"
                          : "the terminal database (terminfo) cannot be found (or set TARN_KEYS "
                            "to run from a key script)";
        return -1;
    }
    char* cup = tigetstr(const_cast<char*>("cup"));
    bool addressable = cup && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable) {
        *err = named +
               " names a terminal that cannot address the cursor, which a full-screen "
               "program needs (or set TARN_KEYS to run from a key script)";
        return -1;
    }
    return 0;
}

}  // namespace

int term_start(std::string* err) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        *err =
            "no terminal: standard input and output must be a terminal "
            "(set TARN_KEYS to run from a key script)";
        return -1;
    }
    if (terminal_type(err) != 0) return -1;
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers are read and written with a point
    utf8_terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    if (tcgetattr(STDIN_FILENO, &saved_modes) == 0) saved_ok = 1;
    if (!initscr()) {
        *err = "the terminal could not be set up (check TERM)";
        return -1;
    }
    if (too_small()) {
        int cols = COLS, rows = LINES;
        endwin();
        *err = "the terminal is " + std::to_string(cols) + "x" + std::to_string(rows) +
               "; TARN needs at least 80 columns by 25 rows";
        return -1;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    define_keys();
    setup_colours();
    // CAN first: it ends an escape sequence the screen may have been left
    // in the middle of.
    leave_len = 0;
    leave_bytes[leave_len++] = '\030';
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) add_leave(cap);
    running = 1;
    return 0;
}

void term_restore_now() {
    if (!running) return;
    running = 0;
    if (leave_len > 0) {
        ssize_t n = write(STDOUT_FILENO, leave_bytes, leave_len);
        (void)n;
    }
    if (saved_ok) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
}

void term_stop() {
    if (!running) return;
    running = 0;
    attrset(A_NORMAL);
    erase();
    refresh();
    endwin();
    std::fflush(stdout);
}

void term_render() {
    if (!running) return;
    if (too_small()) {
        show_too_small();
        return;
    }
    const uint8_t* v = video_memory();
    for (int r = 0; r < video_rows; ++r) {
        for (int c = 0; c < video_cols; ++c) {
            uint8_t ch = v[r * 160 + c * 2];
            short pair = 0;
            attr_t at = cell_attrs(v[r * 160 + c * 2 + 1], &pair);
            if (!utf8_terminal) {
                mvaddch(r, c, narrow(ch) | at | COLOR_PAIR(pair));
                continue;
            }
            wchar_t w[2] = {static_cast<wchar_t>(cp437_glyph(ch)), 0};
            cchar_t cc;
            setcchar(&cc, w, at, pair, nullptr);
            mvadd_wch(r, c, &cc);
        }
    }
    int cr, cc;
    bios_getcursor(&cr, &cc);
    move(cr, cc);
    refresh();
}

namespace {

// Keys typed while the program was busy, waiting for the next key wait.
int typed_ahead[64];
int typed_count = 0;

// What get_wch returns, also where the locale is not UTF-8 (LANG=C). There
// get_wch would hold a byte of 80h or more, which such a locale has no
// character for, together with every byte typed after it, as the start
// of a character that never completes: keys are read as bytes instead, a
// UTF-8 sequence (as a UTF-8 terminal sends it whatever the locale says)
// taken as its character, and any other byte as the code page's own.
int get_key(wint_t* wch, bool nowait) {
    if (utf8_terminal) return get_wch(wch);
    int c = getch();
    if (c == ERR) return ERR;
    *wch = static_cast<wint_t>(c);
    if (c >= KEY_MIN) return KEY_CODE_YES;
    if (c < 0x80) return OK;
    unsigned char seq[4] = {static_cast<unsigned char>(c)};
    int len = c >= 0xC2 && c <= 0xDF   ? 2
              : c >= 0xE0 && c <= 0xEF ? 3
              : c >= 0xF0 && c <= 0xF4 ? 4
                                       : 1;
    int n = 1;
    // The rest of a sequence comes in the same write; a lone byte does not
    // wait for the next key.
    timeout(50);
    while (n < len) {
        int d = getch();
        if (d == ERR) break;
        if (d >= KEY_MIN || (d & 0xC0) != 0x80) {
            ungetch(d);
            break;
        }
        seq[n++] = static_cast<unsigned char>(d);
    }
    if (nowait)
        nodelay(stdscr, TRUE);
    else
        timeout(-1);
    char32_t u = 0;
    if (n == len && len > 1 && utf8_sequence(seq, static_cast<size_t>(n), &u) == len) {
        *wch = static_cast<wint_t>(u);
        return OK;
    }
    // Bytes that are no UTF-8 stay the code page's bytes.
    *wch = static_cast<wint_t>(cp437_glyph(seq[0]));
    for (int i = n - 1; i >= 1; --i) ungetch(seq[i]);
    return OK;
}

// The key of what get_wch returned (RC, WCH), or -1 for nothing to deliver.
int decode(int rc, wint_t wch) {
    if (rc == KEY_CODE_YES) {
        if (wch == KEY_RESIZE) {
            clearok(stdscr, TRUE);
            term_render();
            return -1;
        }
        return map_function_key(static_cast<int>(wch));
    }
    if (too_small()) return -1;
    if (wch == '\r' || wch == '\n') return 13;
    if (wch == 127 || wch == 8) return 8;
    if (wch < 0x80) return static_cast<int>(wch);
    // A character that the code page lacks is typed as '?'.
    int b = cp437_byte(static_cast<char32_t>(wch));
    return b > 0 ? b : '?';
}

}  // namespace

int term_key() {
    if (typed_count > 0) {
        int k = typed_ahead[0];
        std::memmove(typed_ahead, typed_ahead + 1,
                     sizeof(int) * static_cast<size_t>(--typed_count));
        return k;
    }
    for (;;) {
        wint_t wch = 0;
        int rc = get_key(&wch, false);
        if (rc == ERR) continue;
        int k = decode(rc, wch);
        if (k >= 0) return k;
    }
}

bool term_typed_break() {
    if (!running) return false;
    bool brk = false;
    nodelay(stdscr, TRUE);
    for (;;) {
        wint_t wch = 0;
        int rc = get_key(&wch, true);
        if (rc == ERR) break;
        int k = decode(rc, wch);
        if (k == 3) brk = true;
        if (k >= 0 && typed_count < 64) typed_ahead[typed_count++] = k;
    }
    nodelay(stdscr, FALSE);
    return brk;
}

void term_bell() {
    if (running) beep();
}
