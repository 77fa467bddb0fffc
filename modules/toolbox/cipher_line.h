// The line cipher of encrypted message files: an additive stream cipher over
// the 96 codes 32 to 127 whose key stream comes from the 48-bit generator,
// seeded afresh from the key number at every line, so that equal plain lines
// give equal enciphered lines. An encrypted file has no header and no line
// breaks: each line is its enciphered bytes followed by the marker E3h,
// which no enciphered character can take.
//
// Plain text is read in pieces of at most 150 characters: a longer line is
// read as several pieces, each enciphered as a line of its own. LF and CR LF
// end a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The key number: 0, then for each character of the key number * 31 + its
// code (0 to 255), modulo 2^32.
constexpr uint32_t cipher_multiplier = 31;

// Each shift is the whole part of a generator value times 96: 0 to 95, so a
// line character may become any of the 96 codes of the alphabet.
constexpr int cipher_scale = 96;

constexpr int cipher_marker = 0xE3;
constexpr int cipher_piece = 150;

// The key number of KEY.
uint32_t keynumber(const char* key);

// Enciphers LINE with the key stream of KEY and writes it, then the line end
// marker, to OUT. Characters outside 32 to 127 follow the same rule but do
// not come back from deciphering; callers refuse them first. Returns 0, or
// -1 when a write failed.
int encipher(uint32_t key, const std::string& line, FILE* out);

// Reads the next enciphered line from IN and deciphers it into LINE, which
// keeps at most 150 characters (the encoder never writes more; further bytes
// up to the marker are passed over). LENGTH, when given, receives the number
// of bytes read before the marker or the end. Returns 0 with a line, 1 at the
// end of input (bytes after the last marker are dropped), -1 when reading
// failed.
int decipher(uint32_t key, FILE* in, std::string* line, long* length = nullptr);

// A plain text file read piece by piece.
struct plainreader {
    FILE* file;
    long line = 0;      // the file's line (from 1) that the last piece came from
    long ends = 0;      // line ends read so far
    bool more = false;  // the last piece was cut at 150 characters
    int held = 0;       // a byte read ahead (EOF included) when HOLDING
    bool holding = false;
};

// Reads the next piece, without its line end, into PIECE. Returns 0 with a
// piece, 1 at the end of the file, -1 when reading failed.
int plainpiece(plainreader* r, std::string* piece);

// True when every character of TEXT has a code from 32 to 127.
bool cipherable(const std::string& text);

// What a scan of a plain file found.
struct plainscan_result {
    long pieces = 0;   // the number of lines (pieces) that will be enciphered
    int longest = 0;   // the length of the longest of them
    long badline = 0;  // the first line holding a character outside 32..127
};

// Reads the plain file IN to its end. Returns 0 when it can be enciphered
// (PIECES and LONGEST set), 1 with BADLINE set when it cannot, -1 when
// reading failed.
int plainscan(FILE* in, plainscan_result* res);

// Enciphers every piece of the plain file IN to OUT with KEY. Returns 0, or
// -1 when reading or writing failed.
int encipher_file(uint32_t key, FILE* in, FILE* out);

// Deciphers ENC with KEY and compares it with the pieces of the plain file
// SRC. Returns 0 when they agree exactly, line for line and to the end of
// both, -1 otherwise (a read failure included).
int cipher_verify(uint32_t key, FILE* src, FILE* enc);
