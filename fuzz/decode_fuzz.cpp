// The whole decode option of TOOLBOX over an encrypted file of any bytes,
// in this process on the script backend: the encryption menu, the input and
// output names, the hidden key, the notice that the decoded file is stored,
// and F10 back out of the menu. The decoded file must hold the lines of the
// model of cipher_model.h, each followed by a newline; the encrypted file
// must be as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/keys.h"
#include "fuzz/cipher_model.h"
#include "fuzz/fuzz.h"
#include "fuzz/inproc.h"
#include "modules/toolbox/cipher_line.h"
#include "modules/toolbox/toolbox.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    cipher_input ci = cipher_split(data, size);
    std::vector<std::string> want = cipher_model(keynumber(ci.key.c_str()), ci.enc, ci.n);
    fuzz_file("in.enc", ci.enc, ci.n);
    std::remove("out.txt");
    std::string keys = "b \"in.enc\" <Enter> \"out.txt\" <Enter> ";
    if (!ci.key.empty()) keys += "\"" + ci.key + "\" ";
    keys += "<Enter> <Space> <F10>";
    int status = run_keys(keys, [] { encryption(); });
    FUZZ_CHECK(status == -1, "the decode run ended the program (status %d)", status);
    std::string expect;
    for (const auto& l : want) expect += l + "\n";
    std::string got = slurp("out.txt");
    FUZZ_CHECK(got == expect, "decoded file of %zu bytes, model %zu", got.size(), expect.size());
    FUZZ_CHECK(slurp("in.enc") == std::string(reinterpret_cast<const char*>(ci.enc), ci.n),
               "the encrypted file changed");
    only_files({"in.enc", "out.txt"});
    return 0;
}
