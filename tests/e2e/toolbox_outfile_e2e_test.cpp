// Output files of every TOOLBOX utility when writing them fails part way.
// The program runs under a file size limit smaller than its output, with
// the signal that would end it ignored, so that each write past the limit
// fails as it would on a full disk. Its screen log goes through a pipe,
// which the limit does not touch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/harness.h"

namespace {

constexpr rlim_t limit = 1000;  // bytes; every output below is far longer

struct limited_run {
    int status = -1;
    std::string log;  // the screen log as text
};

limited_run run_limited(const tempdir& dir, const std::string& keys) {
    limited_run res;
    std::string fifo = dir.file("log.fifo");
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        ADD_FAILURE() << "no pipe for the screen log";
        return res;
    }
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        res.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit lim = {limit, old.rlim_max};
    auto oldsig = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lim);
    run_result r = run_program("toolbox", dir, keys, {"TARN_SCREENLOG=" + fifo});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsig);
    // Should the program never have opened the pipe, the reader is let go.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    reader.join();
    std::remove(fifo.c_str());
    res.status = r.status;
    return res;
}

std::string q(const std::string& text) { return " \"" + text + "\" <Enter>"; }

// Files beside NAME whose names start with it: what a failed write left.
int strays(const tempdir& dir, const std::string& name) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string f = e.path().filename().string();
        if (f != name && f.rfind(name, 0) == 0) ++n;
    }
    return n;
}

TEST(toolbox_outfile, failed_writes_keep_what_was_there) {
    const std::string plain = [] {
        std::string s;
        for (int i = 0; i < 200; ++i) s += "hello world line\n";  // 3400 bytes
        return s;
    }();
    struct fcase {
        const char* what;
        std::string keys;
        const char* out;   // the output file, "old\n" before the run
        const char* also;  // a further text the failure window shows, or nullptr
    };
    const std::string cases_q = q("1000") + q("3") + q("50") + q("10") + q("h") + q("-9");
    const fcase cases[] = {
        // Written over after the question: the old file stays, and so
        // does the source, which is not offered for obliteration.
        {"encode", "b a" + q("src.txt") + q("src.enc") + q("Sesame5") + " y y <Space> <F10> <F10>",
         "src.enc", nullptr},
        {"decode", "b b" + q("big.enc") + q("out.txt") + q("Sesame5") + " y <Space> <F10> <F10>",
         "out.txt", nullptr},
        {"ascii table", "g" + q("table.txt") + " <Space> <F10>", "table.txt", nullptr},
        // 2000 integers of 1 to 10000 to a disk file, written over.
        {"integers",
         "c a" + q("7") + q("1") + q("10000") + q("2000") + " c" + q("ints.txt") +
             " y <Space> <F10> <F10> <F10>",
         "ints.txt", nullptr},
        // 1000 cases of 3 variables, a new sample written over and cases
        // added (cut back to what the file held).
        {"normal, new", "d a" + cases_q + q("n.dat") + " y" + q("5") + " <Space> <F10> <F10>",
         "n.dat", nullptr},
        {"normal, added", "d b" + cases_q + q("n.dat") + q("5") + " <Space> <F10> <F10>", "n.dat",
         " The file is left as it was. "},
    };
    tempdir made;
    made.write("tarn.sys", "1 1\n");
    made.write("src.txt", plain);
    run_result m = run_program(
        "toolbox", made,
        "b a" + q("src.txt") + q("big.enc") + q("Sesame5") + " y <Space> n <F10> <F10>");
    ASSERT_EQ(m.status, 0) << m.err;
    const std::string big = made.read("big.enc");
    ASSERT_EQ(big.size(), plain.size());  // 200 lines of 16 characters and a marker each

    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        dir.write("src.txt", plain);
        dir.write("big.enc", big);
        dir.write(c.out, "old\n");
        limited_run r = run_limited(dir, c.keys);
        ASSERT_EQ(r.status, 0) << c.what;
        EXPECT_NE(r.log.find(" not be created or written.  Nothing "), std::string::npos) << c.what;
        if (c.also) {
            EXPECT_NE(r.log.find(c.also), std::string::npos) << c.what;
        }
        EXPECT_EQ(r.log.find("has been created"), std::string::npos) << c.what;
        EXPECT_EQ(r.log.find("Your output file is written"), std::string::npos) << c.what;
        EXPECT_EQ(r.log.find("obliterate"), std::string::npos) << c.what;
        EXPECT_EQ(dir.read(c.out), "old\n") << c.what;
        EXPECT_EQ(strays(dir, c.out), 0) << c.what;
        EXPECT_EQ(dir.read("src.txt"), plain) << c.what;
    }
}

// A new file that fails part way is not there afterwards.
TEST(toolbox_outfile, failed_new_files_are_absent) {
    const std::string cases[][2] = {
        {"g" + q("table.txt") + " <Space> <F10>", "table.txt"},
        {"d a" + q("1000") + q("3") + q("50") + q("10") + q("h") + q("-9") + q("n.dat") + q("5") +
             " <Space> <F10> <F10>",
         "n.dat"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        limited_run r = run_limited(dir, c[0]);
        ASSERT_EQ(r.status, 0) << c[1];
        EXPECT_NE(r.log.find(" not be created or written.  Nothing "), std::string::npos) << c[1];
        EXPECT_FALSE(dir.exists(c[1])) << c[1];
        EXPECT_EQ(strays(dir, c[1]), 0) << c[1];
    }
}

}  // namespace
