// The line decoder of encrypted message files over any bytes, against the
// model of cipher_model.h; decode_fuzz runs the whole decode option.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/cipher_model.h"
#include "fuzz/fuzz.h"
#include "modules/toolbox/cipher_line.h"

// Works out every expected line with the model first, then draws lines from decipher one at a time
// and aborts at the first difference.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    cipher_input ci = cipher_split(data, size);
    uint32_t kn = keynumber(ci.key.c_str());
    std::vector<std::string> want = cipher_model(kn, ci.enc, ci.n);
    // fmemopen may refuse a size of zero, so an empty encrypted part is read from /dev/null
    // instead.
    FILE* in = ci.n > 0 ? fmemopen(const_cast<uint8_t*>(ci.enc), ci.n, "rb")
                        : std::fopen("/dev/null", "rb");
    FUZZ_CHECK(in, "no stream over the input");
    std::string line;
    size_t count = 0;
    int rc;
    long length = -1;
    while ((rc = decipher(kn, in, &line, &length)) == 0) {
        // Must come before the comparison, which indexes want[count].
        FUZZ_CHECK(count < want.size(), "line %zu the model does not have", count);
        FUZZ_CHECK(line == want[count], "line %zu differs", count);
        FUZZ_CHECK(length >= static_cast<long>(line.size()), "line %zu: length %ld", count, length);
        ++count;
    }
    std::fclose(in);
    // Bytes 41h E3h 41h make one model line, so the loop must run once and then get 1.
    FUZZ_CHECK(rc == 1 && count == want.size(), "decipher ended with %d after %zu of %zu lines", rc,
               count, want.size());
    return 0;
}
