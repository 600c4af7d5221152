#pragma once

// Number parsing in the "C" locale (the program never calls setlocale).
// Integers saturate at the int range. end (optional) receives the first byte
// not consumed; it equals text when nothing was parsed, and the result is 0.
int PParseInt(const char* text, const char** end = nullptr);

// The same in base 2 to 36 (16 accepts an optional "0x").
int PParseIntBase(const char* text, const char** end, int base);

double PParseDouble(const char* text, const char** end = nullptr);
