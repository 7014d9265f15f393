#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that comes up while a test runs and remembers its
// title, icon and text, so tests can check what the user would have read.
class ErrorBoxCatcher : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        int buttons;
    };

    ErrorBoxCatcher()
    {
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [this] {
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                auto *box = qobject_cast<QMessageBox *>(window);
                if (!box || !box->isVisible())
                    continue;
                boxes.push_back({box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())});
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->close();
            }
        });
        timer.start();
    }

    QList<Box> boxes;

private:
    QTimer timer;
};
