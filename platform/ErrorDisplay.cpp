#include "platform/ErrorDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

QString applicationTitle(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    return applicationTitle(QCoreApplication::applicationFilePath());
}

namespace {
bool boxShowing = false;
// The errors that came while a box was up, shown after it in the order they came.
QStringList waiting;
QString showing;

void runBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    box.exec();
}
} // namespace

namespace ErrorDisplay {

QString errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void show(const QString &message)
{
    const QString text = errorText(message);
    if (boxShowing) {
        // The same text again (a timer's error repeated) is shown once.
        if (text != showing && !waiting.contains(text))
            waiting.append(text);
        return;
    }
    boxShowing = true;
    showing = text;
    for (;;) {
        runBox(QMessageBox::Critical, showing);
        if (waiting.isEmpty())
            break;
        showing = waiting.takeFirst();
    }
    showing.clear();
    boxShowing = false;
}

bool isShowing()
{
    return boxShowing;
}

} // namespace ErrorDisplay

void showMessage(const QString &text)
{
    runBox(QMessageBox::NoIcon, text);
}
