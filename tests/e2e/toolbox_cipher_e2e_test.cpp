// TOOLBOX encryption driven through its screens: encode, decode and view
// with key scripts, the files checked byte by byte. The prepared encrypted
// fixtures were made with a separate reference of the cipher (see
// cipher_test.cpp): toolbox_tab.enc holds "a<tab>b" and "tab" under the key
// "secret", toolbox_emptykey.enc "Open sesame" and an empty line under the
// empty key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace {

std::string q(const std::string& text) { return "\"" + text + "\" "; }

// Every run starts with b on the main menu: the encryption menu.
const std::string enter = "b ";

// Option a, names and key, key confirmed. What follows depends on the case.
std::string encode_keys(const std::string& src, const std::string& enc, const std::string& key) {
    return "a " + q(src) + "<Enter> " + q(enc) + "<Enter> " + q(key) + "<Enter> y ";
}

// Option b, names and key; the done or failure window waits.
std::string decode_keys(const std::string& enc, const std::string& out, const std::string& key) {
    return "b " + q(enc) + "<Enter> " + q(out) + "<Enter> " + q(key) + "<Enter> ";
}

const std::string leave = "<F10> <F10>";  // the encryption menu, then the main menu

bool shows(const run_result& r, const std::string& text) { return r.find(text) != nullptr; }

TEST(toolbox_cipher, encode_then_decode_round_trip) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    const std::string q200(200, 'q');
    const std::string plain = "same line\nsame line\nsame line\n\n" + q200 + "\ndos\r\nlast";
    dir.write("src.txt", plain);
    run_result r =
        run_program("toolbox", dir,
                    enter + encode_keys("src.txt", "src.enc", "Sesame5") + "<Space> n " +
                        decode_keys("src.enc", "out.txt", "Sesame5") + "<Space> " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r, " Your ENCRYPTED file has been created "));
    EXPECT_TRUE(shows(r, " Do you want to obliterate the "));
    EXPECT_TRUE(shows(r, " Your  DECODED  file has been created "));
    EXPECT_EQ(dir.read("src.txt"), plain);  // declined: the source stays
    std::string enc = dir.read("src.enc");
    // 3 equal lines, an empty one, 150 + 50, "dos", "last": 8 markers and
    // 3 * 9 + 200 + 3 + 4 enciphered characters, no line breaks.
    EXPECT_EQ(std::count(enc.begin(), enc.end(), '\xe3'), 8);
    EXPECT_EQ(enc.size(), 8u + 27u + 200u + 3u + 4u);
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    EXPECT_EQ(enc.substr(0, 10), enc.substr(10, 10));  // equal lines, equal bytes
    EXPECT_EQ(enc[30], '\xe3');                        // the empty line: the marker alone
    EXPECT_EQ(dir.read("out.txt"), "same line\nsame line\nsame line\n\n" + q200.substr(0, 150) +
                                       "\n" + q200.substr(150) + "\ndos\nlast\n");
}

TEST(toolbox_cipher, obliterates_a_three_line_source) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("src.txt", "one\ntwo\nten chars!\n");  // longest line 10
    // A second name for the same file shows what was written before the
    // source was deleted.
    ASSERT_EQ(link(dir.file("src.txt").c_str(), dir.file("watch").c_str()), 0);
    run_result r =
        run_program("toolbox", dir,
                    enter + encode_keys("src.txt", "src.enc", "Sesame5") + "<Space> y " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dir.exists("src.txt"));
    EXPECT_EQ(dir.read("watch"), std::string(40, 'x'));  // 10 x, 3 + 1 times
    std::string enc = dir.read("src.enc");
    EXPECT_EQ(std::count(enc.begin(), enc.end(), '\xe3'), 3);
}

TEST(toolbox_cipher, refuses_a_source_that_would_not_come_back) {
    struct rcase {
        const char* plain;
        const char* says;  // the first line that holds such a character
    };
    const rcase cases[] = {
        {"plain line\ncaf\xc3\xa9 au lait\n", "line 2 holds a character"},  // UTF-8
        {"a\tb\n", "line 1 holds a character"},                             // tab
        {"ok\nok\nok\n\x1b[0m\n", "line 4 holds a character"},              // Esc
        {"latin-1 \xe9\n", "line 1 holds a character"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        dir.write("src.txt", c.plain);
        run_result r =
            run_program("toolbox", dir,
                        enter + encode_keys("src.txt", "src.enc", "Sesame5") + "<Space> " + leave);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(shows(r, c.says)) << c.plain;
        EXPECT_TRUE(shows(r, " Nothing has been written. ")) << c.plain;
        EXPECT_FALSE(shows(r, "obliterate")) << c.plain;
        EXPECT_FALSE(shows(r, "has been created")) << c.plain;
        EXPECT_FALSE(dir.exists("src.enc")) << c.plain;
        EXPECT_EQ(dir.read("src.txt"), c.plain);
    }
}

TEST(toolbox_cipher, prepared_tab_decodes_as_i_and_views) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("tab.enc", read_fixture("toolbox_tab.enc"));
    run_result r = run_program("toolbox", dir,
                               enter + decode_keys("tab.enc", "tab.txt", "secret") + "<Space> " +
                                   "c " + q("tab.enc") + "<Enter> <Space> " + q("secret") +
                                   "<Enter> <Space> " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("tab.txt"), "aib\ntab\n");
    const logged_screen* s = r.find("aib");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rows[0].substr(0, 4), "aib ");
    EXPECT_EQ(s->rows[1].substr(0, 4), "tab ");
}

TEST(toolbox_cipher, short_and_empty_keys) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("src.txt", "short key\n");
    dir.write("empty.enc", read_fixture("toolbox_emptykey.enc"));
    // A key of 4 characters is refused and asked again; 5 are taken.
    std::string keys = enter + "a " + q("src.txt") + "<Enter> " + q("src.enc") + "<Enter> " +
                       q("abcd") + "<Enter> <Space> " + q("abcde") + "<Enter> y <Space> n " +
                       decode_keys("empty.enc", "empty.txt", "") + "<Space> " + leave;
    run_result r = run_program("toolbox", dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r, " You must use at least 5 characters "));
    EXPECT_TRUE(dir.exists("src.enc"));
    EXPECT_EQ(dir.read("empty.txt"), "Open sesame\n\n");
}

TEST(toolbox_cipher, unwritable_output_is_told_and_nothing_kept) {
    struct ucase {
        std::string keys;
        const char* out;  // nullptr: a device, nothing to look for
    };
    const ucase cases[] = {
        {encode_keys("src.txt", "nodir/src.enc", "Sesame5") + "<Space> ", "nodir/src.enc"},
        {decode_keys("good.enc", "nodir/out.txt", "Sesame5") + "<Space> ", "nodir/out.txt"},
        // /dev/full opens but takes no byte: the overwrite question, then
        // the failure when the file is written.
        {encode_keys("src.txt", "/dev/full", "Sesame5") + "y <Space> ", nullptr},
        {decode_keys("good.enc", "/dev/full", "Sesame5") + "y <Space> ", nullptr},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        dir.write("src.txt", "keep me\n");
        dir.write("good.enc", read_fixture("toolbox_tab.enc"));
        run_result r = run_program("toolbox", dir, enter + c.keys + leave);
        ASSERT_EQ(r.status, 0) << r.err << c.keys;
        EXPECT_TRUE(shows(r, " not be created or written.  Nothing ")) << c.keys;
        EXPECT_FALSE(shows(r, "has been created")) << c.keys;
        EXPECT_FALSE(shows(r, "obliterate")) << c.keys;
        if (c.out) {
            EXPECT_FALSE(dir.exists(c.out)) << c.keys;
        }
        EXPECT_EQ(dir.read("src.txt"), "keep me\n");
    }
}

TEST(toolbox_cipher, written_over_when_confirmed_and_devices_not_read_back) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("src.txt", "keep me\n");
    dir.write("src.enc", "an older file\n");
    // y to the overwrite question: the file is replaced whole, and no other
    // file of that name (a temporary one) is left beside it.
    run_result r =
        run_program("toolbox", dir,
                    enter + encode_keys("src.txt", "src.enc", "Sesame5") + "y <Space> n " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r, " You already have an output file shown below. "));
    EXPECT_TRUE(shows(r, " Your ENCRYPTED file has been created "));
    std::string enc = dir.read("src.enc");
    EXPECT_EQ(enc.size(), 8u);  // "keep me" and the marker
    EXPECT_EQ(enc.back(), '\xe3');
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "src.enc" || name.rfind("src.enc", 0) != 0) << name;
    }

    // A device takes the file but cannot give it back: the source stays and
    // is not offered for obliteration.
    r = run_program("toolbox", dir,
                    enter + encode_keys("src.txt", "/dev/null", "Sesame5") + "y <Space> " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r, " device.  It cannot be read back, so  "));
    EXPECT_FALSE(shows(r, "has been created"));
    EXPECT_FALSE(shows(r, "obliterate"));
    EXPECT_EQ(dir.read("src.txt"), "keep me\n");
}

TEST(toolbox_cipher, one_file_under_two_names_is_refused) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("src.txt", "precious\n");
    run_result r = run_program("toolbox", dir,
                               enter + "a " + q("src.txt") + "<Enter> " + q("./src.txt") +
                                   "<Enter> <Space> <F10> " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r, " You cannot use the same name for "));
    EXPECT_EQ(dir.read("src.txt"), "precious\n");
}

TEST(toolbox_cipher, viewer_pages_of_22_lines_cut_at_80_columns) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    std::string plain, wide;
    for (int i = 0; i < 10; ++i) wide += "0123456789";
    plain = wide + "\n";
    for (int i = 2; i <= 26; ++i) plain += "line " + std::to_string(i) + "\n";
    dir.write("src.txt", plain);
    run_result r = run_program("toolbox", dir,
                               enter + encode_keys("src.txt", "src.enc", "Pager") + "<Space> n " +
                                   "c " + q("src.enc") + "<Enter> <Space> " + q("Pager") +
                                   "<Enter> <Space> <Space> " + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    const logged_screen* first = r.find("line 22");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rows[0], wide.substr(0, 80));
    EXPECT_EQ(first->rows[1].substr(0, 7), "line 2 ");
    EXPECT_EQ(first->rows[21].substr(0, 8), "line 22 ");
    const logged_screen* second = r.find("line 26");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rows[0].substr(0, 8), "line 23 ");
    EXPECT_EQ(second->rows[3].substr(0, 8), "line 26 ");
    EXPECT_EQ(second->rows[4], std::string(80, ' '));
}

}  // namespace
