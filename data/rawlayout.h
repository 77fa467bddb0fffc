// The layout of a raw data file, shared by its reader (data/rawfile) and
// its writers (TOOLBOX's normal variables, LINFIT's residuals):
//
//   header line
//   cases variables R [missing-data code]
//   variable names
//   values, case after case
//
// After the header line, fields are separated by white space of any kind and
// the reader ignores line structure; the writers put an empty line after
// the counts line and after the names.
#pragma once

#include <cstdint>
#include <string>

constexpr int raw_max_vars = 200;   // variables a raw data file may hold
constexpr int raw_name_len = 15;    // characters of a variable name
constexpr int raw_header_len = 80;  // characters of the header kept
constexpr char raw_type = 'R';      // the type letter (r is read as R)

// The header line and the counts line as a writer writes them: HEADER and
// its line end, an empty line after it when GAP, then "CASES NVARS R",
// with " CODE" ("%0.5lf") when CODE is given, and an empty line.
std::string raw_head_text(const char* header, bool gap, int64_t cases, int64_t nvars,
                          const double* code = nullptr);
