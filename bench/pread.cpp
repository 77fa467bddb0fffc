// The page-cache read a data pass on every core is printed beside: a file
// read by THREADS threads (the cores this process may run on unless given)
// with pread into a block of each thread's own, thread t taking blocks t,
// t + THREADS, ... of 1 MiB, and nothing done with the bytes but a sum of
// one word a page, so that the read cannot be left out.
// Usage: bench_pread FILE [THREADS]
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_pread FILE [THREADS]\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    int threads = argc == 3 ? std::atoi(argv[2]) : 0;
    if (threads <= 0) {
        cpu_set_t set;
        threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    constexpr size_t block = size_t{1} << 20;
    const int64_t size = st.st_size;
    const int64_t blocks = (size + static_cast<int64_t>(block) - 1) / static_cast<int64_t>(block);
    std::atomic<uint64_t> total{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::unique_ptr<char[]> buf(new char[block]);
            uint64_t sum = 0;
            for (int64_t k = t; k < blocks; k += threads) {
                const off_t at = static_cast<off_t>(k * static_cast<int64_t>(block));
                size_t got = 0;
                while (got < block) {
                    const ssize_t r = pread(fd, buf.get() + got, block - got,
                                            at + static_cast<off_t>(got));
                    if (r < 0 && errno == EINTR) continue;
                    if (r < 0) failed = true;
                    if (r <= 0) break;
                    got += static_cast<size_t>(r);
                }
                for (size_t i = 0; i + 8 <= got; i += 4096) {
                    uint64_t w;
                    std::memcpy(&w, buf.get() + i, 8);
                    sum += w;
                }
            }
            total += sum;
        });
    }
    for (auto& th : pool) th.join();
    if (failed) {
        std::fprintf(stderr, "bench_pread: a read of %s failed\n", argv[1]);
        return 1;
    }
    std::printf("pread: %lld bytes on %d threads, check %llu\n", static_cast<long long>(size),
                threads, static_cast<unsigned long long>(total.load()));
    return 0;
}
