/*
 * Parses text to a signed 32-bit integer in one left-to-right pass: blanks, sign, base prefix,
 * digits. Each failure leaves through notAnInteger, which throws with the whole original text, so
 * no partial value is returned.
 */
#include "game/IntegerText.h"

#include "platform/AppError.h"

#include <cstdint>

namespace {

[[noreturn]] void notAnInteger(const QString &text)
{
    throw AppError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}

// Returns 0 to 15, or -1 for any other character; decimal callers must also reject results above
// 9.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

int StrToInt(const QString &text)
{
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end && text[at] == QLatin1Char(' '))
        ++at;

    bool negative = false;
    if (at < end && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }

    bool hex = false;
    if (at < end && (text[at] == QLatin1Char('$') || text[at] == QLatin1Char('x') || text[at] == QLatin1Char('X'))) {
        hex = true;
        ++at;
    } else if (at + 1 < end && text[at] == QLatin1Char('0')
               && (text[at + 1] == QLatin1Char('x') || text[at + 1] == QLatin1Char('X'))) {
        hex = true;
        at += 2;
    }

    // Stops empty text, blanks alone, a lone sign or a bare prefix such as "0x", which would
    // otherwise yield 0.
    if (at == end)
        notAnInteger(text);

    // The magnitude is gathered in 64 bits and checked after every digit, so no
    // length of text can overflow it.
    std::uint64_t magnitude = 0;
    // Negative decimals may reach one further, so "-2147483648" passes while "2147483648" is
    // refused.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; at < end; ++at) {
        const int digit = hexDigit(text[at]);
        if (digit < 0 || (!hex && digit > 9))
            notAnInteger(text);
        magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
        if (magnitude > limit)
            notAnInteger(text);
    }

    // Hexadecimal values are a 32-bit pattern; the sign negates that pattern.
    std::uint32_t pattern = std::uint32_t(magnitude);
    // Unsigned subtraction wraps without overflow: "-$1" gives FFFFFFFF, which is -1.
    if (negative)
        pattern = 0u - pattern;
    return std::int32_t(pattern);
}
