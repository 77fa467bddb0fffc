// The token reader of the data pass: counts the tokens that start in a
// piece of a raw data file's data section, and reads the piece's tokens as
// numbers into cases, the common ones at once (with the vector
// instructions stats/isa chose) and every other one as std::from_chars
// reads it. The pool that runs the pieces and merges them is data/pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct rawsplit;

// White space as the reader sees it: blank, tab, line ends, vertical tab and
// form feed. The DOS end-of-file mark ends the data; it is found apart.
inline bool is_space(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 9) < 5; }
inline bool is_token(unsigned char c) { return !is_space(c) && c != 0x1A; }

// Bytes beyond the blank behind a piece's data, all blanks: the reader
// reads 64 bytes from any byte before the end of the piece.
constexpr size_t token_slack = 64;

// The tokens that start in U[1] .. U[LEN], U[0] being the byte before (the
// bytes hold no Ctrl-Z).
size_t count_tokens(const unsigned char* u, size_t len);

// How the values of a piece make cases: the module's hooks, the values a
// case, and where each value of a case is retained (-1: it is not).
struct parser {
    const rawsplit* split;
    int n;
    const int16_t* map;
    int width;  // retained values a case
};

// One piece as the reader sees it: where it lies among the file's tokens,
// and what the reader made of it.
struct piecetext {
    size_t len = 0;       // bytes of the piece proper, from buf[1]
    size_t more = 0;      // bytes read beyond it: the rest of its last token
    int64_t first = 0;    // the number of tokens before it in the file
    void* acc = nullptr;  // its complete cases
    int64_t cases = 0;    // how many
    // The values of the case that began before the piece (positions first
    // % n on, heads of them) and of the case it leaves unfinished (positions
    // 0 to tails - 1), by retained position.
    std::vector<double> head, tail;
    int heads = 0, tails = 0;
    bool bad = false;   // a token is no number
    int64_t badat = 0;  // its number among the file's tokens
};

// Reads the tokens of the piece PC whose bytes are at B: the byte before
// the piece, its LEN bytes, the MORE bytes of the rest of its last token,
// a blank and token_slack blanks. Its complete cases go to PS.split->add
// on PC->acc; the values of the case it finishes and of the case it leaves
// unfinished go to PC->head and PC->tail. A token that is no number ends
// the reading (PC->bad, PC->badat).
void parse_piece(const parser& ps, const char* b, piecetext* pc);

// Copies positions FROM to TO - 1 of a case (file positions) from SRC to
// DST, both by retained position.
inline void copy_values(const int16_t* map, int from, int to, const double* src, double* dst) {
    for (int i = from; i < to; ++i)
        if (map[i] >= 0) dst[map[i]] = src[map[i]];
}

// The common number at P read at once, as std::from_chars would read it:
// where it ends, or nullptr when it is not of the common kind (then
// from_chars must read it). The number must be followed by a byte that is
// white space, Ctrl-Z or 0 (a sentinel).
const char* quick_number(const char* p, double* out);
