#pragma once

#include <QLocale>
#include <QString>
#include <chrono>

// A local calendar date with the time of day to the millisecond: no time zone,
// no daylight-saving correction, every day 86,400,000 ms long.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

LocalDateTime makeLocalDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                int second = 0, int millisecond = 0);

// The fair begins on 21 October 2005 at midnight, local time.
extern const LocalDateTime FairStart;

// The locale's time separator, read from its short time format (":" where the
// format has none).
QString timeSeparator(const QLocale &locale = QLocale());

// "noch %d Tage und %s h": whole days (modulo 65,536) and hours, minutes and
// seconds (cut, never rounded) between now and target, the same before and after.
QString CountdownText(LocalDateTime now, LocalDateTime target, const QLocale &locale = QLocale());

// A moment in time, to the millisecond, independent of any zone.
using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The local date and time the calendar shows at an instant of the system's
// clock, in the system's time zone with its daylight-saving rules; by default
// at the current instant.
LocalDateTime currentLocalDateTime(
    Instant instant = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
