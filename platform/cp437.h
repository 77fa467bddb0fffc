// Code page 437 as Unicode: the glyph a PC text screen shows for each byte,
// control codes included, and the way back for typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point shown for byte B (byte 0 shows a blank).
char32_t cp437_glyph(uint8_t b);

// Byte whose glyph is code point U, or -1 if none. Bytes 32 to 126 map to
// themselves.
int cp437_byte(char32_t u);

// Appends the UTF-8 encoding of U to OUT.
void utf8_append(std::string* out, char32_t u);

// The length of the valid UTF-8 sequence of a character beyond ASCII at P
// (N bytes left), with the character in *U; 0 when the bytes there are no
// such sequence.
int utf8_sequence(const unsigned char* p, size_t n, char32_t* u);

// Text from a file or a UTF-8 terminal as the programs hold it: every valid
// UTF-8 sequence of a character beyond ASCII becomes its one byte of the
// code page, or '?' where the code page has no such character (nor one
// whose byte is a control code or 7Fh, which text from the PC cannot hold);
// ASCII and bytes that are no valid UTF-8 (text from the PC) stay as they
// are. The result is never longer than TEXT.
std::string cp437_from_utf8(std::string_view text);

// The same for the C string TEXT, in place.
void cp437_from_utf8(char* text);

// Text as it goes out to a file: every byte from 80h on as the UTF-8 of its
// glyph; ASCII, control codes included, stays byte for byte.
std::string cp437_to_utf8(std::string_view text);

// True for a byte of text that a copy of the screen keeps: printable ASCII
// but the tilde, and the letters and symbols of the code page from 80h on
// (accented letters, Greek, currency, mathematical signs); not the
// box-drawing, shade and block characters, nor the control codes.
bool cp437_textual(uint8_t b);
