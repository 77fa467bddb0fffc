// File names typed with characters outside ASCII: the entry field holds
// them in code page 437, the file system's names are UTF-8, and the file
// opened or created is the one whose name the terminal shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// The names in DIR, each as its bytes.
std::string names_in(const tempdir& dir) {
    std::string out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        out += e.path().filename().string() + "|";
    return out;
}

// An existing data file named in UTF-8 (é is C3 A9 there, 82h as typed).
TEST(file_names, an_existing_utf8_name_is_found) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("caf\xC3\xA9.raw", "Four scores\n4 1 R -9\nSCORE\n1\n2\n3\n4\n");
    run_result r =
        run_program("onevar", dir, "y \"caf\xC3\xA9.raw\" <Enter> <Space> y y n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    // The name as the entry field shows it, and the report of its data.
    EXPECT_NE(r.find("caf\xC3\xA9.raw"), nullptr);
    EXPECT_NE(dir.read("printer.wrk").find("Mean      = 2.50000"), std::string::npos);
}

// TOOLBOX encodes naïve.txt into a new résumé.enc and decodes it into a new
// déjà.txt: the new files get the UTF-8 names (ï 8Bh, é 82h, à 85h as
// typed), and no name of code page 437 bytes appears.
TEST(file_names, new_files_get_utf8_names) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    const std::string src = "na\xC3\xAFve.txt", enc = "r\xC3\xA9sum\xC3\xA9.enc",
                      out = "d\xC3\xA9j\xC3\xA0.txt";
    dir.write(src, "plain text\n");
    auto q = [](const std::string& t) { return "\"" + t + "\" <Enter> "; };
    run_result r = run_program("toolbox", dir,
                               "b a " + q(src) + q(enc) + q("Sesame5") + "y <Space> n b " + q(enc) +
                                   q(out) + q("Sesame5") + "<Space> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(dir.exists(enc)) << names_in(dir);
    EXPECT_EQ(dir.read(out), "plain text\n") << names_in(dir);
    EXPECT_EQ(names_in(dir).find('\x82'), std::string::npos) << names_in(dir);
}

}  // namespace
