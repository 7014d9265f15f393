// The worker of the work done ahead: each task runs once, on whichever thread
// needs it first; the application's end leaves behind no job that needs the
// application; and where no thread can be made the work is done on the spot and
// the program still shows its hub. The tests make their own application objects
// (one after another), so the test program starts without one.

#include "app/WindowSet.h"
#include "assets/Jpeg.h"
#include "controls/Picture.h"
#include "platform/AheadWorker.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Form.h"

#include <QFontDatabase>
#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

int programArgc = 1;
char **programArgv = nullptr;

int decodedPictures(QWidget *window)
{
    int count = 0;
    for (const Picture *picture : window->findChildren<Picture *>())
        count += picture->picture() && picture->picture()->isDecoded();
    return count;
}

// The program's start as main() makes it, in a process where no thread can be
// made. Returns 0 when the hub shows with its pictures, else what went wrong.
const char hubWithoutThreads[] = "--hub-without-threads";

int showHubWithoutThreads()
{
    // The process must really be unable to make a thread.
    try {
        std::thread([] {}).join();
        std::fprintf(stderr, "a thread could be started\n");
        return 10;
    } catch (const std::system_error &) {
    }
    auto worker = std::make_unique<AheadWorker>();
    if (worker->hasThread())
        return 11;
    const int before = Jpeg::decodeCount();
    startAheadOfWindows();
    if (Jpeg::decodeCount() != before)
        return 12; // nothing is decoded before it is needed
    Application app(programArgc, programArgv, std::move(worker));
    createStartupForms();
    auto *hub = Application::instance()->mainForm();
    hub->showModeless();
    if (!hub->isVisible())
        return 13;
    // Each picture as its first paint asks for it. The paint itself is left out:
    // Qt's raster painter splits large fills among threads of its own and, when
    // it cannot start one, waits for that share for ever.
    for (const Picture *picture : hub->findChildren<Picture *>())
        if (picture->picture())
            picture->picture()->image();
    if (decodedPictures(hub) != 10 || Jpeg::decodeCount() - before != 10) {
        std::fprintf(stderr, "%d pictures shown, %d decoded\n", decodedPictures(hub), Jpeg::decodeCount() - before);
        return 14;
    }
    if (QApplication::windowIcon().isNull())
        return 15;
    return 0;
}

} // namespace

class WorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTaskRunsOnceWhoeverNeedsItFirst();
    void workersMayEndInAnyOrder_data();
    void workersMayEndInAnyOrder();
    void applicationEndsWhileJobsAreQueuedAndOneRuns();
    void withoutThreadsTheHubStillShows();
};

void WorkerTest::eachTaskRunsOnceWhoeverNeedsItFirst()
{
    {
        AheadWorker worker;
        QVERIFY(worker.hasThread());
        QCOMPARE(AheadWorker::instance(), &worker);
        std::promise<void> started;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> busyRuns = 0;
        const auto busy = AheadWorker::post([&started, &busyRuns, released] {
            ++busyRuns;
            started.set_value();
            released.wait();
        });
        started.get_future().wait();
        std::atomic<int> firstRuns = 0;
        std::atomic<int> secondRuns = 0;
        std::thread::id firstRanOn;
        const auto first = AheadWorker::post([&] {
            ++firstRuns;
            firstRanOn = std::this_thread::get_id();
        });
        const auto second = AheadWorker::post([&] { ++secondRuns; });
        const AheadValue<int> failing = AheadWorker::compute<int>([]() -> int {
            throw AppError(QStringLiteral("JPEG-Fehler #42"));
        });
        // While the worker is busy, the user-interface thread needs the first
        // task: it runs it itself, at once.
        first->complete();
        QCOMPARE(firstRuns.load(), 1);
        QVERIFY(firstRanOn == std::this_thread::get_id());
        // A task under way on the worker is waited for.
        release.set_value();
        busy->complete();
        QVERIFY(busy->isDone());
        QCOMPARE(busyRuns.load(), 1);
        // The worker passes over the task already done and runs the second.
        std::promise<void> behind;
        AheadWorker::post([&behind] { behind.set_value(); });
        QCOMPARE(behind.get_future().wait_for(10s), std::future_status::ready);
        QCOMPARE(firstRuns.load(), 1);
        QCOMPARE(secondRuns.load(), 1);
        second->complete();
        QCOMPARE(secondRuns.load(), 1);
        // A job's error reaches whoever takes its result, each time.
        QVERIFY_THROWS_EXCEPTION(AppError, failing.get());
        QVERIFY_THROWS_EXCEPTION(AppError, failing.get());
    }
    QCOMPARE(AheadWorker::instance(), nullptr);

    // The worker's end waits for the job under way and drops the waiting ones,
    // which then run on the spot when needed.
    std::atomic<int> waitingRuns = 0;
    std::shared_ptr<AheadTask> underWay;
    std::shared_ptr<AheadTask> waiting;
    {
        AheadWorker worker;
        std::promise<void> started;
        underWay = AheadWorker::post([&started] {
            started.set_value();
            std::this_thread::sleep_for(50ms);
        });
        waiting = AheadWorker::post([&] { ++waitingRuns; });
        started.get_future().wait();
    }
    QVERIFY(underWay->isDone());
    QCOMPARE(waitingRuns.load(), 0);
    QVERIFY(!waiting->isDone());
    waiting->complete();
    QCOMPARE(waitingRuns.load(), 1);
    // Without a worker a job waits for the one who needs it.
    const auto alone = AheadWorker::post([&] { ++waitingRuns; });
    QVERIFY(!alone->isDone());
    alone->complete();
    QCOMPARE(waitingRuns.load(), 2);
}

void WorkerTest::workersMayEndInAnyOrder_data()
{
    // Which of the workers, numbered as they were made, ends first, second ...
    QTest::addColumn<QList<int>>("endOrder");
    QTest::newRow("latest first") << QList<int>{1, 0};
    QTest::newRow("oldest first") << QList<int>{0, 1};
    QTest::newRow("middle, latest, oldest") << QList<int>{1, 2, 0};
    QTest::newRow("oldest, latest, middle") << QList<int>{0, 2, 1};
}

void WorkerTest::workersMayEndInAnyOrder()
{
    QFETCH(QList<int>, endOrder);
    std::vector<std::unique_ptr<AheadWorker>> workers;
    std::vector<AheadWorker *> alive;
    for (int made = 0; made < endOrder.size(); ++made) {
        workers.push_back(std::make_unique<AheadWorker>());
        alive.push_back(workers.back().get());
    }
    for (int ending : endOrder) {
        alive.erase(std::find(alive.begin(), alive.end(), workers[ending].get()));
        workers[ending].reset();
        // The jobs go to the latest worker still alive, never to one that has ended.
        AheadWorker *const latest = alive.empty() ? nullptr : alive.back();
        QCOMPARE(AheadWorker::instance(), latest);
        if (!latest)
            continue;
        std::promise<std::thread::id> ran;
        AheadWorker::post([&ran] { ran.set_value(std::this_thread::get_id()); });
        auto ranOn = ran.get_future();
        QCOMPARE(ranOn.wait_for(10s), std::future_status::ready);
        QVERIFY(ranOn.get() != std::this_thread::get_id());
    }
}

void WorkerTest::applicationEndsWhileJobsAreQueuedAndOneRuns()
{
    // Qt ends the program when its font database is asked for without an
    // application object; a warning about it fails the test as well.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QGuiApplication")));
    for (int round = 0; round < 50; ++round) {
        const int before = Jpeg::decodeCount();
        auto worker = std::make_unique<AheadWorker>();
        QVERIFY(worker->hasThread());
        // A job that asks Qt's font database, running when the application ends.
        std::atomic<bool> ending = false;
        std::promise<void> started;
        AheadWorker::post([&] {
            started.set_value();
            while (!ending)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(5ms);
            QFontDatabase::families();
        });
        started.get_future().wait();
        // Queued behind it: the font configuration, the hub's pictures, then
        // (once the application exists) Qt's font list and the icons.
        startAheadOfWindows();
        {
            Application app(programArgc, programArgv, std::move(worker));
            const auto end = qScopeGuard([&] { ending = true; });
            createStartupForms();
            auto *hub = app.mainForm();
            QVERIFY(hub);
            // Every other round the worker goes on while the hub paints, and the
            // two take the pictures from each other.
            if (round % 2) {
                ending = true;
                hub->grab();
                QCOMPARE(decodedPictures(hub), 10);
                QCOMPARE(Jpeg::decodeCount() - before, 10);
            }
        }
        QVERIFY2(Jpeg::decodeCount() - before <= 10, qPrintable(QString::number(Jpeg::decodeCount() - before)));
    }
}

void WorkerTest::withoutThreadsTheHubStillShows()
{
    // A child process that may make no thread: as an unprivileged user (the
    // limit does not bind root) with a process limit of nothing. It starts this
    // program anew, so that it holds no state of this one. In the sanitizer
    // build LeakSanitizer would look for leaks at its exit from a thread of its
    // own, which that process cannot make.
    QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    asanOptions = "ASAN_OPTIONS=" + asanOptions + (asanOptions.isEmpty() ? "" : ":") + "detect_leaks=0";
    std::vector<char *> environment;
    // A desktop's platform theme (KDE's) talks to the session bus on a thread of
    // its own and cannot start without one; the child uses Qt's own theme.
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*variable, "QT_QPA_PLATFORMTHEME=", 21) != 0)
            environment.push_back(*variable);
    static char qtTheme[] = "QT_QPA_PLATFORMTHEME=";
    environment.push_back(qtTheme);
    environment.push_back(asanOptions.data());
    environment.push_back(nullptr);
    char *arguments[] = {programArgv[0], const_cast<char *>(hubWithoutThreads), nullptr};
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            const uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
                ::_exit(90);
        }
        const rlimit none = {0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            ::_exit(91);
        ::execve("/proc/self/exe", arguments, environment.data());
        ::_exit(92);
    }
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 600 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++waited)
        std::this_thread::sleep_for(100ms);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        QFAIL("the program without threads did not end within 60 seconds");
    }
    QVERIFY2(WIFEXITED(status), "the program without threads crashed");
    switch (WEXITSTATUS(status)) {
    case 90: QFAIL("could not become an unprivileged user");
    case 91: QFAIL("could not limit the processes");
    case 92: QFAIL("could not start the program anew");
    case 10: QFAIL("the process limit did not stop a thread");
    default: break;
    }
    QCOMPARE(WEXITSTATUS(status), 0);
}

int main(int argc, char **argv)
{
    programArgv = argv;
    if (argc == 2 && std::strcmp(argv[1], hubWithoutThreads) == 0)
        return showHubWithoutThreads();
    WorkerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_worker.moc"
