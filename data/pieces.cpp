// The data pass in pieces: a pool of threads, the reading and counting of
// pieces, their parsing into accumulators, and the merge in piece order.
#include "data/pieces.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "data/raw.h"
#include "data/rawfile.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "platform/backend.h"

namespace {

// White space as the reader sees it: blank, tab, line ends, vertical tab and
// form feed. The DOS end-of-file mark ends the data; it is found apart.
inline bool is_space(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 9) < 5; }
inline bool is_token(unsigned char c) { return !is_space(c) && c != 0x1A; }

// The bytes of a piece: the byte before it, the piece, the rest of its last
// token, a blank. Only the pieces being read or parsed hold one.
struct block {
    std::unique_ptr<char[]> buf;
    size_t room = 0;
};

// One piece of the data section and what its two steps found, on cache
// lines of its own: the threads write the pieces side by side.
struct alignas(64) piece {
    block* mem = nullptr;  // its bytes while it is read and parsed
    size_t len = 0;        // bytes of the piece proper, from buf[1]
    size_t more = 0;       // bytes read beyond it: the rest of its last token
    bool stop = false;     // the data end in this piece
    bool failed = false;   // a read failed
    int64_t tokens = 0;    // tokens that start in the piece
    int64_t first = 0;     // the number of tokens before it in the file
    void* acc = nullptr;   // its complete cases
    int64_t cases = 0;     // how many
    // The values of the case that began before the piece (positions first
    // % n on, heads of them) and of the case it leaves unfinished (positions
    // 0 to tails - 1), by retained position.
    std::vector<double> head, tail;
    int heads = 0, tails = 0;
    bool bad = false;    // a token is no number
    int64_t badat = 0;   // its number among the file's tokens
    int64_t index = -1;  // which piece of the file the slot holds
    enum { free, reading, counted, parsing, parsed } state = free;
};

// The tokens that start in U[1] .. U[LEN], U[0] being the byte before: bytes
// of a token whose byte before is white space. (The data hold no Ctrl-Z
// there.) Sixteen bytes at a time: a byte of 0xFF for each byte of a token,
// shifted by one byte against itself for the byte before, and the starts
// counted in sixteen byte-wide counters, which are summed before they could
// overflow.
size_t count_starts(const unsigned char* u, size_t len) {
    size_t count = 0;
    size_t i = 1;
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i five = _mm_set1_epi8(static_cast<char>(0x80 + 5));
    const __m128i zero = _mm_setzero_si128();
    // The byte before the first as the last byte of a previous vector.
    __m128i last = _mm_slli_si128(_mm_cvtsi32_si128(is_token(u[0]) ? 0xFF : 0), 15);
    __m128i acc = zero;
    int rounds = 0;
    for (; i + 16 <= len + 1; i += 16) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        // Tab to carriage return: c - 9 below 5 as unsigned bytes.
        __m128i ctl = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(c, nine), bias), five);
        __m128i sp = _mm_or_si128(_mm_cmpeq_epi8(c, blank), ctl);
        __m128i tok = _mm_andnot_si128(sp, _mm_set1_epi8(static_cast<char>(0xFF)));
        __m128i before = _mm_or_si128(_mm_slli_si128(tok, 1), _mm_srli_si128(last, 15));
        acc = _mm_sub_epi8(acc, _mm_andnot_si128(before, tok));
        last = tok;
        if (++rounds == 255) {
            __m128i s = _mm_sad_epu8(acc, zero);
            count += static_cast<size_t>(_mm_cvtsi128_si32(s)) +
                     static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
            acc = zero;
            rounds = 0;
        }
    }
    __m128i s = _mm_sad_epu8(acc, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(s)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
#endif
    for (; i <= len; ++i) count += is_token(u[i]) && !is_token(u[i - 1]);
    return count;
}

// pread until N bytes or the end: the bytes read, or -1.
long readat(int fd, char* buf, size_t n, int64_t at) {
    size_t got = 0;
    while (got < n) {
        ssize_t r =
            pread(fd, buf + got, n - got, static_cast<off_t>(at + static_cast<int64_t>(got)));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<long>(got);
}

// Bytes of a block beyond the blank behind the data: the parse reads 16
// bytes at every token start and at every 16 bytes of a blank run before
// the end of the piece.
constexpr size_t slack = 16;

bool grow(piece* pc, size_t need) {
    block* m = pc->mem;
    if (need + slack <= m->room) return true;
    // Room for a piece and the start of its last token at once; a token
    // read on beyond that grows by what it needs.
    size_t room = (m->room == 0 ? need + 1024 : need + need / 8) + slack;
    std::unique_ptr<char[]> b(new (std::nothrow) char[room]);
    if (!b) return false;
    if (m->room) std::memcpy(b.get(), m->buf.get(), m->room);
    m->buf = std::move(b);
    m->room = room;
    return true;
}

// The first step: reads piece K (SIZE bytes from AT, which is past the data
// start when K > 0) and counts the tokens that start in it. Its last token,
// when it starts in the piece, is read whole from what follows (up to the
// length at which it could be no number).
void read_piece(piece* pc, int fd, int64_t at, size_t size, bool firstpiece) {
    pc->failed = pc->stop = false;
    pc->len = pc->more = 0;
    pc->tokens = 0;
    if (!grow(pc, size + 2)) {
        pc->failed = true;
        return;
    }
    char* b = pc->mem->buf.get();
    long got;
    if (firstpiece) {
        // What precedes the data is the last name, ended by white space.
        b[0] = ' ';
        got = readat(fd, b + 1, size, at);
    } else {
        got = readat(fd, b, size + 1, at - 1);
        if (got == 0) got = 1, b[0] = ' ';  // the file ended before the piece
        --got;
    }
    if (got < 0) {
        pc->failed = true;
        return;
    }
    size_t len = static_cast<size_t>(got);
    pc->stop = len < size;
    if (const void* z = std::memchr(b + 1, 0x1A, len)) {
        len = static_cast<size_t>(static_cast<const char*>(z) - (b + 1));
        pc->stop = true;
    }
    pc->len = len;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(b);
    pc->tokens = count_starts(u, len);

    if (!pc->stop && len > 0 && is_token(u[len])) {
        size_t s = len;
        while (s > 0 && is_token(u[s])) --s;
        if (s > 0 || !is_token(u[0])) {
            // The last token starts at s + 1 and may go on beyond the piece.
            const size_t limit = rawfile_block;
            size_t have = len - s;
            for (;;) {
                constexpr size_t chunk = 256;
                if (!grow(pc, 1 + len + pc->more + chunk + 1)) {
                    pc->failed = true;
                    return;
                }
                b = pc->mem->buf.get();
                u = reinterpret_cast<const unsigned char*>(b);
                long r = readat(fd, b + 1 + len + pc->more, chunk,
                                at + static_cast<int64_t>(len + pc->more));
                if (r < 0) {
                    pc->failed = true;
                    return;
                }
                size_t i = 0, rn = static_cast<size_t>(r);
                const unsigned char* m = u + 1 + len + pc->more;
                while (i < rn && is_token(m[i])) ++i;
                pc->more += i;
                have += i;
                if (i < rn || rn < chunk || have >= limit) break;
            }
        }
    }
    b[1 + len + pc->more] = ' ';
    std::memset(b + 2 + len + pc->more, ' ', slack);
}

// The common number at once: an optional minus, at most 19 digits with an
// optional point, an optional exponent, then white space (or the blank
// behind the data). When the digits make an integer m of at most 2^53 and
// the power of ten p lies within 10^-22 .. 10^22, both are doubles exactly
// and m * 10^p or m / 10^-p is one operation, rounded once: the double
// nearest the number, as from_chars gives it (Clinger, How to read floating
// point numbers accurately, PLDI 1990). Returns where the number ends, or
// nullptr for anything else, which from_chars then reads.
constexpr double tens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace

const char* quick_number(const char* p, double* out) {
    const char* q = p;
    const bool negative = *q == '-';
    if (negative) ++q;
    // The digits are counted from where they end: a sentinel that is no
    // digit ends every run. Beyond 19 digits m may have wrapped, and the
    // number is left to from_chars.
    uint64_t m = 0;
    const char* const start = q;
    for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) m = m * 10 + d;
    int digits = static_cast<int>(q - start), power = 0;
    if (*q == '.') {
        const char* const point = ++q;
        for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) m = m * 10 + d;
        power = -static_cast<int>(q - point);
        digits -= power;
    }
    if (digits == 0 || digits > 19) return nullptr;
    if (*q == 'e' || *q == 'E') {
        ++q;
        const bool down = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        int e = 0, n = 0;
        for (unsigned d; (d = static_cast<unsigned char>(*q) - '0') < 10; ++q) {
            if (++n > 4) return nullptr;
            e = e * 10 + static_cast<int>(d);
        }
        if (n == 0) return nullptr;
        power += down ? -e : e;
    }
    if (is_token(static_cast<unsigned char>(*q))) return nullptr;
    if (m > (uint64_t{1} << 53) || power < -22 || power > 22) return nullptr;
    double v = static_cast<double>(m);
    v = power < 0 ? v / tens[-power] : v * tens[power];
    *out = negative ? -v : v;
    return q;
}

namespace {

// The second step: the tokens of a piece parsed, its complete cases added to
// its accumulator.
struct parser {
    const rawsplit* split;
    int n;
    const int16_t* map;
    int width;  // retained values a case
};

// Copies positions FROM to TO - 1 of a case (file positions) from SRC to
// DST, both by retained position.
void copy_values(const int16_t* map, int from, int to, const double* src, double* dst) {
    for (int i = from; i < to; ++i)
        if (map[i] >= 0) dst[map[i]] = src[map[i]];
}

// The 16 bytes at P, a bit a byte: white space, and points.
struct bytemasks {
    unsigned space, point;
};

inline bytemasks classify(const char* p) {
#ifdef __SSE2__
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Tab to carriage return: c - 9 below 5 as unsigned bytes.
    const __m128i ctl = _mm_cmplt_epi8(
        _mm_xor_si128(_mm_sub_epi8(c, _mm_set1_epi8(9)), _mm_set1_epi8(static_cast<char>(0x80))),
        _mm_set1_epi8(static_cast<char>(0x80 + 5)));
    const __m128i sp = _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8(' ')), ctl);
    const __m128i pt = _mm_cmpeq_epi8(c, _mm_set1_epi8('.'));
    return {static_cast<unsigned>(_mm_movemask_epi8(sp)),
            static_cast<unsigned>(_mm_movemask_epi8(pt))};
#else
    bytemasks k{0, 0};
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        k.space |= static_cast<unsigned>(is_space(c)) << i;
        k.point |= static_cast<unsigned>(c == '.') << i;
    }
    return k;
#endif
}

// The first byte of a token at or after P, which is at or beyond END when
// no token starts before END. (No Ctrl-Z lies before the blank behind the
// data, and the block has room for 16 bytes from any byte before END.)
inline const char* next_token(const char* p, const char* end) {
    for (; p < end; p += 16)
        if (const unsigned tok = ~classify(p).space & 0xFFFF) return p + std::countr_zero(tok);
    return p;
}

// The start of the token after one of LEN bytes (below 16) at P, SPACE
// the white-space mask of the 16 bytes at P: the blank run at the token's
// end carried over gives its first bit beyond, or bit 17 when the run
// reaches the end of the 16 bytes.
inline const char* after(unsigned space, unsigned len, const char* p, const char* end) {
    const unsigned at = static_cast<unsigned>(std::countr_zero((space | 0x10000) + (1u << len)));
    return at < 16 ? p + at : next_token(p + 16, end);
}

constexpr uint64_t ones = 0x0101010101010101;

// Whether every byte of W is a digit's value (0 to 9): a byte above 9 gets
// its top bit set by adding 0x76, or had it.
inline bool all_digits(uint64_t w) { return ((w | (w + ones * 0x76)) & (ones * 0x80)) == 0; }

// The number of eight digits' values, one a byte, the first the lowest and
// most significant: pairs of digits, then fours, then all eight, by three
// multiplications.
inline uint32_t eight_digits(uint64_t w) {
    w = w * 10 + (w >> 8);
    w = (((w & 0x000000FF000000FF) * (100 + (uint64_t{1000000} << 32))) +
         (((w >> 16) & 0x000000FF000000FF) * (1 + (uint64_t{10000} << 32)))) >>
        32;
    return static_cast<uint32_t>(w);
}

// A common number of N bytes (1 to 8: digits and at most one point; bit i
// of POINTS tells whether byte i of P is a point, for i below N at least)
// at P read at once, as quick_number reads it: true, and its value (before
// the sign) in *OUT; false for anything else. The digits go into one word,
// the first byte the lowest and most significant, for an integer below
// 10^8 with a power of ten of -7 to 0: one division, rounded once.
inline bool short_number(const char* p, unsigned n, unsigned points, double* out) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w ^= ones * '0';  // the digits' values
    unsigned frac = 0;
    if (const unsigned at = static_cast<unsigned>(std::countr_zero(points | 0x10000)); at < n) {
        // The bytes after the point move down into its place.
        w ^= (w ^ (w >> 8)) & (~uint64_t{0} << (8 * at));
        frac = n - 1 - at;
        if (--n == 0) return false;  // a point alone
    }
    w <<= (64 - 8 * n) & 63;  // leading zeros in place of the bytes beyond the digits
    if (!all_digits(w)) return false;
    *out = static_cast<double>(eight_digits(w)) / tens[frac];
    return true;
}

// The same for N of 9 to 15 bytes, in two words: at most 15 digits, an
// integer below 10^15 (so below 2^53) with a power of ten of -14 to 0.
inline bool long_number(const char* p, unsigned n, unsigned points, double* out) {
    uint64_t lo, hi;  // bytes 0 to 7 and 8 to 15
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, p + 8, 8);
    lo ^= ones * '0';
    hi ^= ones * '0';
    unsigned frac = 0;
    if (const unsigned at = static_cast<unsigned>(std::countr_zero(points | 0x10000)); at < n) {
        if (at < 8) {
            lo ^= (lo ^ ((lo >> 8) | (hi << 56))) & (~uint64_t{0} << (8 * at));
            hi >>= 8;
        } else {
            hi ^= (hi ^ (hi >> 8)) & (~uint64_t{0} << (8 * (at - 8)));
        }
        frac = n - 1 - at;
        --n;
    }
    // 8 to 15 digits: the last moved to byte 15, leading zeros before the
    // first.
    if (const unsigned s = 8 * (16 - n); s == 64) {
        hi = lo;
        lo = 0;
    } else {
        hi = (hi << s) | (lo >> (64 - s));
        lo <<= s;
    }
    if (!all_digits(lo) || !all_digits(hi)) return false;
    const uint64_t m = uint64_t{eight_digits(lo)} * 100000000 + eight_digits(hi);
    *out = static_cast<double>(m) / tens[frac];
    return true;
}

// TINY: blocks of 15 bytes or less, as the tests make them.
template <bool tiny>
void parse_piece_in(const parser& ps, piece* pc) {
    pc->cases = 0;
    pc->bad = false;
    pc->heads = pc->tails = 0;
    const char* b = pc->mem->buf.get();
    const unsigned char* u = reinterpret_cast<const unsigned char*>(b);
    const char* p = b + 1;
    const char* const end = b + 1 + pc->len;
    const char* const lim = end + pc->more;  // a blank there
    const size_t block = rawfile_block;
    // The tokens of up to 15 bytes that short_number and long_number read
    // are shorter than the block (tokens of a block or more are refused),
    // unless the block is tiny; then the readers after them read them all.
    constexpr unsigned shortest = tiny ? 0 : 8;
    constexpr unsigned longest = tiny ? 0 : 7;  // for tokens of 9 to 15 bytes
    // A token that began in the piece before is that piece's.
    if (is_token(u[0]))
        while (p < end && is_token(static_cast<unsigned char>(*p))) ++p;

    const int n = ps.n;
    const int v0 = static_cast<int>(pc->first % n);
    bool inhead = v0 != 0;
    // The case being read, here on this thread's stack: the small blocks
    // of the pieces' heads and tails lie side by side, and written value
    // by value from several threads they would share cache lines. A value
    // not retained goes to the slot beyond the retained ones.
    double cur[raw_max_vars + 1];
    int16_t slot[raw_max_vars];
    for (int i = 0; i < n; ++i) slot[i] = ps.map[i] >= 0 ? ps.map[i] : raw_max_vars;
    const int16_t* dst = slot + v0;  // the slot of the next value
    const int16_t* const last = slot + n;
    int64_t cases = 0;
    p = next_token(p, end);
    while (p < end) {
        double x, y;  // y for the readers that take its address
        // The token's length and the start of the next one, from the byte
        // masks of the 16 bytes at its start; a common number of at most 8
        // digits and a point is read here at once.
        const bytemasks k = classify(p);
        const unsigned len = static_cast<unsigned>(std::countr_zero(k.space | 0x10000));
        const unsigned neg = *p == '-';
        const unsigned nn = len - neg;
        const char* next;
        if (nn - 1 < shortest && short_number(p + neg, nn, k.point >> neg, &x)) {
            if (neg) x = -x;
            next = after(k.space, len, p, end);
        } else if (len < 16 && nn - 9 < longest && long_number(p + neg, nn, k.point >> neg, &x)) {
            if (neg) x = -x;
            next = after(k.space, len, p, end);
        } else if (const char* q = quick_number(p, &y); q && static_cast<size_t>(q - p) < block) {
            x = y;
            next = next_token(q, end);
        } else if (auto r = std::from_chars(p, lim + 1, y);
                   r.ec == std::errc() && !is_token(static_cast<unsigned char>(*r.ptr)) &&
                   std::isfinite(y) && static_cast<size_t>(r.ptr - p) < block) {
            x = y;
            next = next_token(r.ptr, end);
        } else {
            const char* e = p;
            while (is_token(static_cast<unsigned char>(*e))) ++e;
            if (static_cast<size_t>(e - p) >= block ||
                !raw_number(std::string_view(p, static_cast<size_t>(e - p)), &y)) {
                pc->bad = true;
                break;
            }
            x = y;
            next = next_token(e, end);
        }
        p = next;
        cur[*dst] = x;
        if (++dst == last) {
            dst = slot;
            if (inhead) {
                copy_values(ps.map, v0, n, cur, pc->head.data());
                pc->heads = n - v0;
                inhead = false;
            } else {
                ps.split->add(pc->acc, cur);
                ++cases;
            }
        }
    }
    pc->cases = cases;
    const int v = static_cast<int>(dst - slot);
    // The tokens of the piece read so far: those of the case it began
    // with, of its complete cases and of the case it leaves unfinished.
    const int64_t read = inhead ? v - v0 : (v0 != 0 ? n - v0 : 0) + cases * n + v;
    if (pc->bad) pc->badat = pc->first + read;
    if (inhead) {
        copy_values(ps.map, v0, v, cur, pc->head.data());
        pc->heads = v - v0;
    } else {
        pc->tails = v;
        copy_values(ps.map, 0, v, cur, pc->tail.data());
    }
}

// The count in the file's counter window. The pass case by case writes it
// when a case of this file is complete, so a window over a file that has
// given no case yet (a bad value in its first case) stays blank.
void show_count(const rawpass* p) {
    if (!p->counting) return;
    char text[24];
    putat(p->counter.attr, p->counter.row, 2, format6(p->cases, text));
}

}  // namespace

size_t piece_size() { return tarn_piece(); }

int pass_threads() { return tarn_threads(); }

namespace {

// What the merge of the pieces keeps: the pass, the case that spans pieces,
// and how the pass ends.
struct merging {
    rawpass* p;
    int n;
    const rawsplit* split;
    std::vector<double> cur;  // the case spanning pieces, by retained position
    int64_t base;             // the pass's cases before the file
    int64_t filecases = 0;
    int rc = pieces_done;
};

// Hands piece PC, the next in the file, to the module: the case it
// finishes, then its complete cases; keeps the case it leaves unfinished.
// False when the pass ends at it (a failed read, a bad value).
bool merge_piece(merging* m, piece* pc) {
    rawpass* p = m->p;
    const int n = m->n;
    if (pc->failed) {
        m->rc = pieces_readerr;
        return false;
    }
    if (pc->bad) {
        m->filecases = pc->badat / n;
        p->cases = m->base + m->filecases;
        m->rc = pieces_baddata;
        return false;
    }
    const int v0 = static_cast<int>(pc->first % n);
    if (v0 != 0) {
        copy_values(p->retain_map, v0, v0 + pc->heads, pc->head.data(), m->cur.data());
        if (v0 + pc->heads == n) {
            ++m->filecases;
            ++p->cases;
            if (p->oncase) p->oncase(p, m->cur.data());
        }
    }
    if (pc->cases > 0) m->split->fold(m->split->ctx, p, pc->acc);
    m->filecases += pc->cases;
    p->cases += pc->cases;
    copy_values(p->retain_map, 0, pc->tails, pc->tail.data(), m->cur.data());
    return true;
}

// The pieces of one file on their way: a ring of slots, piece k in slot k
// modulo the ring's size. Any thread reads and counts the next piece while
// its slot is free; parses a piece once every piece before it has been
// counted, which gives its first token's number; and hands the parsed
// pieces to the module in order, one thread at a time, freeing their slots.
// No step waits for a round of others to end, and no step waits for one
// thread in particular to be woken, so a thread held up elsewhere delays
// only its own piece.
class pipeline {
public:
    pipeline(std::vector<piece>& ring, int blocks, const parser& ps, merging* m, int fd,
             int64_t offset, size_t size)
        : ring_(ring),
          settled_(m->split->settle == nullptr),
          blocks_(static_cast<size_t>(blocks)),
          ps_(ps),
          m_(m),
          fd_(fd),
          offset_(offset),
          size_(size) {
        for (auto& b : blocks_) spare_.push_back(&b);
    }

    // Starts THREADS workers; with one thread, none: the pass's thread does
    // every step itself in run().
    void start(int threads) {
        if (threads == 1) return;
        // The workers take no signal sent to the program: Ctrl-C, SIGTERM
        // and the rest are the main thread's, which gives the terminal back.
        // A fault of a worker's own stays open to the handler, which then
        // runs on that worker: blocked, it would end the program at once
        // with the terminal left as the pass had it.
        sigset_t all, old;
        sigfillset(&all);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
        pthread_sigmask(SIG_BLOCK, &all, &old);
        for (int i = 0; i < threads; ++i) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (...) {
                break;  // fewer threads: the same results, only later
            }
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    ~pipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        work_.notify_all();
        for (auto& t : workers_) t.join();
    }

    // Until every piece has been handed on or the pass ended at one: the
    // record counter brought up to date a few times a second, and Ctrl-C
    // looked for, from this thread, which alone draws and takes keys.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        int steps = 0;
        while (!finished_) {
            if (workers_.empty()) {
                step(lock);
                if ((++steps & 15) != 0) continue;
            } else {
                done_.wait_for(lock, std::chrono::milliseconds(40));
            }
            const int64_t cases = shown_;
            lock.unlock();
            show(cases);
            backend_checkbreak();
            lock.lock();
        }
    }

private:
    piece& slot(int64_t k) {
        return ring_[static_cast<size_t>(k % static_cast<int64_t>(ring_.size()))];
    }

    // The count stays blank until a case of this file is complete, as the
    // pass case by case leaves it.
    void show(int64_t cases) {
        const rawpass* p = m_->p;
        if (!p->counting || cases <= m_->base) return;
        char text[24];
        putat(p->counter.attr, p->counter.row, 2, format6(cases, text));
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            if (step(lock)) continue;
            ++waiting_;
            work_.wait(lock);
            --waiting_;
        }
    }

    // One task, if there is one: the next piece to hand on (no other
    // thread handing one on), else a piece to parse, else one to read. Runs
    // it unlocked; false when there was none.
    bool step(std::unique_lock<std::mutex>& lock) {
        if (quit_ || finished_) return false;
        if (!merging_ && merged_ < parsed_upto()) {
            merging_ = true;
            const int64_t k = merged_;
            piece& pc = slot(k);
            const bool settle = !settled_;
            lock.unlock();
            const bool on = merge_piece(m_, &pc);
            if (on && settle) m_->split->settle(m_->split->ctx, m_->p);
            const int64_t cases = m_->p->cases;
            lock.lock();
            merging_ = false;
            settled_ = true;
            pc.state = piece::free;
            merged_ = k + 1;
            shown_ = cases;
            if (!on || (end_ >= 0 && merged_ >= end_)) {
                finished_ = true;
                done_.notify_one();
                return true;
            }
            wake();  // a slot to read into; perhaps the next piece to hand on
            return true;
        }
        if (parse_ < prefix_ && (settled_ || parse_ == 0)) {
            const int64_t k = parse_++;
            piece& pc = slot(k);
            pc.state = piece::parsing;
            lock.unlock();
            if (!pc.failed) {
                if (ps_.split->begin) ps_.split->begin(ps_.split->ctx, pc.acc);
                if (rawfile_block > 15)
                    parse_piece_in<false>(ps_, &pc);
                else
                    parse_piece_in<true>(ps_, &pc);
            }
            lock.lock();
            pc.state = piece::parsed;
            spare_.push_back(pc.mem);
            pc.mem = nullptr;
            wake();  // perhaps the next piece to hand on
            return true;
        }
        const int64_t ring = static_cast<int64_t>(ring_.size());
        if ((end_ < 0 || read_ < end_) && read_ < merged_ + ring && !spare_.empty() &&
            slot(read_).state == piece::free) {
            const int64_t k = read_++;
            piece& pc = slot(k);
            pc.mem = spare_.back();
            spare_.pop_back();
            pc.index = k;
            pc.state = piece::reading;
            lock.unlock();
            read_piece(&pc, fd_, offset_ + k * static_cast<int64_t>(size_), size_, k == 0);
            lock.lock();
            pc.state = piece::counted;
            // Every piece counted from the first on learns where it starts.
            while (end_ < 0 && prefix_ < read_) {
                piece& q = slot(prefix_);
                if (q.index != prefix_ || q.state != piece::counted) break;
                q.first = tokens_;
                tokens_ += q.tokens;
                ++prefix_;
                if (q.failed || q.stop) end_ = prefix_;
            }
            wake();  // pieces to parse
            return true;
        }
        return false;
    }

    // Wakes as many waiting workers as there are steps to take, and no
    // more: waking every thread for every step would cost a busy machine
    // more than the steps. (This thread takes a step too when it returns.)
    void wake() {
        if (waiting_ == 0) return;
        int64_t steps = settled_ ? prefix_ - parse_ : parse_ == 0 && prefix_ > 0;
        if (!merging_ && merged_ < parsed_upto()) ++steps;
        int64_t reads = merged_ + static_cast<int64_t>(ring_.size()) - read_;
        if (end_ >= 0 && end_ - read_ < reads) reads = end_ - read_;
        if (static_cast<int64_t>(spare_.size()) < reads)
            reads = static_cast<int64_t>(spare_.size());
        if (reads > 0) steps += reads;
        for (int64_t i = 0; i < steps - 1 && i < waiting_; ++i) work_.notify_one();
    }

    // The pieces from merged_ on that have been parsed, as one past the
    // last of them that follows merged_ without a gap (only merged_ counts).
    int64_t parsed_upto() {
        if (merged_ >= prefix_) return merged_;
        piece& pc = slot(merged_);
        return pc.index == merged_ && pc.state == piece::parsed ? merged_ + 1 : merged_;
    }

    std::vector<piece>& ring_;
    // The first piece handed on and settle run, or no settle: the other
    // pieces may be parsed.
    bool settled_;
    std::vector<block> blocks_;  // the bytes of the pieces being read or parsed
    std::vector<block*> spare_;  // those free, the last freed on top
    const parser& ps_;
    merging* const m_;
    const int fd_;
    const int64_t offset_;
    const size_t size_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable work_;  // the workers wait for a step here
    std::condition_variable done_;  // the pass's thread for the end
    bool quit_ = false;
    bool finished_ = false;  // every piece handed on, or the pass ended at one
    bool merging_ = false;   // a thread is handing a piece on
    int waiting_ = 0;        // workers waiting for a step
    int64_t read_ = 0;       // the next piece to read
    int64_t prefix_ = 0;     // pieces that know their first token
    int64_t parse_ = 0;      // the next piece to parse
    int64_t merged_ = 0;     // pieces handed on
    int64_t end_ = -1;       // the pieces of the data, once known
    int64_t tokens_ = 0;     // tokens of the pieces before prefix_
    int64_t shown_ = 0;      // the pass's cases after the last piece handed on
};

}  // namespace

int read_pieces(rawpass* p, int fd, int64_t offset, int n, int64_t* filecases) {
    *filecases = 0;
    const rawsplit* split = p->split;
    const int threads = pass_threads();
    // Pieces being read or parsed: two a thread, each holding its bytes,
    // within 256 MiB of them when the pieces are made large (TARN_PIECE),
    // one piece at least. Pieces parsed and waiting to be handed on hold
    // only their sums, and may be many more, so that a thread held up
    // elsewhere in the middle of the next piece to hand on seldom leaves
    // the others without work: up to eight a thread, as many as 16 MiB of
    // the module's sums allow.
    const size_t size = piece_size();
    const int blocks = static_cast<int>(std::min<size_t>(
        static_cast<size_t>(threads) * 2 + 2, std::max<size_t>(1, (size_t{256} << 20) / size)));
    const size_t accbytes = split->accbytes > 0 ? split->accbytes : 1;
    const int inflight = static_cast<int>(
        std::max<size_t>(static_cast<size_t>(blocks),
                         std::min<size_t>({static_cast<size_t>(threads) * 8 + 8,
                                           (size_t{16} << 20) / accbytes, size_t{512}})));
    const int width = p->nretained;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    std::vector<piece> pcs(static_cast<size_t>(inflight));
    int made = 0;
    bool nomem = false;
    for (auto& pc : pcs) {
        pc.acc = split->make(split->ctx, p);
        if (!pc.acc) {
            nomem = true;
            break;
        }
        ++made;
        pc.head.assign(static_cast<size_t>(width), nan);
        pc.tail.assign(static_cast<size_t>(width), nan);
    }
    auto release = [&] {
        for (int i = 0; i < made; ++i) split->drop(pcs[static_cast<size_t>(i)].acc);
    };
    if (nomem) {
        release();
        return 1;
    }

    const parser ps{split, n, p->retain_map, width};
    merging m{p, n, split, std::vector<double>(static_cast<size_t>(width), nan), p->cases};
    {
        pipeline line(pcs, blocks, ps, &m, fd, offset, size);
        line.start(threads);
        line.run();
    }
    *filecases = m.filecases;
    if (m.filecases > 0) show_count(p);
    release();
    return m.rc;
}
