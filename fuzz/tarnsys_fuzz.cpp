// tarn.sys over any bytes. Reference model, as "%d %1d" reads the first
// values: after white space an optionally signed decimal number, the
// display mode, which must lie within 0 to 2 (a number beyond any integer
// included); then, after white space, one digit, the output drive flag. A
// file whose mode cannot be scanned keeps 0 for both; one whose mode lies
// outside 0 to 2 is refused and keeps 0 for both. Only the first 4095 bytes
// are read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/startup.h"
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_file("tarn.sys", data, size);
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4095));
    text.resize(std::strlen(text.c_str()));  // a NUL is neither blank nor digit: it ends the scan
    size_t p = text.find_first_not_of(" \t\n\v\f\r");
    if (p == std::string::npos) p = text.size();
    size_t q = p < text.size() && (text[p] == '+' || text[p] == '-') ? p + 1 : p;
    size_t e = text.find_first_not_of("0123456789", q);
    if (e == std::string::npos) e = text.size();
    int16_t wmode = 0, wdrive = 0;
    bool good = true;
    if (e > q) {
        std::string digits = text.substr(q, e - q);
        bool neg = text[p] == '-';
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        good =
            digits.size() <= 1 && (digits.empty() || digits[0] <= '2') && !(neg && !digits.empty());
        if (good) {
            wmode = digits.empty() ? 0 : static_cast<int16_t>(digits[0] - '0');
            size_t d = text.find_first_not_of(" \t\n\v\f\r", e);
            if (d != std::string::npos && text[d] >= '0' && text[d] <= '9')
                wdrive = static_cast<int16_t>(text[d] - '0');
        }
    }
    char msg[160];
    std::memset(msg, 'x', sizeof msg);
    int rc = readsys(msg);
    FUZZ_CHECK(dispmode == wmode && outdrive == wdrive, "read %d %d, model %d %d", dispmode,
               outdrive, wmode, wdrive);
    FUZZ_CHECK(rc == (good ? 0 : -1), "readsys gave %d, the model %s", rc,
               good ? "takes the file" : "refuses it");
    FUZZ_CHECK(outdrive >= 0 && outdrive <= 9, "drive flag %d", outdrive);
    if (rc != 0) FUZZ_CHECK(std::memchr(msg, 0, sizeof msg), "message not ended within 160 bytes");
    return 0;
}
