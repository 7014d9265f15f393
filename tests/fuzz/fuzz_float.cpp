// The calculator's text-to-number conversion and its "%.2f" formatting against
// a plain reference on the same input. The first byte picks the decimal
// separator, the rest is the text as UTF-8; the first eight bytes also serve
// as a raw double for the formatter, so NaN, infinities and huge values come by.

#include "windows/DrinkAmounts.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The grammar written out as a pattern, the value left to strtod in the C locale.
std::optional<double> referenceParse(const QString &text, const QString &separator)
{
    const QString sep = QRegularExpression::escape(separator);
    const QRegularExpression number(QRegularExpression::anchoredPattern(
        QStringLiteral(" *([+-]?)([0-9]*)(?:(%1)([0-9]*))?(?:[eE]([+-]?[0-9]+))? *").arg(sep)));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString integer = match.captured(2);
    const bool hasSeparator = match.capturedLength(3) > 0;
    if (integer.isEmpty() && !hasSeparator)
        return std::nullopt;
    QString plain = match.captured(1) + (integer.isEmpty() ? QStringLiteral("0") : integer);
    if (hasSeparator)
        plain += QLatin1Char('.') + match.captured(4);
    if (match.capturedLength(5) > 0)
        plain += QLatin1Char('e') + match.captured(5);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const double value = strtod_l(plain.toLatin1().constData(), nullptr, cLocale);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

void checkFormat(double value, const QString &separator)
{
    const QString text = formatFixed2(value, separator);
    if (!std::isfinite(value)) {
        if (text != QLatin1String(std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF")))
            std::abort();
        return;
    }
    // Below 10^18 the fixed form has exactly two decimals.
    if (std::fabs(value) < 1e18) {
        const qsizetype at = text.lastIndexOf(separator);
        if (at < 0 || text.size() - at - separator.size() != 2 || text.contains(QLatin1Char('E')))
            std::abort();
    }
    // The text reads back as the value within half a hundredth, give or take the
    // 18 significant digits it is first taken to and the rounding of the read.
    const std::optional<double> back = parseFloat(text, separator);
    if (!back)
        std::abort();
    if (std::fabs(*back - value) > 0.005 + 2e-16 * std::fabs(value))
        std::abort();
    // A zero shows no sign.
    if (*back == 0 && text.startsWith(QLatin1Char('-')))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString separator = data[0] & 1 ? QStringLiteral(",") : QStringLiteral(".");
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const std::optional<double> parsed = parseFloat(text, separator);
    const std::optional<double> expected = referenceParse(text, separator);
    if (parsed.has_value() != expected.has_value())
        std::abort();
    if (parsed) {
        if (std::memcmp(&*parsed, &*expected, sizeof(double)) != 0)
            std::abort();
        checkFormat(*parsed, separator);
        for (const double amount : CalculateAmounts(*parsed))
            checkFormat(amount, separator);
    }

    if (size >= 9) {
        double raw;
        std::memcpy(&raw, data + 1, sizeof raw);
        checkFormat(raw, separator);
    }
    return 0;
}
