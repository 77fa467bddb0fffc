// TOOLBOX random integers (main menu C) and random normal variables (D),
// driven through their screens: samples sent to the screen, a disk file and
// the printer, the refused counts, the normal variables file new and added
// to, and outputs that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace {

constexpr const char* leave = " <F10> <F10> <F10>";  // output menu, utility menu, main menu

std::string q(const std::string& text) { return " \"" + text + "\" <Enter>"; }

// Main menu C, an option, and the answers to the seed, range and count
// questions; the output menu follows.
std::string sample_keys(char option, int seed, int s, int e, int k) {
    return std::string("c ") + option + q(std::to_string(seed)) + q(std::to_string(s)) +
           q(std::to_string(e)) + q(std::to_string(k));
}

struct normal_answers {
    std::string cases, vars, mean, sd, header, missing, name, seed;
};

// Option A or B of the normal variables menu answered up to the seed.
std::string normal_keys(char option, const normal_answers& a) {
    return std::string(" ") + option + q(a.cases) + q(a.vars) + q(a.mean) + q(a.sd) + q(a.header) +
           q(a.missing) + q(a.name) + q(a.seed);
}

run_result run(const tempdir& dir, const std::string& keys,
               const std::vector<std::string>& env = {}) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("toolbox", dir, keys, env);
}

// The printer prompts of a run, and how many of them offer F10 as the way
// out (the prompts after a failed open).
std::pair<int, int> printer_prompts(const run_result& r) {
    int prompts = 0, with_exit = 0;
    for (const auto& sc : r.screens) {
        if (sc.text().find("Turn on your printer and load paper.") == std::string::npos) continue;
        ++prompts;
        if (sc.rows[22].find(" Exit = F10 ") == 33 && sc.rows[22].find("Help") == std::string::npos)
            ++with_exit;
    }
    return {prompts, with_exit};
}

// Index of the first screen from FROM on whose text holds NEEDLE, or -1.
int screen_index(const run_result& r, const std::string& needle, int from = 0) {
    for (int i = from; i < static_cast<int>(r.screens.size()); ++i)
        if (r.screens[static_cast<size_t>(i)].text().find(needle) != std::string::npos) return i;
    return -1;
}

TEST(toolbox_random, one_to_nine_without_replacement_on_screen_and_disk) {
    tempdir dir;
    // A start of 0, or of 99999 (no ending value could follow it), and an
    // end not above the start or above 99999 are asked again.
    std::string keys =
        "c a" + q("7") + q("0") + q("99999") + q("1") + q("1") + q("100000") + q("10") + q("9");
    run_result r = run(dir, keys + " a <Space>" + " c" + q("out.txt") + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string values = "     1      2      3      4      5      6      7      8      9 ";
    EXPECT_EQ(dir.read("out.txt"), values);
    const logged_screen* shown = r.find(values);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rows[2], values + std::string(80 - values.size(), ' '));  // from row 3
}

TEST(toolbox_random, twenty_five_values_to_disk_and_the_same_seed_again) {
    tempdir dir;
    std::string keys = sample_keys('b', 3, 100, 200, 25) + " c" + q("a.txt") + " <F10>" + " b" +
                       q("3") + q("100") + q("200") + q("25") + " c" + q("b.txt") + leave;
    run_result r = run(dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = dir.read("a.txt");
    // Two lines of ten "%6ld " values, then five and no final newline.
    ASSERT_EQ(text.size(), 2u * 71 + 35);
    EXPECT_EQ(text[70], '\n');
    EXPECT_EQ(text[141], '\n');
    EXPECT_EQ(text.back(), ' ');
    auto v = values_in<long>(text);
    ASSERT_EQ(v.size(), 25u);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_GE(v.front(), 100);
    EXPECT_LE(v.back(), 199);  // the ending value is never drawn
    EXPECT_EQ(dir.read("b.txt"), text);
}

TEST(toolbox_random, refused_counts_start_again_from_the_seed) {
    tempdir dir;
    // Option A: 2001 values, then 10 from 1 to 10, then 0 values to disk.
    // Option B: 10 from 1 to 10 as well.
    std::string keys = sample_keys('a', 1, 1, 99999, 2001) + " <Space>" + q("1") + q("1") +
                       q("10") + q("10") + " <Space>" + q("1") + q("1") + q("10") + q("0") + " c" +
                       q("zero.txt") + " <F10>" + " b" + q("1") + q("1") + q("10") + q("10") +
                       " <Space>" + q("1") + q("5") + q("6") + q("1") + leave;
    run_result r = run(dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    int too_many = screen_index(r, "Maximum number of integers = 2000");
    ASSERT_GE(too_many, 0);
    EXPECT_NE(
        r.screens[static_cast<size_t>(too_many)].rows[3].find("Maximum number of integers = 2000"),
        std::string::npos);  // over the top border at row 4
    EXPECT_EQ(screen_index(r, " Please enter a value to seed ", too_many + 1), too_many + 1);
    int range_a = screen_index(r, " You requested too many integers.", too_many);
    ASSERT_GE(range_a, 0);
    EXPECT_EQ(screen_index(r, " Please enter a value to seed ", range_a + 1), range_a + 1);
    int range_b = screen_index(r, " You requested too many integers.", range_a + 1);
    ASSERT_GT(range_b, range_a);
    EXPECT_EQ(screen_index(r, " Please enter a value to seed ", range_b + 1), range_b + 1);
    // A count of 0 is taken and writes no values.
    ASSERT_TRUE(dir.exists("zero.txt"));
    EXPECT_EQ(dir.read("zero.txt"), "");
}

TEST(toolbox_random, five_hundred_values_printed_with_a_page_break) {
    tempdir dir;
    std::string prn = dir.file("printer.out");
    // Printer prompt, then one new page after the 50th line.
    run_result r = run(dir, sample_keys('a', 11, 1, 1001, 500) + " b <Space> <Space>" + leave,
                       {"TARN_PRINTER=" + prn});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(screen_index(r, "Insert a new page"), 0);
    std::string text = dir.read("printer.out");
    auto ff = text.find('\f');
    ASSERT_NE(ff, std::string::npos);
    std::string page1 = text.substr(0, ff);
    EXPECT_EQ(page1.substr(0, 8), "\n\n\n     ");
    EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 3 + 50);
    EXPECT_EQ(text.substr(ff + 1), "\n\n\n     \f");
    auto v = values_in<long>(page1);
    ASSERT_EQ(v.size(), 500u);
    EXPECT_TRUE(std::adjacent_find(v.begin(), v.end(), [](long a, long b) { return a >= b; }) ==
                v.end());  // ascending and all different
    EXPECT_GE(v.front(), 1);
    EXPECT_LE(v.back(), 1000);
}

TEST(toolbox_random, prn_as_disk_file_goes_to_the_printer) {
    tempdir dir;
    run_result r = run(dir, sample_keys('a', 7, 1, 10, 9) + " c" + q("PRN") + " <Space>" + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("prn.txt"),
              "     1      2      3      4      5      6      7      8      9 ");
}

TEST(toolbox_random, integers_to_an_unwritable_place) {
    tempdir dir;
    // A file in a directory that does not exist: told, nothing written, and
    // the output menu again (F10 there leaves normally).
    run_result r =
        run(dir, sample_keys('a', 7, 1, 10, 9) + " c" + q("nodir/out.txt") + " <Space>" + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    int failed = screen_index(r, " not be created or written.  Nothing ");
    ASSERT_GE(failed, 0);
    EXPECT_NE(r.screens[static_cast<size_t>(failed)].text().find("nodir/out.txt"),
              std::string::npos);
    EXPECT_GE(screen_index(r, "Send output to:", failed + 1), 0);
    EXPECT_FALSE(dir.exists("nodir"));

    // A printer that cannot be opened: the printer prompt again, as often as
    // wanted, and F10 there gives up.
    r = run(dir, sample_keys('a', 7, 1, 10, 9) + " b <Space> <Space> <F10>" + leave,
            {"TARN_PRINTER=" + dir.file("nodir/printer.out")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printer_prompts(r), std::make_pair(3, 2));
    EXPECT_FALSE(dir.exists("nodir"));
}

TEST(toolbox_random, normal_variables_file_layout) {
    tempdir dir;
    run_result r =
        run(dir, "d" + normal_keys('a', {"3", "2", "0", "0", "zero sample", "-9", "z.dat", "5"}) +
                     " <Space> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(screen_index(r, " Your output file is written "), 0);
    EXPECT_EQ(
        dir.read("z.dat"),
        "zero sample\n\n3 2 R -9.00000\n\nVAR0 VAR1 \n\n   0    0 \n   0    0 \n   0    0 \n");
}

TEST(toolbox_random, normal_variables_added_to_a_file) {
    tempdir dir;
    normal_answers ten = {"10", "3", "50", "10", "ten cases", "-9", "n.dat", "5"};
    normal_answers five = {"5", "3", "50", "10", "", "-9", "n.dat", "6"};
    normal_answers fresh = {"5", "3", "50", "10", "", "-9", "fresh.dat", "6"};
    run_result r = run(dir, "d" + normal_keys('a', ten) + " <Space>" + normal_keys('b', five) +
                                " <Space>" + normal_keys('b', fresh) + " <Space> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(screen_index(r, "WARNING"), 0);  // added cases never ask
    auto lines = lines_in(dir.read("n.dat"));
    ASSERT_EQ(lines.size(), 6u + 15);
    EXPECT_EQ(lines[0], "ten cases");
    EXPECT_EQ(lines[2], "10 3 R -9.00000");  // still the first ten cases
    EXPECT_EQ(lines[4], "VAR0 VAR1 VAR2 ");
    for (size_t i = 6; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 15u) << i;  // three "%4.0lf " values near 50
        EXPECT_EQ(values_in<long>(lines[i]).size(), 3u) << i;
    }
    // A missing file gets the data lines alone, the same as those added with
    // the same seed.
    auto added = lines_in(dir.read("fresh.dat"));
    ASSERT_EQ(added.size(), 5u);
    EXPECT_TRUE(std::equal(added.begin(), added.end(), lines.begin() + 16));
}

TEST(toolbox_random, normal_variables_counts_and_seed) {
    tempdir dir;
    // 40000 cases read as a negative number, 0 and 30001 variables: asked
    // again. The same seed and answers give the same file.
    normal_answers a = {"40000\" <Enter> \"2",
                        "0\" <Enter> \"30001\" <Enter> \"1",
                        "100",
                        "15",
                        "h",
                        "0",
                        "a.dat",
                        "99"};
    normal_answers b = {"2", "1", "100", "15", "h", "0", "b.dat", "99"};
    run_result r = run(
        dir, "d" + normal_keys('a', a) + " <Space>" + normal_keys('a', b) + " <Space> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = dir.read("a.dat");
    auto lines = lines_in(text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "2 1 R 0.00000");
    EXPECT_EQ(dir.read("b.dat"), text);
}

TEST(toolbox_random, normal_variables_overwrite_asks_first) {
    tempdir dir;
    dir.write("old.dat", "keep\n");
    const std::string questions = " a" + q("1") + q("1") + q("0") + q("0") + q("h") + q("0");
    // n: the name again; F1: the caution window, then the warning; F10 there
    // ends the run and the file stays.
    run_result r = run(
        dir,
        "d" + questions + q("old.dat") + " n" + q("old.dat") + " <F1> <Space> <F10> <F10> <F10>",
        {"TARN_SCREENLOG_ATTRS=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The name under the warning is visible: yellow on black from row 16,
    // column 23 (with attributes, each screen of the log is 25 rows of text
    // and then 25 rows of two hex digits per cell).
    auto log = lines_in(dir.read("screen.log"));
    auto at = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("WARNING WARNING WARNING WARNING") != std::string::npos;
    });
    ASSERT_NE(at, log.end());
    auto rows = at - 5;  // the warning line is row 6
    EXPECT_EQ(rows[15].substr(22, 7), "old.dat");
    EXPECT_EQ(rows[25 + 15].substr(22 * 2, 7 * 2), "0E0E0E0E0E0E0E");
    int warned = screen_index(r, "WARNING WARNING WARNING WARNING");
    ASSERT_GE(warned, 0);
    int caution = screen_index(r, "CAUTION: POSSIBLE FILE DESTRUCTION", warned);
    ASSERT_GT(caution, warned);
    EXPECT_GE(screen_index(r, "WARNING WARNING WARNING WARNING", caution), 0);
    EXPECT_EQ(dir.read("old.dat"), "keep\n");
    // y writes over it.
    r = run(dir, "d" + questions + q("old.dat") + " y" + q("1") + " <Space> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("old.dat"), "h\n\n1 1 R 0.00000\n\nVAR0 \n\n   0 \n");
}

TEST(toolbox_random, normal_variables_to_the_printer) {
    tempdir dir;
    std::string prn = dir.file("printer.out");
    run_result r = run(
        dir,
        "d" + normal_keys('a', {"1", "2", "7", "0", "p", "0", "PRN\" <Enter> <Space> \"", "1"}) +
            " <Space> <F10> <F10>",
        {"TARN_PRINTER=" + prn});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(screen_index(r, "Turn on your printer and load paper."), 0);
    EXPECT_EQ(dir.read("printer.out"), "p\n\n1 2 R 0.00000\n\nVAR0 VAR1 \n\n   7    7 \n");
}

TEST(toolbox_random, normal_variables_to_an_unwritable_place) {
    tempdir dir;
    // A new file in a directory that does not exist, and cases added there.
    for (char option : {'a', 'b'}) {
        run_result r =
            run(dir, "d" + normal_keys(option, {"3", "2", "0", "1", "h", "0", "nodir/x.dat", "1"}) +
                         " <Space> <F10> <F10>");
        ASSERT_EQ(r.status, 0) << r.err;
        // Added cases also say that the file is as it was.
        int failed = screen_index(r, option == 'a' ? " not be created or written.  Nothing "
                                                   : " The file is left as it was. ");
        ASSERT_GE(failed, 0) << option;
        EXPECT_NE(r.screens[static_cast<size_t>(failed)].text().find("nodir/x.dat"),
                  std::string::npos);
        EXPECT_LT(screen_index(r, "Your output file is written"), 0) << option;
        if (option == 'a') {
            EXPECT_LT(screen_index(r, " The file is left as it was. "), 0);
        }
        EXPECT_GE(screen_index(r, "RANDOM NORMAL VARIABLES", failed), 0) << option;
        EXPECT_FALSE(dir.exists("nodir"));
    }
    // A device that takes no data: the write fails and is reported.
    if (access("/dev/full", W_OK) == 0) {
        run_result r =
            run(dir, "d" + normal_keys('b', {"3", "2", "0", "1", "", "0", "/dev/full", "1"}) +
                         " <Space> <F10> <F10>");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GE(screen_index(r, " The file is left as it was. "), 0);
        EXPECT_LT(screen_index(r, "Your output file is written"), 0);
    }
    // A print command that stops reading (true reads nothing): the job
    // fails and is reported, the program goes on. 2000 cases of 20 values
    // are more than a pipe holds.
    {
        run_result r = run(dir,
                           "d" +
                               normal_keys('a', {"2000", "20", "0", "1", "h", "0",
                                                 "PRN\" <Enter> <Space> \"", "1"}) +
                               " <Space> <F10> <F10>",
                           {"TARN_PRINTER=true"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GE(screen_index(r, "The printer did not take all of the"), 0);
        EXPECT_LT(screen_index(r, "Your output file is written"), 0);
    }
    // A printer that cannot be opened: the prompt again, and F10 gives up.
    run_result r = run(
        dir,
        "d" + normal_keys('a', {"3", "2", "0", "1", "h", "0", "PRN\" <Enter> <Space> \"", "1"}) +
            " <F10> <F10> <F10>",
        {"TARN_PRINTER=" + dir.file("nodir/printer.out")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printer_prompts(r), std::make_pair(2, 1));
    EXPECT_LT(screen_index(r, "Your output file is written"), 0);
}

}  // namespace
