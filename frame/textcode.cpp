// The code page and UTF-8, for the modules.
#include "frame/textcode.h"

#include "platform/cp437.h"

std::string text_in(std::string_view text) { return cp437_from_utf8(text); }

std::string text_out(std::string_view text) { return cp437_to_utf8(text); }
