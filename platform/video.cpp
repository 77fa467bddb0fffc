// Text video memory and the video BIOS services, held in one buffer that the
// backends render. Every write marks the screen changed for the backend.
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"

namespace {

// The cells, cursor and border colour are file-level state shared by all the functions here.
// Output arrives as raw bytes or through the scroll service, and a backend reads the result
// through the pointer to the same array. BIOS calls take 0-based positions, while the cell readers
// take 1-based ones.
uint8_t vram[video_bytes];
int cur_row = 0;
int cur_col = 0;
int border_colour = 0;

}  // namespace

void video_write(uint16_t /*seg*/, int offset, const uint8_t* src, int n) {
    if (n <= 0) return;
    // Clips both ends: offset -4 with n 10 gives lo 0 and hi 6, so six bytes are copied, starting
    // at src + 4.
    int lo = std::max(offset, 0);
    int hi = std::min(offset + n, video_bytes);
    if (lo >= hi) return;
    std::memcpy(vram + lo, src + (lo - offset), static_cast<size_t>(hi - lo));
    backend_touch();
}

void video_read(uint16_t /*seg*/, int offset, uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        int at = offset + i;
        dst[i] = (at >= 0 && at < video_bytes) ? vram[at] : 0;
    }
}

uint8_t video_char(int row, int col) {
    if (row < 1 || row > video_rows || col < 1 || col > video_cols) return 0;
    // Row 2, column 3 gives 160 + 4 = 164, with its attribute at 165.
    return vram[(row - 1) * 160 + (col - 1) * 2];
}

uint8_t video_attr(int row, int col) {
    if (row < 1 || row > video_rows || col < 1 || col > video_cols) return 0;
    return vram[(row - 1) * 160 + (col - 1) * 2 + 1];
}

const uint8_t* video_memory() { return vram; }

void bios_setcursor(int row0, int col0) {
    cur_row = std::clamp(row0, 0, video_rows - 1);
    cur_col = std::clamp(col0, 0, video_cols - 1);
    backend_touch();
}

void bios_getcursor(int* row0, int* col0) {
    *row0 = cur_row;
    *col0 = cur_col;
}

void bios_scrollup(int lines, uint8_t attr, int r1, int c1, int r2, int c2) {
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, video_rows - 1);
    c2 = std::min(c2, video_cols - 1);
    if (r1 > r2 || c1 > c2) return;
    int height = r2 - r1 + 1;
    // A full blank skips the copy loop and starts blanking at r1; a larger count would start above
    // the rectangle.
    if (lines <= 0 || lines >= height) lines = height;
    int width = (c2 - c1 + 1) * 2;
    for (int r = r1; r + lines <= r2; ++r)
        std::memmove(vram + r * 160 + c1 * 2, vram + (r + lines) * 160 + c1 * 2,
                     static_cast<size_t>(width));
    for (int r = r2 - lines + 1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            vram[r * 160 + c * 2] = ' ';
            vram[r * 160 + c * 2 + 1] = attr;
        }
    backend_touch();
}

void bios_setborder(int colour) { border_colour = colour; }

int bios_border() { return border_colour; }

void video_reset() {
    std::memset(vram, 0, sizeof vram);
    // Steps over the odd bytes, so attributes stay 0.
    for (int i = 0; i < video_bytes; i += 2) vram[i] = ' ';
    cur_row = cur_col = 0;
    border_colour = 0;
}
