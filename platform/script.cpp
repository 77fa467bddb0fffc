// Key scripts: items separated by white space, '#' to the end of the line a
// comment, "text" typed character by character, <Name> one key, any other
// item typed as it stands. Text is UTF-8 and is typed in code page 437.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_impl.h"
#include "platform/cp437.h"

namespace {

struct key_name {
    const char* name;
    int key;
};

// Read in both directions: script_parse looks a key up by name, ignoring case, and script_item
// looks a name up by key. Keys without a character code are offset by key_ext, which keeps them
// apart from typed bytes.
constexpr key_name names[] = {
    {"Enter", 13},
    {"Esc", 27},
    {"BS", 8},
    {"Tab", 9},
    {"Space", 32},
    {"F1", key_ext + 59},
    {"F2", key_ext + 60},
    {"F3", key_ext + 61},
    {"F4", key_ext + 62},
    {"F5", key_ext + 63},
    {"F6", key_ext + 64},
    {"F7", key_ext + 65},
    {"F8", key_ext + 66},
    {"F9", key_ext + 67},
    {"F10", key_ext + 68},
    {"Up", key_ext + scan_up},
    {"Down", key_ext + scan_down},
    {"Left", key_ext + scan_left},
    {"Right", key_ext + scan_right},
    {"Home", key_ext + scan_home},
    {"End", key_ext + scan_end},
    {"PgUp", key_ext + scan_pgup},
    {"PgDn", key_ext + scan_pgdn},
    {"Ins", key_ext + scan_ins},
    {"Del", key_ext + scan_del},
    {"Ctrl-C", 3},
};

// Types the UTF-8 text [P, END) as code page 437 keys: a character the
// code page lacks as '?', a byte that is no valid UTF-8 as itself.
void type_text(const char* p, const char* end, std::vector<int>* keys) {
    while (p < end) {
        auto c = static_cast<unsigned char>(*p);
        char32_t u;
        int len = c < 0x80 ? 0
                           : utf8_sequence(reinterpret_cast<const unsigned char*>(p),
                                           static_cast<size_t>(end - p), &u);
        // Plain ASCII and invalid bytes both arrive here with length 0, and u is not set for them,
        // so the byte itself is the key.
        if (len == 0) {
            keys->push_back(c);
            ++p;
            continue;
        }
        // One character gives one key however many bytes it takes: "é" is the two bytes C3 A9 and
        // becomes the single key 130.
        int b = cp437_byte(u);
        keys->push_back(b < 0 ? '?' : b);
        p += len;
    }
}

}  // namespace

// Keys are added to the end of *keys, and those read before an error stay there. Returns 0, or -1
// with *err set.
int script_parse(const std::string& text, std::vector<int>* keys, std::string* err) {
    const char* p = text.data();
    const char* end = p + text.size();
    int line = 1;
    while (p < end) {
        char c = *p;
        // Tested before the general white space below, which would skip the line end without
        // counting it.
        if (c == '\n') {
            ++line;
            ++p;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
            continue;
        }
        // The line end is left for the loop to count. A '#' inside an item, as in a#b, starts no
        // comment and is typed.
        if (c == '#') {
            while (p < end && *p != '\n') ++p;
            continue;
        }
        if (c == '"') {
            std::string s;
            ++p;
            while (p < end && *p != '"') {
                // A backslash is dropped only before a quote or another backslash; in "a\n" it is
                // typed, followed by n.
                if (*p == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\\')) ++p;
                if (*p == '\n') ++line;
                s.push_back(*p++);
            }
            if (p >= end) {
                *err = "key script line " + std::to_string(line) + ": unterminated \"text\"";
                return -1;
            }
            // No blank is needed after the closing quote, so "ab"<Enter> gives three keys.
            ++p;
            type_text(s.data(), s.data() + s.size(), keys);
            continue;
        }
        const char* start = p;
        while (p < end && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        std::string item(start, p);
        // The size test lets "<>" through as ordinary text, since it holds no name.
        if (item.size() > 2 && item.front() == '<' && item.back() == '>') {
            std::string name = item.substr(1, item.size() - 2);
            int key = -1;
            for (const auto& n : names)
                if (strcasecmp(n.name, name.c_str()) == 0) key = n.key;
            if (key < 0) {
                *err = "key script line " + std::to_string(line) + ": unknown key " + item;
                return -1;
            }
            keys->push_back(key);
            continue;
        }
        type_text(item.data(), item.data() + item.size(), keys);
    }
    return 0;
}

std::string script_item(int key) {
    for (const auto& n : names)
        if (n.key == key && key != ' ') return std::string("<") + n.name + ">";
    if (key == ' ') return "<Space>";
    // An extended key that the table lacks has no script form, so the result is empty.
    if (key >= key_ext) return "";
    std::string s = "\"";
    // Escaped the way script_parse undoes it, so that the item reads back as the same key.
    if (key == '"' || key == '\\') s.push_back('\\');
    if (key < 0x80)
        s.push_back(static_cast<char>(key));
    else
        utf8_append(&s, cp437_glyph(static_cast<uint8_t>(key)));
    return s + "\"";
}
