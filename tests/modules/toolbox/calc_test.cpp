// The RPN calculator: its stack, statistics and memory arithmetic with plain
// numbers, and key scripts through its main cycle read off the display rows.
// Expected displays are worked by hand (or with a C printf of the same
// formula where noted) from the keys typed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "modules/toolbox/calc_core.h"
#include "modules/toolbox/calc_screen.h"
#include "modules/toolbox/toolbox.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "tests/support/harness.h"

namespace {

// Row R of the display from column 10, trailing blanks cut.
std::string display(int r) {
    std::string s = screen_row(r, 10, 55);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct shown {
    std::string row4, row5;
    int attr4 = 0;
};

class calc : public ::testing::Test {
protected:
    void SetUp() override {
        dispmode = 1;
        calcstack.count = 0;
        statregs = {};
        memory_clear();
        con_line_flush();
    }

    // Draws the calculator and runs KEYS through its main cycle up to the
    // entry E, which must end them. Gives the display as it stood when E
    // was read.
    static shown run(const std::string& keys) {
        script(keys);
        calc_draw();
        shown s;
        for (;;) {
            s = {display(4), display(5), screen_attr(4, 10)};
            if (calc_entry() == 1) break;
        }
        con_line_flush();
        return s;
    }
};

// 101: the stack of 100 values.
TEST(calc_stack, pops_zero_when_empty_and_empties_itself_on_the_101st_push) {
    calcstack.count = 0;
    EXPECT_EQ(stack_pop(), 0.0);
    EXPECT_EQ(calcstack.count, 0);
    EXPECT_EQ(stack_peek(), 0.0);  // leaves one 0
    EXPECT_EQ(calcstack.count, 1);
    calcstack.count = 0;
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(stack_push(i), 0) << i;
    EXPECT_EQ(stack_peek(), 100.0);
    EXPECT_EQ(calcstack.count, 100);
    EXPECT_EQ(stack_push(101), -1);
    EXPECT_EQ(calcstack.count, 0);
}

// 102: the three pairs (1, 1), (2, 2), (3, 3) worked by hand: n 3, Sx 6,
// Sxx 14, Sxy 14, SSx = 14 - 3*2*2 = 2, SPxy 2, so SD x = sqrt(2/2) = 1,
// b = 2/2 = 1, a = 2 - 1*2 = 0, r = 2/sqrt(2*2) = 1.
TEST(calc_stats, three_pairs_on_a_line) {
    statregs = {};
    for (double v : {1.0, 2.0, 3.0}) stats_pair(v, v, 1);
    stat_summary s = stats_summary();
    EXPECT_EQ(statregs.n, 3);
    EXPECT_EQ(statregs.ssx, 2);
    EXPECT_EQ(statregs.spxy, 2);
    struct want {
        const char* name;
        stat_value got;
        double v;
    };
    for (const want& w : {want{"mx", s.mx, 2}, want{"my", s.my, 2}, want{"sdx", s.sdx, 1},
                          want{"sdy", s.sdy, 1}, want{"ayx", s.ayx, 0}, want{"byx", s.byx, 1},
                          want{"axy", s.axy, 0}, want{"bxy", s.bxy, 1}, want{"r", s.r, 1}}) {
        EXPECT_TRUE(w.got.ok) << w.name;
        EXPECT_DOUBLE_EQ(w.got.v, w.v) << w.name;
    }
    // Taking the third pair away again leaves (1, 1), (2, 2): SD x
    // sqrt(0.5 / 1).
    stats_pair(3, 3, -1);
    s = stats_summary();
    EXPECT_EQ(statregs.n, 2);
    EXPECT_DOUBLE_EQ(s.sdx.v, std::sqrt(0.5));
}

// 103: statistics the data do not define.
TEST(calc_stats, undefined_statistics_are_marked_not_computed) {
    statregs = {};
    stat_summary s = stats_summary();  // no pair at all
    EXPECT_FALSE(s.mx.ok);
    EXPECT_FALSE(s.sdx.ok);
    EXPECT_FALSE(s.r.ok);

    stats_pair(4, 5, 1);  // one pair: means only
    s = stats_summary();
    EXPECT_TRUE(s.mx.ok);
    EXPECT_EQ(s.mx.v, 4);
    EXPECT_EQ(s.my.v, 5);
    EXPECT_FALSE(s.sdx.ok);
    EXPECT_FALSE(s.byx.ok);

    // x = 0.1 three times: SSx is 0 (from the raw sums it would come out as
    // -3.5e-18): SD x is 0 and no line of y on x exists; x on y does (slope
    // 0).
    statregs = {};
    for (double y : {1.0, 2.0, 3.0}) stats_pair(0.1, y, 1);
    EXPECT_EQ(statregs.ssx, 0.0);
    s = stats_summary();
    EXPECT_TRUE(s.sdx.ok);
    EXPECT_EQ(s.sdx.v, 0.0);
    EXPECT_FALSE(s.byx.ok);
    EXPECT_FALSE(s.ayx.ok);
    EXPECT_FALSE(s.r.ok);
    EXPECT_TRUE(s.bxy.ok);
    EXPECT_NEAR(s.bxy.v, 0.0, 1e-15);

    // Taking away a pair never added can leave a negative SSx.
    statregs = {};
    for (int i = 0; i < 3; ++i) stats_pair(0, 0, 1);
    stats_pair(5, 5, -1);
    s = stats_summary();
    EXPECT_LT(statregs.ssx, 0);
    EXPECT_FALSE(s.sdx.ok);
    EXPECT_FALSE(s.r.ok);
}

// 105: data far from 0 compared with their spread. From the raw sums, SSx =
// Sxx raw - n mean^2 loses the spread to rounding (for 100000.1, 100000.2,
// 100000.3 Sxx raw is 3.0e10 and SSx 0.02). Worked by hand: deviations from
// the mean -d, 0, d give SSx 2 d^2 and SD x d; y = x gives r 1 and slope 1,
// y = -x r -1 and slope -1.
TEST(calc_stats, data_far_from_zero_keep_their_spread) {
    struct far_case {
        double x0, d;  // x = x0 - d, x0, x0 + d
        double sign;   // y = sign * x
    };
    constexpr far_case cases[] = {
        {100000.2, 0.1, 1}, {100000002, 1, 1}, {1000000002, 1, -1}, {-5e7, 0.5, 1}, {12.5, 0.25, 1},
    };
    for (const auto& c : cases) {
        statregs = {};
        for (double x : {c.x0 - c.d, c.x0, c.x0 + c.d}) stats_pair(x, c.sign * x, 1);
        stat_summary s = stats_summary();
        ASSERT_TRUE(s.sdx.ok && s.sdy.ok && s.r.ok && s.byx.ok) << c.x0;
        EXPECT_NEAR(s.sdx.v, c.d, c.d * 1e-8) << c.x0;
        EXPECT_NEAR(s.sdy.v, c.d, c.d * 1e-8) << c.x0;
        EXPECT_NEAR(s.r.v, c.sign, 1e-8) << c.x0;
        EXPECT_NEAR(s.byx.v, c.sign, 1e-8) << c.x0;
        EXPECT_NEAR(s.mx.v, c.x0, std::fabs(c.x0) * 1e-15) << c.x0;
    }
}

// A mistyped pair entered and taken away again leaves nothing of itself,
// wherever it stood among the others and however large or small it was.
// The pairs kept are x = c - d, c, c + d with y = x or y = -x, each a
// double exactly (c and d are sums of powers of two); by hand SD x = SD y =
// sqrt(2 d^2 / 2) = d, r = slope = the sign of y, mean x = c. The intruder
// (m, m) is entered first, among them or last, then taken away with n.
TEST(calc_stats, a_pair_taken_away_leaves_nothing_of_itself) {
    struct kept_case {
        double c, d, sign;
    };
    constexpr kept_case kept[] = {
        {1.25, 0.125, 1}, {100000.25, 0.125, -1}, {1000000002, 1, 1},
        {-5e7, 0.5, -1},  {0, 0x1p-300, 1},
    };
    constexpr double intruders[] = {100000, -1e15, 1e300, 1e-300, 7};
    for (const kept_case& k : kept) {
        for (double m : intruders) {
            for (int at = 0; at <= 3; ++at) {  // entered before value AT of the three
                statregs = {};
                const double xs[] = {k.c - k.d, k.c, k.c + k.d};
                for (int i = 0; i <= 3; ++i) {
                    if (i == at) stats_pair(m, m, 1);
                    if (i < 3) stats_pair(xs[i], k.sign * xs[i], 1);
                }
                stats_pair(m, m, -1);
                stat_summary s = stats_summary();
                std::string what = std::to_string(k.c) + " intruder " + std::to_string(m) + " at " +
                                   std::to_string(at);
                EXPECT_EQ(statregs.n, 3) << what;
                ASSERT_TRUE(s.sdx.ok && s.sdy.ok && s.r.ok && s.byx.ok) << what;
                EXPECT_NEAR(s.sdx.v, k.d, k.d * 1e-13) << what;
                EXPECT_NEAR(s.sdy.v, k.d, k.d * 1e-13) << what;
                EXPECT_NEAR(s.r.v, k.sign, 1e-13) << what;
                EXPECT_NEAR(s.byx.v, k.sign, 1e-13) << what;
                EXPECT_NEAR(s.mx.v, k.c, std::fabs(k.c) * 1e-15 + 1e-300) << what;
            }
        }
    }
    // Every pair taken away again: the registers are as after a clear, and
    // the next pairs start afresh.
    statregs = {};
    stats_pair(1e10, 3, 1);
    stats_pair(1e10, 3, -1);
    EXPECT_EQ(statregs.n, 0);
    EXPECT_EQ(statregs.sx, 0);
    EXPECT_EQ(statregs.sxx, 0);
    EXPECT_TRUE(statregs.pairs.empty());
    // A pair taken away before it was entered is cancelled when it comes.
    stats_pair(2, 2, -1);
    stats_pair(4, 4, 1);
    stats_pair(6, 6, 1);
    EXPECT_EQ(statregs.n, 1);
    stats_pair(2, 2, 1);
    EXPECT_EQ(statregs.n, 2);
    EXPECT_EQ(statregs.ssx, 2);  // 4, 6 about their mean 5
    EXPECT_EQ(statregs.pairs.size(), 2u);
}

// Many pairs far from 0: x = c - d, c, c + d over and over, m times each,
// y = x. By hand mean c, SSx = 2 m d^2, SD x = d sqrt(2m / (3m - 1)), r 1.
// Then one of the middle values taken away: the others are as they were
// with m - 1 of them, SSx unchanged (its deviation is 0) and n one less.
TEST(calc_stats, many_pairs_far_from_zero) {
    constexpr double c = 1e9, d = 0.5;
    constexpr int m = 50000;
    statregs = {};
    for (int i = 0; i < 3 * m; ++i) {
        double x = c + d * (i % 3 - 1);
        stats_pair(x, x, 1);
    }
    stat_summary s = stats_summary();
    ASSERT_TRUE(s.sdx.ok && s.r.ok);
    EXPECT_NEAR(s.mx.v, c, c * 1e-15);
    EXPECT_NEAR(s.sdx.v, d * std::sqrt(2.0 * m / (3.0 * m - 1)), d * 1e-12);
    EXPECT_NEAR(s.r.v, 1.0, 1e-12);
    stats_pair(c, c, -1);
    s = stats_summary();
    EXPECT_EQ(statregs.n, 3 * m - 1);
    EXPECT_NEAR(s.sdx.v, d * std::sqrt(2.0 * m / (3.0 * m - 2)), d * 1e-12);
}

// 104: memory arithmetic on one register.
TEST(calc_memory, operations_and_refusals) {
    struct mem_case {
        int op;
        double before, t, after;
        int rc;
    };
    const double inf = HUGE_VAL;
    const mem_case cases[] = {
        {'s', 3, 7, 7, 0},
        {'+', 3, 7, 10, 0},
        {'-', 3, 7, -4, 0},
        {'x', 3, 7, 21, 0},
        {'/', 3, 2, 1.5, 0},
        {'q', 3, 7, 3, 0},
        {'/', 3, 0, 3, -1},          // divide by zero keeps
                                     // the register
        {'+', -inf, inf, -inf, -2},  // no number: the register is kept
    };
    for (const auto& c : cases) {
        memregs[4] = c.before;
        EXPECT_EQ(memory_apply(c.op, 4, c.t), c.rc) << char(c.op);
        EXPECT_EQ(memregs[4], c.after) << char(c.op);
    }
    memory_clear();
    for (double m : memregs) EXPECT_EQ(m, 0.0);
}

// 201: key scripts and what the display shows before the final E.
TEST_F(calc, display_after_key_scripts) {
    struct key_case {
        const char* keys;
        const char* row4;
        const char* row5;
        int count;  // values left on the stack
    };
    constexpr key_case cases[] = {
        // The second operand of minus comes from an empty stack: 0 - 5.
        {"5 <Enter> - e", "-5.00000000", "", 1},
        {"= e", "0.00000000e+00", "", 1},
        {"3.25 <Enter> = e", "3.25000000", "", 1},
        {"200000000000 <Enter> = e", "2.00000000e+11", "", 1},
        {"10000000000 <Enter> = e", "10000000000.00000000", "", 1},  // 1E10 is not above 1E10
        {"<Enter> e", "Unknown Command", "", 0},
        // A number shows as typed; its terminator is the next key.
        {"3.25 <Enter> e", "3.25", "", 1},
        {"3 <Enter> \"2+\" <Enter> e", "5.00000000", "", 1},
        {"\"2 3 +\" <Enter> e", "5.00000000", "", 1},
        {"\"1.5.5+\" <Enter> e", "2.00000000", "", 1},  // 1.5 then .5
        {"1234567890123456789 <Enter> e", "1234567890123456789", "", 1},
        {"1234567890123456789 <Enter> = e", "1.23456789e+18", "", 1},
        {"12345678901234567890 <Enter> e", "Entry too long", "", 0},
        // The worked examples of the help.
        {"2 <Enter> 3 <Enter> * e", "6.00000000", "", 1},
        {"2 <Enter> 3 <Enter> + 4 <Enter> 5 <Enter> - * e", "-5.00000000", "", 1},
        // sqrt(16.38 * 0.55) / 0.05 = 60.02999250 (printf of the formula).
        {"16.38 <Enter> 0.55 <Enter> * f s .05 <Enter> / e", "60.02999250", "", 1},
        // 14.8 * cos(pi / 4) = 10.46518036 (printf of the formula).
        {"14.8 <Enter> 45 <Enter> r t c * e", "10.46518036", "", 1},
        // T reads its key without the window; sin 1 = 0.84147098.
        {"1 <Enter> T s e", "0.84147098", "", 1},
        {"1 <Enter> t s e", "0.84147098", "", 1},
        {"1 <Enter> i t d e", "45.00000000", "", 1},
        {"2 <Enter> i s e", "0.00000000e+00", "", 1},  // arcsine outside -1..1
        {"p e", "3.14159265", "", 1},
        {"180 <Enter> r e", "3.14159265", "", 1},
        // A zero shows no sign, whatever sign it carries: change sign of 0,
        // and 0 - 1E-9, which is -0.000000001 and shows at eight decimals.
        {"0 <Enter> f c e", "0.00000000e+00", "", 1},
        {"0 <Enter> .000000001 <Enter> - e", "0.00000000", "", 1},
        {".00000001 <Enter> f c e", "-0.00000001", "", 1},
        // Refused operations: the operand is lost.
        {"5 <Enter> 0 <Enter> / e", "Divide by Zero", "", 1},
        {"4 <Enter> f c f s e", "Negative square root", "", 0},
        {"0 <Enter> f r e", "Divide by zero", "", 0},
        {"0 <Enter> 2 <Enter> f y e", "Negative y for y^x", "", 0},
        {"2 <Enter> 10 <Enter> f y e", "1024.00000000", "", 1},
        {"100 <Enter> f l e", "2.00000000", "", 1},
        {"1 <Enter> f e f n e", "1.00000000", "", 1},
        // The refused exponent waits for a key (7 here) and throws it away.
        {"0 <Enter> f e 7 = e", "0.00000000e+00", "", 1},
        {"0 <Enter> f n 7 = e", "0.00000000e+00", "", 1},
        // Beyond the range of a double, and beyond 9.999999999999998E299.
        {"1000 <Enter> f e e", "OVERFLOW", "", 1},
        {"10 <Enter> 400 <Enter> f y e", "OVERFLOW", "", 1},
        {"10 <Enter> 300 <Enter> f y e", "OVERFLOW", "", 1},
        {"10 <Enter> 299 <Enter> f y e", "1.00000000e+299", "", 1},
        // Overflows that cancel give no number, and none is pushed.
        {"1000 <Enter> f e 1000 <Enter> f e - e", "Result undefined", "", 0},
        // Keys the calculator does not know, an extended key as one key.
        {"x e", "Unknown Command", "", 0},
        {"<Down> e", "Unknown Command", "", 0},
        {"<F10> e", "Unknown Command", "", 0},
        // Menus left without an action; the entry that opened them cleared
        // the display and echoed its key.
        {"5 <Enter> f <Space> e", "f", "", 1},
        {"5 <Enter> t e e", "t", "", 1},
        {"5 <Enter> c c e", "Calculator Cleared", "", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        shown s = run(c.keys);
        EXPECT_EQ(s.row4, c.row4) << c.keys;
        EXPECT_EQ(s.row5, c.row5) << c.keys;
        EXPECT_EQ(calcstack.count, c.count) << c.keys;
    }
}

// 202: numbers in bright white, messages in yellow.
TEST_F(calc, attributes_of_numbers_and_messages) {
    EXPECT_EQ(run("= e").attr4, 0x0F);
    EXPECT_EQ(run("5 <Enter> e").attr4, 0x0E);
    EXPECT_EQ(run("x e").attr4, 0x0E);
    EXPECT_EQ(run("1000 <Enter> f e e").attr4, 0x0E);
}

// 203: a number of 20 characters or more is refused and the rest of its line
// thrown away with a beep for each character.
TEST_F(calc, too_long_entry_discards_its_line) {
    long bells = backend_bells();
    shown s = run("\"12345678901234567890+7\" <Enter> e");
    EXPECT_EQ(s.row4, "Entry too long");
    EXPECT_EQ(calcstack.count, 0);
    EXPECT_EQ(backend_bells() - bells, 2);  // for + and 7
}

// 204: the 101st push empties the stack and drops the value.
TEST_F(calc, the_101st_push_empties_the_stack) {
    std::string keys;
    for (int i = 1; i <= 100; ++i) keys += std::to_string(i) + " <Enter> ";
    shown s = run(keys + "e");
    EXPECT_EQ(calcstack.count, 100);
    EXPECT_EQ(s.row4, "100");
    SetUp();
    s = run(keys + "101 <Enter> e");
    EXPECT_EQ(s.row4, "Calculator Full");
    EXPECT_EQ(s.row5, "It's now cleared for you.");
    EXPECT_EQ(calcstack.count, 0);
}

// 205: the memory examples of the help, and the register number rules.
TEST_F(calc, memory_menu) {
    shown s = run("15.67 <Enter> m s 9 <Enter> e");
    EXPECT_EQ(memregs[9], 15.67);
    EXPECT_EQ(s.row4, "15.67000000");

    SetUp();
    run("15.67 <Enter> m + 14 <Enter> 15.67 <Enter> m + 14 <Enter> e");
    EXPECT_EQ(memregs[14], 15.67 + 15.67);
    s = run("m r 14 <Enter> e");  // the stack keeps its values
    EXPECT_EQ(s.row4, "31.34000000");

    SetUp();
    memregs[4] = 1.5;
    memregs[19] = 2.25;
    memregs[17] = 10;
    s = run("m r 4 <Enter> m r 19 <Enter> + m + 17 <Enter> e");
    EXPECT_EQ(memregs[17], 13.75);
    EXPECT_EQ(s.row4, "3.75000000");  // the top, M4 + M19

    // On an empty stack the store takes a 0 and leaves it there.
    SetUp();
    memregs[5] = 8;
    s = run("m s 5 <Enter> e");
    EXPECT_EQ(memregs[5], 0.0);
    EXPECT_EQ(calcstack.count, 1);

    SetUp();
    s = run("3 <Enter> m s 25 <Enter> e");
    EXPECT_EQ(s.row4, "No such memory.");
    s = run("m s 20 <Enter> e");
    EXPECT_EQ(memregs[20], 3.0);

    SetUp();
    memregs[3] = 7;
    s = run("0 <Enter> m / 3 <Enter> e");
    EXPECT_EQ(s.row4, "Divide by Zero");
    EXPECT_EQ(memregs[3], 7.0);
    s = run("4 <Enter> m x 3 <Enter> m - 3 <Enter> e");
    EXPECT_EQ(memregs[3], 24.0);  // 4 * 7, then 28 - 4
    EXPECT_EQ(s.row4, "4.00000000");

    // e leaves at once; * leaves the register number.
    SetUp();
    run("9 <Enter> m e m s * e");
    for (double m : memregs) EXPECT_EQ(m, 0.0);
    EXPECT_EQ(calcstack.count, 1);

    // Typed on one line, the register number comes from the same line.
    SetUp();
    run("\"15.67 ms9\" <Enter> e");
    EXPECT_EQ(memregs[9], 15.67);

    SetUp();
    memregs[7] = 3;
    memregs[20] = -1;
    run("cm e");
    for (double m : memregs) EXPECT_EQ(m, 0.0);
}

// 206: pairs into the statistics registers and the statistics menu.
TEST_F(calc, statistics_menu) {
    const std::string pairs =
        "c s 1 <Enter> 1 <Enter> s 2 <Enter> 2 <Enter> s 3 <Enter> 3 <Enter> s ";
    struct stat_case {
        const char* keys;
        const char* row4;
        int count;
    };
    constexpr stat_case cases[] = {
        {"e", "N =     3", 0},
        {"g r e", "1.00000000", 1},
        {"g b x e", "1.00000000", 1},
        {"g a x e", "0.00000000e+00", 1},
        {"g m x e", "2.00000000", 1},
        {"g s x e", "1.00000000", 1},
        {"g m s x e", "1.00000000", 1},  // the second key s is taken as a first
        {"g m q e", "g", 0},             // a second key other than x, y: nothing
        {"g e e", "g", 0},
        {"4 <Enter> g p y e", "4.00000000", 1},  // 0 + 1 * 4
        {"5 <Enter> 3 <Enter> n e", "N =     2", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        shown s = run(pairs + c.keys);
        EXPECT_EQ(s.row4, c.row4) << c.keys;
        EXPECT_EQ(calcstack.count, c.count) << c.keys;
    }

    // One pair defines no standard deviation: a message, nothing pushed.
    SetUp();
    shown s = run("c s 1 <Enter> 1 <Enter> s g s x e");
    EXPECT_EQ(s.row4, "Statistic undefined");
    EXPECT_EQ(calcstack.count, 0);
    SetUp();
    s = run("c s 7 <Enter> g p x e");  // the top stays when no line exists
    EXPECT_EQ(s.row4, "Statistic undefined");
    EXPECT_EQ(calcstack.count, 1);

    // One-variable statistics: y is the 0 below each x.
    SetUp();
    s = run("c s 2 <Enter> s 4 <Enter> s 9 <Enter> s g m x e");
    EXPECT_EQ(s.row4, "5.00000000");
    // Values far from 0 keep their spread: deviations -0.1, 0, 0.1 from
    // the mean 100000.2, SD sqrt(0.02 / 2) = 0.1.
    SetUp();
    s = run("c s 100000.1 <Enter> s 100000.2 <Enter> s 100000.3 <Enter> s g s x e");
    EXPECT_EQ(s.row4, "0.10000000");
    // A mistyped first pair taken away again: SD x of 1.1, 1.2, 1.3 is 0.1
    // and r 1.
    const std::string mistyped =
        "c s 100000 <Enter> 100000 <Enter> s 100000 <Enter> 100000 <Enter> n 1.1 <Enter> 1.1 "
        "<Enter> s 1.2 <Enter> 1.2 <Enter> s 1.3 <Enter> 1.3 <Enter> s ";
    SetUp();
    s = run(mistyped + "g s x e");
    EXPECT_EQ(s.row4, "0.10000000");
    SetUp();
    s = run(mistyped + "g r e");
    EXPECT_EQ(s.row4, "1.00000000");
}

// 207: the stack stays from one use of the calculator to the next; the
// statistics registers start again at 0.
TEST_F(calc, stack_kept_statistics_cleared_between_uses) {
    script("5 <Enter> 1 <Enter> 2 <Enter> s e e");
    calculator();
    EXPECT_EQ(calcstack.count, 1);
    EXPECT_EQ(statregs.n, 1);
    calculator();
    EXPECT_EQ(calcstack.count, 1);
    EXPECT_EQ(calcstack.v[0], 5.0);
    EXPECT_EQ(statregs.n, 0);
}

// 208: keys typed on a line after E are not kept for the next use, nor is a
// line that something else left unread.
TEST_F(calc, line_after_e_is_dropped) {
    script("\"5 e 7\" <Enter> e");
    calculator();
    calculator();
    EXPECT_EQ(calcstack.count, 1);
    EXPECT_EQ(calcstack.v[0], 5.0);

    SetUp();
    script("\"9 9\" <Enter> e");
    EXPECT_EQ(con_getchar(), '9');  // " 9" is left on the line
    calculator();
    EXPECT_EQ(calcstack.count, 0);
}

// 301: the keypad as drawn, its junctions and its command letters.
TEST_F(calc, keypad_and_screen) {
    script("");
    calc_draw();
    const char* rows[] = {
        "       ╔════════════════════════════════════════════════╗",
        "       ║ Clear │ Functions  │ Radians  │ Degrees │  Pi  ║",
        "       ║───────┼────────────┼──────────┼─────────┴──────║",
        "       ║ Sum   │ Negate sum │ Memories │ Get statistics ║",
        "       ║───────┴────────────┼──────────┴────────────────║",
        "       ║ Trig functions     │ Inverse trig functions    ║",
        "       ║───────┬────────────┼──────────┬────────────────║",
        "       ║   +   │      0     │     1    │     2          ║",
        "       ║───────┼────────────┼──────────┼────────────────║",
        "       ║   -   │      3     │     4    │     5          ║",
        "       ║───────┼────────────┼──────────┼────────────────║",
        "       ║   *   │      6     │     7    │     8          ║",
        "       ║───────┼────────────┼──────────┼────────────────║",
        "       ║   /   │      9     │     .    │   Help   Exit  ║",
        "       ╚════════════════════════════════════════════════╝",
    };
    for (int i = 0; i < 15; ++i) EXPECT_EQ(screen_row(7 + i, 1, 57), rows[i]) << "row " << 7 + i;
    struct letter {
        int row, col;
        const char* ch;
    };
    constexpr letter letters[] = {
        {8, 10, "C"},  {8, 18, "F"},  {8, 31, "R"},  {8, 42, "D"},  {8, 53, "P"},
        {10, 10, "S"}, {10, 18, "N"}, {10, 31, "M"}, {10, 42, "G"}, {12, 10, "T"},
        {12, 31, "I"}, {20, 44, "H"}, {20, 51, "E"},
    };
    for (const auto& l : letters) {
        EXPECT_EQ(screen_row(l.row, l.col, l.col), l.ch) << l.row << "," << l.col;
        EXPECT_EQ(screen_attr(l.row, l.col), 0x1C) << l.row << "," << l.col;
        EXPECT_EQ(screen_attr(l.row, l.col + 1), 0x1F) << l.row << "," << l.col;
    }
    EXPECT_EQ(screen_row(3, 1, 57), "       ╔════════════════════════════════════════════════╗");
    // The titles start with a blank of their own at column 10.
    auto inside = [](std::string text) { return "║" + text.append(48 - text.size(), ' ') + "║"; };
    EXPECT_EQ(screen_row(4, 8, 57), inside("  The TARN Screen Calculator"));
    EXPECT_EQ(screen_row(5, 8, 57), inside("  Uses Reverse Polish Notation"));
    EXPECT_EQ(screen_attr(3, 8), 0x0E);
    EXPECT_EQ(screen_attr(4, 10), 0x0F);
    EXPECT_EQ(screen_row(24, 1, 21), " The TARN System  4.0");
    EXPECT_EQ(screen_row(24, 62, 78), "Enter Information");
}

}  // namespace
