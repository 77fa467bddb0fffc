// The calculator as a user meets it from TOOLBOX's main menu: the screens
// shown while it waits for keys (help windows, menus, messages that wait),
// and what it keeps from one use to the next within one run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace {

// Runs toolbox with A, then KEYS (which must leave the calculator with E),
// then F10 on the main menu.
run_result calc_run(const tempdir& dir, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("toolbox", dir, "a " + keys + " <F10>");
    EXPECT_EQ(r.status, 0) << keys << ": " << r.err;
    return r;
}

bool has(const logged_screen& s, const std::string& text) {
    return s.text().find(text) != std::string::npos;
}

// The display row (row 4, columns 10 to 55) of a screen, trailing blanks cut.
std::string display(const logged_screen& s) {
    // Columns 1 to 8 are blanks and the double border, one character each,
    // but the border is three bytes in UTF-8.
    std::string row = s.rows[3];
    size_t at = row.find("║");
    if (at == std::string::npos) return "";
    std::string d = row.substr(at + std::string("║").size() + 1);
    d = d.substr(0, d.find("║"));
    return d.substr(0, d.find_last_not_of(' ') + 1);
}

// The first screen whose text holds NEEDLE, or nullptr.
const logged_screen* first(const run_result& r, const std::string& needle) {
    for (const auto& s : r.screens)
        if (has(s, needle)) return &s;
    return nullptr;
}

// The calculator screen at the wait for the E that leaves it: the last
// screen before the main menu's wait for F10.
const logged_screen& before_leaving(const run_result& r) {
    static const logged_screen none;
    if (r.screens.size() < 3) return none;
    return r.screens[r.screens.size() - 3];
}

TEST(calc_e2e, help_windows_show_their_worked_examples) {
    tempdir dir;
    run_result r = calc_run(dir, "h <Space> <Space> <Space> <Space> <Space> <Space> e");
    const logged_screen* entry = first(r, "DATA ENTRY");
    ASSERT_NE(entry, nullptr);
    // The keystroke lines at rows 8, 11, 14 and 17 of a window from row 1.
    EXPECT_EQ(entry->rows[7].rfind("║    2 <cr> 3 <cr> *  ", 0), 0u);
    EXPECT_EQ(entry->rows[10].rfind("║    2 <cr> 3 <cr> + 4 <cr> 5 <cr> - *  ", 0), 0u);
    EXPECT_EQ(entry->rows[13].rfind("║    16.38 <cr> 0.55 <cr> * fs .05 <cr> /  ", 0), 0u);
    EXPECT_EQ(entry->rows[16].rfind("║    14.8 <cr> 45 <cr> r tc *  ", 0), 0u);
    EXPECT_NE(entry->rows[23].find("Press Space Bar"), std::string::npos);

    const logged_screen* note = first(r, "PLEASE NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(has(*note, "║ All trig functions ║"));
    EXPECT_TRUE(has(*note, "DATA ENTRY"));  // drawn over the first window

    ASSERT_NE(r.find("STATISTICAL FUNCTIONS"), nullptr);
    ASSERT_NE(r.find("y <cr> x <cr> n"), nullptr);
    ASSERT_NE(r.find("g s x"), nullptr);

    const logged_screen* memory = r.find("MEMORY ARITHMETIC");
    ASSERT_NE(memory, nullptr);
    for (const char* line :
         {"║ To clear all 21 memory registers, press cm ", "║    15.67 <cr> ms9 <cr> ",
          "║    15.67 <cr> m+14 <cr> ", "║    mr14 <cr> ", "║    mr4 <cr> mr19 <cr> + m+17 <cr> "})
        EXPECT_TRUE(has(*memory, line)) << line;

    // Then the whole calculator screen again.
    const logged_screen& after = before_leaving(r);
    EXPECT_TRUE(has(after, "The TARN Screen Calculator"));
    EXPECT_TRUE(has(after, "Help   Exit"));
    EXPECT_FALSE(has(after, "MEMORY ARITHMETIC"));
}

TEST(calc_e2e, capital_t_reads_its_key_without_the_window) {
    struct trig_case {
        const char* keys;
        bool window;
    };
    for (const trig_case& c :
         {trig_case{"1 <Enter> T s e", false}, trig_case{"1 <Enter> t s e", true}}) {
        tempdir dir;
        run_result r = calc_run(dir, c.keys);
        EXPECT_EQ(r.find("  s → Sin") != nullptr, c.window) << c.keys;
        EXPECT_EQ(display(before_leaving(r)), "0.84147098") << c.keys;  // sin 1
    }
}

TEST(calc_e2e, refused_exponent_waits_for_a_key) {
    tempdir dir;
    run_result r = calc_run(dir, "0 <Enter> f e 7 = e");
    const logged_screen* refused = r.find("Improper exponent:");
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->rows[4].find("Value <= 0.0"), std::string::npos);
    // The screen after it (waiting for =) has the display rows cleared, and
    // the 7 was not taken as a number.
    size_t i = static_cast<size_t>(refused - r.screens.data());
    ASSERT_LT(i + 1, r.screens.size());
    EXPECT_EQ(display(r.screens[i + 1]), "");
    EXPECT_EQ(display(before_leaving(r)), "0.00000000e+00");
}

TEST(calc_e2e, menus_are_drawn_over_the_keypad_and_the_keypad_again) {
    struct menu_case {
        const char* keys;
        const char* line;  // a line of the menu window
    };
    constexpr menu_case cases[] = {
        {"f <Space> e", "Space Bar Exits"}, {"i e e", "  s → Inv-sin"},
        {"c x e", " Calculator "},          {"g e e", " py → y' = a + bx"},
        {"m e e", " si → Store in Mi    "},
    };
    for (const auto& c : cases) {
        tempdir dir;
        run_result r = calc_run(dir, c.keys);
        EXPECT_NE(r.find(c.line), nullptr) << c.keys;
        const logged_screen& after = before_leaving(r);
        EXPECT_FALSE(has(after, c.line)) << c.keys;
        EXPECT_TRUE(has(after, "│ Negate sum │")) << c.keys;
    }
}

TEST(calc_e2e, kept_from_one_use_to_the_next) {
    tempdir dir;
    // Memory registers are 0 when toolbox starts; the stack and the memory
    // registers stay from one use to the next.
    run_result r = calc_run(dir, "m r 5 <Enter> e");
    EXPECT_EQ(display(before_leaving(r)), "0.00000000e+00");
    r = calc_run(dir, "42 <Enter> e a = e");
    EXPECT_EQ(display(before_leaving(r)), "42.00000000");
    r = calc_run(dir, "42 <Enter> m s 3 <Enter> e a c c m r 3 <Enter> e");
    EXPECT_EQ(display(before_leaving(r)), "42.00000000");

    // The statistics registers start at 0 on every use.
    r = calc_run(dir, "1 <Enter> 1 <Enter> s 2 <Enter> 2 <Enter> s e a g m x e");
    EXPECT_EQ(display(before_leaving(r)), "Statistic undefined");

    // A new run of toolbox starts with an empty stack.
    r = calc_run(dir, "= e");
    EXPECT_EQ(display(before_leaving(r)), "0.00000000e+00");
}

}  // namespace
