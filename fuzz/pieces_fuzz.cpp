// The data pass in pieces over any bytes: pieces of 1 to 64 bytes, on 1 to
// 4 threads, cases of 1 to 5 values, tokens refused from 16 to 79 bytes on,
// against the reference model: the data cut at their first Ctrl-Z and split
// at white space, each token read as strtod reads it, the pass ending at the
// first token that is no number (or is too long) and a case cut short
// dropped. Every case must come out, value for value and bit for bit, in the
// file's order, whether its piece's accumulator or the merge (a case that
// spans pieces) handed it on; a pass that ends at a bad value must count the
// cases before it.
//
// The first input byte chooses the piece size and the vector instructions
// of the pass (as many as the processor has at most), the second the values a
// case, the threads and the token limit; the rest is the data section.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/pieces.h"
#include "data/rawfile.h"
#include "fuzz/fuzz.h"
#include "fuzz/rawmodel.h"
#include "stats/isa.h"
#include "tests/support/recordpass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int piece = 1 + data[0] % 64;
    const int n = 1 + data[1] % 5;
    const int threads = 1 + (data[1] / 5) % 4;
    const size_t saved_block = rawfile_block;
    rawfile_block = 16 + (data[1] / 20) % 64;
    isa_force(std::min((data[0] / 64) % 4, isa_machine()));
    setenv("TARN_PIECE", std::to_string(piece).c_str(), 1);
    setenv("TARN_THREADS", std::to_string(threads).c_str(), 1);

    const std::string head = "Pieces\n1 " + std::to_string(n) + " R\nA B C D E\n";
    std::string file = head;
    file.append(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string path =
        fuzz_file("pieces.raw", reinterpret_cast<const uint8_t*>(file.data()), file.size());

    // The model.
    std::string_view rest(file.data() + head.size(), file.size() - head.size());
    if (size_t z = rest.find('\x1a'); z != std::string_view::npos) rest = rest.substr(0, z);
    std::vector<double> want;
    bool bad = false;
    for (size_t i = 0; i < rest.size();) {
        while (i < rest.size() && space(rest[i])) ++i;
        if (i == rest.size()) break;
        size_t j = i;
        while (j < rest.size() && !space(rest[j])) ++j;
        double x = 0;
        if (j - i >= rawfile_block || !ref_number(std::string(rest.substr(i, j - i)), &x)) {
            bad = true;
            break;
        }
        want.push_back(x);
        i = j;
    }
    want.resize(want.size() / static_cast<size_t>(n) * static_cast<size_t>(n));

    const int fd = open(path.c_str(), O_RDONLY);
    FUZZ_CHECK(fd >= 0, "cannot open %s", path.c_str());
    const recorded got = record_pass(fd, static_cast<int64_t>(head.size()), n);
    close(fd);
    rawfile_block = saved_block;
    isa_force(isa_machine());

    FUZZ_CHECK(got.rc == (bad ? pieces_baddata : pieces_done), "read_pieces gave %d, the model %s",
               got.rc, bad ? "a bad value" : "the end");
    const int64_t cases = static_cast<int64_t>(want.size()) / n;
    FUZZ_CHECK(got.cases == cases && got.filecases == cases,
               "%lld cases (file %lld), the model %lld", static_cast<long long>(got.cases),
               static_cast<long long>(got.filecases), static_cast<long long>(cases));
    // A pass that ends at a bad value has failed, and the cases of the piece
    // it ends in are counted but not handed on: those handed on must still
    // be the model's first ones.
    if (bad)
        FUZZ_CHECK(got.values.size() <= want.size(), "%zu values handed on, the model %zu",
                   got.values.size(), want.size());
    else
        FUZZ_CHECK(got.values.size() == want.size(), "%zu values handed on, the model %zu",
                   got.values.size(), want.size());
    for (size_t i = 0; i < got.values.size(); ++i)
        FUZZ_CHECK(std::bit_cast<uint64_t>(got.values[i]) == std::bit_cast<uint64_t>(want[i]),
                   "value %zu is %.17g, the model %.17g", i, got.values[i], want[i]);
    return 0;
}
