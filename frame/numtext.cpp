// A format is walked one conversion at a time: literal text is copied, and
// each conversion is handed to snprintf on its own with its own argument.
// A floating conversion whose digits are all zero is made again with +0.0,
// so that the field keeps its width, alignment and padding.
#include "frame/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

// FORMAT, a single conversion, applied to VALUE.
template <typename T>
std::string one(const char* format, T value) {
    // The stack buffer serves short texts in one pass. snprintf returns the full length even when
    // it cuts the text, and that length tells whether a second pass is needed and how large its
    // string must be.
    char small[128];
    int len = std::snprintf(small, sizeof small, format, value);
    // A conversion that fails, such as a wide character with no multibyte form, adds nothing to
    // the text.
    if (len < 0) return std::string();
    // The terminator needs a byte too, so 127 characters are the most that fit.
    if (static_cast<size_t>(len) < sizeof small) return std::string(small, len);
    std::string out(static_cast<size_t>(len), ' ');
    // The extra byte is for snprintf's terminator, which lands on the one the string already keeps
    // after its last character.
    std::snprintf(out.data(), out.size() + 1, format, value);
    return out;
}

// True when TEXT, the conversion CONV of a finite value, shows a minus sign
// and no digit other than 0 before its exponent.
bool signed_zero(const std::string& text, char conv) {
    // The minus found may belong to an exponent, as in "5.0e-07"; the digit 5 then rejects the
    // text below.
    if (text.find('-') == std::string::npos) return false;
    bool hex = conv == 'a' || conv == 'A';
    bool digit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (hex && (c == 'x' || c == 'X')) continue;
        // Exponent digits say nothing about the value being zero, so the scan ends at the exponent
        // mark. In hexadecimal that mark is "p", because "e" is a digit there.
        if (hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) break;
        if (c >= '0' && c <= '9') {
            if (c != '0') return false;
            digit = true;
        } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return digit;
}

template <typename T>
std::string floating(const char* format, char conv, T value) {
    std::string text = one(format, value);
    // -0.004 under "%.2f" first gives "-0.00" and is made again as "0.00". Under "%+.2f" it
    // becomes "+0.00", which cutting out the minus sign would not give.
    if (std::isfinite(value) && signed_zero(text, conv)) text = one(format, static_cast<T>(0));
    return text;
}

}  // namespace

// Arguments are taken from the list strictly in the order of the conversions, each with the type
// its length and letter call for; a wrong type would upset those after it. The list is used up
// here, so a caller may only end it afterwards.
std::string vnumtext(const char* format, va_list args) {
    std::string out;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // One conversion: flags, width, precision, length, conversion; a
        // '*' takes its number from the arguments and is written out.
        std::string spec = "%";
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0'", *q)) spec += *q++;
        if (*q == '*') {
            // A negative width needs no case of its own: -8 for "%*d" gives "%-8d", which means
            // left-aligned in 8 columns, just as printf treats it.
            spec += std::to_string(va_arg(args, int));
            ++q;
        } else {
            while (*q >= '0' && *q <= '9') spec += *q++;
        }
        if (*q == '.') {
            spec += *q++;
            if (*q == '*') {
                int prec = va_arg(args, int);
                // A negative precision counts as none.
                if (prec < 0)
                    spec.pop_back();
                else
                    spec += std::to_string(prec);
                ++q;
            } else {
                while (*q >= '0' && *q <= '9') spec += *q++;
            }
        }
        std::string len;
        while (*q && std::strchr("hlLjztq", *q)) len += *q++;
        char conv = *q;
        if (!conv) {  // a format cut inside a conversion ends here
            // p still stands on the "%", so the unfinished conversion is copied as written: "50%"
            // comes out as "50%".
            out.append(p);
            break;
        }
        spec += len;
        spec += conv;
        // Moving on before the switch lets every case, the unknown letter included, continue
        // behind the conversion.
        p = q + 1;
        // s points into spec, so spec must not be changed from here on.
        const char* s = spec.c_str();
        switch (conv) {
            case 'd':
            case 'i':
                // Lengths "h" and "hh" fall through to the int branch, since such arguments are
                // promoted to int when passed. The length stays in spec, so snprintf narrows the
                // value itself.
                if (len == "ll" || len == "q")
                    out += one(s, va_arg(args, long long));
                else if (len == "l")
                    out += one(s, va_arg(args, long));
                else if (len == "j")
                    out += one(s, va_arg(args, intmax_t));
                else if (len == "z")
                    out += one(s, va_arg(args, ptrdiff_t));
                else if (len == "t")
                    out += one(s, va_arg(args, ptrdiff_t));
                else
                    out += one(s, va_arg(args, int));
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                if (len == "ll" || len == "q")
                    out += one(s, va_arg(args, unsigned long long));
                else if (len == "l")
                    out += one(s, va_arg(args, unsigned long));
                else if (len == "j")
                    out += one(s, va_arg(args, uintmax_t));
                else if (len == "z")
                    out += one(s, va_arg(args, size_t));
                else if (len == "t")
                    out += one(s, va_arg(args, size_t));
                else
                    out += one(s, va_arg(args, unsigned));
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                // A float is passed as a double, so "%f" and "%lf" share the second branch.
                if (len == "L")
                    out += floating(s, conv, va_arg(args, long double));
                else
                    out += floating(s, conv, va_arg(args, double));
                break;
            case 'c':
                if (len == "l")
                    out += one(s, va_arg(args, wint_t));
                else
                    out += one(s, va_arg(args, int));
                break;
            case 's':
                if (len == "l")
                    out += one(s, va_arg(args, const wchar_t*));
                else
                    out += one(s, va_arg(args, const char*));
                break;
            case 'p':
                out += one(s, va_arg(args, void*));
                break;
            case 'n':
                (void)va_arg(args, void*);
                // The pointer is still taken, so that the conversions after it find their own
                // arguments.
                break;
            default:  // not a conversion: written as it stands
                // No argument is taken for the unknown letter itself, but a "*" before it has used
                // one and shows as its number: "%*y" with 5 is written "%5y".
                out += spec;
                break;
        }
    }
    return out;
}

std::string numtext(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string out = vnumtext(format, ap);
    va_end(ap);
    return out;
}

int numbuf(char* buffer, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string out = vnumtext(format, ap);
    va_end(ap);
    // With SIZE 0 the buffer is not touched, and SIZE - 1 would wrap around. With SIZE 4 and the
    // text "12345", n is 3: the buffer gets "123" and the result is 5.
    if (size > 0) {
        size_t n = out.size() < size - 1 ? out.size() : size - 1;
        std::memcpy(buffer, out.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(out.size());
}

// Unlike fprintf, a result that is not negative tells only of success, not how many characters
// were written.
int numprint(FILE* file, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string out = vnumtext(format, ap);
    va_end(ap);
    return std::fputs(out.c_str(), file);
}
