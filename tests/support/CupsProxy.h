#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

// A misbehaving print scheduler for the print tests: cups_proxy, built beside
// them, in front of the test's private scheduler, in one of its modes. It
// listens where it is told, or on a socket in a folder of its own (socket), and
// ends with the object.
class CupsProxy
{
public:
    CupsProxy(const QString &scheduler, const QString &mode, const QStringList &options = {},
              const QString &listen = {})
        : socket(listen.isEmpty() ? folder.path() + QStringLiteral("/proxy.sock") : listen)
    {
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/cups_proxy"),
                      QStringList{socket, scheduler, mode} + options);
    }
    ~CupsProxy()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    CupsProxy(const CupsProxy &) = delete;
    CupsProxy &operator=(const CupsProxy &) = delete;

    // Whether the proxy has said the line within the time, while events are handled.
    bool said(const QString &line, int waitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            output += QString::fromUtf8(process.readAllStandardOutput());
            if (output.split(QLatin1Char('\n')).contains(line))
                return true;
            QTest::qWait(10);
        } while (clock.elapsed() < waitMs && process.state() != QProcess::NotRunning);
        output += QString::fromUtf8(process.readAllStandardOutput());
        return output.split(QLatin1Char('\n')).contains(line);
    }
    // Lets a held answer go (the modes that hold one wait for this signal).
    void letGo() { ::kill(pid_t(process.processId()), SIGUSR1); }
    // How many lines the proxy has said that begin so.
    int count(const QString &start)
    {
        said(QString(), 0);
        int lines = 0;
        for (const QString &line : output.split(QLatin1Char('\n')))
            lines += line.startsWith(start);
        return lines;
    }

    QTemporaryDir folder;
    QString socket;
    QProcess process;
    QString output;
};
