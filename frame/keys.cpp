// Key input through the console, the status line, and the three entry
// fields. Echo goes to the console, so it appears at the cursor that the
// caller placed.
#include "frame/keys.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/screen.h"
#include "platform/console.h"

// Turns key presses into key codes, entered texts and numbers. A key comes from the one-key slot
// when that is filled, else from the console; 0 means the slot is empty. The status line and the
// text field read whole keys through getkey, while the number fields read raw bytes and test for
// the extended prefix themselves. Line input takes another way, through the console's buffered
// characters.
uint8_t keyslot = 0;

// statusline picks from this table by number, so the order is fixed; entry 0 only fills the place
// of "no prompt".
const char* const prompts[12] = {
    "",
    "Press Space Bar",
    "Please Wait",
    "Enter File Name",
    "Press  Y(es) or N(o)",
    "Enter Code",
    "Enter Header Statement",
    "Press a Capital Letter",
    "Enter a Value",
    "Press Letter Beside Choice",
    "Please Follow Line Instructions",
    "Enter Information",
};

namespace {

constexpr int number_room = 19;

// Returns 0 with the number in *VALUE, 42 for '*' or F10, and 63 for '?' or '/'; *VALUE is set
// only with 0.
int number_field(double* value, bool decimal, bool f10) {
    char text[number_room + 1];
    int count = 0;
    bool point = false;
    for (;;) {
        int c = rawkey();
        // An extended key comes as 0 and its scan code: with F10 set, F10
        // leaves and any other extended key is refused with the bell.
        if (f10 && c == 0) {
            // The second read must happen even for a refused key, or its scan code would come back
            // as the next typed character. getkey's codes are 256 plus the scan code, hence the
            // subtraction.
            if (rawkey() == key_f10 - 256) return 42;
            con_putch(7);
            continue;
        }
        // Control codes are dropped without a bell, except Backspace (8) and Enter (13), which are
        // handled below.
        if (c > 126 || (c >= 1 && c <= 7) || (c >= 9 && c <= 12) || (c >= 14 && c <= 31)) continue;
        if (c == 8) {
            if (count > 0) {
                // Deleting the point allows a new one: after "1.5" and two Backspaces, '.' is
                // taken again.
                if (text[--count] == '.') point = false;
                con_putch(8);
                con_putch(' ');
                con_putch(8);
            }
            continue;
        }
        if (c == '?' || c == '/') return 63;
        if (c == '*') return 42;
        if (c == 13) {
            // Enter in an empty field is ignored, so a result of 0 means that at least one
            // character was typed.
            if (count == 0) continue;
            text[count] = 0;
            *value = numval(text);
            return 0;
        }
        bool digit = c >= '0' && c <= '9';
        bool take = digit || (decimal && c == '.' && !point);
        if (!take || count >= number_room) {
            con_putch(7);
            continue;
        }
        if (c == '.') point = true;
        con_putch(static_cast<uint8_t>(c));
        text[count++] = static_cast<char>(c);
    }
}

}  // namespace

int rawkey() {
    if (keyslot != 0) {
        int k = keyslot;
        // The slot is emptied before the return, so a key put there is delivered once.
        keyslot = 0;
        return k;
    }
    return con_getch();
}

int getkey() {
    int k = rawkey();
    // Extended keys move above 255 and cannot clash with characters: 0 followed by 59 becomes 315.
    if (k == 0) k = 256 + rawkey();
    return k;
}

int statusline(int attr, int hints, int wait, int prompt) {
    locate(25, 80);
    if (hints == 1)
        putat(0x0E, 23, 27, " Help = F1     Exit = F10 ");
    else if (hints == 2)
        putat(0x0E, 23, 34, " Exit = F10 ");
    static const std::string blanks(80, ' ');
    putat(attr, 24, 1, blanks);
    putat(attr, 24, 2, "The TARN System  4.0");
    if (prompt >= 1 && prompt <= 11) {
        const char* p = prompts[prompt];
        // Right-aligned to end in column 78: "Press Space Bar" has 15 characters and starts in
        // column 64.
        putat(attr, 24, 79 - static_cast<int>(std::strlen(p)), p);
    }
    if (wait != 1) return 32;
    int k = getkey();
    if (k == key_f10) return 42;
    if (k == key_f1 && hints == 1) return 63;
    return k;
}

int getentry(char* buffer, int max) {
    // BUFFER needs MAX + 1 bytes, the last one for this terminator.
    buffer[max] = 0;
    int count = 0;
    for (;;) {
        int k = getkey();
        if (k == 13) {
            buffer[count] = 0;
            return 0;
        }
        // "*" and "?" need two bytes; a field of no characters has room for
        // the terminator only, and its result alone tells what was pressed.
        if (k == key_f10) {
            std::strcpy(buffer, max > 0 ? "*" : "");
            return -1;
        }
        if (k == key_f1) {
            std::strcpy(buffer, max > 0 ? "?" : "");
            return 63;
        }
        if (k == 27) {
            buffer[count] = 0;
            // Esc returns -1 as F10 does, but leaves the typed text in BUFFER where F10 leaves
            // "*".
            return -1;
        }
        if (k == 8) {
            if (count > 0) {
                buffer[--count] = ' ';
                con_putch(8);
                con_putch(' ');
                con_putch(8);
            } else {
                con_putch(8);
                con_putch(' ');
                if (max > 0) buffer[0] = ' ';
            }
            continue;
        }
        uint8_t c = static_cast<uint8_t>(k & 0xFF);
        if (max <= 0) continue;
        // In a full field a further character replaces the last one: with MAX 3, "ABC" and then D
        // gives "ABD". The cursor stands past the last character, so it steps back first.
        if (count == max) {
            con_putch(8);
            con_putch(c);
            buffer[max - 1] = static_cast<char>(c);
        } else {
            con_putch(c);
            buffer[count++] = static_cast<char>(c);
        }
    }
}

int getdecimal(double* value, bool f10) { return number_field(value, true, f10); }

int getdigits(double* value) { return number_field(value, false, false); }

double numval(const char* text) {
    char buf[100];
    std::strncpy(buf, text, 99);
    // strncpy writes no terminator when TEXT has 99 characters or more; the rest of such a text is
    // ignored.
    buf[99] = 0;
    const char* p = buf;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    // Only a plain decimal number is taken: sign, digits, point, digits and
    // an exponent; words such as inf or nan and hexadecimal are no numbers.
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool any = false;
    for (const char* q = digits; q < p; ++q)
        if (std::isdigit(static_cast<unsigned char>(*q))) any = true;
    // A sign or a point alone, or an empty text, counts as 0.
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        // The exponent belongs to the number only if a digit follows: "2.5e+" is read as 2.5.
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            while (std::isdigit(static_cast<unsigned char>(*e))) ++e;
            p = e;
        }
    }
    // strtod gets only the checked part, since on the whole text it would accept more: "0x1F"
    // stops at the x and gives 0, not 31.
    std::string_view num(start, static_cast<size_t>(p - start));
    std::string s(num);
    return std::strtod(s.c_str(), nullptr);
}

int lineinput(char* buffer, int max) {
    int count = 0;
    for (int c = con_getchar(); c != '\n'; c = con_getchar())
        if (count < max) buffer[count++] = static_cast<char>(c);
    buffer[count] = 0;
    return count;
}

void bell() { con_putch(7); }

void stripnl(char* text) {
    // Cuts at the first line end; a text without one stays as it is.
    if (char* nl = std::strchr(text, '\n')) *nl = 0;
}
