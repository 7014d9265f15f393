/*
 * Checks three free functions against fixed inputs, so no result depends on when the tests run.
 * CountdownText gets a local time, FairStart and a locale, and must give the distance in days,
 * hours, minutes and seconds; timeSeparator supplies the mark between the last three. The daylight
 * saving test covers the step before that, turning a UTC instant into local time, and prints the
 * result with text() so that a mismatch is readable. That test switches the process to Berlin
 * time, while the others pass local times directly and need no zone.
 */
#include "windows/Countdown.h"

#include <QTimeZone>
#include <QtTest>

namespace {

// A local date-time as "2005-10-30T02:30:00.250".
QString text(LocalDateTime value)
{
    using namespace std::chrono;
    // floor rounds towards the past even for dates before 1970, so the remainder is a time of day
    // that is never negative.
    const local_days day = floor<days>(value);
    const year_month_day date(day);
    const hh_mm_ss time(value - day);
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(int(date.year()), 4, 10, QLatin1Char('0'))
        .arg(unsigned(date.month()), 2, 10, QLatin1Char('0'))
        .arg(unsigned(date.day()), 2, 10, QLatin1Char('0'))
        .arg(time.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(time.minutes().count(), 2, 10, QLatin1Char('0'))
        .arg(time.seconds().count(), 2, 10, QLatin1Char('0'))
        .arg(time.subseconds().count(), 3, 10, QLatin1Char('0'));
}

} // namespace

class CountdownTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by name: the slot ending in _data runs first, then its
    // partner runs once for each row.
    void examples_data();
    void examples();
    void fullStopSeparator();
    void localeSeparators_data();
    void localeSeparators();
    void localDateTimeAcrossDaylightSavingChanges_data();
    void localDateTimeAcrossDaylightSavingChanges();
};

void CountdownTest::examples_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");

    // From 19 October 15:00 to the start at 21 October 00:00 are 33 hours, which is 1 day and 9
    // hours.
    QTest::newRow("two days before, afternoon") << 2005 << 10 << 19 << 15 << 0 << 0 << 0 << "noch 1 Tage und 09:00:00 h";
    QTest::newRow("day before, midnight") << 2005 << 10 << 20 << 0 << 0 << 0 << 0 << "noch 1 Tage und 00:00:00 h";
    QTest::newRow("one second left") << 2005 << 10 << 20 << 23 << 59 << 59 << 0 << "noch 0 Tage und 00:00:01 h";
    // One millisecond is left; whole seconds are cut, not rounded, so the text already reads zero.
    QTest::newRow("last millisecond is cut") << 2005 << 10 << 20 << 23 << 59 << 59 << 999 << "noch 0 Tage und 00:00:00 h";
    QTest::newRow("the start") << 2005 << 10 << 21 << 0 << 0 << 0 << 0 << "noch 0 Tage und 00:00:00 h";
    QTest::newRow("just after the start") << 2005 << 10 << 21 << 0 << 0 << 0 << 1 << "noch 0 Tage und 00:00:00 h";
    // Past the start the distance is shown without a sign: 1 day, 10:30:15 and a quarter second
    // that is cut.
    QTest::newRow("after the start counts up") << 2005 << 10 << 22 << 10 << 30 << 15 << 250 << "noch 1 Tage und 10:30:15 h";
    // 10 days to the end of October, 30 in November, 31 in December and 1 in January make 72.
    QTest::newRow("new year after") << 2006 << 1 << 1 << 12 << 0 << 0 << 0 << "noch 72 Tage und 12:00:00 h";
    QTest::newRow("hundred days before") << 2005 << 7 << 13 << 0 << 0 << 0 << 0 << "noch 100 Tage und 00:00:00 h";
    // The clocks in Germany went forward on 27 March and back on 30 October 2005:
    // the countdown is taken on the calendar, so neither change shows.
    QTest::newRow("after the clocks went back") << 2005 << 10 << 31 << 12 << 0 << 0 << 0 << "noch 10 Tage und 12:00:00 h";
    // On the calendar 26 March 00:00 is 209 days before the start, so noon leaves 208 days and 12
    // hours. Elapsed time would be an hour less.
    QTest::newRow("before the clocks went forward") << 2005 << 3 << 26 << 12 << 0 << 0 << 0 << "noch 208 Tage und 12:00:00 h";
    // This date lies exactly 65536 days after the start, and the count keeps only the remainder of
    // a division by 65536, here 0.
    QTest::newRow("day count wraps at 65536") << 2185 << 3 << 27 << 0 << 0 << 0 << 0 << "noch 0 Tage und 00:00:00 h";
}

void CountdownTest::examples()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, ms);
    QFETCH(QString, text);
    const LocalDateTime now = makeLocalDateTime(year, unsigned(month), unsigned(day), hour, minute, second, ms);
    // The locale is named so that the colon does not depend on the settings of the machine.
    QCOMPARE(CountdownText(now, FairStart, QLocale(QLocale::German, QLocale::Germany)), text);
}

void CountdownTest::fullStopSeparator()
{
    // Finnish writes times as 9.00.00.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QCOMPARE(timeSeparator(finnish), QStringLiteral("."));
    // The same moment as the first row of examples(), so only the separators may differ.
    QCOMPARE(CountdownText(makeLocalDateTime(2005, 10, 19, 15), FairStart, finnish),
             QStringLiteral("noch 1 Tage und 09.00.00 h"));
}

void CountdownTest::localeSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ":";
    QTest::newRow("C") << QLocale::c() << ":";
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << ":";
}

void CountdownTest::localeSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, separator);
    QCOMPARE(timeSeparator(locale), separator);
}

void CountdownTest::localDateTimeAcrossDaylightSavingChanges_data()
{
    QTest::addColumn<QString>("instant"); // UTC
    QTest::addColumn<QString>("local");

    // Berlin: summer time ended on 30 October 2005 at 03:00 (01:00 UTC), when the
    // clocks went back to 02:00; it began on 27 March 2005 at 02:00 (01:00 UTC),
    // when they went forward to 03:00.
    QTest::newRow("summer time, date changes at 22:00 UTC") << "2005-10-29T22:00:00.000" << "2005-10-30T00:00:00.000";
    // One millisecond later, in the next row, the local clock reads 02:00 again.
    QTest::newRow("last millisecond of summer time") << "2005-10-30T00:59:59.999" << "2005-10-30T02:59:59.999";
    QTest::newRow("first instant of winter time") << "2005-10-30T01:00:00.000" << "2005-10-30T02:00:00.000";
    // 00:30 UTC also reads 02:30 in Berlin that night, which is why rows start from UTC, where
    // each instant is unique.
    QTest::newRow("the repeated hour") << "2005-10-30T01:30:00.250" << "2005-10-30T02:30:00.250";
    QTest::newRow("winter time") << "2005-10-30T12:00:00.000" << "2005-10-30T13:00:00.000";
    QTest::newRow("last millisecond of winter time") << "2005-03-27T00:59:59.999" << "2005-03-27T01:59:59.999";
    QTest::newRow("first instant of summer time") << "2005-03-27T01:00:00.000" << "2005-03-27T03:00:00.000";
}

void CountdownTest::localDateTimeAcrossDaylightSavingChanges()
{
    QFETCH(QString, instant);
    QFETCH(QString, local);

    // Must come before the first local QDateTime below, as the system's time functions take the
    // zone from this variable.
    qputenv("TZ", "Europe/Berlin");
    // The zone must be known to the system, or every row would pass or fail for the wrong reason.
    QVERIFY2(QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")), "no time zone data for Europe/Berlin");
    // Two hours ahead in July and one in December show that the Berlin rules are in force; a
    // fallback to UTC would give 0 and stop the test here.
    QCOMPARE(QDateTime(QDate(2005, 7, 1), QTime(12, 0)).offsetFromUtc(), 2 * 3600);
    QCOMPARE(QDateTime(QDate(2005, 12, 1), QTime(12, 0)).offsetFromUtc(), 3600);

    // The first ten characters are the date; the time starts at 11, behind the "T".
    const QDate utcDate = QDate::fromString(instant.left(10), Qt::ISODate);
    const QTime utcTime = QTime::fromString(instant.mid(11), Qt::ISODateWithMs);
    QVERIFY(utcDate.isValid() && utcTime.isValid());
    // Read explicitly as UTC, or the Berlin zone set above would shift the instant before the
    // conversion under test.
    const Instant at{std::chrono::milliseconds(QDateTime(utcDate, utcTime, QTimeZone::utc()).toMSecsSinceEpoch())};
    QCOMPARE(text(currentLocalDateTime(at)), local);
}

QTEST_APPLESS_MAIN(CountdownTest)
#include "tst_countdown.moc"
