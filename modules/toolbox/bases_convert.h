// Whole numbers written in bases 2 to 36 with the digit symbols 0 to 9 and
// A to Z, held as doubles (8 symbols of base 36 reach 36^8 - 1, well inside
// the doubles' exact whole numbers).
#pragma once

#include <string>

// The 36 digit symbols; base b uses the first b of them.
extern const char base_digits[37];

// True when B is a whole number from 2 to 36.
bool properbase(double b);

// Turns the lower-case letters of TEXT into capitals, in TEXT itself, and
// gives its value in BASE (2 to 36): the digit d at position i of L adds
// d * BASE^(L - 1 - i) rounded to the nearest whole number. Returns 0, or -1
// when TEXT holds a character that is no digit of BASE. The empty text is 0.
int frombase(char* text, int base, double* value);

// VALUE (a whole number, 0 or more) written in BASE (2 to 36), most
// significant digit first; "0" for 0. Each digit is the rounded fraction of
// VALUE / BASE times BASE, and VALUE goes on as the whole part of the
// quotient.
std::string tobase(double value, int base);
