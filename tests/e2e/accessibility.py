"""What a screen reader finds in Kirmes, read through AT-SPI as Orca would.

Run inside a D-Bus session of its own (dbus-run-session) on an X display with a
window manager; starts the accessibility bus and the program, and stops both.
    /usr/bin/python3 accessibility.py <path to the Kirmes program>
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HUB = 'Kirmes in Tinkeln vom 21.-23. Oktober'
FAREWELL = 'Tschüss !!! Bis dann.....'

# The hub's clickable pictures: name, and a word their description must hold.
HOTSPOTS = [
    ('Kirmesrechner', 'Kirmesrechner'),
    ('Freitag', 'Freitag'),
    ('Samstag', 'Samstag'),
    ('Sonntag', 'Sonntag'),
    ('Anfahrt', 'Wegbeschreibung'),
    ('Spiel Zoz ize Zoridizuzore', 'Spiel'),
    ('Bildergalerie', 'Bildergalerie'),
]
# What Tab reaches from the first prop (the Friday mat): the props in reading
# order as buttons, then the homepage link (its name is the host shown), and
# round again.
TAB_WALK = [(name, 'push button') for name in ('Freitag', 'Spiel Zoz ize Zoridizuzore', 'Kirmesrechner', 'Samstag',
                                                'Sonntag', 'Anfahrt', 'Bildergalerie')] \
    + [(None, 'link'), ('Freitag', 'push button')]
COUNTDOWN = re.compile(r'^noch \d+ Tage und \d\d:\d\d:\d\d h$')

passed = 0


def ok(what):
    global passed
    passed += 1
    print(f'ok - {what}', flush=True)


def fail(what):
    print(f'FAIL: {what}', flush=True)
    sys.exit(1)


def wait_for(what, probe, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under us while windows come and go
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(what)


def start_accessibility_bus():
    from gi.repository import Gio, GLib
    launcher = subprocess.Popen(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def owned():
        reply = session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                                  'NameHasOwner', GLib.Variant('(s)', ('org.a11y.Bus',)), None,
                                  Gio.DBusCallFlags.NONE, 1000, None)
        return reply.unpack()[0]
    wait_for('the accessibility bus did not come up', owned)
    return launcher


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name):
    """The first descendant of node with the role and the name. The role is a
    pyatspi role, or the name AT-SPI gives the role: those names differ between
    AT-SPI's releases (Debian 13's calls a push button "button")."""
    def has_role(accessible):
        return accessible.getRoleName() == role if isinstance(role, str) else accessible.getRole() == role
    for accessible in descendants(node):
        if has_role(accessible) and accessible.name == name:
            return accessible
    return None


def top_window(app, name):
    import pyatspi
    for window in app:
        if window is not None and window.name == name and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def press(accessible):
    actions = accessible.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    if 'press' not in names:
        fail(f'{accessible.name!r} offers no press action, only {names}')
    actions.doAction(names.index('press'))


def check(program):
    import pyatspi
    from gi.repository import GLib

    runtime = tempfile.mkdtemp(prefix='kirmes-a11y-')
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', XDG_RUNTIME_DIR=runtime)
    kirmes = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for('the program did not show up on the accessibility bus',
                       lambda: next((a for a in desktop if a is not None and a.get_process_id() == kirmes.pid), None),
                       timeout=20)
        hub = wait_for('the hub is not shown', lambda: top_window(app, HUB))
        ok(f'the application {app.name!r} shows its hub {HUB!r}')

        for name, word in HOTSPOTS:
            picture = find(hub, 'push button', name)
            if picture is None:
                fail(f'no button {name!r} on the hub')
            if word not in picture.description:
                fail(f'{name!r} is described as {picture.description!r}')
            actions = picture.queryAction()
            if 'press' not in [actions.getName(i).lower() for i in range(actions.nActions)]:
                fail(f'{name!r} cannot be pressed')
        ok('the hub\'s pictures are buttons that say what they open and can be pressed')

        link = next((a for a in descendants(hub) if a.getRoleName() == 'link'), None)
        if link is None or 'Homepage' not in link.description:
            fail('the homepage label is not a link to the homepage')
        if find(hub, 'label', 'Countdown ') is None:
            fail('the countdown heading is not readable')
        ok(f'the labels read out their texts; the homepage label is the link {link.name!r}')

        countdown = wait_for('no countdown text on the hub',
                             lambda: next((a for a in descendants(hub)
                                           if a.getRoleName() == 'label' and COUNTDOWN.match(a.name)), None))
        first = countdown.name
        announced = []

        def heard(event):
            if event.source == countdown and event.source.name != first:
                announced.append(event.source.name)
                pyatspi.Registry.stop()
        pyatspi.Registry.registerEventListener(heard, 'object:property-change:accessible-name')
        GLib.timeout_add(3500, lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(heard, 'object:property-change:accessible-name')
        if not announced or not COUNTDOWN.match(announced[0]):
            fail(f'the countdown {first!r} told no new text ({announced})')
        # A screen reader keeps what it has read: told each new text, its review
        # of the hub reads the countdown as it stands (Orca does not speak it).
        ok(f'the countdown tells the screen reader its new text: {first!r} -> {announced[0]!r}')

        # Walked with Tab, each prop and the link tell the screen reader that
        # they have the focus, with name and role, in reading order.
        walk = [(name or link.name, role) for name, role in TAB_WALK]
        focused = []

        def focus(event):
            if event.detail1 == 1:
                focused.append((event.source.name, event.source.getRoleName()))
                if len(focused) == len(TAB_WALK):
                    pyatspi.Registry.stop()
        subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--name', f'^{re.escape(HUB)}$',
                        'windowactivate', '--sync'], check=True, stdout=subprocess.DEVNULL)
        pyatspi.Registry.registerEventListener(focus, 'object:state-changed:focused')
        GLib.timeout_add(200, lambda: subprocess.run(['xdotool', 'key', '--delay', '150']
                                                     + ['Tab'] * len(TAB_WALK)) and False)
        GLib.timeout_add(8000, lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(focus, 'object:state-changed:focused')
        if focused != walk:
            fail(f'Tab announced {focused}, not {walk}')
        ok(f'Tab announces each prop it reaches as a focused button, then the link: {walk}')

        press(find(hub, 'push button', 'Kirmesrechner'))
        wait_for('pressing the bottle did not open the calculator', lambda: top_window(app, 'Kirmesrechner'))
        ok('pressing "Kirmesrechner" opens the drinks calculator')

        subprocess.run(['wmctrl', '-c', HUB], check=True)
        dialog = wait_for('closing the hub did not show the farewell dialog', lambda: top_window(app, FAREWELL))
        ja = find(dialog, 'push button', 'Ja')
        nein = find(dialog, 'image', 'Nein')
        if ja is None or nein is None:
            fail('the farewell dialog\'s caps are not named Ja and Nein')
        if not ja.description or not nein.description:
            fail('the farewell dialog\'s caps are not described')
        ok('the farewell dialog offers the button "Ja" and the picture "Nein"')

        press(ja)
        try:
            status = kirmes.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail('pressing "Ja" did not end the program')
        if status != 0:
            fail(f'the program ended with exit code {status}')
        ok('pressing "Ja" ends the program with exit code 0')
    finally:
        if kirmes.poll() is None:
            kirmes.kill()
            kirmes.wait()
        subprocess.run(['rm', '-rf', runtime])


def stop_process(process):
    """Ends a process the test started: asked to end, made to after five
    seconds, and waited for."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_with_accessibility_bus(checks, *arguments):
    """Runs the checks with an accessibility bus of their own and says how
    many passed."""
    launcher = start_accessibility_bus()
    try:
        checks(*arguments)
    finally:
        stop_process(launcher)
    print(f'{passed} passed, 0 failed')


def main():
    run_with_accessibility_bus(check, sys.argv[1])


if __name__ == '__main__':
    main()
