// The status line and the entry fields, driven by key scripts.
#include "frame/keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/screen.h"
#include "frame/startup.h"
#include "platform/backend.h"
#include "platform/video.h"
#include "tests/support/harness.h"

namespace {

// Feeds scripted keystrokes to the status line, the key readers and the entry fields, then checks
// the returned code, the caller's buffer and the characters and attributes left on the screen.
// Keys are loaded with script first and successive calls consume them in order, so expectations
// within one test depend on their sequence. Fields echo at the cursor, so locate places it
// beforehand. numval and stripnl work on strings alone and need no keys.
TEST(statusline, lays_out_the_title_hint_and_prompt) {
    script("");
    dispmode = 1;
    clearscreen(0);
    // With a third argument of 0 no key is read and 32, the code of a space, is returned.
    EXPECT_EQ(statusline(0x30, 1, 0, 4), 32);
    EXPECT_EQ(screen_row(23, 27, 52), " Help = F1     Exit = F10 ");
    EXPECT_EQ(screen_row(24, 1, 21), " The TARN System  4.0");
    // The prompt has 20 characters from column 59, so it ends at 59 + 20 - 1 = 78 and two blanks
    // follow.
    EXPECT_EQ(screen_row(24, 59, 80), "Press  Y(es) or N(o)  ");
    EXPECT_EQ(screen_attr(24, 1), 0x30);
    EXPECT_EQ(screen_attr(24, 80), 0x30);
    int r, c;
    bios_getcursor(&r, &c);
    EXPECT_EQ(r, 24);
    EXPECT_EQ(c, 79);
    // Every prompt ends at column 78; a number outside the table shows none.
    for (int p = 1; p <= 11; ++p) {
        statusline(0x30, 0, 0, p);
        EXPECT_EQ(video_char(24, 78), static_cast<uint8_t>(std::string(prompts[p]).back())) << p;
        EXPECT_EQ(video_char(24, 79), ' ');
    }
    statusline(0x30, 2, 0, 12);
    EXPECT_EQ(screen_row(24, 22, 80), std::string(59, ' '));
    EXPECT_EQ(screen_row(23, 34, 45), " Exit = F10 ");
}

TEST(statusline, translates_f10_always_and_f1_only_with_the_help_hint) {
    script("<F10> <F1> <F10> <F1> * ? a <Esc>");
    EXPECT_EQ(statusline(0x30, 1, 1, 1), 42);
    EXPECT_EQ(statusline(0x30, 1, 1, 1), 63);
    EXPECT_EQ(statusline(0x30, 2, 1, 1), 42);
    // Hint 2 offers no Help, so F1 stays an extended key: 256 + scan code 59 = 315.
    EXPECT_EQ(statusline(0x30, 2, 1, 1), 315);
    EXPECT_EQ(statusline(0x30, 0, 1, 1), 42);
    EXPECT_EQ(statusline(0x30, 0, 1, 1), 63);
    EXPECT_EQ(statusline(0x30, 0, 1, 1), 'a');
    EXPECT_EQ(statusline(0x30, 0, 1, 1), 27);
}

TEST(rawkey, returns_the_push_back_slot_first_and_getkey_joins_extended_keys) {
    script("<Up> z");
    keyslot = 'q';
    EXPECT_EQ(rawkey(), 'q');
    // Reading the slot empties it; otherwise the next call would return 'q' again instead of the
    // scripted Up key.
    EXPECT_EQ(keyslot, 0);
    EXPECT_EQ(getkey(), 256 + 72);
    EXPECT_EQ(getkey(), 'z');
}

struct entry_case {
    const char* keys;
    int max;
    int result;
    const char* text;
};

TEST(getentry, edits_and_ends_as_the_keys_say) {
    std::string fifty_six;
    for (int i = 0; i < 56; ++i) fifty_six.push_back(static_cast<char>('a' + i % 26));
    // In a full field a further character replaces the last one: 54 characters stay and the 56th
    // takes place 55. Likewise abcdef at MAX = 3 passes through abc, abd and abe to abf.
    std::string fifty_five = fifty_six.substr(0, 54) + fifty_six.back();
    // The case table holds bare pointers into this string and fifty_five, so both must outlive the
    // loop unchanged.
    const std::string long_keys = "\"" + fifty_six + "\" <Enter>";
    const entry_case cases[] = {
        {"abc <Enter>", 55, 0, "abc"},   {"abc <BS> d <Enter>", 55, 0, "abd"},
        {"abc <Esc>", 55, -1, "abc"},    {"abc <F10>", 55, -1, "*"},
        {"abc <F1>", 55, 63, "?"},       {"<BS> x <Enter>", 55, 0, "x"},
        {"<Enter>", 55, 0, ""},          {long_keys.c_str(), 55, 0, fifty_five.c_str()},
        {"abcdef <Enter>", 3, 0, "abf"},
    };
    for (const auto& c : cases) {
        script(c.keys);
        locate(10, 10);
        char buf[64];
        EXPECT_EQ(getentry(buf, c.max), c.result) << c.keys;
        EXPECT_STREQ(buf, c.text) << c.keys;
    }
}

// A field of MAX characters owns MAX + 1 bytes and nothing past them is
// written, whatever the keys: at MAX = 0 F10 and F1 leave the empty text
// (their result tells them apart), at MAX = 1 they leave "*" and "?".
TEST(getentry, writes_no_more_than_max_plus_1_bytes) {
    const entry_case cases[] = {
        {"<F10>", 0, -1, ""},       {"<F1>", 0, 63, ""},        {"ab <Enter>", 0, 0, ""},
        {"<BS> <Enter>", 0, 0, ""}, {"ab <Esc>", 0, -1, ""},    {"<F10>", 1, -1, "*"},
        {"<F1>", 1, 63, "?"},       {"abc <Enter>", 1, 0, "c"}, {"<BS> <BS> <Enter>", 1, 0, ""},
    };
    for (const auto& c : cases) {
        script(c.keys);
        locate(10, 10);
        char buf[8];
        // The fill exposes stray writes: at MAX = 1 the text and its terminator may use bytes 0
        // and 1, and bytes 2 to 7 must still be '#'.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(getentry(buf, c.max), c.result) << c.max << " " << c.keys;
        EXPECT_STREQ(buf, c.text) << c.max << " " << c.keys;
        for (int i = c.max + 1; i < 8; ++i)
            EXPECT_EQ(buf[i], '#') << c.max << " " << c.keys << " byte " << i;
    }
}

TEST(getentry, echoes_at_the_cursor) {
    script("abc <BS> <Enter>");
    dispmode = 1;
    clearscreen(0x0E);
    locate(13, 8);
    char buf[56];
    getentry(buf, 55);
    EXPECT_EQ(screen_row(13, 8, 11), "ab  ");
    EXPECT_EQ(screen_attr(13, 8), 0x0E);  // echo keeps the cell's attribute
}

// One scripted number entry: decimal selects getdecimal over getdigits, and bells counts the rings
// of this case alone.
struct number_case {
    const char* keys;
    bool decimal;
    int result;
    double value;
    long bells;
};

TEST(number_fields, take_digits_and_one_point) {
    // Erasing the point allows another: .5 is deleted, then 7.5 is taken without a bell. Enter on
    // an empty field is passed over silently, / answers 63 as ? does, and a 20th digit is refused
    // with one ring.
    const number_case cases[] = {
        {"1 . 2 . 3 <Enter>", true, 0, 1.23, 1},
        {". 5 <BS> <BS> 7 . 5 <Enter>", true, 0, 7.5, 0},
        {". . 5 <Enter>", true, 0, 0.5, 1},  // a first point still counts
        {"<Enter> 4 2 <Enter>", true, 0, 42, 0},
        {"1 2 ?", true, 63, -1, 0},
        {"/", false, 63, -1, 0},
        {"3 *", false, 42, -1, 0},
        {"1 . 5 <Enter>", false, 0, 15, 1},
        {"- 5 <Enter>", false, 0, 5, 1},
        {"<F1> <F10> 8 <Enter>", false, 0, 8, 4},  // each rings twice
        {"<Esc> 9 <Enter>", false, 0, 9, 0},
        {"1234567890123456789 0 <Enter>", false, 0, 1234567890123456789.0, 1},
    };
    for (const auto& c : cases) {
        script(c.keys);
        locate(10, 10);
        long before = backend_bells();
        // The preset shows that an entry ended by ?, / or * leaves the caller's value unwritten.
        double v = -1;
        int r = c.decimal ? getdecimal(&v) : getdigits(&v);
        EXPECT_EQ(r, c.result) << c.keys;
        EXPECT_DOUBLE_EQ(v, c.value) << c.keys;
        EXPECT_EQ(backend_bells() - before, c.bells) << c.keys;
    }
}

TEST(numval, converts_a_leading_decimal_number) {
    struct numval_case {
        const char* text;
        double value;
    };
    // Conversion stops at the first character that does not fit: 1e gives 1 because the exponent
    // has no digits, and 0x10 gives 0 because hexadecimal is not accepted, nor are inf and nan.
    constexpr numval_case cases[] = {
        {"12.5", 12.5}, {"  -3", -3}, {"+7e2x", 700}, {"\t\n 0.25", 0.25}, {"abc", 0},
        {"", 0},        {".5", 0.5},  {"5.", 5},      {"1e", 1},           {"inf", 0},
        {"nan", 0},     {"0x10", 0},  {"-", 0},       {"2E11", 2e11},      {"1.5.5", 1.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(numval(c.text), c.value) << c.text;
    // Only the first 99 characters count.
    std::string longtext(99, '1');
    // If the two extra digits counted, the left side would be about 100 times the right.
    EXPECT_DOUBLE_EQ(numval((longtext + "99").c_str()), numval(longtext.c_str()));
}

// The console's line input: echo at the cursor, Backspace edits, extended
// keys are ignored, and a line longer than MAX keeps its first MAX
// characters while the rest of it is dropped, not left for the next call.
TEST(lineinput, keeps_max_characters_of_one_line) {
    script("\"-12x\" <BS> <F1> <Enter> \"123456\" <Enter> \"7\" <Enter>");
    clearscreen(0);
    locate(12, 45);
    char buf[5];
    EXPECT_EQ(lineinput(buf, 4), 3);
    EXPECT_STREQ(buf, "-12");
    EXPECT_EQ(screen_row(12, 45, 48), "-12 ");
    // The 5 and 6 are consumed up to Enter, which is why the next call gets 7 and not 56.
    EXPECT_EQ(lineinput(buf, 4), 4);
    EXPECT_STREQ(buf, "1234");
    EXPECT_EQ(lineinput(buf, 4), 1);
    EXPECT_STREQ(buf, "7");
}

// The cut is made in place, so the argument must be a writable array; text without a newline stays
// as it is.
TEST(stripnl, cuts_at_the_first_newline) {
    char a[] = "header\nrest";
    stripnl(a);
    EXPECT_STREQ(a, "header");
    char b[] = "none";
    stripnl(b);
    EXPECT_STREQ(b, "none");
}

}  // namespace
