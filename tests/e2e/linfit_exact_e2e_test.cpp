// LINFIT to every printed digit: each number of every table of the report,
// for NIST sets whose fits are nearly perfect or ill-conditioned, against
// the value worked exactly (rational arithmetic) from the doubles the reader
// gives (tests/fixtures/nist/exact_linfit.py made NAME.exact), and of a
// generated fit with 1 - R^2 near 1e-9.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

// A run on raw data (menu A) or on a summary data file (menu B), FILE in
// DIR, all variables in their order, no more files, no ordered sets, a key
// for every page, no residuals.
run_result run(const tempdir& dir, const std::string& file, bool summary) {
    dir.write("tarn.sys", "1 1\n");
    std::string keys = (summary ? "b \"" : "a \"") + file + "\" <Enter> <Space> y n n n" +
                       (summary ? "" : " n");
    for (int i = 0; i < 30; ++i) keys += " <Space>";
    return run_program("linfit", dir, keys + " n <F10>");
}

bool number(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The printed numbers of a report, by the keys exact_linfit.py writes:
// the table and the variable (or row) they stand in. Probabilities,
// degrees of freedom and counts are left out.
std::map<std::string, std::string> report_fields(const std::string& report) {
    std::map<std::string, std::string> f;
    enum { none, stats, corr, red, coef, anova, hier, simul, summary } at = none;
    int ci = 0;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" Variable Name    Sample Size") != std::string::npos) at = stats;
        if (line.find("Correlations Between Var(") != std::string::npos) {
            at = corr;
            ci = std::atoi(line.c_str() + line.find("Var(") + 4);
        }
        if (line.find("               REDUNDANCY") == 0) at = red;
        if (line.find("SIMULTANEOUS MULTIPLE REGRESSION RESULTS") != std::string::npos) at = coef;
        if (line.find("ANALYSIS OF VARIANCE") != std::string::npos) at = anova;
        if (line.find("HIERARCHICAL SEMI-PARTIAL") != std::string::npos) at = hier;
        if (line.find("SIMULTANEOUS SEMI-PARTIAL") != std::string::npos) at = simul;
        if (line.find("SUMMARY STATISTICS") != std::string::npos && at == simul) at = summary;
        const std::vector<std::string> w = words(line);
        auto all_numbers = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                if (!number(w[i])) return false;
            return true;
        };
        const bool set = w.size() > 3 && w[0] == "For" && w[1] == "this" && w[2] == "set:";
        switch (at) {
            case stats:
                if (w.size() == 4 && all_numbers(1, 4)) f["mean." + w[0]] = w[2], f["sd." + w[0]] = w[3];
                break;
            case corr: {
                int j = 0;
                char value[64];
                if (std::sscanf(line.c_str(), "Var(%d) = %*s = %63s", &j, value) == 2)
                    f["r." + std::to_string(ci) + "." + std::to_string(j)] = value;
                break;
            }
            case red:
                if (w.size() == 2 && number(w[1])) f["red." + w[0]] = w[1];
                break;
            case coef:
                if (w.size() == 2 && w[0] == "Intercept") f["b.Intercept"] = w[1];
                if (w.size() == 5 && all_numbers(1, 5))
                    f["b." + w[0]] = w[1], f["beta." + w[0]] = w[2], f["t." + w[0]] = w[3];
                break;
            case anova:
                if (set && w.size() == 8)
                    f["set.ss"] = w[4], f["set.ms"] = w[5], f["set.F"] = w[6];
                else if (w.size() == 4 && w[0] == "Error")
                    f["error.ss"] = w[2], f["error.ms"] = w[3];
                else if (w.size() == 3 && w[0] == "Total")
                    f["total.ss"] = w[2];
                else if (w.size() == 6 && w[1] == "1" && all_numbers(2, 6))
                    f["ss." + w[0]] = w[2], f["F." + w[0]] = w[4];
                break;
            case hier:
            case simul: {
                const std::string h = at == hier ? "h" : "s";
                if (set && w.size() == 7) {
                    f[h + "set.sr"] = w[3], f[h + "set.sr2"] = w[4];
                    f[h + "set.pr"] = w[5], f[h + "set.pr2"] = w[6];
                } else if (w.size() == 5 && all_numbers(1, 5)) {
                    f[h + "sr." + w[0]] = w[1], f[h + "sr2." + w[0]] = w[2];
                    f[h + "pr." + w[0]] = w[3], f[h + "pr2." + w[0]] = w[4];
                }
                break;
            }
            case summary: {
                static const std::pair<const char*, const char*> labels[] = {
                    {"Omnibus F-ratio ", "omnibusF"},
                    {"Multiple R ", "R"},
                    {"Squared Multiple R ", "R2"},
                    {"Shrunken R ", "shrunkR"},
                    {"Shrunken Squared R ", "shrunkR2"},
                    {"Determinant of Rxx ", "det"},
                    {"Regression Sum of Squares ", "SSR"},
                    {"Error Sum of Squares ", "SSE"},
                    {"Standard Deviation of y' ", "sdy"},
                    {"Standard Error of Regression ", "see"}};
                for (auto [label, key] : labels)
                    if (line.find(std::string("      ") + label) == 0 && !w.empty())
                        f[key] = w.back();
                break;
            }
            case none:
                break;
        }
    }
    return f;
}

// Each line of the fixture EXACT is a key and the exact value as its column
// prints it; REPORT must show that text there, for every key, and nothing
// more.
void expect_exact(const std::string& report, const std::string& exact) {
    const auto got = report_fields(report);
    std::istringstream want(read_fixture(exact));
    int keys = 0;
    for (std::string key, text; want >> key >> text; ++keys) {
        auto it = got.find(key);
        ASSERT_NE(it, got.end()) << key;
        EXPECT_EQ(it->second, text) << key;
    }
    EXPECT_GT(keys, 30);
    EXPECT_EQ(got.size(), static_cast<size_t>(keys));
}

// nearfit is a generated fit with 1 - R^2 of 1.5e-9
// (tests/fixtures/make_nearfit.py).
TEST(linfit_exact_e2e, nist_sets_and_a_near_perfect_fit_to_every_printed_digit) {
    for (const char* name : {"nist/Norris", "nist/Pontius", "nist/Longley", "nist/Wampler3",
                             "nist/Wampler4", "nist/Wampler5", "nearfit"}) {
        SCOPED_TRACE(name);
        tempdir dir;
        dir.write("d.raw", read_fixture(std::string(name) + ".raw"));
        run_result r = run(dir, "d.raw", false);
        ASSERT_EQ(r.status, 0) << r.err;
        expect_exact(dir.read("printer.wrk"), std::string(name) + ".exact");
    }
}

// From the summary data files RTABLE stored for two of them: the analysis
// of the doubles read (15 decimals of r), exact to every printed digit.
TEST(linfit_exact_e2e, summary_input_to_every_printed_digit) {
    for (const char* name : {"nist/Pontius", "nearfit"}) {
        SCOPED_TRACE(name);
        tempdir dir;
        dir.write("d.sum", read_fixture(std::string(name) + ".sum"));
        run_result r = run(dir, "d.sum", true);
        ASSERT_EQ(r.status, 0) << r.err;
        expect_exact(dir.read("printer.wrk"), std::string(name) + ".sum.exact");
    }
}

}  // namespace
