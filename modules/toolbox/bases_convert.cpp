// Conversions between bases 2 to 36.
#include "modules/toolbox/bases_convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

const char base_digits[37] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A NaN fails the comparisons and is refused.
bool properbase(double b) { return b >= 2 && b <= 36 && b == std::floor(b); }

int frombase(char* text, int base, double* value) {
    int len = static_cast<int>(std::strlen(text));
    for (int i = 0; i < len; ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    double v = 0;
    for (int i = 0; i < len; ++i) {
        const char* p = std::strchr(base_digits, text[i]);
        // A symbol's position is its value, so 8 is refused in base 8. On failure *value is left
        // unset.
        if (!p || p - base_digits >= base) return -1;
        double term = static_cast<double>(p - base_digits) * std::pow(base, len - 1 - i);
        // Rounding removes any small error of pow. For 1025 in base 8 the terms are 512, 0, 16 and
        // 5, in all 533.
        v += std::floor(term + 0.5);
    }
    *value = v;
    return 0;
}

std::string tobase(double value, int base) {
    // Without this, 0 would skip the loop and give an empty string.
    if (value <= 0) return "0";
    std::string digits;
    double v = value;
    while (v > 0) {
        double q = v / base;
        double whole = std::floor(q);
        // For 533 in base 16, q is 33.3125 and .3125 * 16 gives 5; then 33 gives 1 and 2 gives 2,
        // reversed below to 215.
        int d = static_cast<int>(std::floor((q - whole) * base + 0.5));
        digits.push_back(base_digits[d]);
        v = whole;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}
