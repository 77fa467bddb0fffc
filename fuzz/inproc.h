// Running a program's steps inside a fuzz target, on the script backend,
// and looking at what they left.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "frame/keys.h"
#include "frame/startup.h"
#include "fuzz/fuzz.h"
#include "platform/backend.h"

// The end of the program, thrown by the exit hook so that a step that ends
// the program comes back to the target.
struct program_end {
    int status;
};

// Runs STEP on the key script KEYS with a colour display and the reports in
// the current directory (no disk prompt). Returns -1 when the step came
// back, else the status it ended the program with (3: the keys ran out).
template <class Step>
int run_keys(const std::string& keys, Step step) {
    dispmode = 1;
    outdrive = 1;
    std::string err;
    keyslot = 0;
    FUZZ_CHECK(backend_start_script(keys, &err) == 0, "key script: %s", err.c_str());
    backend_exit_hook([](int status) { throw program_end{status}; });
    int status = -1;
    try {
        step();
    } catch (const program_end& e) {
        status = e.status;
    }
    backend_exit_hook(nullptr);
    return status;
}

// The whole content of the file NAME.
inline std::string slurp(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fails unless every file in the scratch directory is one of NAMES.
inline void only_files(std::initializer_list<std::string> names) {
    for (const auto& e : std::filesystem::directory_iterator(fuzz_dir())) {
        std::string name = e.path().filename().string();
        bool known = false;
        for (const auto& n : names) known |= n == name;
        FUZZ_CHECK(known, "left behind: %s", name.c_str());
    }
}
