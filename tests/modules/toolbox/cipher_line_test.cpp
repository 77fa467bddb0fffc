// The line cipher and the plain text reader of the encoder, on plain values
// and temporary files. Expected cipher bytes come from a separate reference
// written in Python (drand48 as the 48-bit recurrence x = 5DEECE66Dh x + 0Bh
// mod 2^48, seeded with (seed << 16) | 330Eh; the cipher rules as stated in
// cipher_line.h).
#include "modules/toolbox/cipher_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A temporary file holding DATA, positioned at its start.
FILE* filewith(const std::string& data) {
    FILE* f = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), f);
    std::rewind(f);
    return f;
}

std::string contents(FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
}

std::string enciphered(uint32_t key, const std::string& plain) {
    FILE* in = filewith(plain);
    FILE* out = std::tmpfile();
    EXPECT_EQ(encipher_file(key, in, out), 0);
    std::string s = contents(out);
    std::fclose(in);
    std::fclose(out);
    return s;
}

std::vector<std::string> deciphered(uint32_t key, const std::string& enc) {
    FILE* f = filewith(enc);
    std::vector<std::string> lines;
    std::string line;
    int rc;
    while ((rc = decipher(key, f, &line)) == 0) lines.push_back(line);
    EXPECT_EQ(rc, 1);
    std::fclose(f);
    return lines;
}

std::string unhex(const char* hex) {
    std::string s;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        s.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return s;
}

TEST(cipher, key_number) {
    struct kcase {
        const char* key;
        uint32_t n;
    };
    const kcase cases[] = {
        {"", 0},  // the empty key seeds with 0
        {"a", 97},
        {"ab", 97 * 31 + 98},             // 3105
        {"secret", 3388690096u},          // reference
        {"abcdefghijklmno", 486644840u},  // 15 characters: wraps modulo 2^32 (reference)
    };
    for (const auto& c : cases) EXPECT_EQ(keynumber(c.key), c.n) << c.key;
}

TEST(cipher, matches_reference_bytes) {
    struct vcase {
        const char* key;
        const char* plain;
        const char* hex;
    };
    const vcase cases[] = {
        // Equal lines give equal bytes; the empty line is the marker alone;
        // CR LF ends a line; the last line has no newline.
        {"secret", "Hello world\n\nHello world\r\nlast",
         "53452a606c495c7f26737be3e353452a606c495c7f26737be377413168e3"},
        {"", "Open sesame\n\n", "5f576e61575e473654542fe3e3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enciphered(keynumber(c.key), c.plain), unhex(c.hex)) << c.plain;
}

TEST(cipher, round_trips_and_line_structure) {
    const uint32_t key = keynumber("Round Trip");
    std::string all;  // every printable character, 32 to 127
    for (int c = 32; c < 128; ++c) all.push_back(static_cast<char>(c));
    const std::string l200(200, 'q');
    const std::string l150(150, 'r');
    const std::string l300 = std::string(150, 's') + std::string(150, 't');
    struct rcase {
        std::string plain;
        std::vector<std::string> lines;  // as deciphered
    };
    const std::vector<rcase> cases = {
        {"", {}},
        {"\n", {""}},
        {"\n\n\n", {"", "", ""}},
        {all + "\n", {all}},
        {"no newline", {"no newline"}},
        {"dos\r\nlines\r\n", {"dos", "lines"}},
        {l200 + "\nnext\n", {l200.substr(0, 150), l200.substr(150), "next"}},
        {l150 + "\nnext", {l150, "next"}},  // exactly 150: one piece, no empty line
        {l150 + "\r\n", {l150}},
        {l300, {l300.substr(0, 150), l300.substr(150)}},
    };
    for (const auto& c : cases) {
        std::string enc = enciphered(key, c.plain);
        EXPECT_EQ(deciphered(key, enc), c.lines) << c.plain;
        // One marker per line and nothing else outside the alphabet.
        size_t markers = 0;
        for (char ch : enc) {
            auto b = static_cast<unsigned char>(ch);
            if (b == cipher_marker)
                ++markers;
            else
                EXPECT_TRUE(b >= 32 && b <= 127) << int(b);
        }
        EXPECT_EQ(markers, c.lines.size()) << c.plain;
    }
}

TEST(cipher, equal_lines_give_equal_enciphered_lines) {
    std::string plain;
    for (int i = 0; i < 10; ++i) plain += "The same line, ten times.\n";
    std::string enc = enciphered(keynumber("tenfold"), plain);
    ASSERT_EQ(enc.size(), 10u * 26u);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(enc.substr(26u * i, 26), enc.substr(0, 26)) << i;
    EXPECT_EQ(enc.find('\n'), std::string::npos);
}

TEST(cipher, characters_outside_the_alphabet_do_not_come_back) {
    // Tab (9) comes back as 9 + 96 = 105, the letter i; 200 comes back as 104.
    // The prepared file holds "a<tab>b" and "tab" under the key "secret".
    EXPECT_EQ(deciphered(keynumber("secret"), unhex("6c4920e37f4120e3")),
              (std::vector<std::string>{"aib", "tab"}));
    EXPECT_EQ(deciphered(keynumber("secret"), unhex("14e3")), std::vector<std::string>{"i"});
    EXPECT_EQ(deciphered(keynumber("secret"), unhex("73e3")), std::vector<std::string>{"h"});
    // A CR that ends no line is a character of it, and comes back as m (109).
    const uint32_t key = keynumber("lone cr");
    EXPECT_EQ(deciphered(key, enciphered(key, "a\rb\n")), std::vector<std::string>{"amb"});
}

TEST(cipher, damaged_input) {
    const uint32_t key = keynumber("damaged");
    std::string enc = enciphered(key, "kept\ndropped");
    enc.pop_back();  // the last line loses its marker
    EXPECT_EQ(deciphered(key, enc), std::vector<std::string>{"kept"});
    // A line of 160 bytes, which the encoder never writes, keeps 150
    // characters; the line after it is read as usual.
    std::string longline = std::string(160, 'A') + "\xe3" + enciphered(key, "after");
    auto lines = deciphered(key, longline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 150u);
    EXPECT_EQ(lines[1], "after");
}

TEST(cipher, scan_finds_the_first_line_that_cannot_come_back) {
    struct scase {
        std::string plain;
        int rc;
        long badline, pieces;
        int longest;
    };
    const std::vector<scase> cases = {
        {"", 0, 0, 0, 0},
        {"one\ntwo\nthree\n", 0, 0, 3, 5},
        {"crlf\r\nends\r\n", 0, 0, 2, 4},
        {std::string(200, 'x') + "\n", 0, 0, 2, 150},
        {"\x7f is 127\n", 0, 0, 1, 8},        // 127 belongs to the alphabet
        {"fine\nfine\n\tTab\n", 1, 3, 0, 0},  // tab on line 3
        {"caf\xc3\xa9\n", 1, 1, 0, 0},        // UTF-8 e acute
        {"ok\n\x01\n", 1, 2, 0, 0},           // control code
        {"ok\nbare\rcr\n", 1, 2, 0, 0},       // a CR that ends no line
        {std::string(150, 'x') + "\n" + std::string(160, 'y') + "\xff\n", 1, 2, 0, 0},
        {"ends in cr\r", 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        FILE* f = filewith(c.plain);
        plainscan_result res;
        EXPECT_EQ(plainscan(f, &res), c.rc) << c.plain;
        if (c.rc == 0) {
            EXPECT_EQ(res.pieces, c.pieces) << c.plain;
            EXPECT_EQ(res.longest, c.longest) << c.plain;
        } else {
            EXPECT_EQ(res.badline, c.badline) << c.plain;
        }
        std::fclose(f);
    }
}

TEST(cipher, read_back_check) {
    const uint32_t key = keynumber("checked");
    const std::string plain = "first\n\nthird line\n";
    const std::string good = enciphered(key, plain);
    std::string altered = good;
    altered[1] = static_cast<char>(altered[1] == 'A' ? 'B' : 'A');
    struct vcase {
        std::string enc;
        int rc;
    };
    const std::vector<vcase> cases = {
        {good, 0},
        {altered, -1},
        {good.substr(0, good.size() - 1), -1},  // last marker missing
        {good + "x", -1},                       // bytes after the last marker
        {good + "\xe3", -1},                    // one line too many
        {enciphered(keynumber("other"), plain), -1},
        {enciphered(key, "first\n\nthird lin\n"), -1},
    };
    for (const auto& c : cases) {
        FILE* src = filewith(plain);
        FILE* enc = filewith(c.enc);
        EXPECT_EQ(cipher_verify(key, src, enc), c.rc);
        std::fclose(src);
        std::fclose(enc);
    }
}

TEST(cipher, write_failure_is_reported) {
    FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(encipher(1, "text", full), -1);
    std::fclose(full);
}

}  // namespace
