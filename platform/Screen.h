#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <unordered_map>

// Screen cursor ids in use.
enum CursorId : int { crDefault = 0, crHourGlass = -11, crMalet = 5, crMaletDown = 6 };

// The process-wide current cursor and the registry of cursors by id. While the
// current id is not crDefault its cursor replaces the own cursor of every control
// in the client areas of all the program's windows; title bars, borders, menu
// bars and menus keep the system's cursors. An id without a cursor shows the arrow.
class Screen
{
public:
    static Screen &instance();

    int cursor() const { return current; }
    void setCursor(int id);

    // Registering under a taken id replaces (and releases) the earlier cursor.
    void registerCursor(int id, const QCursor &cursor);
    bool isRegistered(int id) const;
    QCursor cursorFor(int id) const;

    // Puts the current screen cursor on a window's client area; called for every
    // window as it is shown, so that one opened meanwhile wears it as well.
    void dressWindow(QWidget *window);

private:
    Screen();
    void apply();

    // The controls that wear the screen cursor, each with its own one to get back.
    struct Worn
    {
        QPointer<QWidget> control;
        std::optional<QCursor> own;
    };

    int current = crDefault;
    std::map<int, QCursor> cursors;
    std::unordered_map<QWidget *, Worn> worn;
};
