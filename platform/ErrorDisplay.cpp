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
// A box to show: the error box (error icon) or the plain message dialog (none).
struct Box
{
    QMessageBox::Icon icon;
    QString text;
    bool operator==(const Box &) const = default;
};

bool boxShowing = false;
// The boxes that came while a box was up, shown after it in the order they came.
QList<Box> waiting;
Box showing;

void runBox(const Box &shown)
{
    QMessageBox box(shown.icon, applicationTitle(), shown.text, QMessageBox::Ok);
    // Texts from outside (a scheduler's printer name) are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Shows the box, or, while another box is up, queues it behind that one.
void showInTurn(const Box &box)
{
    if (boxShowing) {
        // The same box again (a timer's error repeated) is shown once.
        if (!(box == showing) && !waiting.contains(box))
            waiting.append(box);
        return;
    }
    boxShowing = true;
    showing = box;
    for (;;) {
        runBox(showing);
        if (waiting.isEmpty())
            break;
        showing = waiting.takeFirst();
    }
    showing = {};
    boxShowing = false;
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
    showInTurn({QMessageBox::Critical, errorText(message)});
}

bool isShowing()
{
    return boxShowing;
}

} // namespace ErrorDisplay

void showMessage(const QString &text)
{
    showInTurn({QMessageBox::NoIcon, text});
}
