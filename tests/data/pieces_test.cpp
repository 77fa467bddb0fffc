// The pool of the data pass in pieces: what its workers take of the
// program's signals, the size of its pieces, and the second read of a piece
// whose first read is held up.
#include "data/pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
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
int count_fold(void*, rawpass*, void*) { return 0; }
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

// 128 KiB pieces for data under 512 MiB, then doubled at 512 MiB, 1 GiB
// and 2 GiB to 1 MiB, and no more; TARN_PIECE before all.
TEST(pieces, size_follows_the_data) {
    unsetenv("TARN_PIECE");
    const int64_t mib = int64_t{1} << 20;
    const std::pair<int64_t, size_t> sizes[] = {
        {0, 128 << 10},           {100 * mib, 128 << 10},     {512 * mib - 1, 128 << 10},
        {512 * mib, 256 << 10},   {1024 * mib - 1, 256 << 10}, {1024 * mib, 512 << 10},
        {2048 * mib, 1024 << 10}, {int64_t{1} << 40, 1024 << 10}};
    for (auto [bytes, size] : sizes) EXPECT_EQ(piece_size(bytes), size) << bytes;
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    EXPECT_EQ(piece_size(int64_t{1} << 40), 64u);
    unsetenv("TARN_PIECE");
}

// The first reads of some pieces held up until another thread has read
// the same piece a second time, as when the system puts the thread reading
// the piece that holds up the count aside: the values handed on are those
// of the pass on one thread, in the same order. One read is held at a
// time, so that the other threads are free to read it again.
std::mutex held_mutex;
std::condition_variable held_cv;
std::set<int64_t> held, read_again;  // pieces held up, and read a second time
bool holding = false;
// Pieces wholly within the data: one beyond them may be read before the
// end is known and is never read again.
int64_t within = 0;
void hold_first_reads(int64_t piece, bool second) {
    std::unique_lock<std::mutex> lock(held_mutex);
    if (second) {
        read_again.insert(piece);
        // The next piece may be held at once, however long the thread held
        // now takes to wake.
        if (held.count(piece)) holding = false;
        held_cv.notify_all();
    } else if (piece % 5 == 2 && piece < within && !holding && !read_again.count(piece)) {
        holding = true;
        held.insert(piece);
        held_cv.wait(lock, [piece] { return read_again.count(piece) > 0; });
    }
}

TEST(pieces, a_held_up_read_is_read_again) {
    tempdir dir;
    std::string text;
    uint32_t x = 2024;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        text += std::to_string((x >> 8) % 100000) + ((x >> 4) % 3 ? " " : ".5\n");
    }
    dir.write("d.raw", text);
    within = static_cast<int64_t>(text.size() / 64) - 1;
    int fd = open(dir.file("d.raw").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(setenv("TARN_PIECE", "64", 1), 0);
    ASSERT_EQ(setenv("TARN_THREADS", "1", 1), 0);
    const recorded one = record_pass(fd, 0, 3);
    ASSERT_EQ(one.rc, pieces_done);
    ASSERT_EQ(one.filecases, 1000);
    ASSERT_EQ(setenv("TARN_THREADS", "4", 1), 0);
    pieces_read_hook = hold_first_reads;
    const recorded four = record_pass(fd, 0, 3);
    pieces_read_hook = nullptr;
    close(fd);
    unsetenv("TARN_PIECE");
    unsetenv("TARN_THREADS");
    EXPECT_EQ(four.rc, one.rc);
    EXPECT_EQ(four.filecases, one.filecases);
    EXPECT_EQ(four.values, one.values);
    // Many of the pieces 2, 7, 12, ... of some 250 were held, every one of
    // them read again: while one is held the others read on only as far as
    // the blocks go, so that it is not the system's timing that decides.
    EXPECT_GE(held.size(), 5u);
    for (int64_t k : held) EXPECT_EQ(read_again.count(k), 1u) << k;
}

}  // namespace
