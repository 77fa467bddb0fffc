// Text between UTF-8 and code page 437: a table of texts each way, every
// byte of the code page there and back, and which bytes a copy of the
// screen keeps.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

// Conversion from UTF-8 is held to bytes written out by hand, and the opposite direction is then
// proved by sending its output back through it. A fault in the first can therefore fail both
// tests.
TEST(cp437_text, from_utf8) {
    struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"ASCII, control codes included", "a\tb~\x7F\x01", "a\tb~\x7F\x01"},
        {"letters and symbols",
         "Temp\xC3\xA9rature \xC2\xB5 \xC2\xB0 \xCE\xB1\xCE\xA3 \xE2\x96\x93",
         "Temp\x82rature \xE6 \xF8 \xE0\xE4 \xB2"},
        {"no such character: ?", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xC5\x93", "? ? ?"},
        {"a control code's glyph is no text", "\xE2\x98\xBA\xE2\x8C\x82", "??"},
        {"the no-break space", "\xC2\xA0", "\xFF"},
        {"bytes of the PC stay",
         "Gr\x94\xE1"
         "e",
         "Gr\x94\xE1"
         "e"},
        {"overlong, surrogate, beyond Unicode, cut", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xC3",
         "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xC3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_from_utf8(c.in), c.out) << c.what;
        std::string s = c.in;
        // This overload overwrites its buffer, hence the copy. The result fits because a converted
        // character shrinks to one byte and invalid bytes stay.
        cp437_from_utf8(s.data());
        // The string keeps its old size, so the text is read up to the terminator: C2h A0h becomes
        // FFh, yet size() is still 2.
        EXPECT_EQ(std::string(s.c_str()), c.out) << c.what;
    }
}

TEST(cp437_text, every_byte_there_and_back) {
    for (int b = 0; b < 256; ++b) {
        // Built by count, so that byte 0 makes a string of length 1, not an empty one.
        std::string one(1, static_cast<char>(b));
        std::string out = cp437_to_utf8(one);
        if (b < 0x80) {
            EXPECT_EQ(out, one) << b;
        } else {
            EXPECT_GE(out.size(), 2u) << b;
            EXPECT_EQ(cp437_from_utf8(out), one) << b;
        }
    }
}

TEST(cp437_text, textual_bytes) {
    for (int b : {0x20, 0x41, 0x7D, 0x82, 0x9C, 0xA8, 0xE0, 0xE6, 0xF8, 0xFD})
        EXPECT_TRUE(cp437_textual(static_cast<uint8_t>(b))) << b;
    // 7Eh is refused although it is printable ASCII.
    for (int b : {0, 0x01, 0x1F, 0x7E, 0x7F, 0xB0, 0xB3, 0xC4, 0xCD, 0xC9, 0xDB, 0xDF, 0xFE})
        EXPECT_FALSE(cp437_textual(static_cast<uint8_t>(b))) << b;
}
