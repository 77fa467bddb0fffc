// What the fuzz targets share: a scratch directory of their own, writing an
// input there as a file, and failing loudly when a reader and its reference
// model disagree. Each target defines LLVMFuzzerTestOneInput; under make fuzz
// libFuzzer drives it, under make test replay.cpp feeds it the seed corpus
// and every input that once found a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A directory of this process, made on first use and left as the current
// directory (so that files the code under test writes land there).
const std::string& fuzz_dir();

// Writes SIZE bytes at DATA as the file NAME in fuzz_dir(); returns its path.
std::string fuzz_file(const char* name, const uint8_t* data, size_t size);

// Reports a disagreement and aborts, so that the input is kept as a crash.
[[noreturn]] void fuzz_fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#define FUZZ_CHECK(cond, ...)                \
    do {                                     \
        if (!(cond)) fuzz_fail(__VA_ARGS__); \
    } while (0)
