// The key script parser over any text. Every key it yields is a byte or one
// of the named extended keys; written back item by item as TARN_RECORD
// writes a session and parsed again, the keys come back the same. A script
// it refuses has a reason that names the line.
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "platform/backend.h"
#include "platform/backend_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<int> keys;
    std::string err;
    int rc = script_parse(text, &keys, &err);
    FUZZ_CHECK(rc == 0 || rc == -1, "script_parse gave %d", rc);
    if (rc != 0) {
        FUZZ_CHECK(err.rfind("key script line ", 0) == 0, "reason: %s", err.c_str());
        return 0;
    }
    FUZZ_CHECK(keys.size() <= text.size(), "%zu keys from %zu bytes", keys.size(), text.size());
    std::string back;
    for (int k : keys) {
        FUZZ_CHECK((k >= 0 && k < 256) || (k >= key_ext + scan_f1 && k <= key_ext + scan_del),
                   "key %d", k);
        std::string item = script_item(k);
        FUZZ_CHECK(!item.empty(), "key %d has no script item", k);
        back += item + "\n";
    }
    std::vector<int> again;
    FUZZ_CHECK(script_parse(back, &again, &err) == 0, "written back it does not parse: %s",
               err.c_str());
    FUZZ_CHECK(again == keys, "written back it gives %zu keys, not %zu", again.size(), keys.size());
    return 0;
}
