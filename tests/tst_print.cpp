// Prints the handout through a private CUPS scheduler with a PDF queue
// (tests/cups/cupsd-start, run by CTest before this test) and reads the PDF that
// comes out the way a user would see it.

#include "support/ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "printing/MapPrint.h"
#include "windows/MapWindow.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString state()
{
    return qEnvironmentVariable("KIRMES_CUPS");
}

QString socketPath()
{
    return state() + QStringLiteral("/cups.sock");
}

// Runs a CUPS command against the private scheduler, trying again for a few
// seconds when the scheduler turns the connection away for a moment.
QString run(const QString &program, const QStringList &arguments)
{
    for (int attempt = 1;; ++attempt) {
        QProcess process;
        process.start(program, arguments);
        const bool done = process.waitForFinished(60000) && process.exitCode() == 0;
        if (done)
            return QString::fromUtf8(process.readAllStandardOutput());
        if (attempt == 20) {
            qWarning() << program << arguments << process.readAllStandardError();
            return QString::fromUtf8(process.readAllStandardOutput());
        }
        QThread::msleep(200);
    }
}

QStringList printedFiles()
{
    return QDir(state() + QStringLiteral("/pdf")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
}

// One printed line as pdftotext reads it: its words joined by blanks, its box in points.
struct PrintedLine
{
    QString text;
    int words;
    double left, top, bottom;
};

QList<PrintedLine> printedLines(const QString &pdf)
{
    QList<PrintedLine> lines;
    QProcess pdftotext;
    pdftotext.setStandardErrorFile(QProcess::nullDevice());
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(60000);
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes box = xml.attributes();
        const double left = box.value(QLatin1String("xMin")).toDouble();
        const double top = box.value(QLatin1String("yMin")).toDouble();
        const double bottom = box.value(QLatin1String("yMax")).toDouble();
        const QString word = xml.readElementText();
        // Words of one line share their box's bottom; pdftotext gives them left to right.
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const PrintedLine &seen) { return qAbs(seen.bottom - bottom) < 0.5; });
        if (line == lines.end()) {
            lines.push_back({word, 1, left, top, bottom});
        } else {
            line->text += QLatin1Char(' ') + word;
            ++line->words;
        }
    }
    std::sort(lines.begin(), lines.end(), [](const PrintedLine &a, const PrintedLine &b) { return a.top < b.top; });
    return lines;
}

// A queue like Kirmes-PDF: the cups-pdf driver, the private scheduler's PDF device.
void addQueue(const QString &name)
{
    QFile device(state() + QStringLiteral("/device"));
    QVERIFY(device.open(QIODevice::ReadOnly));
    const QString uri = QString::fromUtf8(device.readAll()).trimmed();
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-p"), name, QStringLiteral("-E"),
                                    QStringLiteral("-v"), uri, QStringLiteral("-P"),
                                    QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
}

// The cups-pdf queue prints on the whole sheet (its imageable area is the full
// page), so the printable area's corner is the sheet's corner.
const QPoint printableOrigin(0, 0);

constexpr double pointsPerPixel = 72.0 / 300.0;

} // namespace

class PrintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutDefaultPrinterNothingIsPrinted();
    void handoutIsPrintedOnTheDefaultPrinter();
    void printerKeepsTheDefaultOfItsFirstUse();
    void queueThatRefusesJobsIsAnInvalidPrinter();
    void usersOwnDefaultPrinterCounts_data();
    void usersOwnDefaultPrinterCounts();

private:
    std::unique_ptr<MapWindow> form;
};

void PrintTest::initTestCase()
{
    if (state().isEmpty())
        QFAIL("needs the private CUPS scheduler that CTest starts (KIRMES_CUPS): run it through ctest");
    QVERIFY2(QFile::exists(socketPath()), "the private CUPS scheduler is not running");
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("Kirmes-PDF"));
    QVERIFY(printedFiles().isEmpty());
    form = std::make_unique<MapWindow>();
    form->showModeless();
}

// The program's printer binds to the default printer at its first use: a click
// while there is none binds nothing, and the next click finds the new default.
void PrintTest::withoutDefaultPrinterNothingIsPrinted()
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-x"), QStringLiteral("Kirmes-PDF")});
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    Screen::instance().setCursor(crMalet);

    ErrorBoxCatcher catcher;
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt."));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(Screen::instance().cursor(), int(crMalet));
    QVERIFY(!form->printing());
    QVERIFY(printedFiles().isEmpty());
    Screen::instance().setCursor(crDefault);

    addQueue(QStringLiteral("Kirmes-PDF"));
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-d"), QStringLiteral("Kirmes-PDF")});
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("Kirmes-PDF"));
}

void PrintTest::handoutIsPrintedOnTheDefaultPrinter()
{
    Screen::instance().setCursor(crMalet);

    // A click that arrives while the handout is on its way is refused.
    int cursorWhilePrinting = crDefault;
    ErrorBoxCatcher catcher;
    QTimer whilePrinting;
    connect(&whilePrinting, &QTimer::timeout, this, [&] {
        // Once the document has begun, the hourglass shows.
        if (!form->printing() || Screen::instance().cursor() != crHourGlass || cursorWhilePrinting != crDefault)
            return;
        cursorWhilePrinting = Screen::instance().cursor();
        form->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    whilePrinting.start(0);
    // The click returns at once; the handout goes on while the windows answer.
    form->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QVERIFY(form->printing());
    QTRY_VERIFY_WITH_TIMEOUT(!form->printing(), 30000);
    whilePrinting.stop();
    QCOMPARE(cursorWhilePrinting, int(crHourGlass));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Druckvorgang läuft."));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QVERIFY(!form->printing());

    // The job leaves the queue once its PDF file is written.
    QTRY_VERIFY_WITH_TIMEOUT(!printedFiles().isEmpty()
                                 && run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-o")})
                                        .trimmed()
                                        .isEmpty(),
                             60000);
    QCOMPARE(printedFiles().size(), 1);
    const QString sheet = state() + QStringLiteral("/pdf/") + printedFiles().first();
    // The scheduler keeps the document as the program handed it over.
    const QStringList jobFiles = QDir(state() + QStringLiteral("/spool")).entryList({QStringLiteral("d*-001")});
    QCOMPARE(jobFiles.size(), 1);
    const QString handedOver = state() + QStringLiteral("/spool/") + jobFiles.first();

    QVERIFY(run(QStringLiteral("pdfinfo"), {sheet}).contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
    const QString document = run(QStringLiteral("pdfinfo"), {handedOver});
    QVERIFY(document.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
    QVERIFY2(document.contains(QRegularExpression(QStringLiteral("Title: *\n"))), "the document has a name");

    // The fourteen texts, top to bottom as the layout places them, each at x = 100
    // and its y from the printable area's corner, one line never over the next
    // (only the rule lies partly under the title, 20 pixels lower).
    QList<MapPrintText> expected(MapPrintLayout().begin(), MapPrintLayout().end());
    std::sort(expected.begin(), expected.end(), [](const MapPrintText &a, const MapPrintText &b) { return a.y < b.y; });
    const QList<PrintedLine> lines = printedLines(handedOver);
    QCOMPARE(lines.size(), expected.size());
    const double topOffset = lines[0].top - (printableOrigin.y() + expected[0].y) * pointsPerPixel;
    QVERIFY(qAbs(topOffset) < 3);
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].text, expected[i].text.simplified());
        QVERIFY(qAbs(lines[i].left - (printableOrigin.x() + MapPrintLeft) * pointsPerPixel) < 1.5);
        QVERIFY(qAbs(lines[i].top - topOffset - (printableOrigin.y() + expected[i].y) * pointsPerPixel) < 0.3);
        if (i > 1)
            QVERIFY2(lines[i - 1].bottom <= lines[i].top, qPrintable(lines[i].text));
    }

    // On the printed sheet the fonts have been converted and their characters can
    // no longer be read back, but every line with letters stands where it was
    // handed over, with its number of words. The rule of underscores is the one
    // line whose conversion leaves nothing to find.
    const QList<PrintedLine> printed = printedLines(sheet);
    QCOMPARE(printed.size(), lines.size() - 1);
    for (int i = 0, j = 0; i < printed.size(); ++i, ++j) {
        if (lines[j].text.startsWith(QLatin1Char('_')))
            ++j;
        QCOMPARE(printed[i].words, lines[j].words);
        QVERIFY(qAbs(printed[i].top - lines[j].top) < 1.5);
        QVERIFY(qAbs(printed[i].left - lines[j].left) < 1.5);
    }

    // The map: one picture, the map drawn for print, stretched over 7 x 4 inches
    // with more than 300 of its pixels an inch, in the job as handed over and on
    // the printed sheet ...
    for (const QString &file : {handedOver, sheet}) {
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .mid(2);
        QCOMPARE(images.size(), 1);
        const QStringList columns = images[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int width = columns.value(3).toInt();
        const int height = columns.value(4).toInt();
        QVERIFY2(width >= 2100, qPrintable(QStringLiteral("%1: the map is %2 x %3 pixels").arg(file).arg(width).arg(height)));
        QCOMPARE(QSize(width, height), QSize(2233, 1323));
        QVERIFY(qAbs(columns.value(12).toDouble() - width / 7.0) < 1);
        QVERIFY(qAbs(columns.value(13).toDouble() - height / 4.0) < 1);
    }

    // ... between the programme and the directions, from x 100: at 75 dpi a
    // quarter of the printer's pixels.
    const QString raster = state() + QStringLiteral("/sheet");
    QProcess pdftoppm;
    pdftoppm.setStandardErrorFile(QProcess::nullDevice());
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-gray"),
                                                QStringLiteral("-singlefile"), sheet, raster});
    QVERIFY(pdftoppm.waitForFinished(60000));
    const QImage page(raster + QStringLiteral(".pgm"));
    QVERIFY(!page.isNull());
    QRect inked;
    const QPoint origin = printableOrigin;
    for (int y = (origin.y() + 720) / 4; y < (origin.y() + 2190) / 4; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                inked |= QRect(x, y, 1, 1);
    const QRect map = MapPrintMapRect.translated(origin);
    QVERIFY2(qAbs(inked.left() - map.left() / 4) <= 1 && qAbs(inked.right() - map.right() / 4) <= 1
                 && qAbs(inked.bottom() - map.bottom() / 4) <= 1 && inked.top() >= map.top() / 4 - 1
                 && inked.top() < map.top() / 4 + 30,
             qPrintable(QStringLiteral("ink at %1,%2 %3x%4").arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())));
}

// A default chosen after the first printout does not move the program's printer:
// the new default refuses every job, and the handout still comes out.
void PrintTest::printerKeepsTheDefaultOfItsFirstUse()
{
    addQueue(QStringLiteral("Kirmes-Neu"));
    run(QStringLiteral("cupsreject"), {QStringLiteral("-h"), socketPath(), QStringLiteral("Kirmes-Neu")});
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-d"), QStringLiteral("Kirmes-Neu")});
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("Kirmes-Neu"));

    ErrorBoxCatcher catcher;
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form->printing(), 30000);
    QCOMPARE(catcher.boxes.size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(printedFiles().size() == 2
                                 && run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-o")})
                                        .trimmed()
                                        .isEmpty(),
                             60000);
    const QString done = run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-W"),
                                                        QStringLiteral("completed"), QStringLiteral("-o")});
    QCOMPARE(done.count(QRegularExpression(QStringLiteral("^Kirmes-PDF-"), QRegularExpression::MultilineOption)), 2);

    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-d"), QStringLiteral("Kirmes-PDF")});
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-x"), QStringLiteral("Kirmes-Neu")});
}

void PrintTest::queueThatRefusesJobsIsAnInvalidPrinter()
{
    run(QStringLiteral("cupsreject"), {QStringLiteral("-h"), socketPath(), QStringLiteral("Kirmes-PDF")});
    Screen::instance().setCursor(crMalet);
    ErrorBoxCatcher catcher;
    form->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Ausgewählter Drucker ist ungültig."));
    QCOMPARE(Screen::instance().cursor(), int(crMalet));
    QVERIFY(!form->printing());
    run(QStringLiteral("cupsaccept"), {QStringLiteral("-h"), socketPath(), QStringLiteral("Kirmes-PDF")});
    Screen::instance().setCursor(crDefault);
}

void PrintTest::usersOwnDefaultPrinterCounts_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("lpoptions");

    QTest::newRow("LPDEST") << QByteArray("LPDEST") << QByteArray();
    QTest::newRow("PRINTER") << QByteArray("PRINTER") << QByteArray();
    QTest::newRow("lpoptions") << QByteArray() << QByteArray("Dest Kirmes-PDF\nDefault Gibt-es-nicht/Kopie\n");
}

// The user's own default printer (as lp finds it) comes before the scheduler's:
// one the scheduler does not know is an invalid printer, never a fallback.
void PrintTest::usersOwnDefaultPrinterCounts()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, lpoptions);
    const QString folder = state() + QStringLiteral("/.cups");
    auto restore = qScopeGuard([&] {
        if (!variable.isEmpty())
            qunsetenv(variable.constData());
        QDir(folder).removeRecursively();
    });
    if (!variable.isEmpty())
        qputenv(variable.constData(), "Gibt-es-nicht");
    if (!lpoptions.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/lpoptions"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lpoptions);
    }
    // A map window of its own, bound to no printer yet.
    MapWindow map;
    map.showModeless();
    const qsizetype printedBefore = printedFiles().size();
    ErrorBoxCatcher catcher;
    map.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 10000);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Ausgewählter Drucker ist ungültig."));
    QVERIFY(!map.printing());
    QCOMPARE(printedFiles().size(), printedBefore);
}

int main(int argc, char *argv[])
{
    // Qt's printing and libcups talk to the private scheduler only; a user's own
    // default printer settings do not count.
    if (!state().isEmpty()) {
        qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
        qputenv("HOME", state().toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }
    Application app(argc, argv);
    PrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print.moc"
