#include "platform/ErrorDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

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
    if (boxShowing)
        return;
    boxShowing = true;
    runBox(QMessageBox::Critical, errorText(message));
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
