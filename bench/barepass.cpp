// The bare pass ONEVAR's data pass is measured against: reads the file in
// blocks of 1 MiB, skips the header line, cuts the rest at white space and
// converts every token with std::from_chars, and nothing else.
// Usage: bench_bare FILE
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_bare FILE\n");
        return 2;
    }
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);
    constexpr size_t block = size_t{1} << 20;
    std::unique_ptr<char[]> buf(new char[block]);
    auto space = [](char c) {
        return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t have = 0;
    bool header = true;
    long long numbers = 0, others = 0;
    double sum = 0.0;
    for (;;) {
        size_t got = std::fread(buf.get() + have, 1, block - have, f);
        bool last = got < block - have;
        size_t end = have + got;
        size_t pos = 0;
        if (header) {
            while (pos < end && buf[pos] != '\n') ++pos;
            if (pos == end && !last) {
                have = 0;
                continue;
            }
            header = false;
        }
        for (;;) {
            while (pos < end && space(buf[pos])) ++pos;
            size_t start = pos;
            while (pos < end && !space(buf[pos])) ++pos;
            if (pos == end && !last) {
                // A token cut by the end of the block waits for the next one.
                have = end - start;
                std::memmove(buf.get(), buf.get() + start, have);
                break;
            }
            if (start == pos) break;
            double v;
            auto r = std::from_chars(buf.get() + start, buf.get() + pos, v);
            if (r.ec == std::errc() && r.ptr == buf.get() + pos) {
                ++numbers;
                sum += v;
            } else {
                ++others;
            }
        }
        if (last) break;
    }
    std::fclose(f);
    std::printf("bare pass: %lld numbers, %lld other tokens, sum %.2f\n", numbers, others, sum);
    return 0;
}
