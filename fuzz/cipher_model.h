// What the cipher targets share: the input layout and the reference model
// of the decoder.
//
// Input: the first byte gives the length of the code key (0 to 15), the
// next bytes its letters (a to z), the rest is the encrypted file.
//
// Model: the file cut at every E3h marker (bytes after the last one
// dropped); each byte b of a line deciphered as b minus the whole part of 96
// times the next value of the 48-bit generator, seeded afresh for every
// line from the key number, plus 96 when below 32; at most 150 characters of
// a line kept.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct cipher_input {
    std::string key;
    const uint8_t* enc;
    size_t n;
};

inline cipher_input cipher_split(const uint8_t* data, size_t size) {
    cipher_input in;
    size_t klen = std::min<size_t>(data[0] % 16, size - 1);
    for (size_t i = 0; i < klen; ++i) in.key.push_back(static_cast<char>('a' + data[1 + i] % 26));
    in.enc = data + 1 + klen;
    in.n = size - 1 - klen;
    return in;
}

inline std::vector<std::string> cipher_model(uint32_t key, const uint8_t* p, size_t n) {
    std::vector<std::string> lines;
    std::string line;
    const uint64_t seed = (uint64_t{key} << 16) | 0x330E;
    uint64_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == 0xE3) {
            lines.push_back(line);
            line.clear();
            x = seed;
            continue;
        }
        x = (0x5DEECE66DULL * x + 0xB) & ((1ULL << 48) - 1);
        int r = static_cast<int>(std::ldexp(static_cast<double>(x), -48) * 96);
        int d = p[i] - r;
        if (d < 32) d += 96;
        if (line.size() < 150) line.push_back(static_cast<char>(d));
    }
    return lines;
}
