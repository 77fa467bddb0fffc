// The faults of a copy of a program built for the hostile end-to-end
// tests: TARN_FAULTS, when set, puts the fault-injecting stand-in for the
// platform's calls in place before the program starts. Its words:
// name=NAME (the files it touches: paths ending in NAME), write=N (such a
// file takes N bytes, the write beyond fails), rename (a rename onto one
// fails), chunk=N (reads of one give at most N bytes), readfail=N (a read
// at or beyond byte N fails), noread and nowrite (one cannot be opened to
// be read, or to be written, made, renamed onto or removed).
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/faultsys.h"

namespace {

std::unique_ptr<faultsys> from_env() {
    const char* s = std::getenv("TARN_FAULTS");
    if (!s || !*s) return nullptr;
    faultplan plan;
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        const size_t eq = w.find('=');
        const std::string key = w.substr(0, eq),
                          value = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (key == "name") plan.name = value;
        if (key == "write") plan.write_fails_at = std::atoll(value.c_str());
        if (key == "rename") plan.rename_fails = true;
        if (key == "chunk") plan.read_chunk = std::atoi(value.c_str());
        if (key == "readfail") plan.read_fails_at = std::atoll(value.c_str());
        if (key == "noread") plan.deny_reading = true;
        if (key == "nowrite") plan.deny_writing = true;
    }
    return std::make_unique<faultsys>(plan);
}

const std::unique_ptr<faultsys> faults = from_env();

}  // namespace
