// The text video memory of the PC and the three video BIOS services the
// frame needs. The screen is 80 columns by 25 rows of two-byte cells, the
// code page 437 character followed by its attribute; the cell at row r,
// column c (1-based) lies at byte offset (r-1)*160 + (c-1)*2. One buffer
// serves both adapter segments. Writes never reach outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int video_rows = 25;
constexpr int video_cols = 80;
constexpr int video_bytes = video_rows * video_cols * 2;

constexpr uint16_t seg_mono = 0xB000;
constexpr uint16_t seg_colour = 0xB800;

// Copies N bytes of SRC into video memory from byte OFFSET on (segment SEG is
// accepted for the record; both segments name the same buffer). Bytes that
// would fall outside the 4000-byte buffer are dropped.
void video_write(uint16_t seg, int offset, const uint8_t* src, int n);

// Copies N bytes of video memory from OFFSET into DST; bytes outside the
// buffer read as 0.
void video_read(uint16_t seg, int offset, uint8_t* dst, int n);

// Character and attribute of the cell at ROW, COL (1-based); 0 outside.
uint8_t video_char(int row, int col);
uint8_t video_attr(int row, int col);

// The whole buffer, for the backends and the tests.
const uint8_t* video_memory();

// Video BIOS: set the cursor of page 0 (0-based row and column, as the BIOS
// takes them).
void bios_setcursor(int row0, int col0);
void bios_getcursor(int* row0, int* col0);

// Video BIOS scroll up: scrolls the rectangle from (R1, C1) to (R2, C2),
// 0-based and clipped to the screen, up by LINES, blanking the lines that
// come free with spaces in ATTR; LINES 0 blanks the whole rectangle.
void bios_scrollup(int lines, uint8_t attr, int r1, int c1, int r2, int c2);

// Video BIOS: sets the border (overscan) colour. Terminals have no border,
// so it is only remembered.
void bios_setborder(int colour);
int bios_border();

// Clears the buffer to black-on-black blanks and homes the cursor.
void video_reset();
