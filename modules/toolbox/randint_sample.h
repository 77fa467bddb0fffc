// Random integers drawn from a range, with or without replacement, and the
// text they are written as: ten values to a line, each "%6ld ". Nothing here
// draws or reads keys; the generator is seeded by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int sample_max = 2000;  // values in one sample
constexpr int range_top = 99999;  // largest ending value of a range

// The seed for a whole number typed by the user: below 2^32 its low 32 bits
// (so 2^31 to 2^32 - 1 keep their bits), 2^32 or more 2147483647.
uint32_t seedvalue(double typed);

// Checks a count K for the range S to E - 1: 0 when it can be drawn, 1 when
// K is above sample_max, 2 when K is above the E - S values of the range.
int samplecheck(double k, int32_t s, int32_t e);

// Draws K values from S to E - 1 with the generator (each the whole part of
// u * (E - S) + S), all distinct unless REPLACE, into SAMPLE, then sorts them
// in ascending order. REQUIRES: samplecheck(K, S, E) == 0.
void drawsample(int32_t* sample, int k, int32_t s, int32_t e, bool replace);

// The values as written to the screen and to a disk file: "%6ld " each and a
// newline after every tenth, so the text ends with a newline only when K is
// a multiple of ten.
std::string sampletext(const int32_t* sample, int k);

// The values as printed, one text per page: each page opens with three
// newlines and the five-blank margin, a line of ten ends with a newline and
// the margin, and a page of 50 lines ends with a form feed; the last page
// ends with the closing form feed. Between two pages the printer waits for a
// new sheet.
std::vector<std::string> printpages(const int32_t* sample, int k);
