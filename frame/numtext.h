// Numbers as text for reports and screens: printf-like formatting in which
// a value that rounds to zero at the printed precision is written without a
// minus sign ("0.00000", never "-0.00000"). Text and other conversions are
// written exactly as printf writes them; inf and nan keep their sign.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// The text that printf would give for FORMAT and its arguments, with the
// sign of every floating conversion (f F e E g G a A) that shows a zero
// dropped. Any length; %n writes nothing.
__attribute__((format(printf, 1, 2))) std::string numtext(const char* format, ...);
std::string vnumtext(const char* format, va_list args);

// numtext into BUFFER of SIZE bytes, cut and terminated as snprintf does;
// returns the length of the whole text.
__attribute__((format(printf, 3, 4))) int numbuf(char* buffer, size_t size, const char* format,
                                                 ...);

// numtext written to FILE; returns what fputs returns (EOF on failure).
__attribute__((format(printf, 2, 3))) int numprint(FILE* file, const char* format, ...);
