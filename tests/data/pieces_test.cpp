// The pool of the data pass in pieces: what its workers take of the
// program's signals.
#include "data/pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/raw.h"
#include "data/rawfile.h"
#include "tests/support/harness.h"
#include "tests/support/recordpass.h"

namespace {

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
