#pragma once

#include <QString>
#include <exception>

// The one error type of the program. Handlers never catch it: it travels up to
// the guard at the place where Qt called the program (platform/Guard.h), which
// shows its German message in the error box.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : text(std::move(message)), utf8(text.toUtf8()) {}
    const QString &message() const noexcept { return text; }
    const char *what() const noexcept override { return utf8.constData(); }

private:
    QString text;
    QByteArray utf8;
};
