// The raw data file reader on small files: header, counts line, optional
// missing-data code, names and values however they are spread over lines,
// and the tokens that are no numbers.
#include "data/rawfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

struct number_case {
    const char* text;
    bool ok;
    double value;
};

// Expected values are the decimal numbers as written.
constexpr number_case number_cases[] = {
    {"5", true, 5.0},      {"+5", true, 5.0},        {"-5", true, -5.0},
    {"2.50", true, 2.5},   {".5", true, 0.5},        {"5.", true, 5.0},
    {"+.25", true, 0.25},  {"-0.125", true, -0.125}, {"1e3", true, 1000.0},
    {"1E-2", true, 0.01},  {"+1.5e+2", true, 150.0}, {"00012.50", true, 12.5},
    {"1e-400", true, 0.0},  // too small for a double: 0, as strtod reads it
    {"1e400", false, 0},    // too large: no value
    {"+-5", false, 0},     {"--5", false, 0},        {"+", false, 0},
    {"-", false, 0},       {".", false, 0},          {"", false, 0},
    {"inf", false, 0},     {"-inf", false, 0},       {"infinity", false, 0},
    {"nan", false, 0},     {"NaN", false, 0},        {"0x10", false, 0},
    {"12abc", false, 0},   {"1,5", false, 0},        {"1e", false, 0},
    {"1.2.3", false, 0},   {"SCORE", false, 0},      {"-9-", false, 0},
};

TEST(raw_number, decimal_numbers_only) {
    for (const auto& c : number_cases) {
        double v = -777.0;
        EXPECT_EQ(raw_number(c.text, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(raw_integer, decimal_integers_only) {
    struct int_case {
        const char* text;
        bool ok;
        int64_t value;
    };
    const int_case cases[] = {
        {"0", true, 0},
        {"+7", true, 7},
        {"-3", true, -3},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},  // beyond 64 bits
        {"100000", true, 100000},           // beyond 16 bits: counts are 64-bit
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"+-1", false, 0},
        {"", false, 0},
        {"R", false, 0},
    };
    for (const auto& c : cases) {
        int64_t v = -777;
        EXPECT_EQ(raw_integer(c.text, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

// Everything a file gives: its head, then its tokens.
struct parsed {
    int rc = 0;
    rawhead head;
    std::vector<std::string> tokens;
};

parsed parse(const std::string& content) {
    tempdir dir;
    dir.write("f.raw", content);
    rawfile rf;
    parsed p;
    p.rc = rf.begin(dir.file("f.raw").c_str(), &p.head);
    if (p.rc != raw_ok) return p;
    std::string_view tok;
    while (rf.token(&tok) == 1) p.tokens.emplace_back(tok);
    EXPECT_EQ(rf.close(), 0);
    return p;
}

struct head_case {
    const char* what;
    std::string content;
    int rc;
    const char* header;
    int64_t cases, nvars;
    char type;
    bool has_code;
    double code;
    std::vector<std::string> tokens;  // names and values after the counts line
};

const std::string long_header(100, 'h');

const head_case head_cases[] = {
    {"values one per line",
     "One per line\n2 2 R -9\nA\nB\n1\n2\n3\n4\n",
     raw_ok,
     "One per line",
     2,
     2,
     'R',
     true,
     -9.0,
     {"A", "B", "1", "2", "3", "4"}},
    {"values several per line",
     "Several\n2 2 r -9 A B 1 2\n3 4\n",
     raw_ok,
     "Several",
     2,
     2,
     'r',
     true,
     -9.0,
     {"A", "B", "1", "2", "3", "4"}},
    {"CR LF line ends",
     "Dos file\r\n2 2 R -9\r\nA B\r\n1 2\r\n3 4\r\n",
     raw_ok,
     "Dos file",
     2,
     2,
     'R',
     true,
     -9.0,
     {"A", "B", "1", "2", "3", "4"}},
    {"blank lines before the counts line",
     "Blank lines\n\n  \n\t\n3 1 R 0\nX\n",
     raw_ok,
     "Blank lines",
     3,
     1,
     'R',
     true,
     0.0,
     {"X"}},
    {"no missing-data code",
     "No code\n2 2 R A B\n1 2 3 4\n",
     raw_ok,
     "No code",
     2,
     2,
     'R',
     false,
     0.0,
     {"A", "B", "1", "2", "3", "4"}},
    // The format's own rule: the name reads as a number, so it is the code.
    {"a first name that reads as a number",
     "Year first\n1 2 R 1990 B\n5 6\n",
     raw_ok,
     "Year first",
     1,
     2,
     'R',
     true,
     1990.0,
     {"B", "5", "6"}},
    {"a code with a plus sign",
     "Plus\n1 1 R +99\nA 1\n",
     raw_ok,
     "Plus",
     1,
     1,
     'R',
     true,
     99.0,
     {"A", "1"}},
    {"counts line ends the file",
     "Nothing more\n0 1 R",
     raw_ok,
     "Nothing more",
     0,
     1,
     'R',
     false,
     0.0,
     {}},
    {"type token of a word",
     "Word\n1 1 Raw -9 A 1\n",
     raw_ok,
     "Word",
     1,
     1,
     'R',
     true,
     -9.0,
     {"A", "1"}},
    {"summary type", "Summary\n10 3 S\n", raw_ok, "Summary", 10, 3, 'S', false, 0.0, {}},
    {"header of 100 characters keeps 80",
     long_header + "\n1 1 R -9 A 7\n",
     raw_ok,
     "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
     1,
     1,
     'R',
     true,
     -9.0,
     {"A", "7"}},
    {"header of 80 characters and CR LF",
     std::string(80, 'k') + "\r\n1 1 R\r\nA 7\r\n",
     raw_ok,
     "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
     1,
     1,
     'R',
     false,
     0.0,
     {"A", "7"}},
    // A header line is read up to its line end but no further than
    // raw_line_bound bytes: a file without line ends is not read on and on.
    {"header of 3000 characters cut at its line end",
     std::string(3000, 'h') + "\n1 1 R -9 A 7\n",
     raw_ok,
     "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
     1,
     1,
     'R',
     true,
     -9.0,
     {"A", "7"}},
    {"no line end within the bound",
     std::string(10000, 'h') + "\n1 1 R\n",
     raw_badcounts,
     "",
     0,
     0,
     0,
     false,
     0.0,
     {}},
    // Numerals longer than the reader's block (2 MiB of leading zeros) are
    // not read whole; they used to be cut and read as another number.
    {"a count of 2 MiB digits",
     "Z\n" + std::string(2 << 20, '0') + "5 1 R\n",
     raw_badcounts,
     "",
     0,
     0,
     0,
     false,
     0.0,
     {}},
    {"a code of 2 MiB digits",
     "Z\n1 1 R " + std::string(2 << 20, '0') + "5 A 1\n",
     raw_badcounts,
     "",
     0,
     0,
     0,
     false,
     0.0,
     {}},
    {"empty header line", "\n1 1 R -1 A 2\n", raw_ok, "", 1, 1, 'R', true, -1.0, {"A", "2"}},
    {"a case count beyond 16 bits",
     "Big\n100000 1 R\n",
     raw_ok,
     "Big",
     100000,
     1,
     'R',
     false,
     0.0,
     {}},
    {"DOS end-of-file mark",
     "Dos\r\n1 2 R\r\nA B\r\n1 2\r\n\x1a",
     raw_ok,
     "Dos",
     1,
     2,
     'R',
     false,
     0.0,
     {"A", "B", "1", "2"}},
    {"empty file", "", raw_noheader, "", 0, 0, 0, false, 0.0, {}},
    {"header only", "Just a header\n", raw_badcounts, "", 0, 0, 0, false, 0.0, {}},
    {"two fields", "Short\n5 2\n", raw_badcounts, "", 0, 0, 0, false, 0.0, {}},
    {"cases not an integer", "Bad\nfive 2 R\n", raw_badcounts, "", 0, 0, 0, false, 0.0, {}},
    {"variables not an integer", "Bad\n5 2.5 R\n", raw_badcounts, "", 0, 0, 0, false, 0.0, {}},
};

TEST(rawfile, head_and_tokens) {
    for (const auto& c : head_cases) {
        parsed p = parse(c.content);
        ASSERT_EQ(p.rc, c.rc) << c.what;
        if (c.rc != raw_ok) continue;
        EXPECT_STREQ(p.head.header, c.header) << c.what;
        EXPECT_EQ(p.head.cases, c.cases) << c.what;
        EXPECT_EQ(p.head.nvars, c.nvars) << c.what;
        EXPECT_EQ(p.head.type, c.type) << c.what;
        EXPECT_EQ(p.head.has_code, c.has_code) << c.what;
        if (c.has_code) {
            EXPECT_EQ(p.head.missing_code, c.code) << c.what;
        }
        EXPECT_EQ(p.tokens, c.tokens) << c.what;
    }
}

// A summary data file's counts line has no missing-data code: whatever
// follows the type letter is the first name, a number too. Read as a raw
// data file's, the same line takes the number for the code.
TEST(rawfile, summary_counts_line) {
    struct summary_case {
        const char* what;
        const char* content;
        countsline kind;
        int rc;
        bool has_code;
        std::vector<std::string> tokens;
    };
    const summary_case cases[] = {
        {"names after S",
         "Matrix\r\n10 2 S \r\n\r\nA B \r\n",
         summary_counts,
         raw_ok,
         false,
         {"A", "B"}},
        {"a numeric first name",
         "Years\n10 2 S\n1990 1991\n",
         summary_counts,
         raw_ok,
         false,
         {"1990", "1991"}},
        {"the same line as raw", "Years\n10 2 S\n1990 1991\n", raw_counts, raw_ok, true, {"1991"}},
        {"two fields", "Short\n10 2\n", summary_counts, raw_badcounts, false, {}},
        {"no counts line", "Only a header\n", summary_counts, raw_badcounts, false, {}},
    };
    tempdir dir;
    for (const auto& c : cases) {
        dir.write("s.sum", c.content);
        rawfile rf;
        rawhead h;
        ASSERT_EQ(rf.begin(dir.file("s.sum").c_str(), &h, c.kind), c.rc) << c.what;
        if (c.rc != raw_ok) continue;
        EXPECT_EQ(h.cases, 10) << c.what;
        EXPECT_EQ(h.nvars, 2) << c.what;
        EXPECT_EQ(h.type, 'S') << c.what;
        EXPECT_EQ(h.has_code, c.has_code) << c.what;
        std::vector<std::string> tokens;
        std::string_view tok;
        while (rf.token(&tok) == 1) tokens.emplace_back(tok);
        EXPECT_EQ(tokens, c.tokens) << c.what;
    }
}

TEST(rawfile, missing_file_does_not_open) {
    tempdir dir;
    rawfile rf;
    rawhead h;
    EXPECT_EQ(rf.begin(dir.file("absent.raw").c_str(), &h), raw_cantopen);
    // A directory opens but cannot be read.
    EXPECT_EQ(rf.begin(dir.path().c_str(), &h), raw_cantopen);
}

// Cases read with record(): a case cut short at the end is dropped, a token
// that is no number stops the reading.
TEST(rawfile, records) {
    struct record_case {
        const char* what;
        const char* content;
        int nvars;
        std::vector<double> values;  // of the complete cases, in order
        int last;                    // what the last call of record() gave
    };
    const record_case cases[] = {
        {"complete cases", "H\n2 2 R -9 A B\n1 2\n3 4\n", 2, {1, 2, 3, 4}, 0},
        {"an incomplete last case", "H\n3 2 R -9 A B\n1 2 3 4 5\n", 2, {1, 2, 3, 4}, 0},
        {"values in any layout", "H\n2 3 R\nA\nB C 1\n\n2\n3 4 5\n6\n", 3, {1, 2, 3, 4, 5, 6}, 0},
        {"a bad token", "H\n2 2 R -9 A B\n1 2\n3 x4\n", 2, {1, 2}, -2},
        {"inf is no number", "H\n1 1 R A\ninf\n", 1, {}, -2},
    };
    tempdir dir;
    for (const auto& c : cases) {
        dir.write("r.raw", c.content);
        rawfile rf;
        rawhead h;
        ASSERT_EQ(rf.begin(dir.file("r.raw").c_str(), &h), raw_ok) << c.what;
        char names[raw_max_vars][raw_name_len + 1];
        ASSERT_EQ(rf.names(c.nvars, names), c.nvars) << c.what;
        int16_t map[raw_max_vars];
        for (int i = 0; i < c.nvars; ++i) map[i] = static_cast<int16_t>(i);
        std::vector<double> got;
        double buf[raw_max_vars];
        int r;
        while ((r = rf.record(c.nvars, map, buf)) == 1) got.insert(got.end(), buf, buf + c.nvars);
        EXPECT_EQ(r, c.last) << c.what;
        EXPECT_EQ(got, c.values) << c.what;
    }
}

// A pipe fed slowly: what has arrived is handed over at once, the header,
// the names and the records that are whole, while the writer still holds
// the pipe with nothing more to give (the reader used to wait for a whole
// block or the end of the data). A value cut by what has arrived ("7")
// waits for its rest ("78"). Should the reader wait anyway, a watchdog ends
// the data after 5 seconds, and the test fails.
TEST(rawfile, a_pipe_is_read_as_it_comes) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string first = "Slow\n4 2 R\nA B\n1 2\n3 4\n5 6\n7";
    ASSERT_EQ(write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::mutex m;
    std::condition_variable cv;
    bool done = false, fired = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) {
            fired = true;
            close(fds[1]);
        }
    });
    rawfile rf;
    rawhead h;
    const std::string name = "/proc/self/fd/" + std::to_string(fds[0]);
    ASSERT_EQ(rf.begin(name.c_str(), &h), raw_ok);
    EXPECT_STREQ(h.header, "Slow");
    char names[2][raw_name_len + 1];
    EXPECT_EQ(rf.names(2, names), 2);
    const int16_t map[2] = {0, 1};
    double v[2];
    std::vector<double> got;
    for (int i = 0; i < 3 && rf.record(2, map, v) == 1; ++i) got.insert(got.end(), v, v + 2);
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
        EXPECT_FALSE(fired) << "the reader waited for the end of the data";
        if (!fired) {
            const std::string rest = "8 9\n";
            EXPECT_EQ(write(fds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
            close(fds[1]);
        }
    }
    cv.notify_one();
    watchdog.join();
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rf.record(2, map, v), 1);
    EXPECT_EQ(v[0], 78.0);
    EXPECT_EQ(v[1], 9.0);
    EXPECT_EQ(rf.record(2, map, v), 0);
    rf.close();
    close(fds[0]);
}

// Names keep at most 15 characters; a file that ends early gives fewer.
TEST(rawfile, names) {
    tempdir dir;
    dir.write("n.raw", "H\n1 3 R -9\nSHORT ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    rawfile rf;
    rawhead h;
    ASSERT_EQ(rf.begin(dir.file("n.raw").c_str(), &h), raw_ok);
    char names[3][raw_name_len + 1];
    EXPECT_EQ(rf.names(3, names), 2);
    EXPECT_STREQ(names[0], "SHORT");
    EXPECT_STREQ(names[1], "ABCDEFGHIJKLMNO");
}

// Tokens cut by the end of a block and a token longer than a block.
TEST(rawfile, tokens_across_blocks) {
    tempdir dir;
    // 300000 values of 4 to 7 characters put token boundaries at every
    // offset of the block around 1 MiB; their sum is known exactly.
    std::string content = "Blocks\n300000 1 R\nV\n";
    long long expect_cents = 0;
    for (int i = 0; i < 300000; ++i) {
        int cents = static_cast<int>((i * 7919LL) % 100000);
        expect_cents += cents;
        content += std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                   std::to_string(cents % 10) + (i % 3 == 0 ? "\n" : " ");
    }
    dir.write("b.raw", content);
    rawfile rf;
    rawhead h;
    ASSERT_EQ(rf.begin(dir.file("b.raw").c_str(), &h), raw_ok);
    char names[1][raw_name_len + 1];
    ASSERT_EQ(rf.names(1, names), 1);
    int16_t map[1] = {0};
    double v;
    long long n = 0, cents = 0;
    while (rf.record(1, map, &v) == 1) {
        ++n;
        cents += std::llround(v * 100.0);
    }
    EXPECT_EQ(n, 300000);
    EXPECT_EQ(cents, expect_cents);

    // A token of 2 MiB is handed out as not whole (its first block), and
    // the reading goes on after it.
    dir.write("l.raw", "Long\n1 1 R A " + std::string(2 << 20, '7') + " 5\n");
    ASSERT_EQ(rf.begin(dir.file("l.raw").c_str(), &h), raw_ok);
    std::string_view tok;
    ASSERT_EQ(rf.token(&tok), 1);
    EXPECT_EQ(tok, "A");
    ASSERT_EQ(rf.token(&tok), 2);
    EXPECT_EQ(tok.size(), rawfile::block);
    double big;
    EXPECT_FALSE(raw_number(tok, &big));
    ASSERT_EQ(rf.token(&tok), 1);
    EXPECT_EQ(tok, "5");
    EXPECT_EQ(rf.token(&tok), 0);
}

}  // namespace

// A value or a name longer than the block is refused, never cut: the value
// 000...05 with 2 MiB of zeros used to read as 0.
TEST(rawfile, tokens_longer_than_the_block) {
    tempdir dir;
    const std::string zeros(2 << 20, '0');
    dir.write("v.raw", "Long value\n2 1 R\nX\n1\n" + zeros + "5\n3\n");
    rawfile rf;
    rawhead h;
    ASSERT_EQ(rf.begin(dir.file("v.raw").c_str(), &h), raw_ok);
    char names[2][raw_name_len + 1];
    ASSERT_EQ(rf.names(1, names), 1);
    int16_t map[1] = {0};
    double v = 0.0;
    ASSERT_EQ(rf.record(1, map, &v), 1);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(rf.record(1, map, &v), -2);

    // Without a line end the first line ends after raw_line_bound bytes;
    // the rest is one endless token of zero bytes, refused after a block.
    ASSERT_EQ(rf.begin("/dev/zero", &h), raw_badcounts);

    dir.write("n.raw", "Long name\n1 2 R\nA " + zeros + " 1 2\n");
    ASSERT_EQ(rf.begin(dir.file("n.raw").c_str(), &h), raw_ok);
    bool failed = true;
    EXPECT_EQ(rf.names(2, names, &failed), 1);
    EXPECT_FALSE(failed);
}

// A reader of small blocks reads as the reader of 1 MiB blocks while every
// token is shorter than a block: here the longest, 1.25 and 4e1, have 4 and
// 3 characters, so blocks of 5 bytes and more give the two cases; a block
// of 4 bytes cuts 1.25, which then is no value.
TEST(rawfile, small_blocks_read_the_same) {
    tempdir dir;
    dir.write("s.raw",
              "A header longer than any block\r\n\r\n2 2 R -9\r\nAB CD\r\n1.25 2\r\n-3 4e1\r\n");
    for (size_t size = 4; size <= 40; ++size) {
        SCOPED_TRACE(size);
        rawfile rf(size);
        rawhead h;
        ASSERT_EQ(rf.begin(dir.file("s.raw").c_str(), &h), raw_ok);
        EXPECT_STREQ(h.header, "A header longer than any block");
        EXPECT_EQ(h.nvars, 2);
        EXPECT_TRUE(h.has_code);
        EXPECT_EQ(h.missing_code, -9.0);
        char names[2][raw_name_len + 1];
        ASSERT_EQ(rf.names(2, names), 2);
        EXPECT_STREQ(names[1], "CD");
        int16_t map[2] = {1, 0};
        double v[2];
        if (size == 4) {
            EXPECT_EQ(rf.record(2, map, v), -2);
            continue;
        }
        ASSERT_EQ(rf.record(2, map, v), 1);
        EXPECT_EQ(v[1], 1.25);
        EXPECT_EQ(v[0], 2.0);
        ASSERT_EQ(rf.record(2, map, v), 1);
        EXPECT_EQ(v[1], -3.0);
        EXPECT_EQ(v[0], 40.0);
        EXPECT_EQ(rf.record(2, map, v), 0);
    }
}
