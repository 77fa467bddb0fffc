// Code page 437 as Unicode: the glyph a PC text screen shows for each byte,
// control codes included, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <string>

// Unicode code point shown for byte B (byte 0 shows a blank).
char32_t cp437_glyph(uint8_t b);

// Byte whose glyph is code point U, or -1 if none. Bytes 32 to 126 map to
// themselves.
int cp437_byte(char32_t u);

// Appends the UTF-8 encoding of U to OUT.
void utf8_append(std::string* out, char32_t u);
