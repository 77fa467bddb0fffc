// The reading of a raw data file's names and the data pass, on the script
// backend: small files in a temporary directory, keys from a script, the
// screens read from the screen log and from video memory.
#include "data/raw.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/rawfile.h"
#include "frame/startup.h"
#include "tests/support/faultsys.h"
#include "tests/support/harness.h"

namespace {

// The names of a chosen file, and the files that changed since they were
// chosen so that they no longer give them.
TEST(read_names, names_or_the_error_help) {
    struct names_case {
        const char* what;
        const char* content;
        int rc;
        const char* shown;  // a text the screen log must hold ("" for none)
        std::vector<std::string> names;
    };
    const names_case cases[] = {
        {"names spread over lines", "Three\n5 3 R -9\nA\nB C\n1 2 3\n", 0, "", {"A", "B", "C"}},
        {"no code, a long name cut",
         "Two\n5 2 R ABCDEFGHIJKLMNOPQ B\n",
         0,
         "",
         {"ABCDEFGHIJKLMNO", "B"}},
        {"too few names", "Three\n5 3 R -9\nA B\n", -1, "VARIABLE NAMES ERROR", {}},
        {"no variables any more", "None\n5 0 R\n", -1, "INPUT DATA ERROR", {}},
        {"too many variables", "Many\n5 201 R\n", -1, "INPUT DATA ERROR", {}},
        {"no counts line any more", "Header only\n", -1, "INPUT DATA ERROR", {}},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.raw", c.content);
        script_logged(dir, "<Space>");
        rawhead head;
        static char names[raw_max_vars][raw_name_len + 1];
        EXPECT_EQ(read_names(dir.file("d.raw").c_str(), &head, names), c.rc) << c.what;
        std::string log = dir.read("screen.log");
        if (*c.shown) {
            EXPECT_NE(log.find(c.shown), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(log, "") << c.what;  // no screen waited for a key
        }
        if (c.rc != 0) continue;
        EXPECT_EQ(head.nvars, static_cast<int64_t>(c.names.size())) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(names[i], c.names[i]) << c.what;
    }
}

// What the data pass hands on, case by case.
struct seen {
    std::vector<std::vector<double>> cases;
    std::vector<double> codes;              // the code in force at each case (NaN: none)
    std::vector<std::string> counters;      // the record counter on screen at each case
    std::vector<int64_t> file_cases;        // cases of each file, at its end
    std::vector<std::string> end_counters;  // the record counter at each file's end
    std::vector<size_t> before;             // cases seen at each call before a record
    bool window_shown = false;              // the counter window stood at a case
    int files = 0;
    std::string cut;  // when set, this file is cut to CUT_TO bytes before its data
    off_t cut_to = 0;
    int64_t split_cases = 0;  // the cases the pass in pieces folded in
};

void on_file(rawpass* p, const rawhead&) {
    auto* s = static_cast<seen*>(p->ctx);
    ++s->files;
    if (!s->cut.empty()) {
        ASSERT_EQ(truncate(s->cut.c_str(), s->cut_to), 0);
    }
}

void on_case(rawpass* p, const double* v) {
    auto* s = static_cast<seen*>(p->ctx);
    s->cases.emplace_back(v, v + p->nretained);
    s->codes.push_back(p->has_code ? p->missing_code : NAN);
    s->counters.push_back(screen_row(p->counter.row, 2, 7));
    for (int row = 1; row <= 25; ++row)
        if (screen_row(row).find(" Processing ") != std::string::npos) s->window_shown = true;
}

void on_record(rawpass* p) {
    auto* s = static_cast<seen*>(p->ctx);
    s->before.push_back(s->cases.size());
}

void on_end(rawpass* p, const rawhead&, int64_t n) {
    static_cast<seen*>(p->ctx)->file_cases.push_back(n);
    static_cast<seen*>(p->ctx)->end_counters.push_back(screen_row(p->counter.row, 2, 7));
}

struct pass_run {
    int rc;
    seen s;
    rawpass p;
    char filename[56] = {};
    char names[raw_max_vars][raw_name_len + 1] = {};
};

// Runs the pass over FIRST (in DIR) with KEYS for the continuation dialogs,
// keeping the file variables of MAP (by file position, -1 dropped).
void pass(pass_run* r, const tempdir& dir, const std::string& first, const std::string& keys,
          std::vector<int16_t> map, bool own_length = false) {
    script_logged(dir, keys);
    static int16_t full[raw_max_vars];
    for (auto& m : full) m = -1;
    int retained = 0;
    for (size_t i = 0; i < map.size(); ++i) {
        full[i] = map[i];
        if (map[i] >= 0) ++retained;
    }
    std::snprintf(r->filename, sizeof r->filename, "%s", dir.file(first).c_str());
    r->p.filename = r->filename;
    r->p.retain_map = full;
    r->p.nretained = retained;
    r->p.nvars = static_cast<int>(map.size());
    r->p.own_length = own_length;
    r->p.names = r->names;
    r->p.ctx = &r->s;
    r->p.onfile = on_file;
    r->p.oncase = on_case;
    r->p.onend = on_end;
    r->rc = read_raw_cases(&r->p);
}

TEST(read_raw_cases, one_file_by_retain_map) {
    tempdir dir;
    // Three variables, the third dropped, the first two swapped; the last
    // case is incomplete and dropped.
    dir.write("a.raw", "Three\n0 3 R -9\nA B\nC\n1 2 3\n4 5\n6 7 8\n");
    pass_run r;
    pass(&r, dir, "a.raw", "n", {1, 0, -1});
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.s.cases, (std::vector<std::vector<double>>{{2, 1}, {5, 4}}));
    EXPECT_STREQ(r.names[0], "B");
    EXPECT_STREQ(r.names[1], "A");
    EXPECT_EQ(r.s.counters, (std::vector<std::string>{"     1", "     2"}));
    EXPECT_EQ(r.s.file_cases, (std::vector<int64_t>{2}));
    EXPECT_EQ(r.p.cases, 2);
}

// Continuation files: the counter runs on, each file's own code is taken
// afresh, and a file without a code keeps the one in force.
TEST(read_raw_cases, continuation_files_and_codes) {
    tempdir dir;
    dir.write("a.raw", "First\n2 1 R -9\nX\n1 2\n");
    dir.write("b.raw", "Second, no code\n1 1 R X\n3\n");
    dir.write("c.raw", "Third\n2 1 R 99\nX\n4 5\n");
    auto next = [&](const char* f) {
        return "y <Space> " + quoted(dir.file(f)) + " <Enter> <Space> y ";
    };
    pass_run r;
    pass(&r, dir, "a.raw", next("b.raw") + next("c.raw") + "n", {0});
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.s.files, 3);
    EXPECT_EQ(r.s.cases, (std::vector<std::vector<double>>{{1}, {2}, {3}, {4}, {5}}));
    EXPECT_EQ(r.s.codes, (std::vector<double>{-9, -9, -9, 99, 99}));
    EXPECT_EQ(r.s.counters,
              (std::vector<std::string>{"     1", "     2", "     3", "     4", "     5"}));
    EXPECT_EQ(r.s.file_cases, (std::vector<int64_t>{2, 1, 2}));
    EXPECT_EQ(std::string(r.filename), dir.file("c.raw"));
}

// The counter of a continuation file goes on from the count of the files
// before, in all its digits, and through each change of width: a counter
// that wrote only its last digit once the count stood in the window must
// not leave the first file's digits out of the second file's window.
TEST(read_raw_cases, counter_across_files_and_widths) {
    tempdir dir;
    std::string first = "First\n12 1 R\nX\n";
    for (int i = 1; i <= 12; ++i) first += std::to_string(i) + "\n";
    dir.write("a.raw", first);
    std::string second = "Second\n99 1 R\nX\n";
    for (int i = 0; i < 99; ++i) second += "7 ";
    dir.write("b.raw", second);
    pass_run r;
    pass(&r, dir, "a.raw", "y <Space> " + quoted(dir.file("b.raw")) + " <Enter> <Space> y n", {0});
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.s.counters.size(), 111u);
    for (size_t i = 0; i < r.s.counters.size(); ++i) {
        char want[24];
        std::snprintf(want, sizeof want, "%6zu", i + 1);
        EXPECT_EQ(r.s.counters[i], want) << "case " << i + 1;
    }
}

// A file without a code: nothing is in force.
TEST(read_raw_cases, no_code) {
    tempdir dir;
    dir.write("a.raw", "No code\n2 1 R X 0 -9\n");
    pass_run r;
    pass(&r, dir, "a.raw", "n", {0});
    ASSERT_EQ(r.rc, 0);
    EXPECT_FALSE(r.p.has_code);
    EXPECT_EQ(r.s.cases, (std::vector<std::vector<double>>{{0}, {-9}}));
}

// With each file's own length, a continuation file too short for a
// retained variable gives NaN there.
TEST(read_raw_cases, own_length) {
    tempdir dir;
    dir.write("a.raw", "Wide\n1 3 R -9\nA B C\n1 2 3\n");
    dir.write("b.raw", "Narrow\n1 2 R -9\nA B\n4 5 6 7\n");
    pass_run r;
    pass(&r, dir, "a.raw", "y <Space> " + quoted(dir.file("b.raw")) + " <Enter> <Space> y n",
         {-1, 0, 1}, true);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.s.cases.size(), 3u);
    EXPECT_EQ(r.s.cases[0], (std::vector<double>{2, 3}));
    EXPECT_EQ(r.s.cases[1][0], 5);
    EXPECT_TRUE(std::isnan(r.s.cases[1][1]));
    EXPECT_EQ(r.s.cases[2][0], 7);
}

struct ending_case {
    const char* what;
    std::string first;  // the file the pass starts with
    std::string keys;
    int rc;
    const char* shown;
    size_t cases;
};

// Ways a pass ends short, each with its own result: the user leaves in the
// dialog or at the next file's name prompt, a value is no number, the file
// is gone by the time the pass opens it.
TEST(read_raw_cases, ends_short) {
    tempdir dir;
    dir.write("a.raw", "Good\n2 1 R -9\nX\n1 2\n");
    dir.write("bad.raw", "Bad\n2 1 R -9\nX\n1 x 2\n");
    const ending_case cases[] = {
        {"a bad value", "bad.raw", "<Space>", pass_baddata, "INPUT DATA ERROR", 1},
        {"F10 in the dialog", "a.raw", "<F10>", pass_left, "End of file has been reached.", 2},
        {"F10 at the next name", "a.raw", "y <Space> <F10>", pass_left,
         "Enter the name of your INPUT file", 2},
        {"a bad value in a continuation file", "a.raw",
         "y <Space> " + quoted(dir.file("bad.raw")) + " <Enter> <Space> y <Space>", pass_baddata,
         "INPUT DATA ERROR", 3},
        {"the file is gone", "gone.raw", "<Space>", pass_readerr,
         " Your input file could not be read. ", 0},
    };
    EXPECT_EQ(pass_left, -1);  // what the dialogs give when the user leaves
    for (const auto& c : cases) {
        pass_run r;
        pass(&r, dir, c.first, c.keys, {0});
        EXPECT_EQ(r.rc, c.rc) << c.what;
        EXPECT_EQ(r.s.cases.size(), c.cases) << c.what;
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

// Hooks of a pass in pieces that only count the cases of its pieces.
void* count_make(void*, rawpass*) { return new int64_t(0); }
void count_add(void* acc, const double*) { ++*static_cast<int64_t*>(acc); }
int count_fold(void* ctx, rawpass*, void* acc) {
    static_cast<seen*>(ctx)->split_cases += *static_cast<int64_t*>(acc);
    *static_cast<int64_t*>(acc) = 0;
    return 0;
}
void count_drop(void* acc) { delete static_cast<int64_t*>(acc); }

// Those hooks, counting into S.
rawsplit counting_split(seen* s) {
    rawsplit split;
    split.ctx = s;
    split.make = count_make;
    split.add = count_add;
    split.fold = count_fold;
    split.drop = count_drop;
    split.accbytes = sizeof(int64_t);
    return split;
}

// A file cut short while the pass reads it has not been read whole: the
// read error screen, not an end of file that passes the cases so far off
// as all of them. Case by case in blocks of 64 bytes and in pieces of 64
// bytes (the file of 200 cases of "1 2\n" makes 13 of them), cut to half
// its size once the names have been read, when the reader holds only its
// first block; and the same file uncut, read to its end.
TEST(read_raw_cases, file_cut_while_read) {
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    ASSERT_EQ(piece_size(1 << 30), 64u);
    const size_t block = rawfile_block;
    rawfile_block = 64;
    std::string text = "Cut\n200 2 R\nA B\n";
    for (int i = 0; i < 200; ++i) text += "1 2\n";
    for (bool pieces : {false, true}) {
        for (bool cut : {false, true}) {
            SCOPED_TRACE(std::string(pieces ? "in pieces" : "case by case") +
                         (cut ? ", cut" : ", whole"));
            tempdir dir;
            dir.write("a.raw", text);
            pass_run r;
            if (cut) {
                r.s.cut = dir.file("a.raw");
                r.s.cut_to = static_cast<off_t>(text.size() / 2);
            }
            const rawsplit split = counting_split(&r.s);
            if (pieces) r.p.split = &split;
            pass(&r, dir, "a.raw", cut ? "<Space>" : "n", {0, 1});
            const std::string log = dir.read("screen.log");
            const bool told = log.find(" Your input file could not be read. ") != std::string::npos;
            EXPECT_EQ(r.rc, cut ? pass_readerr : 0);
            EXPECT_EQ(told, cut);
            if (!cut) {
                EXPECT_EQ(r.p.cases, 200);
                EXPECT_EQ(static_cast<int64_t>(r.s.cases.size()) + r.s.split_cases, 200);
                // In pieces most cases go through the pieces' hooks.
                EXPECT_EQ(r.s.split_cases > 0, pieces);
            }
        }
    }
    rawfile_block = block;
    unsetenv("TARN_PIECE");
}

// Reads that the disk cuts short (3 bytes at a time) give every case, in
// pieces and case by case; a read that fails half-way through the file
// (through the stand-in for the platform's calls) ends the pass with its
// screen, whichever way the file is read.
TEST(read_raw_cases, short_and_failing_reads) {
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    const size_t block = rawfile_block;
    rawfile_block = 64;
    std::string text = "Faults\n200 2 R\nA B\n";
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + " 2\n";
    for (bool pieces : {false, true}) {
        for (bool fails : {false, true}) {
            SCOPED_TRACE(std::string(pieces ? "in pieces" : "case by case") +
                         (fails ? ", a read fails" : ", short reads"));
            tempdir dir;
            dir.write("a.raw", text);
            faultplan plan{"a.raw"};
            if (fails)
                plan.read_fails_at = static_cast<int64_t>(text.size() / 2);
            else
                plan.read_chunk = 3;
            pass_run r;
            const rawsplit split = counting_split(&r.s);
            if (pieces) r.p.split = &split;
            faultsys faults(plan);
            pass(&r, dir, "a.raw", fails ? "<Space>" : "n", {0, 1});
            const std::string log = dir.read("screen.log");
            EXPECT_EQ(r.rc, fails ? pass_readerr : 0);
            EXPECT_EQ(log.find(" Your input file could not be read. ") != std::string::npos, fails);
            EXPECT_GT(fails ? faults.reads_failed() : faults.reads_short(), 0);
            if (!fails) {
                EXPECT_EQ(r.p.cases, 200);
                EXPECT_EQ(static_cast<int64_t>(r.s.cases.size()) + r.s.split_cases, 200);
            }
        }
    }
    rawfile_block = block;
    unsetenv("TARN_PIECE");
}

// Continuation files read in pieces and case by case in turn: each file's
// counter ends on the count of all cases so far. Pieces of 64 bytes; a.raw
// and c.raw (200 cases of "1 2\n", 800 bytes of data) are read in pieces,
// b.raw (3 cases, 12 bytes) within one piece case by case: 200, 203, 403.
TEST(read_raw_cases, counter_across_files_in_pieces) {
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    std::string many = "Many\n200 2 R\nA B\n";
    for (int i = 0; i < 200; ++i) many += "1 2\n";
    tempdir dir;
    dir.write("a.raw", many);
    dir.write("b.raw", "Few\n3 2 R\nA B\n1 2\n3 4\n5 6\n");
    dir.write("c.raw", many);
    auto next = [&](const char* f) {
        return "y <Space> " + quoted(dir.file(f)) + " <Enter> <Space> y ";
    };
    pass_run r;
    const rawsplit split = counting_split(&r.s);
    r.p.split = &split;
    pass(&r, dir, "a.raw", next("b.raw") + next("c.raw") + "n", {0, 1});
    unsetenv("TARN_PIECE");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.s.file_cases, (std::vector<int64_t>{200, 3, 200}));
    EXPECT_EQ(r.s.end_counters, (std::vector<std::string>{"   200", "   203", "   403"}));
    EXPECT_EQ(r.p.cases, 403);
    EXPECT_GT(r.s.split_cases, 0);
}

// The hook before each record sees every attempt, the one that meets the
// end of each file too: a file of 2 complete cases and a short one gives
// 3 calls, having seen 0, 1 and 2 cases; the continuation file of one case
// gives 2 more.
TEST(read_raw_cases, hook_before_each_record) {
    tempdir dir;
    dir.write("a.raw", "Three\n0 3 R -9\nA B C\n1 2 3\n4 5 6\n7 8\n");
    dir.write("b.raw", "More\n0 3 R -9\nA B C\n9 10 11\n");
    pass_run r;
    r.p.onrecord = on_record;
    pass(&r, dir, "a.raw", "y <Space> " + quoted(dir.file("b.raw")) + " <Enter> <Space> y n",
         {0, 1, 2});
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.s.before, (std::vector<size_t>{0, 1, 2, 2, 3}));
    EXPECT_EQ(r.s.cases.size(), 3u);
}

// Without the counter the pass draws nothing of its own: no window, no
// count where the count would stand.
TEST(read_raw_cases, without_counter) {
    tempdir dir;
    dir.write("a.raw", "Two\n2 1 R -9\nX\n1 2\n");
    for (bool counting : {true, false}) {
        pass_run r;
        r.p.counting = counting;
        pass(&r, dir, "a.raw", "n", {0});
        ASSERT_EQ(r.rc, 0);
        ASSERT_EQ(r.s.cases.size(), 2u);
        std::vector<std::string> want = counting ? std::vector<std::string>{"     1", "     2"}
                                                 : std::vector<std::string>{"      ", "      "};
        EXPECT_EQ(r.s.counters, want) << counting;
        EXPECT_EQ(r.s.window_shown, counting) << counting;
    }
}

TEST(format6, as_printf_6d) {
    struct fmt_case {
        int64_t n;
        const char* text;
    };
    const fmt_case cases[] = {
        {0, "     0"},
        {1, "     1"},
        {99999, " 99999"},
        {999999, "999999"},
        {1000000, "1000000"},
        {-5, "    -5"},
        {INT64_MAX, "9223372036854775807"},
    };
    char out[24];
    for (const auto& c : cases) EXPECT_STREQ(format6(c.n, out), c.text) << c.n;
}

// The counter text counted up in place reads as format6 of the next count,
// across every carry and the growth past six digits.
TEST(count_up, as_format6_of_the_next_count) {
    const int64_t starts[] = {0, 5, 95, 99990, 999990, 9999995, 999999999999999990, INT64_MAX - 25};
    for (int64_t start : starts) {
        char text[24], want[24];
        format6(start, text);
        for (int64_t n = start + 1; n <= start + 20; ++n)
            ASSERT_STREQ(count_up(text), format6(n, want)) << n;
    }
}

}  // namespace
