// The bare pass a data pass is measured against: reads the file in large
// blocks, skips the header line, and converts every white-space separated
// token with std::from_chars, and nothing else. It is made as fast as such a
// pass can honestly be: from_chars itself finds the end of a number, so the
// bytes of a number are looked at once, by the conversion; only the blanks
// between numbers are stepped over by hand, through a table and with a
// sentinel behind the data instead of a bounds test.
// Usage: bench_bare FILE [BLOCK_MIB]
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

struct spaces {
    bool of[256];
    constexpr spaces() : of() {
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[c] = true;
    }
};
constexpr spaces space;

inline bool is_space(char c) { return space.of[static_cast<unsigned char>(c)]; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_bare FILE [BLOCK_MIB]\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t block = (argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 16) << 20;
    std::unique_ptr<char[]> buf(new char[block + 1]);
    char* const b = buf.get();
    size_t have = 0;  // bytes of a cut token kept at the front
    bool header = true, last = false;
    long long numbers = 0, others = 0;
    double sum = 0.0;
    while (!last) {
        size_t end = have;
        while (end < block) {  // a read may return less than asked for
            ssize_t got = read(fd, b + end, block - end);
            if (got < 0) {
                std::perror(argv[1]);
                return 1;
            }
            if (got == 0) {
                last = true;
                break;
            }
            end += static_cast<size_t>(got);
        }
        b[end] = 0;  // the sentinel: no blank, so the loop over blanks stops at it
        const char* p = b;
        const char* const e = b + end;
        if (header) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end));
            if (!nl && !last) {
                have = 0;
                continue;
            }
            p = nl ? nl + 1 : e;
            header = false;
        }
        for (;;) {
            while (is_space(*p)) ++p;
            if (p == e) {
                have = 0;
                break;
            }
            double v;
            auto r = std::from_chars(p, e, v);
            if (r.ptr != e && is_space(*r.ptr) && r.ec == std::errc()) {
                ++numbers;
                sum += v;
                p = r.ptr;
                continue;
            }
            // A token cut by the end of the block, or one that is no number.
            const char* q = r.ptr > p ? r.ptr : p;
            while (q != e && !is_space(*q)) ++q;
            if (q == e && !last && p != b) {
                have = static_cast<size_t>(e - p);
                std::memmove(b, p, have);
                break;
            }
            if (r.ptr == q && r.ec == std::errc()) {
                ++numbers;
                sum += v;
            } else {
                ++others;
            }
            p = q;
        }
    }
    close(fd);
    std::printf("bare pass: %lld numbers, %lld other tokens, sum %.2f\n", numbers, others, sum);
    return 0;
}
