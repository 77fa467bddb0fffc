// The 256 glyphs of code page 437 in byte order.
#include "platform/cp437.h"

#include <cstring>

namespace {

constexpr char32_t glyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437_glyph(uint8_t b) { return glyphs[b]; }

int cp437_byte(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    for (int b = 1; b < 256; ++b)
        if (glyphs[b] == u && !(b >= 0x20 && b < 0x7F)) return b;
    return -1;
}

void utf8_append(std::string* out, char32_t u) {
    if (u < 0x80) {
        out->push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (u >> 6)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (u >> 12)));
        out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (u >> 18)));
        out->push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

namespace {

// Byte of each code point below 10000h whose glyph has a byte from 80h on
// (0 for none), made on first use.
const uint8_t* high_bytes() {
    static uint8_t table[0x10000];
    static bool made = false;
    if (!made) {
        for (int b = 0xFF; b >= 0x80; --b) table[glyphs[b]] = static_cast<uint8_t>(b);
        made = true;
    }
    return table;
}

// The length of the valid UTF-8 sequence of a character beyond ASCII at P
// (N bytes left), with the character in *U; 0 when there is none.
int utf8_sequence(const unsigned char* p, size_t n, char32_t* u) {
    unsigned char c = p[0];
    int len;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, min = 0x80, *u = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, min = 0x800, *u = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, min = 0x10000, *u = c & 0x07;
    } else {
        return 0;
    }
    if (n < static_cast<size_t>(len)) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        *u = (*u << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no
    // valid UTF-8.
    if (*u < min || (*u >= 0xD800 && *u <= 0xDFFF) || *u > 0x10FFFF) return 0;
    return len;
}

// Maps N bytes at IN to OUT, which may be IN itself; returns the bytes
// written.
size_t from_utf8(const char* in, size_t n, char* out) {
    const uint8_t* high = high_bytes();
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        auto c = static_cast<unsigned char>(in[i]);
        char32_t u;
        int len = c < 0x80 ? 0 : utf8_sequence(reinterpret_cast<const unsigned char*>(in) + i, n - i, &u);
        if (len == 0) {
            out[o++] = in[i++];
            continue;
        }
        uint8_t b = u < 0x10000 ? high[u] : 0;
        out[o++] = b ? static_cast<char>(b) : '?';
        i += static_cast<size_t>(len);
    }
    return o;
}

}  // namespace

std::string cp437_from_utf8(std::string_view text) {
    std::string out(text.size(), '\0');
    out.resize(from_utf8(text.data(), text.size(), out.data()));
    return out;
}

void cp437_from_utf8(char* text) {
    size_t n = std::strlen(text);
    text[from_utf8(text, n, text)] = 0;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            utf8_append(&out, glyphs[b]);
    }
    return out;
}

bool cp437_textual(uint8_t b) {
    if (b >= 0x20 && b < 0x7E) return true;
    // B0h to DFh are the shades, the box-drawing lines and the blocks; FEh
    // is a block too. FFh shows as a blank (no-break space).
    return b >= 0x80 && !(b >= 0xB0 && b <= 0xDF) && b != 0xFE;
}
