// The game time's integer conversion against a plain reference: any text gives
// either the same number or the program's conversion error with the text in it.

#include "platform/AppError.h"
#include "game/IntegerText.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Reads the text from left to right: leading spaces, one sign, one hex prefix, then nothing but
// digits. Nothing is trimmed at the end, so "5 " has no value; nullopt means StrToInt must throw.
std::optional<int> referenceInteger(const QString &text)
{
    QString rest = text;
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    bool negative = false;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        negative = rest.front() == QLatin1Char('-');
        rest.remove(0, 1);
    }
    int base = 10;
    // The sign comes before the prefix, so "-$10" is -16. One prefix at most is taken, and a bare
    // "0x" leaves no digits and fails below.
    for (const char *prefix : {"$", "0x", "0X", "x", "X"}) {
        if (rest.startsWith(QLatin1String(prefix))) {
            base = 16;
            rest.remove(0, qsizetype(std::strlen(prefix)));
            break;
        }
    }
    if (rest.isEmpty())
        return std::nullopt;
    for (const QChar c : rest) {
        const bool decimal = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    // Leading zeros must not count toward the length limit below; the last one stays, so "000" is
    // 0.
    while (rest.size() > 1 && rest.front() == QLatin1Char('0'))
        rest.remove(0, 1);
    // Ten decimal digits fit easily in 64 bits, so the conversion cannot overflow.
    if (rest.size() > (base == 16 ? 8 : 10))
        return std::nullopt;
    const std::uint64_t magnitude = rest.toULongLong(nullptr, base);
    // Hex digits are a 32-bit pattern: "$FFFFFFFF" is -1 and "-$FFFFFFFF" is 1. Negating unsigned
    // keeps "-$80000000" defined.
    if (base == 16) {
        const std::uint32_t pattern = std::uint32_t(magnitude);
        return std::int32_t(negative ? 0u - pattern : pattern);
    }
    // Widened so that -2147483648 passes while 2147483648 is rejected.
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<int> expected = referenceInteger(text);
    try {
        const int value = StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const AppError &error) {
        // The message must quote the whole input, spaces and sign included.
        if (expected || error.message() != QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text))
            std::abort();
    }
    return 0;
}
