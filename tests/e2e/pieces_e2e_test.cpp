// The data pass in pieces: ONEVAR, RTABLE and LINFIT on files cut into many small
// pieces (TARN_PIECE) give, for every number of threads, the report and the
// screens of the pass that reads case after case (one piece as large as the
// file). The files hold cases that span lines and pieces, a piece boundary
// falling inside numbers, blank runs and cases; a missing-data code; a bad
// value late in the file; a Ctrl-Z end; a last case cut short; a data
// section of blanks only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

// CASES cases of 4 values, 3 values a line, so that a case spans lines;
// values of 1 to 6 characters (some with a decimal point or an exponent,
// some negative, some the code -9 when CODE) and separators of blanks, tabs
// and CR LF. A fixed linear congruential sequence makes them.
std::string data_file(int cases, bool code, const std::string& tail = "") {
    std::string s = code ? "Pieces\n" + std::to_string(cases) + " 4 R -9\nA B C D\n"
                         : "Pieces\n" + std::to_string(cases) + " 4 R\nA B C D\n";
    uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return (x >> 16) & 0x7fff;
    };
    const char* const seps[] = {" ", "  ", "\t", " \t  "};
    for (int i = 0; i < cases * 4; ++i) {
        int r = static_cast<int>(next());
        int kind = r % 7;
        std::string v;
        if (kind == 0)
            v = std::to_string(r % 1000) + "." + std::to_string(r % 10);
        else if (kind == 1)
            v = "-" + std::to_string(r % 97);
        else if (kind == 2)
            v = std::to_string(r % 9) + "e1";
        else if (kind == 3 && code)
            v = "-9";
        else if (kind == 4)
            v = "0.125";
        else
            v = std::to_string(r % 100000);
        s += v;
        s += (i % 3 == 2) ? (r % 2 ? "\r\n" : "\n\n") : seps[r % 4];
    }
    return s + tail;
}

struct program {
    const char* name;
    std::string keys;  // for the file d.raw
};

std::string spaces(int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += " <Space>";
    return k;
}

const program programs[] = {
    // RTABLE: the option, the file, keep all, no reordering, no more
    // files, the pages of 4 variables, no storing.
    {"rtable", "a \"d.raw\" <Enter> <Space> y n n n" + spaces(5) + " n <F10>"},
    {"rtable", "b \"d.raw\" <Enter> <Space> y n n n" + spaces(5) + " n <F10>"},
    // ONEVAR with the means: the file, keep all, no more files, a key for
    // each variable's screen.
    {"onevar", "y \"d.raw\" <Enter> <Space> y y n" + spaces(4) + " <F10>"},
    {"onevar", "n \"d.raw\" <Enter> <Space> y y n" + spaces(4) + " <F10>"},
    // LINFIT: raw data, the file, keep all, no reordering, no more files,
    // no sets, a key for every page.
    {"linfit", "a \"d.raw\" <Enter> <Space> y n n n n" + spaces(14) + " <F10>"},
};

struct outcome {
    int status;
    std::string report;
    std::vector<std::string> screens;
};

// A run on THREADS threads ("": the setting unset, every core) in pieces
// of PIECE bytes ("": the pass's own choice).
outcome run_with(const program& prog, const std::string& data, const std::string& piece,
                 const std::string& threads) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("d.raw", data);
    std::vector<std::string> env;
    if (!piece.empty()) env.push_back("TARN_PIECE=" + piece);
    if (!threads.empty()) env.push_back("TARN_THREADS=" + threads);
    run_result r = run_program(prog.name, dir, prog.keys, env);
    outcome o{r.status, dir.exists("printer.wrk") ? dir.read("printer.wrk") : "", {}};
    for (const auto& s : r.screens) o.screens.push_back(s.text());
    return o;
}

// "" when A and B hold the same words and numbers, the numbers within a
// relative 1e-14 of each other: ONEVAR prints its sums of powers to 19 and
// more digits, beyond what a double holds, and there the pass in pieces and
// the pass case by case round differently (both within 2^-52 of the exact
// sums). Else the first words that differ.
std::string same_numbers(const std::string& a, const std::string& b) {
    std::vector<std::string> wa, wb;
    for (auto [text, words] : {std::pair{&a, &wa}, std::pair{&b, &wb}}) {
        std::string w;
        for (char c : *text + " ") {
            if (c == ' ' || c == '\n') {
                if (!w.empty()) words->push_back(w);
                w.clear();
            } else {
                w += c;
            }
        }
    }
    if (wa.size() != wb.size()) return "a different number of words";
    for (size_t i = 0; i < wa.size(); ++i) {
        if (wa[i] == wb[i]) continue;
        char* ea = nullptr;
        char* eb = nullptr;
        double x = std::strtod(wa[i].c_str(), &ea), y = std::strtod(wb[i].c_str(), &eb);
        if (*ea || *eb || std::fabs(x - y) > 1e-14 * std::max(std::fabs(x), std::fabs(y)))
            return wa[i] + " against " + wb[i];
    }
    return "";
}

enum expect { a_report, no_report, either };

// Each file cut into pieces of 1, 7 and 40 bytes: the same report and
// screens on 1 to 8 threads to the last byte, and those of the pass of one
// piece (ONEVAR's to 14 digits).
void same_for_every_cut(const std::string& data, expect want) {
    const std::pair<const char*, const char*> cuts[] = {{"7", "3"}, {"40", "8"}, {"1", "2"}};
    for (const program& prog : programs) {
        SCOPED_TRACE(prog.keys);
        const bool exact = std::string(prog.name) != "onevar";
        outcome whole = run_with(prog, data, "1000000000", "1");
        if (want != either) {
            EXPECT_EQ(whole.report.empty(), want == no_report);
        }
        for (auto [piece, threads] : cuts) {
            SCOPED_TRACE(std::string("piece ") + piece + ", threads " + threads);
            outcome one = run_with(prog, data, piece, "1");
            EXPECT_EQ(one.status, whole.status);
            if (exact) {
                EXPECT_EQ(one.report, whole.report);
                EXPECT_EQ(one.screens, whole.screens);
            } else {
                EXPECT_EQ(same_numbers(one.report, whole.report), "");
                ASSERT_EQ(one.screens.size(), whole.screens.size());
                for (size_t i = 0; i < one.screens.size(); ++i)
                    EXPECT_EQ(same_numbers(one.screens[i], whole.screens[i]), "") << i;
            }
            outcome more = run_with(prog, data, piece, threads);
            EXPECT_EQ(more.status, one.status);
            EXPECT_EQ(more.report, one.report);
            EXPECT_EQ(more.screens, one.screens);
        }
    }
}

TEST(pieces_e2e, cases_across_lines_and_pieces) {
    same_for_every_cut(data_file(60, false), a_report);
}

TEST(pieces_e2e, missing_code_and_a_last_case_cut_short) {
    same_for_every_cut(data_file(60, true, "1 2 3\n"), a_report);
}

// A value that is no number in case 51 of 60: the INPUT DATA ERROR over the
// record counter that has counted the 50 cases before it, and no report.
TEST(pieces_e2e, bad_value_late_in_the_file) {
    std::string data = data_file(50, false) + "1 2 x3 4\n";
    data += data_file(9, false).substr(std::string("Pieces\n9 4 R\nA B C D\n").size());
    same_for_every_cut(data, no_report);
    outcome o = run_with(programs[0], data, "7", "4");
    bool seen = false;
    for (const auto& s : o.screens)
        seen |= s.find("INPUT DATA ERROR") != std::string::npos &&
                s.find("\xe2\x95\x91    50      \xe2\x95\x91") != std::string::npos;
    EXPECT_TRUE(seen);
}

// A value that is no number in the first case, of the file and of a piece:
// the INPUT DATA ERROR over a record counter that shows no number, as the
// pass case by case leaves it (it writes the count when a case is complete).
TEST(pieces_e2e, bad_value_in_the_first_case) {
    std::string data = "Pieces\n60 4 R\nA B C D\n1 2 x3 4\n";
    data += data_file(59, false).substr(std::string("Pieces\n59 4 R\nA B C D\n").size());
    same_for_every_cut(data, no_report);
    outcome o = run_with(programs[0], data, "7", "4");
    bool seen = false;
    for (const auto& s : o.screens)
        seen |= s.find("INPUT DATA ERROR") != std::string::npos &&
                s.find("\xe2\x95\x91            \xe2\x95\x91") != std::string::npos;
    EXPECT_TRUE(seen);
}

// Ctrl-Z ends the data: what follows it, a bad value included, is not read.
TEST(pieces_e2e, ctrl_z_ends_the_data) {
    same_for_every_cut(data_file(40, false,
                                 "\x1a"
                                 "1 2 x 4\n"),
                       a_report);
}

// Nothing but blanks after the names: no case.
TEST(pieces_e2e, data_section_of_blanks) {
    same_for_every_cut("Blanks\n0 4 R\nA B C D\n" + std::string(40, ' ') + "\n\n\t\n", either);
}

// Values of both signs near the top of the range after two small ones:
// cut into pieces, some of them summed squares that overflowed (a scale
// set by the small values) or took a difference of two shifts that did,
// and the report gave a mean, an SD or a correlation of 0 in some cuts and
// not in others. X / 1e308 = 0 0 1.5 -1 0.5 -1 1 -1.5 (mean -0.0625, SS
// 7.71875), Y = 1 2 3 4 1 2 4.5 3 (mean 2.5625, SS 11.71875), SP 0.28125:
// r = 0.28125 / sqrt(7.71875 * 11.71875) = 0.02957.
TEST(pieces_e2e, values_far_apart_near_the_top_of_the_range) {
    const std::string data =
        "Far apart\n8 2 R\nX Y\n0 1\n1 2\n1.5e308 3\n-1e308 4\n0.5e308 1\n-1e308 2\n"
        "1e308 4.5\n-1.5e308 3\n";
    same_for_every_cut(data, a_report);
    outcome o = run_with(programs[0], data, "40", "3");
    EXPECT_NE(o.report.find("Y =    0.02957  N =     8"), std::string::npos) << o.report;
}

// Values of wide spread and far from zero (up to 100^4 / 9; a million and
// a little): pieces that took their deviations from their own first values
// summed other rounded powers than the pass case by case, and the sums of
// the fourth powers came out a unit in the last place apart. From the first
// values of the file, which the first piece of 1 KiB gives, every piece
// sums the same powers, and the report is that of the pass case by case to
// values give that pass's report to the last digit.
TEST(pieces_e2e, onevar_in_pieces_to_the_last_digit) {
    std::string data = "Spread\n400 3 R\nA B C\n";
    for (int i = 0; i < 400; ++i) {
        const double k = (i * 37) % 101;
        char line[96];
        std::snprintf(line, sizeof line, "%.6g %.6g %.10g\n", (i * 7919) % 10007 / 7.0,
                      k * k * k * k / 9.0, 1e6 + (i * 31) % 1009 / 16.0);
        data += line;
    }
    for (const char* means : {"y", "n"}) {
        const program prog{"onevar", std::string(means) + " \"d.raw\" <Enter> <Space> y y n" +
                                         spaces(3) + " <F10>"};
        outcome whole = run_with(prog, data, "1000000000", "1");
        ASSERT_NE(whole.report.find("Sum x^4"), std::string::npos) << means;
        for (const char* threads : {"1", "3", "8"}) {
            outcome cut = run_with(prog, data, "1024", threads);
            EXPECT_EQ(cut.report, whole.report) << means << ", threads " << threads;
        }
    }
}

// A variable whose first value comes after the first piece (B holds the
// missing-data code in the first 200 cases, more than a piece of 1 KiB)
// and whose values spread widely (cubes up to 1e12): the pieces after took
// their deviations from their own first values, and the sum of third
// powers about the mean came out 2.6e-14 apart from the exact
// 3.36325834825664e34, where the pass case by case is within 2.3e-15 of it.
// Kept as they are and added one by one when the piece is handed on, B's
// values give that pass's report to the last digit.
TEST(pieces_e2e, onevar_variable_first_seen_after_the_first_piece) {
    std::string data = "Late\n600 2 R -9\nA B\n";
    uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return x;
    };
    for (int i = 0; i < 600; ++i) {
        const int a = static_cast<int>((next() >> 16) % 1000);
        const int64_t u = static_cast<int64_t>((next() >> 8) % 20001) - 10000;
        data += std::to_string(a) + " " + (i < 200 ? "-9" : std::to_string(u * u * u)) + "\n";
    }
    const program prog{"onevar", "n \"d.raw\" <Enter> <Space> y y n" + spaces(2) + " <F10>"};
    outcome whole = run_with(prog, data, "1000000000", "1");
    ASSERT_NE(whole.report.find("N = 400"), std::string::npos);
    for (const char* piece : {"1024", "512"}) {
        for (const char* threads : {"1", "3", "8"}) {
            outcome cut = run_with(prog, data, piece, threads);
            EXPECT_EQ(cut.report, whole.report) << "piece " << piece << ", threads " << threads;
        }
    }
}

// A file of 3.4 MB in the pieces the pass chooses for data of its size
// (128 KiB) and for larger data (up to 1 MiB), so that cases span pieces of
// every size: the same report and screens on 1, 2, 3 and 8 threads and on
// every core, and in every size of piece.
TEST(pieces_e2e, every_size_of_piece_and_number_of_threads) {
    const std::string data = data_file(150000, true);
    ASSERT_GT(data.size(), 3u << 20);
    for (int k : {0, 1, 2}) {
        const program& prog = programs[k];
        SCOPED_TRACE(prog.keys);
        const outcome ref = run_with(prog, data, "", "1");
        ASSERT_EQ(ref.status, 0);
        ASSERT_FALSE(ref.report.empty());
        for (const char* piece : {"", "262144", "524288", "1048576"}) {
            for (const char* threads : {"1", "2", "3", "8", ""}) {
                SCOPED_TRACE(std::string("piece ") + piece + ", threads " + threads);
                const outcome o = run_with(prog, data, piece, threads);
                EXPECT_EQ(o.status, ref.status);
                EXPECT_EQ(o.report, ref.report);
                EXPECT_EQ(o.screens, ref.screens);
            }
        }
    }
}

}  // namespace
