// Every write is assembled as a row of cells in memory and copied into video
// memory as one block, as the PC version did with block moves.
#include "frame/screen.h"

#include <algorithm>
#include <cstring>

#include "frame/keys.h"
#include "frame/startup.h"
#include "platform/video.h"

// Turns texts, boxes and fills into pairs of character and attribute bytes and copies them into
// text video memory. A window takes two steps: setline stores texts in the shared table scrlines,
// then window measures and frames them. putat, frame and fillcells write without the table. Their
// attributes pass through mapattr, which depends on dispmode, so that must be set before anything
// is drawn.
const char* scrlines[25];

// Styles 1 and 2 are the single and double line sets of code page 437; the others repeat one
// character in all six places.
const uint8_t borders[10][6] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, {0xB3, 0xC4, 0xDA, 0xBF, 0xD9, 0xC0},
    {0xBA, 0xCD, 0xC9, 0xBB, 0xBC, 0xC8}, {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}, {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A}, {0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B},
};

namespace {

constexpr int max_window_text = 78;
constexpr int max_window_lines = 20;

// Two bytes a cell and 160 a row: row 10, column 8 gives 9 * 160 + 7 * 2 = 1454.
int offset(int row, int col) { return (row - 1) * 160 + (col - 1) * 2; }

// Writes LEN characters of TEXT from ROW, COL in the already mapped ATTR.
void put_cells(uint16_t seg, uint8_t attr, int row, int col, const uint8_t* text, int len) {
    uint8_t cells[2 * 81];
    len = std::min(len, 81);
    for (int i = 0; i < len; ++i) {
        cells[2 * i] = text[i];
        cells[2 * i + 1] = attr;
    }
    video_write(seg, offset(row, col), cells, 2 * len);
}

int textlen(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

}  // namespace

void setline(int row, const char* text) {
    if (row >= 0 && row < 25) scrlines[row] = text ? text : "";
}

void clearlines() {
    for (auto& line : scrlines) line = "";
}

void mapattr(uint16_t* seg, uint8_t* attr) {
    *seg = dispmode == 0 ? seg_mono : seg_colour;
    // Attribute 0 stays black on black in every mode, so hidden text stays hidden.
    if (*attr == 0 || dispmode == 1) return;
    // Attributes with any background or blink bit become reverse video, the rest plain text: 4Fh
    // gives 70h, while 0Eh gives 07h in mode 0 and 0Fh in mode 2.
    if (*attr > 15)
        *attr = 0x70;
    else
        *attr = dispmode == 2 ? 0x0F : 0x07;
}

void clearscreen(int attr) {
    uint8_t a = static_cast<uint8_t>(attr);
    // Unlike mapattr this never gives reverse video: clearing in 4Fh on a monochrome display
    // leaves a dark screen, not a bright one.
    if (dispmode != 1) a = a > 0 ? 0x07 : 0x00;
    bios_scrollup(0, a, 0, 0, 27, 79);
}

void putat(int attr, int row, int col, const char* text) {
    uint16_t seg;
    uint8_t a = static_cast<uint8_t>(attr);
    mapattr(&seg, &a);
    int len = std::min(textlen(text), 80);
    put_cells(seg, a, row, col, reinterpret_cast<const uint8_t*>(text), len);
}

// Passed on as a C string, so a zero byte inside TEXT ends it there.
void putat(int attr, int row, int col, const std::string& text) {
    putat(attr, row, col, text.c_str());
}

void window(int style, int attr, int top, int left, int n) {
    uint16_t seg;
    uint8_t a = static_cast<uint8_t>(attr);
    mapattr(&seg, &a);
    n = std::clamp(n, 0, max_window_lines);
    style = std::clamp(style, 0, 9);
    const uint8_t* b = borders[style];
    int w = 0;
    // The longest text sets the inner width; shorter ones are padded with blanks below, so the
    // right border stays straight.
    for (int i = 1; i <= n; ++i) w = std::max(w, textlen(scrlines[i]));
    w = std::min(w, max_window_text);
    // With n = 3 a top of 25 becomes (23 - 3) / 2 = 10. Callers can pass a position that cannot
    // fit to ask for centring.
    if (top + n + 2 > 23) top = (23 - n) / 2;
    if (left + w + 1 > 80) left = (80 - w) / 2;
    // Enough for the widest case: 78 characters and two borders, which the centring puts at
    // columns 1 to 80.
    uint8_t row[80];
    row[0] = b[2];
    std::memset(row + 1, b[1], static_cast<size_t>(w));
    row[w + 1] = b[3];
    put_cells(seg, a, top, left, row, w + 2);
    for (int i = 1; i <= n; ++i) {
        int len = std::min(textlen(scrlines[i]), w);
        row[0] = b[0];
        std::memcpy(row + 1, scrlines[i], static_cast<size_t>(len));
        std::memset(row + 1 + len, ' ', static_cast<size_t>(w - len));
        row[w + 1] = b[0];
        put_cells(seg, a, top + i, left, row, w + 2);
    }
    row[0] = b[5];
    std::memset(row + 1, b[1], static_cast<size_t>(w));
    row[w + 1] = b[4];
    put_cells(seg, a, top + n + 1, left, row, w + 2);
}

void fillcells(int attr, int row, int col, int count, int ch) {
    uint16_t seg;
    uint8_t a = static_cast<uint8_t>(attr);
    mapattr(&seg, &a);
    // The limit is one full screen, the size of the buffer below.
    count = std::clamp(count, 0, 80 * 25);
    uint8_t cells[2 * 80 * 25];
    for (int i = 0; i < count; ++i) {
        cells[2 * i] = static_cast<uint8_t>(ch);
        cells[2 * i + 1] = a;
    }
    video_write(seg, offset(row, col), cells, 2 * count);
}

void paintattr(int attr, int row, int col, int count) {
    uint16_t seg = dispmode == 0 ? seg_mono : seg_colour;
    count = std::clamp(count, 0, 80);
    uint8_t cells[160];
    int off = offset(row, col);
    // The cells are read back first because a write replaces both bytes, and the characters have
    // to survive.
    video_read(seg, off, cells, 2 * count);
    for (int i = 0; i < count; ++i) cells[2 * i + 1] = static_cast<uint8_t>(attr);
    video_write(seg, off, cells, 2 * count);
}

void CLSB(int cc) {
    if (cc < 0 || cc > 15) {
        clearscreen(0);
        putat(0x0E, 10, 8, "In CLSB(cc), cc must be 0-15");
        getkey();
        return;
    }
    setborder(cc);
    // A solid block shows only its foreground, so all 16 colours can fill the screen without using
    // background bits. The other modes get blanks, which look black in the reduced attribute.
    for (int row = 1; row <= 25; ++row) fillcells(cc, row, 1, 80, dispmode == 1 ? 0xDB : ' ');
}

void setborder(int cc) {
    if (dispmode == 0 || dispmode == 2) cc = 0;
    bios_setborder(cc);
}

// The BIOS counts rows and columns from 0, the callers from 1.
void locate(int row, int col) { bios_setcursor(row - 1, col - 1); }

void frame(int attr, int top, int left, int height, int width, int fill) {
    // Cuts the frame at column 80, since a longer row would run on into the next one: from left 70
    // at most 81 - 70 = 11 columns remain.
    width = std::clamp(width, 0, 81 - std::clamp(left, 1, 80));
    // Anything smaller has no room for its four corners.
    if (width < 2 || height < 2) return;
    std::string edge(static_cast<size_t>(width), static_cast<char>(0xCD));
    std::string middle(static_cast<size_t>(width), static_cast<char>(fill));
    edge.front() = static_cast<char>(0xC9);
    edge.back() = static_cast<char>(0xBB);
    middle.front() = middle.back() = static_cast<char>(0xBA);
    putat(attr, top, left, edge);
    for (int row = top + 1; row <= top + height - 2; ++row) putat(attr, row, left, middle);
    edge.front() = static_cast<char>(0xC8);
    edge.back() = static_cast<char>(0xBC);
    putat(attr, top + height - 1, left, edge);
}
