/*
 * Reads a typed number, works out the five result quantities and writes numbers back with two
 * decimals. It also maps single characters to Windows-1252 and tests them for letters, which
 * together decide what the key filter discards. Parsing and formatting take the decimal separator
 * as an argument, and thin wrappers supply the one from the current locale. The only state kept
 * between calls is a C locale handle.
 */
#include "windows/DrinkAmounts.h"

#include "platform/AppError.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>

std::array<double, 5> CalculateAmounts(double amount)
{
    std::array<double, 5> amounts{};
    // Results keep the order of AmountLines, since the caller pairs each with the suffix at the
    // same index. An amount of 10 at divisor 2.5 and factor 0.5 gives 4 servings and 2.
    for (std::size_t line = 0; line < AmountLines.size(); ++line) {
        const double servings = amount / AmountLines[line].divisor;
        const long double quantity = static_cast<long double>(servings) * AmountLines[line].factor;
        amounts[line] = static_cast<double>(quantity);
    }
    return amounts;
}

namespace {

bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

// strtod reads the point in the C locale only; the program's own locale is the user's.
double cLocaleStrtod(const std::string &text)
{
    // Created on the first call and kept for the life of the process. Passing it to strtod_l
    // leaves the process locale untouched.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace

std::optional<double> parseFloat(const QString &text, const QString &decimalSeparator)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;

    // The accepted text is rewritten in the C locale's form for strtod.
    std::string plain;
    qsizetype at = begin;
    // Copies a run of ASCII digits, moves the shared position past it and returns its length, so
    // callers can tell when no digit was there.
    const auto takeDigits = [&] {
        const qsizetype first = at;
        while (at < end && isDigit(text[at]))
            plain += char(text[at++].unicode());
        return at - first;
    };

    if (at < end && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
        plain += char(text[at++].unicode());
    const qsizetype integerDigits = takeDigits();
    bool mantissa = integerDigits > 0;
    // An empty separator must be ruled out first because every text starts with it. With a comma
    // as separator, "12,5" becomes "12.5" and a lone "," becomes ".0".
    if (!decimalSeparator.isEmpty() && QStringView(text).sliced(at, end - at).startsWith(decimalSeparator)) {
        at += decimalSeparator.size();
        plain += '.';
        // A separator without any digit stands for zero.
        if (takeDigits() == 0 && integerDigits == 0)
            plain += '0';
        mantissa = true;
    }
    // Empty text, blanks alone and a bare sign end here.
    if (!mantissa)
        return std::nullopt;
    if (at < end && (text[at] == QLatin1Char('e') || text[at] == QLatin1Char('E'))) {
        ++at;
        plain += 'e';
        if (at < end && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
            plain += char(text[at++].unicode());
        // An e without digits is refused here, because strtod would simply stop before it and
        // return the mantissa.
        if (takeDigits() == 0)
            return std::nullopt;
    }
    // Leftover characters reject the whole text: with a comma as separator, "1.000" stops at the
    // point.
    if (at != end)
        return std::nullopt;

    const double value = cLocaleStrtod(plain);
    // Overflow such as 1e999 comes back as infinity and is refused; a value too small for a double
    // passes as zero or nearly zero.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double StrToFloat(const QString &text)
{
    const std::optional<double> value = parseFloat(text, QLocale().decimalPoint());
    if (!value)
        throw AppError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return *value;
}

QString formatFixed2(double value, const QString &decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // 18 significant digits: d.ddddddddddddddddde±x. to_chars writes the same
    // digits as printf's "%.17e" but always with a point, whatever locale the C
    // library is in (Qt puts it in the user's at start-up).
    char buffer[48];
    // The longest result has 25 characters, so the conversion cannot run out of room. The last
    // byte is held back for the terminator that atoi needs.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, 17);
    *written.ptr = '\0';
    const char *read = buffer;
    const bool negative = *read == '-';
    if (negative)
        ++read;
    std::string digits;
    // Dropping the point leaves 18 bare digits; integerDigits then records where the point
    // belongs. For 1234.5 the exponent is 3, so four digits stand before it.
    for (; *read != 'e'; ++read) {
        if (*read != '.')
            digits += *read;
    }
    const int exponent = std::atoi(read + 1);
    const QString sign = negative ? QStringLiteral("-") : QString();

    int integerDigits = exponent + 1;
    if (value == 0)
        integerDigits = 1;
    if (integerDigits > 18) {
        // Beyond the fixed-point form: the significant digits with an exponent.
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        QString text = sign + QLatin1Char(digits[0]);
        if (digits.size() > 1)
            text += decimalSeparator + QString::fromLatin1(digits.substr(1));
        return text + QLatin1Char('E') + QString::number(exponent);
    }
    // For 0.05 the exponent is -2 and integerDigits is -1, so two zeros go in front and the digits
    // read 005, with the point after the first.
    if (integerDigits < 1) {
        digits.insert(0, std::size_t(1 - integerDigits), '0');
        integerDigits = 1;
    }
    // Guarantees that the third decimal read below exists; numbers with 16 to 18 integer digits
    // need the extra zeros.
    if (digits.size() < std::size_t(integerDigits) + 3)
        digits.resize(std::size_t(integerDigits) + 3, '0');

    // Cut after the hundredths; a third decimal of 5 or more rounds the magnitude up.
    std::string kept = digits.substr(0, std::size_t(integerDigits) + 2);
    // The decision rests on the stored value, not the typed one: 1.005 is held as
    // 1.00499999999999989 and gives 1.00, while 0.125 is exact and gives 0.13.
    if (digits[std::size_t(integerDigits) + 2] >= '5') {
        std::size_t position = kept.size();
        // Nines turn to zero while the carry moves left. For 9.996, kept goes from 999 to 000,
        // then gains a leading 1 and one more integer digit, giving 10.00.
        while (position > 0 && kept[position - 1] == '9')
            kept[--position] = '0';
        if (position == 0) {
            kept.insert(kept.begin(), '1');
            ++integerDigits;
        } else {
            ++kept[position - 1];
        }
    }
    std::string integerPart = kept.substr(0, std::size_t(integerDigits));
    const std::string decimals = kept.substr(std::size_t(integerDigits));
    const std::size_t firstSignificant = integerPart.find_first_not_of('0');
    integerPart = firstSignificant == std::string::npos ? "0" : integerPart.substr(firstSignificant);

    // Tested after rounding, so -0.004 comes out as 0.00 without a sign.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (zero ? QString() : sign) + QString::fromLatin1(integerPart) + decimalSeparator
        + QString::fromLatin1(decimals);
}

QString formatFixed2(double value)
{
    return formatFixed2(value, QLocale().decimalPoint());
}

std::optional<unsigned char> toAnsi(QChar character)
{
    const char16_t code = character.unicode();
    // In these ranges the code page and Unicode share the same numbers. The control codes from
    // 0x80 to 0x9F fall through to the table and find no match.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<unsigned char>(code);
    // The printable characters Windows-1252 keeps in 0x80 to 0x9F; 0 where it has none.
    static constexpr char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // The index is the offset from 0x80: U+0160 stands at index 10 and gives 0x8A, which
    // isAnsiLetter counts as a letter.
    for (int index = 0; index < 32; ++index) {
        if (high[index] != 0 && high[index] == code)
            return static_cast<unsigned char>(0x80 + index);
    }
    return std::nullopt;
}

bool isAnsiLetter(unsigned char character)
{
    // The letter e counts too, so Edit1KeyPress discards it although parseFloat accepts it as an
    // exponent mark.
    if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z'))
        return true;
    // Below 0xC0 the non-ASCII letters are scattered among signs and punctuation, so they are
    // listed one by one.
    switch (character) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
    case 0x9F: // Ÿ
    case 0xAA: // ª
    case 0xB5: // µ
    case 0xBA: // º
        return true;
    default:
        break;
    }
    // À to ÿ without the multiplication and division signs.
    return character >= 0xC0 && character != 0xD7 && character != 0xF7;
}
