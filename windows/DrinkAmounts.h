#pragma once

#include <QString>
#include <array>
#include <optional>

// The drinks calculator's arithmetic, its number texts and its key rule, kept
// apart from the window so that each can be checked on its own.

// Amounts above this many euros are refused; the limit itself is calculated.
inline constexpr double AmountLimit = 1001;

// One result line: what a serving costs, how big it is, and the words after the number.
struct AmountLine
{
    double divisor;
    long double factor;
    const char *suffix;
};

// The five lines in their order: rum-and-cola, schnapps, wheat beer, bratwurst, beer.
inline constexpr std::array<AmountLine, 5> AmountLines{{
    {1.5, 0.1L, " Liter BacardiCola."},
    {1.0, 0.02L, " Liter Schnaps."},
    {2.5, 0.5L, " Liter Weizen."},
    {1.5, 0.12L, " kg Bratwurst."},
    {1.5, 0.3L, " Liter Bier."},
}};

// amount / divisor is kept as a double; the product with the serving size is
// formed in extended precision and then kept as a double again.
std::array<double, 5> CalculateAmounts(double amount);

// A text as a number: blanks at both ends are skipped, then an optional sign,
// digits, the decimal separator with more digits, an exponent; at least one digit
// or separator, no grouping, nothing after. A value beyond the range of a double
// is no number either.
std::optional<double> parseFloat(const QString &text, const QString &decimalSeparator);

// parseFloat with the locale's decimal separator; a text that is no number raises
// "'<text>' ist kein gültiger Gleitkommawert".
double StrToFloat(const QString &text);

// "%.2f": first 18 significant digits, then two decimals with an exact half going
// away from zero; no sign on a zero, no grouping. Magnitudes from 10^18 on are
// written with an exponent ("1E18").
QString formatFixed2(double value, const QString &decimalSeparator);
QString formatFixed2(double value);

// The character in Windows-1252, the code page the key filter works in; nothing
// for characters that code page does not have.
std::optional<unsigned char> toAnsi(QChar character);

// The system's letter test in Windows-1252: the Latin letters with their accented
// forms (umlauts and ß among them), ª, µ and º.
bool isAnsiLetter(unsigned char character);
