#!/usr/bin/python3
"""What the X server shows, for the real-window tests.

  xprobe.py wm-name            the name the running window manager announces
                               (_NET_SUPPORTING_WM_CHECK, _NET_WM_NAME)
  xprobe.py tooltips           the number of mapped windows of type tooltip
  xprobe.py cursor             the cursor the server shows now: width, height,
                               hot spot and a digest of its pixels
  xprobe.py pixels WINDOW X,Y ...
                               the colours (#rrggbb) of those points of the
                               window, from what the screen shows there
  xprobe.py await-tooltip SECONDS
                               prints "listening", then waits until a window
                               of type tooltip is mapped (the server tells
                               each map, so a short-lived hint is not missed);
                               fails if none comes within the time
  xprobe.py top-at WINDOW X,Y  the client window (its id, 0 for none) that the
                               pointer would reach at that point of the window:
                               the topmost frame there, down to its client
  xprobe.py kind WINDOW        what the window tells the window manager it is:
                               the window it is transient for (WM_TRANSIENT_FOR,
                               its id, 0 for none) and its window types
                               (_NET_WM_WINDOW_TYPE, without the prefix, in
                               lower case, joined by commas; "-" for none)
"""
import hashlib
import sys

from Xlib import X, display
from Xlib.ext import xfixes  # noqa: F401  (registers the extension)


def wm_name(d):
    root = d.screen().root
    check = root.get_full_property(d.intern_atom('_NET_SUPPORTING_WM_CHECK'), X.AnyPropertyType)
    if not check or not check.value:
        return ''
    window = d.create_resource_object('window', check.value[0])
    name = window.get_full_property(d.intern_atom('_NET_WM_NAME'), d.intern_atom('UTF8_STRING'))
    return name.value.decode() if name else ''


def tooltips(d):
    tooltip = d.intern_atom('_NET_WM_WINDOW_TYPE_TOOLTIP')
    kind = d.intern_atom('_NET_WM_WINDOW_TYPE')
    found = 0
    pending = [d.screen().root]
    while pending:
        window = pending.pop()
        try:
            children = window.query_tree().children
        except Exception:
            continue
        for child in children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                types = child.get_full_property(kind, X.AnyPropertyType)
            except Exception:
                continue
            if types and tooltip in types.value:
                found += 1
            pending.append(child)
    return found


def cursor(d):
    d.xfixes_query_version()
    image = d.xfixes_get_cursor_image(d.screen().root)
    pixels = hashlib.md5(bytes(str(list(image.cursor_image)), 'ascii')).hexdigest()[:12]
    return f'{image.width}x{image.height} hot {image.xhot},{image.yhot} pixels {pixels}'


def pixels(d, window_id, points):
    window = d.create_resource_object('window', window_id)
    root = d.screen().root
    origin = window.translate_coords(root, 0, 0)
    colours = []
    for point in points:
        x, y = (int(v) for v in point.split(','))
        image = root.get_image(x - origin.x, y - origin.y, 1, 1, X.ZPixmap, 0xffffffff)
        b, g, r = image.data[0], image.data[1], image.data[2]
        colours.append(f'#{r:02x}{g:02x}{b:02x}')
    return ' '.join(colours)


def top_at(d, window_id, point):
    window = d.create_resource_object('window', window_id)
    root = d.screen().root
    origin = window.translate_coords(root, 0, 0)
    x, y = (int(v) for v in point.split(','))
    x, y = x - origin.x, y - origin.y
    wm_state = d.intern_atom('WM_STATE')
    current = root
    while True:
        child = current.translate_coords(root, x, y).child
        child_id = getattr(child, 'id', child)
        if not child_id:
            return 0
        if child.get_full_property(wm_state, X.AnyPropertyType):
            return child_id
        current = child


def kind(d, window_id):
    window = d.create_resource_object('window', window_id)
    transient = window.get_full_property(d.intern_atom('WM_TRANSIENT_FOR'), X.AnyPropertyType)
    owner = transient.value[0] if transient and len(transient.value) else 0
    types = window.get_full_property(d.intern_atom('_NET_WM_WINDOW_TYPE'), X.AnyPropertyType)
    names = [d.get_atom_name(atom).removeprefix('_NET_WM_WINDOW_TYPE_').lower()
             for atom in (types.value if types else [])]
    return f"{owner} {','.join(names) or '-'}"


def await_tooltip(d, seconds):
    import select
    import time
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    print('listening', flush=True)
    tooltip = d.intern_atom('_NET_WM_WINDOW_TYPE_TOOLTIP')
    kind = d.intern_atom('_NET_WM_WINDOW_TYPE')
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while d.pending_events():
            event = d.next_event()
            if event.type != X.MapNotify:
                continue
            try:
                types = event.window.get_full_property(kind, X.AnyPropertyType)
            except Exception:
                continue
            if types and tooltip in types.value:
                return True
        select.select([d], [], [], max(0.0, min(0.2, end - time.monotonic())))
    return False


def main():
    d = display.Display()
    command = sys.argv[1]
    if command == 'wm-name':
        print(wm_name(d))
    elif command == 'tooltips':
        print(tooltips(d))
    elif command == 'cursor':
        print(cursor(d))
    elif command == 'pixels':
        print(pixels(d, int(sys.argv[2], 0), sys.argv[3:]))
    elif command == 'await-tooltip':
        sys.exit(0 if await_tooltip(d, float(sys.argv[2])) else 1)
    elif command == 'kind':
        print(kind(d, int(sys.argv[2], 0)))
    elif command == 'top-at':
        print(top_at(d, int(sys.argv[2], 0), sys.argv[3]))
    else:
        sys.exit(f'unknown command {command}')


main()
