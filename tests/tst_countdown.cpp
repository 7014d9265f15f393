#include "forms/Countdown.h"

#include <QtTest>

class CountdownTest : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void fullStopSeparator();
    void localeSeparators_data();
    void localeSeparators();
    void daylightSavingChangeChangesNothing();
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

    QTest::newRow("two days before, afternoon") << 2005 << 10 << 19 << 15 << 0 << 0 << 0 << "noch 1 Tage und 09:00:00 h";
    QTest::newRow("day before, midnight") << 2005 << 10 << 20 << 0 << 0 << 0 << 0 << "noch 1 Tage und 00:00:00 h";
    QTest::newRow("one second left") << 2005 << 10 << 20 << 23 << 59 << 59 << 0 << "noch 0 Tage und 00:00:01 h";
    QTest::newRow("last millisecond is cut") << 2005 << 10 << 20 << 23 << 59 << 59 << 999 << "noch 0 Tage und 00:00:00 h";
    QTest::newRow("the start") << 2005 << 10 << 21 << 0 << 0 << 0 << 0 << "noch 0 Tage und 00:00:00 h";
    QTest::newRow("just after the start") << 2005 << 10 << 21 << 0 << 0 << 0 << 1 << "noch 0 Tage und 00:00:00 h";
    QTest::newRow("after the start counts up") << 2005 << 10 << 22 << 10 << 30 << 15 << 250 << "noch 1 Tage und 10:30:15 h";
    QTest::newRow("new year after") << 2006 << 1 << 1 << 12 << 0 << 0 << 0 << "noch 72 Tage und 12:00:00 h";
    QTest::newRow("hundred days before") << 2005 << 7 << 13 << 0 << 0 << 0 << 0 << "noch 100 Tage und 00:00:00 h";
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
    QCOMPARE(CountdownText(now, FairStart, QLocale(QLocale::German, QLocale::Germany)), text);
}

void CountdownTest::fullStopSeparator()
{
    // Finnish writes times as 9.00.00.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QCOMPARE(timeSeparator(finnish), QStringLiteral("."));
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

void CountdownTest::daylightSavingChangeChangesNothing()
{
    // The clocks in Germany went back on 30 October 2005 at 03:00; the countdown
    // is taken on the calendar, so the extra hour does not show.
    qputenv("TZ", "Europe/Berlin");
    const LocalDateTime before = makeLocalDateTime(2005, 10, 31, 12);
    QCOMPARE(CountdownText(before, FairStart, QLocale::c()), QStringLiteral("noch 10 Tage und 12:00:00 h"));
    const LocalDateTime spring = makeLocalDateTime(2005, 3, 26, 12);
    QCOMPARE(CountdownText(spring, FairStart, QLocale::c()), QStringLiteral("noch 208 Tage und 12:00:00 h"));
}

QTEST_APPLESS_MAIN(CountdownTest)
#include "tst_countdown.moc"
