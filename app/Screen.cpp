#include "app/Screen.h"

#include <QGuiApplication>

Screen &Screen::instance()
{
    static Screen screen;
    return screen;
}

Screen::Screen()
{
    cursors.emplace(crHourGlass, QCursor(Qt::WaitCursor));
}

void Screen::setCursor(int id)
{
    current = id;
    apply();
}

void Screen::registerCursor(int id, const QCursor &cursor)
{
    cursors.insert_or_assign(id, cursor);
    if (id == current)
        apply();
}

bool Screen::isRegistered(int id) const
{
    return cursors.count(id) != 0;
}

QCursor Screen::cursorFor(int id) const
{
    const auto found = cursors.find(id);
    return found == cursors.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

void Screen::apply()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (current != crDefault)
        QGuiApplication::setOverrideCursor(cursorFor(current));
}
