/*
 * Builds the German countdown line from two local date-times. The fixed start and the clock
 * reading both pass through makeLocalDateTime, so CountdownText can subtract them as plain
 * millisecond counts. The locale affects only the separator between hours, minutes and seconds.
 */
#include "windows/Countdown.h"

#include <QDateTime>

using namespace std::chrono;

LocalDateTime makeLocalDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second,
                                int millisecond)
{
    const local_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    // The time parts are added as durations, so an hour of 24 carries over to midnight of the next
    // day.
    return date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
}

const LocalDateTime FairStart = makeLocalDateTime(2005, 10, 21);

QString timeSeparator(const QLocale &locale)
{
    // The separator is whatever stands between the hour and the minute fields.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    // Text before the hour field, such as a leading AM/PM marker, is skipped. A format without an
    // h runs to its end here and leaves the separator empty.
    while (i < format.size() && format[i].toLower() != QLatin1Char('h'))
        ++i;
    while (i < format.size() && format[i].toLower() == QLatin1Char('h'))
        ++i;
    QString separator;
    // Quotes only mark literal text, so HH'h'mm yields h.
    for (; i < format.size() && format[i] != QLatin1Char('m'); ++i) {
        if (format[i] != QLatin1Char('\''))
            separator += format[i];
    }
    separator = separator.trimmed();
    return separator.isEmpty() ? QStringLiteral(":") : separator;
}

QString CountdownText(LocalDateTime now, LocalDateTime target, const QLocale &locale)
{
    const auto difference = target - now;
    const std::int64_t a = std::abs(difference.count());
    constexpr std::int64_t msPerDay = 86'400'000;
    const auto days = static_cast<std::uint16_t>(a / msPerDay);
    // For a difference of 93,784,000 ms, one day leaves 7,384,000 ms, shown as 02:03:04 with a
    // colon.
    const std::int64_t t = a % msPerDay;
    const auto two = [](std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QString separator = timeSeparator(locale);
    const QString time = two(t / 3'600'000) + separator + two(t / 60'000 % 60) + separator + two(t / 1000 % 60);
    return QStringLiteral("noch %1 Tage und %2 h").arg(days).arg(time);
}

LocalDateTime currentLocalDateTime(Instant instant)
{
    // The zone is applied here, so a clock change between now and the target does not shift the
    // countdown.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(instant.time_since_epoch().count());
    const QDate date = now.date();
    const QTime time = now.time();
    return makeLocalDateTime(date.year(), unsigned(date.month()), unsigned(date.day()), time.hour(), time.minute(),
                             time.second(), time.msec());
}
