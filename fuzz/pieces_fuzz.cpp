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
// The first input byte chooses the piece size, the second the values a
// case, the threads and the token limit; the rest is the data section.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/pieces.h"
#include "data/raw.h"
#include "data/rawfile.h"
#include "fuzz/fuzz.h"
#include "fuzz/rawmodel.h"

namespace {

// The values handed on, in order, and the values a case.
struct collected {
    std::vector<double> values;
    int n = 0;
};

struct piece_values {
    std::vector<double> values;
    int n = 0;
};

void* make(void* ctx, rawpass*) {
    auto* acc = new piece_values;
    acc->n = static_cast<collected*>(ctx)->n;
    return acc;
}
void add(void* acc, const double* v) {
    auto* a = static_cast<piece_values*>(acc);
    a->values.insert(a->values.end(), v, v + a->n);
}
void fold(void* ctx, rawpass*, void* acc) {
    auto* c = static_cast<collected*>(ctx);
    auto* a = static_cast<piece_values*>(acc);
    c->values.insert(c->values.end(), a->values.begin(), a->values.end());
    a->values.clear();
}
void drop(void* acc) { delete static_cast<piece_values*>(acc); }
void oncase(rawpass* p, const double* v) {
    auto* c = static_cast<collected*>(p->ctx);
    c->values.insert(c->values.end(), v, v + c->n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int piece = 1 + data[0] % 64;
    const int n = 1 + data[1] % 5;
    const int threads = 1 + (data[1] / 5) % 4;
    const size_t saved_block = rawfile_block;
    rawfile_block = 16 + (data[1] / 20) % 64;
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

    collected got;
    got.n = n;
    int16_t map[raw_max_vars];
    for (int i = 0; i < raw_max_vars; ++i) map[i] = static_cast<int16_t>(i < n ? i : -1);
    rawsplit split;
    split.ctx = &got;
    split.make = make;
    split.add = add;
    split.fold = fold;
    split.drop = drop;
    split.accbytes = 64;
    rawpass p;
    p.retain_map = map;
    p.nretained = n;
    p.nvars = n;
    p.counting = false;
    p.ctx = &got;
    p.oncase = oncase;
    p.split = &split;
    const int fd = open(path.c_str(), O_RDONLY);
    FUZZ_CHECK(fd >= 0, "cannot open %s", path.c_str());
    int64_t filecases = 0;
    const int rc = read_pieces(&p, fd, static_cast<int64_t>(head.size()), n, &filecases);
    close(fd);
    rawfile_block = saved_block;

    FUZZ_CHECK(rc == (bad ? pieces_baddata : pieces_done), "read_pieces gave %d, the model %s", rc,
               bad ? "a bad value" : "the end");
    const int64_t cases = static_cast<int64_t>(want.size()) / n;
    FUZZ_CHECK(p.cases == cases && filecases == cases, "%lld cases (file %lld), the model %lld",
               static_cast<long long>(p.cases), static_cast<long long>(filecases),
               static_cast<long long>(cases));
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
