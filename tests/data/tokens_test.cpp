// The token reader against std::from_chars: wherever it reads a number
// at once, the very double from_chars gives, and every other token left to
// from_chars; with the wide readers and the narrow ones.
#include "data/tokens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/pieces.h"
#include "data/raw.h"
#include "data/rawfile.h"
#include "tests/support/harness.h"
#include "tests/support/levels.h"
#include "tests/support/recordpass.h"

namespace {

// The number of TEXT (followed by a blank) as from_chars reads it, bit for bit.
void same_as_from_chars(const std::string& text) {
    std::string t = text + " ";
    double quick = 0.0, slow = 0.0;
    const char* end = quick_number(t.data(), &quick);
    if (!end) return;
    auto r = std::from_chars(t.data(), t.data() + t.size(), slow);
    ASSERT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, end) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(quick), std::bit_cast<uint64_t>(slow)) << text;
}

TEST(pieces, quick_numbers_are_those_of_from_chars) {
    // Read at once: the double nearest each (0.1 and 1e22 inexact or at
    // the edge; 9007199254740993 is 2^53 + 1, beyond the exact integers).
    const char* const quick[] = {
        "0",          "-0",   "5.",    ".5",  "-.5",  "0.125", "12345.678",
        "0.1",        "1e22", "1e-22", "1E5", "2e+3", "-7e-2", "9007199254740992",
        "1234567.891"};
    for (const char* t : quick) {
        double v;
        EXPECT_NE(quick_number((std::string(t) + " ").c_str(), &v), nullptr) << t;
        same_as_from_chars(t);
    }
    // Left to from_chars: no digits, a plus sign, more than 19 digits, a
    // mantissa beyond 2^53, a power of ten beyond 22, a letter after the
    // number, an exponent without digits, inf and nan.
    const char* const slow[] = {"",
                                ".",
                                "-",
                                "+1",
                                "12345678901234567890",
                                "9007199254740993",
                                "1e23",
                                "1e-23",
                                "1.5x",
                                "1e",
                                "inf",
                                "nan",
                                "0x10",
                                "1e99999"};
    for (const char* t : slow) {
        double v;
        EXPECT_EQ(quick_number((std::string(t) + " ").c_str(), &v), nullptr) << t;
    }
    // And many numbers of every shape.
    std::mt19937_64 rng(1990);
    for (int i = 0; i < 200000; ++i) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        int before = static_cast<int>(rng() % 12), after = static_cast<int>(rng() % 10);
        for (int k = 0; k < before; ++k) t += static_cast<char>('0' + rng() % 10);
        if (after > 0 || rng() % 2) t += '.';
        for (int k = 0; k < after; ++k) t += static_cast<char>('0' + rng() % 10);
        if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 50) - 25);
        same_as_from_chars(t);
    }
}

// Reads TEXT as the data of N values a case, every value retained, in
// pieces of PIECE bytes on THREADS threads: how read_pieces ends, the
// cases it counted and the values handed on.
int read_text(const std::string& text, int n, const char* piece, const char* threads,
              std::vector<double>* values, int64_t* cases) {
    EXPECT_EQ(setenv("TARN_PIECE", piece, 1), 0);
    EXPECT_EQ(setenv("TARN_THREADS", threads, 1), 0);
    tempdir dir;
    dir.write("d.raw", text);
    int fd = open(dir.file("d.raw").c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    recorded r = record_pass(fd, 0, n);
    close(fd);
    unsetenv("TARN_PIECE");
    unsetenv("TARN_THREADS");
    *values = r.values;
    *cases = r.cases;
    return r.rc;
}

// Common numbers of every length the quick readings take at once and
// beyond (up to 9 bytes with a sign, up to 20 digits and a point, then 15
// to 17, 31 to 33 and 63 to 65 bytes with leading zeros), numbers they
// leave to the others (exponents after up to 12 digits, more than 15
// digits), between blank runs of 1 to 40 bytes of every kind of
// white space, so that tokens and blank runs cross every 16-byte and
// 64-byte window, read in pieces of 1 byte and more: every value is the
// one from_chars gives, bit for bit, in the file's order, for one case of
// 1 value and of 3 values, on one thread and on three. Then a token that
// is no number, a Ctrl-Z right after a number, and tokens of a block or
// more.
void read_every_token() {
    std::mt19937_64 rng(20261225);
    std::string text;
    std::vector<double> expect;
    const char* const blanks = " \t\n\r\v\f";
    auto digits = [&](int k) {
        std::string d;
        for (int i = 0; i < k; ++i) d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    for (int i = 0; i < 6000; ++i) {
        std::string t = rng() % 3 == 0 ? "-" : "";
        const int shape = static_cast<int>(rng() % 8);
        if (shape < 5) {
            // 1 to 9 digits, the point anywhere or nowhere.
            const int k = 1 + static_cast<int>(rng() % 9);
            std::string d = digits(k);
            const int at = static_cast<int>(rng() % (k + 2));
            if (at <= k) d.insert(static_cast<size_t>(at), ".");
            t += d;
        } else if (shape == 5) {
            // Padded with zeros to 15 .. 17, 31 .. 33 or 63 .. 65 bytes.
            const int lens[] = {15, 16, 17, 31, 32, 33, 63, 64, 65};
            const int want = lens[rng() % 9];
            std::string d = digits(3) + "." + digits(2);
            while (static_cast<int>(t.size() + d.size()) < want) d = "0" + d;
            t += d;
        } else if (shape == 6) {
            t += digits(1 + static_cast<int>(rng() % 19)) + "." +
                 digits(static_cast<int>(rng() % 4));
        } else {
            t += digits(1 + static_cast<int>(rng() % 12)) + "e" +
                 std::to_string(static_cast<int>(rng() % 40) - 20);
        }
        double v = 0.0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == t.data() + t.size()) << t;
        expect.push_back(v);
        text += t;
        const int run = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 40) : 1;
        for (int k = 0; k < run; ++k) text += blanks[rng() % 6];
    }
    text += "7.25";  // the last token of the file, at its very end
    expect.push_back(7.25);
    const size_t whole = text.size();
    const std::string sizes[] = {"1", "7", "16", "17", "64", "1000", std::to_string(whole)};
    for (int n : {1, 3}) {
        std::vector<double> want(expect.begin(), expect.end() - (expect.size() % n));
        for (const std::string& piece : sizes) {
            for (const char* threads : {"1", "3"}) {
                std::vector<double> got;
                int64_t cases = 0;
                ASSERT_EQ(read_text(text, n, piece.c_str(), threads, &got, &cases), pieces_done);
                EXPECT_EQ(cases, static_cast<int64_t>(want.size() / n));
                ASSERT_EQ(got.size(), want.size()) << piece << " " << threads;
                for (size_t i = 0; i < want.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(want[i]))
                        << "value " << i << " piece " << piece << " threads " << threads;
            }
        }
    }
    // A token that is no number late in the file: the cases before it
    // count, and nothing after it. Two points, a second minus, a letter,
    // the bytes on either side of the digits (slash, colon), also among
    // the last bytes of a long one.
    for (const char* bad : {"1.2.3", "-1-2", "12a", "-.", ".", "-", "123456789.1.2",
                            "-12345678901a", "1234567890123-", "1a34567890123", "1:5", "/7",
                            "-1234567890:12", "123456789/1"}) {
        // The file cut after a blank about 40000 bytes in, its tokens
        // counted, the bad token put there.
        const std::string head = text.substr(0, text.find_last_of(blanks, 40000) + 1);
        std::vector<double> got;
        int64_t cases = 0;
        int64_t tokens = 0;
        for (size_t i = 0; i < head.size(); ++i)
            tokens += !std::strchr(blanks, head[i]) && (i == 0 || std::strchr(blanks, head[i - 1]));
        for (const char* piece : {"1", "16", "100000"}) {
            EXPECT_EQ(read_text(head + bad + " 5 6 7", 1, piece, "2", &got, &cases), pieces_baddata)
                << bad;
            EXPECT_EQ(cases, tokens) << bad << " " << piece;
        }
    }
    // A Ctrl-Z right after a number ends the data there: the number counts.
    {
        std::vector<double> got;
        int64_t cases = 0;
        for (const char* piece : {"1", "3", "16", "4096"}) {
            ASSERT_EQ(read_text("1.5 -22.75\x1a 9 9", 1, piece, "1", &got, &cases), pieces_done);
            ASSERT_EQ(got.size(), 2u) << piece;
            EXPECT_EQ(got[0], 1.5);
            EXPECT_EQ(got[1], -22.75);
        }
    }
    // Tokens of a block or more are refused, shorter ones read: with blocks
    // of 8 bytes, "-123.45" (7 bytes) is read, "-1234.56" (8) is not; with
    // blocks of 16, tokens of 15 bytes are read and of 16 are not.
    {
        const size_t block = rawfile_block;
        rawfile_block = 8;
        std::vector<double> got;
        int64_t cases = 0;
        EXPECT_EQ(read_text("-123.45 1 ", 1, "4096", "1", &got, &cases), pieces_done);
        EXPECT_EQ(cases, 2);
        EXPECT_EQ(read_text("-123.45 -1234.56 1 ", 1, "4096", "1", &got, &cases), pieces_baddata);
        EXPECT_EQ(cases, 1);
        // The smallest block the quick readers run with: 15 bytes are
        // read, 16 (with a minus or without) are not.
        rawfile_block = 16;
        const char* const fifteen[] = {"-12345678.90123", "123456789.01234", "-12345678901234"};
        for (const char* t : fifteen) {
            EXPECT_EQ(read_text(std::string("1 ") + t + " 2 ", 1, "4096", "1", &got, &cases),
                      pieces_done)
                << t;
            EXPECT_EQ(cases, 3) << t;
        }
        const char* const sixteen[] = {"-123456789.01234", "1234567890.12345", "-123456789012345",
                                       "1234567890123456"};
        for (const char* t : sixteen) {
            EXPECT_EQ(read_text(std::string("1 ") + t + " 2 ", 1, "4096", "1", &got, &cases),
                      pieces_baddata)
                << t;
            EXPECT_EQ(cases, 1) << t;
        }
        rawfile_block = block;
    }
}

// At every level of vector instructions the processor has.
class tokens_levels : public each_level {};

TEST_P(tokens_levels, every_token_read_as_from_chars) { read_every_token(); }

// LEN random bytes of tokens and white space: numbers of every shape the
// reader tells apart (a minus, up to 20 digits, a point anywhere, an
// exponent, leading zeros to 40 bytes), runs of every kind of white space,
// and seldom a token that is no number.
std::string random_text(std::mt19937_64& rng, size_t len) {
    const char blanks[] = " \t\n\r\v\f";
    const char* const wrong[] = {"1.2.3", "-", ".", "12a", "1e", "+-1", "--5", "0x1f"};
    std::string t;
    while (t.size() < len) {
        if (rng() % 400 == 0) {
            t += wrong[rng() % 8];
        } else {
            std::string d;
            const int k = 1 + static_cast<int>(rng() % (rng() % 8 == 0 ? 20 : 9));
            for (int i = 0; i < k; ++i) d += static_cast<char>('0' + rng() % 10);
            if (rng() % 3) d.insert(rng() % (d.size() + 1), ".");
            if (rng() % 10 == 0) d += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
            if (rng() % 30 == 0) d = std::string(rng() % 40, '0') + d;
            t += (rng() % 3 == 0 ? "-" : "") + d;
        }
        const size_t run = rng() % 4 == 0 ? 1 + rng() % 30 : 1;
        for (size_t i = 0; i < run; ++i) t += blanks[rng() % 6];
    }
    t.resize(len);
    return t;
}

// The tokens counted at the level in force, and by the plain loop: the
// same for pieces of 0 to 300 bytes after a byte before of each kind.
TEST_P(tokens_levels, tokens_counted_as_the_plain_loop_counts_them) {
    std::mt19937_64 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        const size_t len = rng() % 301;
        const std::string t =
            (rng() % 2 ? "7" : " ") + random_text(rng, len) + std::string(80, ' ');
        const auto* u = reinterpret_cast<const unsigned char*>(t.data());
        const size_t here = count_tokens(u, len);
        const size_t plain = at_level(isa_plain, [&] { return count_tokens(u, len); });
        ASSERT_EQ(here, plain) << "length " << len << ": " << t.substr(0, len + 1);
    }
    // Pieces long enough for the byte-wide counters of the vector loops to
    // be summed before they overflow: a token every two, three and four
    // bytes starts in the same lanes over thousands of bytes.
    for (const char* unit : {"1 ", "12\n", "-5\t\t"}) {
        std::string t = " ";
        while (t.size() < 20000) t += unit;
        const size_t len = t.size() - 1;
        t += std::string(80, ' ');
        const auto* u = reinterpret_cast<const unsigned char*>(t.data());
        const size_t want = len / std::strlen(unit);
        EXPECT_EQ(count_tokens(u, len), want) << unit;
        EXPECT_EQ(at_level(isa_plain, [&] { return count_tokens(u, len); }), want) << unit;
    }
}

// What parse_piece makes of a piece: the values handed on and the piece's
// account of itself.
struct parsed {
    std::vector<double> values;
    piecetext pc;
};

void keep_add(void* acc, const double* x) {
    auto* v = static_cast<std::vector<double>*>(acc);
    v->insert(v->end(), x, x + 3);
}

parsed parse_text(const std::string& bytes, size_t len, int64_t first, const int16_t* map) {
    rawsplit split;
    split.add = keep_add;
    parsed out;
    out.pc.len = len;
    out.pc.first = first;
    out.pc.acc = &out.values;
    out.pc.head.assign(3, -1.0);
    out.pc.tail.assign(3, -1.0);
    const parser ps{&split, 5, map, 3};
    parse_piece(ps, bytes.data(), &out.pc);
    return out;
}

// A piece read at the level in force as the plain reader reads it, bit for
// bit: its complete cases, the case it finishes and the one it leaves
// unfinished, and where a token is no number, for cases of 5 values of
// which 3 are kept, starting anywhere in a case, with tokens of any
// length and blocks of 15 bytes (every token read by from_chars) and of the
// usual size.
TEST_P(tokens_levels, pieces_read_as_the_plain_reader_reads_them) {
    const int16_t map[raw_max_vars] = {0, -1, 1, 2, -1};
    std::mt19937_64 rng(5678);
    const size_t block = rawfile_block;
    size_t values = 0, bad = 0;
    for (int round = 0; round < 3000; ++round) {
        rawfile_block = round % 5 == 0 ? 15 : block;
        const size_t len = rng() % 700;
        const int64_t first = static_cast<int64_t>(rng() % 12);
        const std::string bytes =
            (rng() % 2 ? "5" : "\n") + random_text(rng, len) + " " + std::string(token_slack, ' ');
        const parsed here = parse_text(bytes, len, first, map);
        values += here.values.size(), bad += here.pc.bad;
        const parsed plain =
            at_level(isa_plain, [&] { return parse_text(bytes, len, first, map); });
        const std::string what = "round " + std::to_string(round);
        ASSERT_EQ(here.pc.bad, plain.pc.bad) << what;
        ASSERT_EQ(here.pc.badat, plain.pc.badat) << what;
        ASSERT_EQ(here.pc.cases, plain.pc.cases) << what;
        ASSERT_EQ(here.pc.heads, plain.pc.heads) << what;
        ASSERT_EQ(here.pc.tails, plain.pc.tails) << what;
        ASSERT_EQ(here.values.size(), plain.values.size()) << what;
        for (size_t i = 0; i < here.values.size(); ++i)
            ASSERT_TRUE(same_bits(here.values[i], plain.values[i])) << what << " value " << i;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(same_bits(here.pc.head[i], plain.pc.head[i])) << what;
            ASSERT_TRUE(same_bits(here.pc.tail[i], plain.pc.tail[i])) << what;
        }
    }
    rawfile_block = block;
    // Many values read, and many pieces ending at a token that is no
    // number (or is as long as a block).
    EXPECT_GT(values, 25000u);
    EXPECT_GT(bad, 100u);
    EXPECT_LT(bad, 1500u);
}

TARN_EVERY_LEVEL(tokens_levels);

}  // namespace
