// Rows of the ASCII table and the written table.
#include "modules/toolbox/ascii_table.h"

std::string ascii_screenrow(int code) {
    char text[48];
    std::snprintf(text, sizeof text, "%5d     %4o    %3x       ", code, code, code);
    std::string row = text;
    // The character goes in as a raw byte after 28 characters of text: code 65 gives 65, 101, 41
    // and then A.
    if (code != 0) row.push_back(static_cast<char>(code));
    return row;
}

std::string ascii_filerow(int code) {
    char text[48];
    // Control codes must stay out of the written table: code 10 sent as a character would split
    // its own row.
    if (code >= 32 && code <= 126)
        std::snprintf(text, sizeof text, "     %5d   %6o  %5x   %4c", code, code, code, code);
    else
        std::snprintf(text, sizeof text, "     %5d   %6o  %5x      NPC", code, code, code);
    return text;
}

int ascii_write(FILE* out) {
    if (std::fputs("\n     THE ASCII TABLE", out) == EOF) return -1;
    if (std::fputs("\n     DECIMAL   OCTAL   HEX   CHARACTER\n", out) == EOF) return -1;
    // The newline leads each row, so the last row is left open and the closing note's first
    // newline ends it.
    for (int code = 0; code < 256; ++code)
        if (std::fprintf(out, "\n%s", ascii_filerow(code).c_str()) < 0) return -1;
    if (std::fputs("\n\n     NPC = Non-printable character.", out) == EOF) return -1;
    return 0;
}
