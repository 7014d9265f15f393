#include "platform/Screen.h"

#include "platform/Dialog.h"
#include "platform/Form.h"

#include <QApplication>

namespace {

// The client area of a program window: a form's area below its menu bar, the
// whole of a dialog. Menus and hints are no client areas.
QWidget *clientAreaOf(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window))
        return form->client();
    if (auto *dialog = qobject_cast<Dialog *>(window))
        return dialog->client();
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog ? window : nullptr;
}

} // namespace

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

void Screen::dressWindow(QWidget *window)
{
    QWidget *area = clientAreaOf(window);
    if (!area || current == crDefault)
        return;
    QList<QWidget *> controls = area->findChildren<QWidget *>();
    controls.prepend(area);
    const QCursor cursor = cursorFor(current);
    for (QWidget *control : std::as_const(controls)) {
        // A window owned by this one (a form owned by another) has a client area of its own.
        if (control->window() != area->window())
            continue;
        Worn &entry = worn[control];
        // An entry whose control has gone belongs to no one (its address may be taken anew).
        if (!entry.control) {
            entry.control = control;
            entry.own = control->testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(control->cursor())
                                                                 : std::nullopt;
        }
        control->setCursor(cursor);
    }
}

void Screen::apply()
{
    if (current == crDefault) {
        // Every control gets its own cursor back.
        for (auto &[address, entry] : worn) {
            if (!entry.control)
                continue;
            if (entry.own)
                entry.control->setCursor(*entry.own);
            else
                entry.control->unsetCursor();
        }
        worn.clear();
        return;
    }
    // Hidden windows are dressed when they are shown (the application's event filter), so a
    // change of cursor, as at every strike in the game, touches only what is seen.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible())
            dressWindow(window);
}
