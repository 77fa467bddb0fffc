// Column names made variable names: one word of at most raw_name_len
// characters of the code page, unique among the columns kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The header cell TEXT (UTF-8) as a variable name: in the code page, each
// run of blanks and other separators (white space, control codes, the
// no-break space) one '_', none at either end, cut to raw_name_len
// characters. Empty when TEXT holds nothing else.
std::string colname_clean(std::string_view text);

// Makes NAMES unique, first come first served: a name that an earlier one
// holds gets the first suffix _2, _3, ... (its own end cut to make room)
// that no other name holds, earlier or later.
void colnames_unique(std::vector<std::string>* names);
