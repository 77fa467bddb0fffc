// make install into a temporary DESTDIR: every file where it belongs and
// nothing else, the installed launcher run from another folder through
// symbolic links (one on the PATH), and the uninstall that takes it all
// away again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> names_in(const char* list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    std::string p;
    while (in >> p) out.push_back(p);
    return out;
}

std::vector<std::string> programs() { return names_in(TARN_PROGRAM_NAMES); }

// The files under ROOT, as paths relative to it.
std::set<std::string> files_under(const std::string& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) out.insert(fs::relative(e.path(), root).string());
    return out;
}

bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The shell command CMD run in DIR; its status, with standard output and
// error in DIR/out.txt and DIR/err.txt.
int shell(const tempdir& dir, const std::string& cmd) {
    std::string full = "cd '" + dir.path() + "' && { " + cmd + "; } >out.txt 2>err.txt";
    int status = std::system(full.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(install, puts_every_file_in_place_runs_through_symlinks_and_uninstalls) {
    tempdir dir;
    const std::string root = dir.file("root");
    // The component alone, so that the manifest of a real make install in
    // this build folder is left alone.
    ASSERT_EQ(shell(dir, "DESTDIR='" + root +
                             "' '" TARN_CMAKE "' --install '" TARN_BUILD_DIR
                             "' --prefix /usr --component tarn"),
              0)
        << dir.read("err.txt");

    std::set<std::string> want = {"usr/bin/tarn", "usr/libexec/tarn/version",
                                  "usr/share/man/man1/tarn.1", "usr/share/tarn/survey.dat"};
    for (const auto& p : programs()) {
        want.insert("usr/libexec/tarn/" + p);
        // every program has its manual page
        want.insert("usr/share/man/man1/" + p + ".1");
    }
    // The command-line programs, with theirs.
    for (const auto& p : names_in(TARN_COMMAND_NAMES)) {
        want.insert("usr/libexec/tarn/" + p);
        want.insert("usr/share/man/man1/" + p + ".1");
    }
    EXPECT_EQ(files_under(root), want);
    EXPECT_TRUE(executable(root + "/usr/bin/tarn"));
    for (const auto& p : programs()) EXPECT_TRUE(executable(root + "/usr/libexec/tarn/" + p)) << p;

    // A link on the PATH to a link to the launcher, and a work folder of its
    // own: the launcher finds the programs from where it really is.
    ASSERT_EQ(mkdir(dir.file("path").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("links").c_str(), 0755), 0);
    ASSERT_EQ(symlink((root + "/usr/bin/tarn").c_str(), dir.file("links/tarn").c_str()), 0);
    ASSERT_EQ(symlink("../links/tarn", dir.file("path/tarn").c_str()), 0);
    tempdir work;
    const std::string on_path = "env -u TARN_BIN PATH='" + dir.file("path") + "':\"$PATH\" ";
    ASSERT_EQ(shell(work, on_path + "tarn --version"), 0) << work.read("err.txt");
    EXPECT_EQ(work.read("out.txt").rfind("tarn (The TARN System) 4.0, commit ", 0), 0u)
        << work.read("out.txt");
    ASSERT_EQ(shell(work, on_path + "tarn linfit --help"), 0) << work.read("err.txt");
    EXPECT_EQ(work.read("out.txt").rfind("Usage: linfit", 0), 0u) << work.read("out.txt");
    ASSERT_EQ(shell(work, on_path + "tarn import --help"), 0) << work.read("err.txt");
    EXPECT_EQ(work.read("out.txt").rfind("usage: tarn import FILE", 0), 0u) << work.read("out.txt");

    // A program started through the link in the work folder: tarn.sys is
    // written there and the program runs headless from a key script.
    for (const auto& p : programs()) {
        std::remove(work.file("tarn.sys").c_str());
        run_result r = run_program(dir.file("path/tarn"), work, "<F10>", {"TARN_BIN="}, {p});
        EXPECT_EQ(r.status, 0) << p << ": " << r.err;
        EXPECT_GE(r.screens.size(), 2u) << p;
        EXPECT_EQ(work.read("tarn.sys"), "1 1\n") << p;
    }

    // The uninstall removes every file and the package's own folders.
    ASSERT_EQ(shell(dir, "DESTDIR='" + root + "' '" TARN_SOURCE_DIR "/tools/uninstall.sh' '" +
                             TARN_BUILD_DIR + "/install_manifest_tarn.txt'"),
              0)
        << dir.read("err.txt");
    EXPECT_TRUE(files_under(root).empty());
    EXPECT_FALSE(fs::exists(root + "/usr/libexec/tarn"));
    EXPECT_FALSE(fs::exists(root + "/usr/share/tarn"));
    EXPECT_TRUE(fs::exists(root + "/usr/bin"));
}

}  // namespace
