// The line cipher, and the plain text reader the encoder uses.
#include "modules/toolbox/cipher_line.h"

#include "stats/rand48.h"

namespace {

int shift() { return static_cast<int>(rng_next() * cipher_scale); }

int getb(plainreader* r) {
    if (r->holding) {
        r->holding = false;
        return r->held;
    }
    return std::fgetc(r->file);
}

void ungetb(plainreader* r, int c) {
    r->held = c;
    r->holding = true;
}

}  // namespace

uint32_t keynumber(const char* key) {
    uint32_t n = 0;
    for (const char* p = key; *p; ++p) n = n * cipher_multiplier + static_cast<unsigned char>(*p);
    return n;
}

int encipher(uint32_t key, const std::string& line, FILE* out) {
    rng_seed(key);
    for (char ch : line) {
        int e = static_cast<unsigned char>(ch) + shift();
        if (e >= 128) e -= 96;
        if (std::fputc(e, out) == EOF) return -1;
    }
    return std::fputc(cipher_marker, out) == EOF ? -1 : 0;
}

int decipher(uint32_t key, FILE* in, std::string* line, long* length) {
    rng_seed(key);
    line->clear();
    long n = 0;
    for (;; ++n) {
        if (length) *length = n;
        int b = std::fgetc(in);
        if (b == EOF) return std::ferror(in) ? -1 : 1;
        if (b == cipher_marker) return 0;
        int d = b - shift();
        if (d < 32) d += 96;
        if (static_cast<int>(line->size()) < cipher_piece) line->push_back(static_cast<char>(d));
    }
}

int plainpiece(plainreader* r, std::string* piece) {
    piece->clear();
    bool cont = r->more;
    r->more = false;
    if (cont) {
        // After a piece cut at 150 characters, a line end that follows at
        // once belongs to it: a line of exactly 150 characters is one piece.
        int c = getb(r);
        if (c == EOF) return std::ferror(r->file) ? -1 : 1;
        if (c == '\n') {
            cont = false;
            ++r->ends;
        } else if (c == '\r') {
            int n = getb(r);
            if (n == '\n') {
                cont = false;
                ++r->ends;
            } else {
                ungetb(r, n);
                piece->push_back('\r');
            }
        } else {
            piece->push_back(static_cast<char>(c));
        }
    }
    if (!cont) r->line = r->ends + 1;
    for (;;) {
        int c = getb(r);
        if (c == EOF) {
            if (std::ferror(r->file)) return -1;
            // A file that ends right after a line end has no further line.
            return piece->empty() && !cont ? 1 : 0;
        }
        if (c == '\n') {
            ++r->ends;
            return 0;
        }
        if (c == '\r') {
            int n = getb(r);
            if (n == '\n') {
                ++r->ends;
                return 0;
            }
            ungetb(r, n);  // a lone CR is a character of the line
        }
        piece->push_back(static_cast<char>(c));
        if (static_cast<int>(piece->size()) == cipher_piece) {
            r->more = true;
            return 0;
        }
    }
}

bool cipherable(const std::string& text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c > 127) return false;
    }
    return true;
}

int plainscan(FILE* in, plainscan_result* res) {
    *res = plainscan_result{};
    plainreader r{in};
    std::string piece;
    for (;;) {
        int rc = plainpiece(&r, &piece);
        if (rc < 0) return -1;
        if (rc == 1) return 0;
        if (!cipherable(piece)) {
            res->badline = r.line;
            return 1;
        }
        ++res->pieces;
        if (static_cast<int>(piece.size()) > res->longest)
            res->longest = static_cast<int>(piece.size());
    }
}

int encipher_file(uint32_t key, FILE* in, FILE* out) {
    plainreader r{in};
    std::string piece;
    for (;;) {
        int rc = plainpiece(&r, &piece);
        if (rc < 0) return -1;
        if (rc == 1) return 0;
        if (encipher(key, piece, out) != 0) return -1;
    }
}

int cipher_verify(uint32_t key, FILE* src, FILE* enc) {
    plainreader r{src};
    std::string piece, line;
    for (;;) {
        long length = 0;
        int a = plainpiece(&r, &piece);
        int b = decipher(key, enc, &line, &length);
        if (a < 0 || b < 0) return -1;
        if (a != b) return -1;  // one ends before the other
        // At the end nothing may follow the last marker; a line must have
        // exactly as many bytes as its piece has characters.
        if (a == 1) return length == 0 ? 0 : -1;
        if (length != static_cast<long>(piece.size()) || piece != line) return -1;
    }
}
