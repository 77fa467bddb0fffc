// LINFIT's residual step, headless with key scripts: the residual file of
// every case or of a random percentage, missing-data codes, continuation
// files, an input data error, an output file that cannot be created, and
// the perfect fit of Wampler1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/rand48_model.h"

namespace {

// Nine records of Y, X, Z with the code -9: record 4 has Y missing, record
// 2 has Z missing. With Z dropped, 8 complete cases remain.
const char* const data =
    "Residual test\n9 3 R -9\nY X Z\n"
    "5 1 0\n8 2 -9\n11 3 0\n-9 4 0\n13 5 0\n18 6 0\n20 7 0\n23 8 0\n27 9 0\n";

// The regression of Y on X from FILE with Z dropped (not reordered, no
// continuation file, no ordered sets), through the results.
std::string regression(const std::string& file) {
    return "a \"" + file + "\" <Enter> <Space> y y y y n n n n " +
           "<Space> <Space> <Space> <Space> <Space> <Space> ";
}

// The residual step: yes, PERCENT, the input FILE, the output OUT, then
// CONT ("n": no continuation file).
std::string residuals(const std::string& percent, const std::string& file, const std::string& out) {
    return "y " + percent + " <Enter> \"" + file + "\" <Enter> <Space> y \"" + out + "\" <Enter> ";
}

run_result run(const tempdir& dir, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("linfit", dir, keys);
}

// The NIST file NAME copied into DIR as AS.
void copy_nist(const tempdir& dir, const std::string& name, const std::string& as) {
    std::ifstream in(nist_file(name));
    std::stringstream s;
    s << in.rdbuf();
    dir.write(as, s.str());
}

struct residual_file {
    std::vector<std::string> head;  // the first five lines
    std::vector<std::vector<double>> rows;
};

residual_file parse(const std::string& text) {
    residual_file f;
    std::stringstream in(text);
    std::string line;
    for (int i = 0; i < 5 && std::getline(in, line); ++i) f.head.push_back(line);
    while (std::getline(in, line)) {
        std::stringstream ls(line);
        std::vector<double> v(4);
        for (double& x : v) ls >> x;
        f.rows.push_back(v);
    }
    return f;
}

}  // namespace

// 100 percent: one line per complete case in file order, the header's case
// count equal to them, Y - Y' - e = 0 within the printed rounding, and the
// residuals summing to 0. Record 4 (Y missing) is left out; record 2 (the
// code in the dropped Z) is not.
TEST(linfit_residual_e2e, every_complete_case) {
    tempdir dir;
    dir.write("data.raw", data);
    run_result r = run(
        dir, regression("data.raw") + residuals("100", "data.raw", "res.raw") + "n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.find(" Your residuals have been written to the "), nullptr);
    residual_file f = parse(dir.read("res.raw"));
    ASSERT_EQ(f.head.size(), 5u);
    EXPECT_EQ(f.head[0], "RESIDUAL ANALYSIS FOR MULTIPLE REGRESSION");
    EXPECT_EQ(f.head[1], "8 4 R");
    EXPECT_EQ(f.head[2], "");
    EXPECT_EQ(f.head[3], "Y   Y'=Xb   e=Y-Xb   t=e/see");
    EXPECT_EQ(f.head[4], "");
    ASSERT_EQ(f.rows.size(), 8u);
    const double ys[] = {5, 8, 11, 13, 18, 20, 23, 27};
    double sum = 0.0;
    for (size_t i = 0; i < f.rows.size(); ++i) {
        EXPECT_EQ(f.rows[i][0], ys[i]);
        EXPECT_NEAR(f.rows[i][0] - f.rows[i][1] - f.rows[i][2], 0.0, 1.5e-6);
        sum += f.rows[i][2];
    }
    EXPECT_NEAR(sum, 0.0, 8 * 1e-6);
    // ONEVAR reads the file back: its four variables over the 8 cases.
    dir.write("tarn.sys", "1 1\n");
    run_result o = run_program(
        "onevar", dir, "n \"res.raw\" <Enter> <Space> y y n <Space> <Space> <Space> <Space> <F10>");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(dir.read("printer.wrk").find("(1) Variable Name = Y"), std::string::npos);
}

// 50 percent: a case is taken when its draw is below 0.5. The generator
// starts where srand48(0) leaves it in every start of the module, one draw
// before each record is read (the missing record 4 and the end of the file
// included), and the draws go on in a second residual step of the same run.
TEST(linfit_residual_e2e, the_same_half_in_every_fresh_start) {
    tempdir dir;
    dir.write("data.raw", data);
    const std::string keys = regression("data.raw") + residuals("50", "data.raw", "a.raw") +
                             "n <Space> " + regression("data.raw") +
                             residuals("50", "data.raw", "b.raw") + "n <Space> <F10>";
    ASSERT_EQ(run(dir, keys).status, 0);
    const std::string a1 = dir.read("a.raw"), b1 = dir.read("b.raw");
    std::remove(dir.file("a.raw").c_str());
    std::remove(dir.file("b.raw").c_str());
    ASSERT_EQ(run(dir, keys).status, 0);
    EXPECT_EQ(dir.read("a.raw"), a1);
    EXPECT_EQ(dir.read("b.raw"), b1);

    lcg g(0);
    const double ys[] = {5, 8, 11, -9, 13, 18, 20, 23, 27};
    for (const std::string* text : {&a1, &b1}) {
        std::vector<double> expect;
        for (double y : ys)
            if (g.next() < 0.5 && y != -9) expect.push_back(y);
        g.next();  // the attempt that meets the end of the file
        residual_file f = parse(*text);
        EXPECT_GT(expect.size(), 0u);
        EXPECT_LT(expect.size(), 8u);
        EXPECT_EQ(f.head[1], "8 4 R");  // N of the regression, whatever the percentage
        ASSERT_EQ(f.rows.size(), expect.size());
        for (size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(f.rows[i][0], expect[i]);
    }
    EXPECT_NE(a1, b1);
}

// The cases split over a file and a continuation file give the same
// residuals; the end of the continuation file asks again.
TEST(linfit_residual_e2e, continuation_file) {
    tempdir dir;
    dir.write("data.raw", data);
    dir.write("one.raw", "First part\n4 3 R -9\nY X Z\n5 1 0\n8 2 -9\n11 3 0\n-9 4 0\n");
    dir.write("two.raw", "Second part\n5 3 R -9\nY X Z\n13 5 0\n18 6 0\n20 7 0\n23 8 0\n27 9 0\n");
    run_result r =
        run(dir, regression("data.raw") + residuals("100", "data.raw", "all.raw") + "n <Space> " +
                     regression("data.raw") + residuals("100", "one.raw", "split.raw") +
                     "y <Space> \"two.raw\" <Enter> <Space> y n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("split.raw"), dir.read("all.raw"));
    EXPECT_EQ(parse(dir.read("split.raw")).rows.size(), 8u);
}

// A value that is not a number in the residual pass: the INPUT DATA ERROR
// help, then the residual file is closed with the cases before the error and
// the user is told how many it holds.
TEST(linfit_residual_e2e, input_data_error_keeps_the_cases_before_it) {
    tempdir dir;
    dir.write("data.raw", data);
    dir.write("bad.raw", "Bad\n3 3 R -9\nY X Z\n5 1 0\n8 2 0\n11 x 0\n");
    run_result r = run(dir, regression("data.raw") + residuals("100", "bad.raw", "res.raw") +
                                "<Space> <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.find("INPUT DATA ERROR"), nullptr);
    const logged_screen* s = r.find(" it holds the 2 cases before it.");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rows[12].substr(7, 7), "res.raw");
    EXPECT_EQ(parse(dir.read("res.raw")).rows.size(), 2u);
}

// An output file that cannot be created is reported and nothing is
// written; the name is asked again. An existing file is written over only
// after the warning.
TEST(linfit_residual_e2e, output_that_cannot_be_created_and_an_existing_one) {
    tempdir dir;
    dir.write("data.raw", data);
    dir.write("keep.raw", "precious\n");
    run_result r =
        run(dir, regression("data.raw") + residuals("100", "data.raw", "nodir/res.raw") +
                     "<Space> \"keep.raw\" <Enter> n \"res.raw\" <Enter> n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.find(" not be created or written.  Nothing "), nullptr);
    ASSERT_NE(r.find(" Do you wish to write over it?"), nullptr);
    EXPECT_EQ(dir.read("keep.raw"), "precious\n");
    EXPECT_EQ(parse(dir.read("res.raw")).rows.size(), 8u);
}

// Wampler1 fits exactly: the standard error is 0 and every t value is
// written as 0, never as a division by zero.
TEST(linfit_residual_e2e, perfect_fit_writes_t_as_zero) {
    tempdir dir;
    copy_nist(dir, "Wampler1.raw", "w1.raw");
    run_result r = run(dir,
                       "a \"w1.raw\" <Enter> <Space> y n n n n <Space> <Space> <Space> <Space> "
                       "<Space> <Space> " +
                           residuals("100", "w1.raw", "res.raw") + "n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    residual_file f = parse(dir.read("res.raw"));
    ASSERT_EQ(f.rows.size(), 21u);
    for (const auto& row : f.rows) EXPECT_EQ(row[3], 0.0);
}

// NIST Pontius (y on x and x^2, x up to 3e6): the estimated values are those
// of the certified coefficients to the printed 6 decimals, and every t is
// small. The coefficient of x^2, -3.16e-15, once reached the residual step as
// 0, which put Y' off by up to 0.028 and t near -140.
TEST(linfit_residual_e2e, pontius_estimates_from_the_certified_coefficients) {
    tempdir dir;
    copy_nist(dir, "Pontius.raw", "p.raw");
    run_result r = run(dir,
                       "a \"p.raw\" <Enter> <Space> y n n n n <Space> <Space> <Space> <Space> "
                       "<Space> <Space> " +
                           residuals("100", "p.raw", "res.raw") + "n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    // Certified B0, B1, B2 (NIST StRD Pontius).
    const double b0 = 0.673565789473684e-03, b1 = 0.732059160401003e-06,
                 b2 = -0.316081871345029e-14;
    std::ifstream data(nist_file("Pontius.raw"));
    std::string skip;
    for (int i = 0; i < 3; ++i) std::getline(data, skip);  // header, counts line, names
    residual_file f = parse(dir.read("res.raw"));
    ASSERT_EQ(f.rows.size(), 40u);
    for (const auto& row : f.rows) {
        double y = 0, x = 0, x2 = 0;
        data >> y >> x >> x2;
        EXPECT_EQ(row[0], y);
        EXPECT_NEAR(row[1], b0 + b1 * x + b2 * x2, 0.6e-6) << "y = " << y;  // 6 decimals printed
        EXPECT_LT(std::fabs(row[3]), 4.0) << "y = " << y;
    }
}

// The ways out: help at the percentage (two windows), * at the output name
// goes back to the percentage, * there leaves the step; nothing is written
// and the input menu comes back. F10, which the hint row offers, does the
// same at both (it used to be ignored at the percentage, and the script ran
// out there).
TEST(linfit_residual_e2e, ways_out_write_nothing) {
    for (const char* out : {"* <Enter> * ", "<F10> <F10> "}) {
        SCOPED_TRACE(out);
        tempdir dir;
        dir.write("data.raw", data);
        run_result r = run(dir, regression("data.raw") +
                                    "y ? <Space> <Space> 50 <Enter> \"data.raw\" <Enter> <Space> y " +
                                    out + "<F10>");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(r.find(" you may wish to select only a portion"), nullptr);
        ASSERT_NE(r.find(" use for the residual analysis."), nullptr);
        // The questions in order, each as it waits with an empty field: the
        // percentage (P) comes again after the output name (O), then the
        // input menu (M).
        std::string asked;
        for (const auto& s : r.screens) {
            char kind = 0;
            if (s.title.find("cursor 16,39 ") != std::string::npos &&
                s.text().find(" What percentage of the cases in your ") != std::string::npos)
                kind = 'P';
            if (s.title.find("cursor 12,21 ") != std::string::npos &&
                s.text().find(" Enter the name of your OUTPUT file ") != std::string::npos)
                kind = 'O';
            if (s.text().find(" B  Summary Data Input ") != std::string::npos) kind = 'M';
            if (kind && (asked.empty() || asked.back() != kind)) asked += kind;
        }
        EXPECT_EQ(asked, "MPOPM");
        EXPECT_FALSE(dir.exists("*"));
        EXPECT_TRUE(no_work_left(dir));
    }
}

// The residual output named as the data file being read, by any path: the
// name as typed, through ./, absolute, a symbolic link, a drive letter. Each
// is refused before any overwrite warning (a key that would say yes to one
// only closes the refusal), the data file stays as it was and the residuals
// go to the next name given.
TEST(linfit_residual_e2e, output_that_is_the_input_is_refused) {
    for (const std::string out : {"data.raw", "./data.raw", "/abs", "link.raw", "c:data.raw"}) {
        SCOPED_TRACE(out);
        tempdir dir;
        dir.write("data.raw", data);
        ASSERT_EQ(symlink("data.raw", dir.file("link.raw").c_str()), 0);
        const std::string name = out == "/abs" ? dir.file("data.raw") : out;
        run_result r = run(dir, regression("data.raw") + residuals("100", "data.raw", name) +
                                    "y \"res.raw\" <Enter> n <Space> <F10>");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.find(" is the data file being read. "), nullptr);
        EXPECT_EQ(r.find(" Do you wish to write over it?"), nullptr);
        EXPECT_EQ(dir.read("data.raw"), data);
        EXPECT_EQ(parse(dir.read("res.raw")).rows.size(), 8u);
    }
}
