#pragma once

#include <QString>

// The text as one integer, as the options dialog reads the game time: leading
// blanks, an optional sign, then decimal digits within the signed 32-bit range,
// or "$", "x", "X", "0x" or "0X" and hexadecimal digits taken as a 32-bit
// pattern (80000000 and up are negative). Nothing may follow the digits.
// Anything else raises AppError "'<text>' ist kein gültiger Integerwert".
int StrToInt(const QString &text);
