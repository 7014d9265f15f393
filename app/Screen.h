#pragma once

#include <QCursor>
#include <map>

// Screen cursor ids in use.
enum CursorId : int { crDefault = 0, crHourGlass = -11, crMalet = 5, crMaletDown = 6 };

// The process-wide current cursor and the registry of cursors by id. While the
// current id is not crDefault its cursor replaces the own cursor of every control
// in all the program's windows; an id without a cursor shows the arrow.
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

private:
    Screen();
    void apply();

    int current = crDefault;
    std::map<int, QCursor> cursors;
};
