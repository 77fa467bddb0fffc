// The raw data file of random normal variables, as text: the three header
// records of a new file and one line of values per case. Each value is the
// mean plus a standard normal deviate times the standard deviation, the
// deviate being the sum of twelve generator values less 6. Nothing here
// draws or reads keys; the generator is seeded by the caller.
#pragma once

#include <cstdint>
#include <string>

constexpr int normdev_max_vars = 30000;

// TEXT read as a 16-bit whole number the way atoi reads it: leading white
// space skipped, an optional sign, the digits up to the first other
// character, the value kept in 16 bits without an overflow check (40000
// reads as -25536).
int16_t atoi16(const char* text);

// The header record, the counts record and the names VAR0 to VAR<VARS-1>,
// each followed by an empty line.
std::string normdev_head(const char* header, int cases, int vars, double missing);

// One case: VARS values, "%4.0lf " each, and a newline; appended to OUT.
void normdev_case(std::string* out, int vars, double mean, double sd);
