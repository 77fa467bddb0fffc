// Scratch directory and failure report of the fuzz targets.
#include "fuzz/fuzz.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Made once and never freed, so that the clean-up at exit can still read it.
const std::string* scratch = nullptr;

void remove_scratch() {
    std::error_code ec;
    std::filesystem::remove_all(*scratch, ec);
}

}  // namespace

const std::string& fuzz_dir() {
    if (scratch) return *scratch;
    namespace fs = std::filesystem;
    // /dev/shm keeps the many small files of a run off the disk.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "tarn-fuzz-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()) || chdir(buf.data()) != 0) {
        std::perror("fuzz: scratch directory");
        std::abort();
    }
    scratch = new std::string(buf.data());
    std::atexit(remove_scratch);
    return *scratch;
}

std::string fuzz_file(const char* name, const uint8_t* data, size_t size) {
    std::string path = fuzz_dir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror("fuzz: writing the input file");
        std::abort();
    }
    return path;
}

void fuzz_fail(const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    std::fputs("fuzz: ", stderr);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
    va_end(ap);
    std::abort();
}
