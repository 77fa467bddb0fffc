// Screen primitives over text video memory: the screen line table and
// windows drawn around its entries, texts and cells written in a PC
// attribute, and the attribute reduction for monochrome displays. Rows and
// columns are 1-based. Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>

// The screen line table: entries 0 to 24, each a text owned by the caller
// until the window is drawn; `window` shows entries 1 to n.
extern const char* scrlines[25];

// Border styles 0 to 9: vertical, horizontal, top-left, top-right,
// bottom-right and bottom-left characters.
extern const uint8_t borders[10][6];

// Entry ROW (0 to 24; others are ignored) of scrlines becomes TEXT.
void setline(int row, const char* text);

// Every entry of scrlines becomes the empty text.
void clearlines();

// Blanks the whole screen in ATTR (reduced to 07h or 00h in modes 0 and 2).
void clearscreen(int attr);

// Writes TEXT (at most 80 characters are taken) from ROW, COL on in the
// mapped ATTR; a text that runs past column 80 goes on at the next row.
void putat(int attr, int row, int col, const char* text);
void putat(int attr, int row, int col, const std::string& text);

// Draws a window of border STYLE around entries 1 to N of scrlines. TOP and
// LEFT move to centre the window when it would not fit (top + n + 2 > 23,
// left + w + 1 > 80); texts beyond 78 characters and lines beyond 20 are cut.
void window(int style, int attr, int top, int left, int n);

// Writes COUNT cells of character CH in the mapped ATTR from ROW, COL.
void fillcells(int attr, int row, int col, int count, int ch);

// Gives COUNT cells from ROW, COL the attribute ATTR as it stands (not
// reduced for the display mode) and keeps their characters: the highlight
// bar of a menu.
void paintattr(int attr, int row, int col, int count);

// Paints the whole screen in colour CC (0 to 15) and sets the border; any
// other CC shows "In CLSB(cc), cc must be 0-15" and waits for a key.
void CLSB(int cc);

// Sets the border (overscan) colour; black in modes 0 and 2.
void setborder(int cc);

// Moves the cursor, where console output goes.
void locate(int row, int col);

// Draws a double-line frame of HEIGHT rows and WIDTH columns filled with FILL.
void frame(int attr, int top, int left, int height, int width, int fill);

// Reduces ATTR for the display mode and gives the video segment.
void mapattr(uint16_t* seg, uint8_t* attr);
