// Text between the programs and the files: inside, code page 437 (one
// byte a screen cell); in files and in the terminal, UTF-8. What a module
// reads from a file goes through text_in, what it writes through
// text_out; ASCII passes both unchanged.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 to the code page ('?' for a character it lacks); bytes that
// are no valid UTF-8 (text from the PC) stay as they are.
std::string text_in(std::string_view text);

// The code page to UTF-8.
std::string text_out(std::string_view text);
