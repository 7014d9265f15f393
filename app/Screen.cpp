#include "app/Screen.h"

#include "app/Form.h"

#include <QApplication>
#include <QVariant>

namespace {

// A control wearing the screen cursor keeps its own one here, to get it back.
constexpr char wearsScreenCursor[] = "kirmesWearsScreenCursor";
constexpr char ownCursor[] = "kirmesOwnCursor";

// The client area of a program window: a form's area below its menu bar, the
// whole of any other dialog. Menus and hints are no client areas.
QWidget *clientAreaOf(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window))
        return form->client();
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog ? window : nullptr;
}

void wear(QWidget *control, const QCursor &cursor)
{
    if (!control->property(wearsScreenCursor).toBool()) {
        control->setProperty(wearsScreenCursor, true);
        control->setProperty(ownCursor, control->testAttribute(Qt::WA_SetCursor) ? QVariant(control->cursor())
                                                                                 : QVariant());
    }
    control->setCursor(cursor);
}

void takeOff(QWidget *control)
{
    if (!control->property(wearsScreenCursor).toBool())
        return;
    const QVariant own = control->property(ownCursor);
    if (own.isValid())
        control->setCursor(own.value<QCursor>());
    else
        control->unsetCursor();
    control->setProperty(wearsScreenCursor, QVariant());
    control->setProperty(ownCursor, QVariant());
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

void Screen::dressWindow(QWidget *window) const
{
    QWidget *area = clientAreaOf(window);
    if (!area)
        return;
    QList<QWidget *> controls = area->findChildren<QWidget *>();
    controls.prepend(area);
    const QCursor cursor = cursorFor(current);
    for (QWidget *control : std::as_const(controls)) {
        // A window owned by this one (a form owned by another) has a client area of its own.
        if (control->window() != area->window())
            continue;
        if (current == crDefault)
            takeOff(control);
        else
            wear(control, cursor);
    }
}

void Screen::apply() const
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        dressWindow(window);
}
