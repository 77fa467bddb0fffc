// The quick reading of common numbers in the data pass in pieces: wherever
// it reads a number, the very double std::from_chars gives, and it leaves
// every other token to from_chars.
#include "data/pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "data/raw.h"
#include "tests/support/harness.h"

namespace {

// The number of TEXT (followed by a blank) as from_chars reads it, bit for bit.
void same_as_from_chars(const std::string& text) {
    std::string t = text + " ";
    double quick = 0.0, slow = 0.0;
    const char* end = quick_number(t.data(), &quick);
    if (!end) return;
    auto r = std::from_chars(t.data(), t.data() + t.size(), slow);
    ASSERT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, end) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(quick), std::bit_cast<uint64_t>(slow)) << text;
}

TEST(pieces, quick_numbers_are_those_of_from_chars) {
    // Read at once: the double nearest each (0.1 and 1e22 inexact or at
    // the edge; 9007199254740993 is 2^53 + 1, beyond the exact integers).
    const char* const quick[] = {
        "0",          "-0",   "5.",    ".5",  "-.5",  "0.125", "12345.678",
        "0.1",        "1e22", "1e-22", "1E5", "2e+3", "-7e-2", "9007199254740992",
        "1234567.891"};
    for (const char* t : quick) {
        double v;
        EXPECT_NE(quick_number((std::string(t) + " ").c_str(), &v), nullptr) << t;
        same_as_from_chars(t);
    }
    // Left to from_chars: no digits, a plus sign, more than 19 digits, a
    // mantissa beyond 2^53, a power of ten beyond 22, a letter after the
    // number, an exponent without digits, inf and nan.
    const char* const slow[] = {"",
                                ".",
                                "-",
                                "+1",
                                "12345678901234567890",
                                "9007199254740993",
                                "1e23",
                                "1e-23",
                                "1.5x",
                                "1e",
                                "inf",
                                "nan",
                                "0x10",
                                "1e99999"};
    for (const char* t : slow) {
        double v;
        EXPECT_EQ(quick_number((std::string(t) + " ").c_str(), &v), nullptr) << t;
    }
    // And many numbers of every shape.
    std::mt19937_64 rng(1990);
    for (int i = 0; i < 200000; ++i) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        int before = static_cast<int>(rng() % 12), after = static_cast<int>(rng() % 10);
        for (int k = 0; k < before; ++k) t += static_cast<char>('0' + rng() % 10);
        if (after > 0 || rng() % 2) t += '.';
        for (int k = 0; k < after; ++k) t += static_cast<char>('0' + rng() % 10);
        if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 50) - 25);
        same_as_from_chars(t);
    }
}

// What the workers of a pass found their signals to be.
std::atomic<int> adds{0}, faults_blocked{0}, ends_open{0};

void* count_make(void*, rawpass*) { return new int(0); }
void count_drop(void* acc) { delete static_cast<int*>(acc); }
void count_fold(void*, rawpass*, void*) {}
void mask_add(void*, const double*) {
    sigset_t m;
    pthread_sigmask(SIG_BLOCK, nullptr, &m);
    ++adds;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) faults_blocked += sigismember(&m, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ends_open += !sigismember(&m, sig);
}

// The workers leave the signals sent to the program to the pass's thread,
// which gives the terminal back, but a fault of a worker's own reaches the
// handler on that worker: were it blocked there, the program would end at
// once, the terminal left as the pass had it. 2000 values of one variable
// in pieces of 64 bytes on 4 threads, whose adds all run on the workers.
TEST(pieces, workers_take_their_own_faults_only) {
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    ASSERT_EQ(setenv("TARN_THREADS", "4", 1), 0);
    tempdir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += std::to_string(i % 10) + "\n";
    dir.write("d.raw", text);
    int fd = open(dir.file("d.raw").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int16_t map[raw_max_vars];
    for (auto& m : map) m = -1;
    map[0] = 0;
    rawsplit split;
    split.make = count_make;
    split.add = mask_add;
    split.fold = count_fold;
    split.drop = count_drop;
    split.accbytes = sizeof(int);
    rawpass p;
    p.retain_map = map;
    p.nretained = 1;
    p.nvars = 1;
    p.counting = false;
    p.split = &split;
    int64_t filecases = 0;
    EXPECT_EQ(read_pieces(&p, fd, 0, 1, &filecases), pieces_done);
    close(fd);
    unsetenv("TARN_PIECE");
    unsetenv("TARN_THREADS");
    EXPECT_EQ(filecases, 2000);
    EXPECT_GT(adds.load(), 0);
    EXPECT_EQ(faults_blocked.load(), 0);
    EXPECT_EQ(ends_open.load(), 0);
}

}  // namespace
