"""What Orca, the desktop's screen reader, says to a blind visitor of Kirmes.

Run inside a D-Bus session of its own (dbus-run-session) on an X display with a
window manager. Starts the accessibility bus, a silent speech dispatcher, Orca
speaking to it with braille off, and the program, walks the program by keyboard
as a blind visitor would and checks what Orca speaks at each step: its debug log
has each utterance as a line "SPEECH OUTPUT: '...'". Stops all of them at the
end.
    /usr/bin/python3 orca.py <path to the Kirmes program> <homepage address> <work folder>

Orca refuses to start while another Orca of its user runs (and with --replace
ends that one, which is not used here): where the system lets a user make
namespaces, it runs in a process namespace of its own (unshare) and sees no
other Orca, so that a user's own screen reader and other tests' neither stop it
nor are stopped.

Orca speaks with its speech on: the Orca of Debian 13 (48) drops its messages
(a window's review, announcements) when speech is off. Its speech goes to a
speech dispatcher of this run's own, on a socket in the work folder, whose one
synthesizer runs `true` and whose sound goes to ALSA's null device: nothing is
heard, and a user's own speech dispatcher is never reached or started.
"""
import locale
import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

from accessibility import HUB, FAREWELL, descendants, fail, find, ok, press, run_with_accessibility_bus, \
    stop_process, top_window, wait_for

CALCULATOR = 'Kirmesrechner'
MAP = 'So findet Ihr zur Kirmes in Tinkeln'
GAME = 'Zoz ize Zoridizuzore'
FIELD_NAME = 'Wieviel Geld hast du dabei???'
# What 15 euros buy, in the order of the result lines.
RESULTS = ['1,00 Liter BacardiCola.', '0,30 Liter Schnaps.', '3,00 Liter Weizen.', '1,20 kg Bratwurst.',
           '3,00 Liter Bier.']
SCORING = ['5 Punkte wenn getroffen', '-1 Punkt wenn nicht getroffen', '-2 Punkte wenn verpasst']
QUESTION = 'Kommst Du zur "Tinkelner Kirmes"???'
HOST = 'www.kirmes-tinkeln.de'
# What Tab reaches from the first prop (the Friday mat) on: the props in reading
# order, the homepage link, and round again.
TAB_WALK = ['Freitag', 'Spiel Zoz ize Zoridizuzore', 'Kirmesrechner', 'Samstag', 'Sonntag', 'Anfahrt',
            'Bildergalerie', HOST, 'Freitag']
COUNTDOWN = re.compile(r'noch \d+ Tage und \d\d:\d\d:\d\d h')
# "SPEECH OUTPUT: 'Freitag Druckknopf.'{'established': False}": the
# utterance, then the voice it would be spoken in (or None).
# An utterance of several lines ends on the line with its closing quote.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*\}|None|voice=.*)?$", re.DOTALL)
SPEAKING = "SPEECH OUTPUT: '"
# What Orca logs once it listens to the accessibility bus (Orca 43; from 45 on).
LISTENING = ('ORCA: Starting registry', 'ORCA: Starting Atspi main event loop')

# Orca's speech server once it is set up (Orca 43 and 48).
SPEECH_SERVER = 'SPEECH: Using speech server factory: speechdispatcherfactory'

def bounded(what, probe, timeout=15.0):
    """Orca and the program answer more slowly than the tree alone: a longer wait."""
    return wait_for(what, probe, timeout)


class SilentSpeech:
    """A speech dispatcher that speaks nothing: its one output module is the
    generic one with `true` as its synthesizer, its sound output ALSA's null
    device. Configuration, socket, pid file and logs are in the work folder."""

    def __init__(self, work):
        folder = os.path.join(work, 'speech')
        config = os.path.join(folder, 'config')
        os.makedirs(os.path.join(config, 'modules'), exist_ok=True)
        with open(os.path.join(config, 'speechd.conf'), 'w') as conf:
            conf.write('AudioOutputMethod "alsa"\n'
                       'AudioALSADevice "null"\n'
                       'AddModule "silent" "sd_generic" "silent.conf"\n'
                       'DefaultModule silent\n')
        with open(os.path.join(config, 'modules', 'silent.conf'), 'w') as conf:
            conf.write('GenericExecuteSynth "true"\n'
                       'AddVoice "de" "MALE1" "silent"\n')
        self.socket = os.path.join(folder, 'speechd.sock')
        self.log = os.path.join(folder, 'log')
        os.makedirs(self.log, exist_ok=True)
        cache = os.path.join(folder, 'cache')
        os.makedirs(cache, mode=0o700, exist_ok=True)
        env = dict(os.environ, XDG_RUNTIME_DIR=cache, XDG_CACHE_HOME=cache, XDG_CONFIG_HOME=config, HOME=folder)
        self.process = subprocess.Popen(
            ['speech-dispatcher', '--run-single', '--timeout', '0', '--communication-method', 'unix_socket',
             '--socket-path', self.socket, '--config-dir', config, '--log-dir', self.log,
             '--pid-file', os.path.join(folder, 'speechd.pid')],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, 'speechd.err'), 'w'),
            env=env)
        bounded(f'the silent speech dispatcher made no socket (status {self.process.poll()}; its log in {self.log})',
                lambda: self.process.poll() is None and os.path.exists(self.socket))

    def client_env(self, work):
        """Where Orca finds this speech dispatcher; a missing one is never
        started in its place (the command to start one does not exist)."""
        return dict(os.environ, SPEECHD_ADDRESS=f'unix_socket:{self.socket}',
                    SPEECHD_CMD=os.path.join(work, 'no-speech-dispatcher'))

    def stop(self):
        stop_process(self.process)


class Orca:
    """Orca with its debug log written to a terminal of ours: Python writes a
    file that is a terminal line by line, so each utterance is read as it is
    logged, not when a buffer happens to fill."""

    def __init__(self, work, speech):
        self.log = open(os.path.join(work, 'orca-debug.log'), 'w')
        self.spoken = []
        self.listening = threading.Event()
        self.speaking = threading.Event()
        self.lock = threading.Lock()
        prefs = os.path.join(work, 'orca-prefs')
        os.makedirs(prefs, exist_ok=True)
        reader, writer = pty.openpty()
        tty.setraw(writer)
        namespace = ['unshare', '--map-current-user', '--pid', '--mount-proc', '--kill-child']
        if subprocess.run(namespace + ['true'], stderr=subprocess.DEVNULL).returncode != 0:
            namespace = []
        self.errors = os.path.join(work, 'orca.err')
        self.process = subprocess.Popen(
            namespace + ['orca', '-e', 'speech', '-d', 'braille', '-u', prefs, '--debug-file', '/dev/stdout'],
            env=speech.client_env(work), stdin=subprocess.DEVNULL, stdout=writer, stderr=open(self.errors, 'w'))
        os.close(writer)
        self.reader = reader
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = b''
        utterance = None
        while True:
            try:
                chunk = os.read(self.reader, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b'\n')
            for line in lines:
                text = line.decode('utf-8', 'replace').rstrip('\r')
                self.log.write(text + '\n')
                if any(ready in text for ready in LISTENING):
                    self.listening.set()
                if SPEECH_SERVER in text:
                    self.speaking.set()
                if SPEAKING in text:
                    utterance = text
                elif utterance is not None:
                    utterance += '\n' + text
                said = SPOKEN.search(utterance) if utterance is not None else None
                if said:
                    utterance = None
                    with self.lock:
                        self.spoken.append(said.group(1))

    def mark(self):
        with self.lock:
            return len(self.spoken)

    def since(self, mark):
        with self.lock:
            return list(self.spoken[mark:])

    def await_said(self, what, mark, test, timeout=15.0):
        """Waits until what Orca said since mark passes test; returns it."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            said = self.since(mark)
            if test(said):
                return said
            if self.process.poll() is not None:
                with open(self.errors) as errors:
                    fail(f'Orca ended with status {self.process.returncode} before {what}: {errors.read().strip()}')
            time.sleep(0.1)
        fail(f'{what}; Orca said: {self.since(mark)}')

    def stop(self):
        stop_process(self.process)
        self.log.flush()


def joined(said):
    return ' '.join(said)


def in_order(parts, said):
    """Whether the parts come in this order in what was said."""
    text, at = joined(said), 0
    for part in parts:
        at = text.find(part, at)
        if at < 0:
            return False
        at += len(part)
    return True


def key(*keys):
    subprocess.run(['xdotool', 'key', '--clearmodifiers'] + list(keys), check=True)


def activate(name):
    window = bounded(f'no window {name!r} is shown', lambda: subprocess.run(
        ['xdotool', 'search', '--onlyvisible', '--name', f'^{re.escape(name)}$'],
        capture_output=True, text=True).stdout.split()[0])
    subprocess.run(['xdotool', 'windowactivate', '--sync', window], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check(program, homepage, work):
    import pyatspi

    speech = SilentSpeech(work)
    orca = None
    kirmes = None
    try:
        orca = Orca(work, speech)
        # Orca logs when it starts to listen to the accessibility bus.
        if not orca.listening.wait(60):
            fail(f'Orca did not start within a minute (status {orca.process.poll()})')
        if not orca.speaking.wait(15):
            fail(f'Orca did not set up its speech with the silent speech dispatcher (its log in {speech.log})')
        ok('Orca listens and speaks to the silent speech dispatcher')

        # The homepage opens through the desktop's opener, here one of ours
        # that notes the address it is given.
        opener = os.path.join(work, 'bin')
        os.makedirs(opener, exist_ok=True)
        opened = os.path.join(work, 'opened')
        with open(os.path.join(opener, 'xdg-open'), 'w') as script:
            script.write(f'#!/bin/sh\necho "$1" >>"{opened}"\n')
        os.chmod(os.path.join(opener, 'xdg-open'), 0o755)
        runtime = os.path.join(work, 'runtime')
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        # The print system is one that cannot be reached: nothing is printed.
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, PATH=opener + os.pathsep + os.environ['PATH'],
                   CUPS_SERVER=os.path.join(work, 'no-print-system'))
        env.pop('BROWSER', None)
        mark = orca.mark()
        kirmes = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(work, 'program.log'), 'w'))
        desktop = pyatspi.Registry.getDesktop(0)
        app = bounded('the program did not show up on the accessibility bus',
                      lambda: next((a for a in desktop if a is not None and a.get_process_id() == kirmes.pid), None),
                      timeout=30)
        hub = bounded('the hub is not shown', lambda: top_window(app, HUB))
        activate(HUB)
        # The hub opens with the focus on the Friday mat. Orca names a role in
        # the words of the desktop's accessibility library (German here; the
        # words differ between Debian's releases), which it reads from there.
        button = role_words(bounded('nothing has the focus on the hub', lambda: focused(hub)))
        orca.await_said(f'the hub was not spoken with its first prop, one of {button}', mark,
                        lambda said: HUB in joined(said) and spoken_as('Freitag', button, said))
        time.sleep(1)
        ok(f'the hub is spoken as it opens: {orca.since(mark)}')

        # Tab walks the props and the link.
        for name in TAB_WALK:
            mark = orca.mark()
            key('Tab')
            said = orca.await_said(f'Tab did not bring {name!r}', mark, lambda said: name in joined(said))
            print(f'  Tab: {said}', flush=True)
            control = focused(hub)
            if name == HOST:
                role = role_words(control)
                if control.getRoleName() != 'link' or not spoken_as(f'{name} ', role, said) \
                        or homepage not in joined(said):
                    fail(f'the homepage link is not spoken as a link ({role}) with its address {homepage}: {said}')
                link_said = said
            elif not spoken_as(name, button, said):
                fail(f'{name!r} is not spoken as a button ({button}): {said}')
        ok(f'Tab speaks every prop as a button and the homepage link as {link_said}')

        # The countdown is read in the review of the window, and nothing else
        # of it is spoken while it ticks.
        if any(COUNTDOWN.search(said) for said in orca.since(0)):
            fail(f'the countdown was announced: {[s for s in orca.since(0) if COUNTDOWN.search(s)]}')
        mark = orca.mark()
        key('KP_Add', 'KP_Add')
        said = orca.await_said('the review of the hub did not read the countdown', mark,
                               lambda said: any(COUNTDOWN.search(s) for s in said))
        ok(f'the review of the hub reads the countdown, which is not announced as it ticks: '
           f'{[s for s in said if COUNTDOWN.search(s)]}')

        # Return and Space on the link open the homepage as a click does.
        key('shift+Tab')
        bounded('Shift+Tab did not go back to the link',
                lambda: (lambda f: f is not None and f.getRoleName() == 'link')(focused(hub)))
        key('Return')
        key('space')
        bounded('Return and Space on the link did not open the homepage twice',
                lambda: os.path.exists(opened) and open(opened).read().split() == [homepage, homepage])
        ok(f'Return and Space on the link open {homepage}')

        # The calculator: its field says what to type; the results are spoken.
        tab_to(hub, 'Kirmesrechner')
        mark = orca.mark()
        key('Return')
        said = orca.await_said('the calculator\'s field was not spoken with its name', mark,
                               lambda said: FIELD_NAME in joined(said))
        ok(f'the calculator opens on its field: {said}')
        mark = orca.mark()
        subprocess.run(['xdotool', 'type', '--delay', '100', '15'], check=True)
        key('Return')
        said = orca.await_said('the five results were not spoken in their order', mark,
                               lambda said: in_order(RESULTS, said))
        calculator = top_window(app, CALCULATOR)
        field = focused(calculator)
        if field is None or field.getRoleName() != 'text':
            fail(f'the focus left the field: it is on {field}')
        ok(f'after Return the five results are spoken, the focus stays in the field: {said}')
        key('alt+F4')
        bounded('the calculator did not close', lambda: top_window(app, CALCULATOR) is None)

        # The map window: its print button, and the outcome of a print (here
        # the error box of a machine whose print system cannot be reached).
        activate(HUB)
        tab_to(hub, 'Anfahrt')
        mark = orca.mark()
        key('Return')
        said = orca.await_said('the map\'s print button was not spoken with its caption', mark,
                               lambda said: MAP in joined(said) and spoken_as('Karte drucken', button, said))
        mark = orca.mark()
        key('space')
        box = bounded('the print showed no error box', lambda: next(
            (w for w in app if w is not None and w.getRoleName() == 'alert'), None))
        text = [' '.join(label.name.split()) for label in descendants(box)
                if label.getRoleName() == 'label' and label.name.strip()]
        said = orca.await_said(f'the print\'s error box was not spoken with its text {text}', mark,
                               lambda said: any(in_order([role] + text, [' '.join(s.split()) for s in said])
                                                for role in role_words(box)))
        ok(f'the map\'s print button is spoken with its caption, the print\'s error box with its text: {said}')
        key('Return')
        activate(MAP)
        key('alt+F4')
        bounded('the map did not close', lambda: top_window(app, MAP) is None)

        # The game window and its info box.
        activate(HUB)
        tab_to(hub, 'Spiel', 'shift+Tab')
        mark = orca.mark()
        key('Return')
        # The window by its title: the hub's prop "Spiel Zoz ize Zoridizuzore",
        # reached just before, may still be spoken after Return.
        orca.await_said('the game window was not spoken', mark,
                        lambda said: any(s.startswith(GAME) for s in said))
        game = bounded('the game window is not shown', lambda: top_window(app, GAME))
        bounded('nothing has the focus in the game window', lambda: focused(game))
        mark = orca.mark()
        key('alt+i')
        said = orca.await_said('the info box was not spoken with its scoring', mark,
                               lambda said: in_order(['Info'] + SCORING, said))
        ok(f'the info box is spoken with its scoring: {said}')
        key('Return')
        bounded('the info box did not close', lambda: top_window(app, 'Info') is None)
        activate(GAME)
        key('alt+F4')
        bounded('the game window did not close', lambda: top_window(app, GAME) is None)

        # The farewell dialog asks its question.
        activate(HUB)
        mark = orca.mark()
        key('alt+F4')
        said = orca.await_said('the farewell question was not spoken', mark, lambda said: QUESTION in joined(said))
        ok(f'the farewell dialog is spoken with its question: {said}')
        dialog = bounded('the farewell dialog is not shown', lambda: top_window(app, FAREWELL))
        ja = find(dialog, pyatspi.ROLE_PUSH_BUTTON, 'Ja')
        if ja is None:
            fail(f'the farewell dialog has no button "Ja": {[(a.getRoleName(), a.name) for a in descendants(dialog)]}')
        press(ja)
        try:
            status = kirmes.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail('pressing "Ja" did not end the program')
        if status != 0:
            fail(f'the program ended with exit code {status}')
        ok('"Ja" ends the program')
    finally:
        if kirmes is not None and kirmes.poll() is None:
            kirmes.kill()
            kirmes.wait()
        if orca is not None:
            orca.stop()
        speech.stop()


def tab_to(window, name, step='Tab'):
    """Moves the focus with Tab (or Shift+Tab) to the control whose name starts with name."""
    def where():
        control = focused(window)
        box = control.queryComponent().getExtents(0)
        return control.name, (box.x, box.y, box.width, box.height)
    for _ in range(12):
        now = bounded('nothing has the focus', where)
        if now[0].startswith(name):
            return
        key(step)
        bounded(f'{step} did not move the focus from {now[0]!r}', lambda: where() != now, timeout=5)
    fail(f'{step} did not reach {name!r}')


def role_words(accessible):
    """The words Orca may use for the accessible's role, in the language of the
    locale (which main sets, as Orca does): ATK's word for it (Orca 43), or the
    one the accessibility bus gives (later Orcas)."""
    import gi
    gi.require_version('Atk', '1.0')
    from gi.repository import Atk, Atspi
    return {Atk.role_get_localized_name(Atk.role_for_name(Atspi.role_get_name(accessible.getRole()))),
            accessible.getLocalizedRoleName()}


def spoken_as(name, roles, said):
    """Whether an utterance said the name followed by one of the role words."""
    return any(f'{name} {role}' in utterance for utterance in said for role in roles)


def focused(window):
    import pyatspi
    return next((a for a in descendants(window) if a.getState().contains(pyatspi.STATE_FOCUSED)), None)


def main():
    locale.setlocale(locale.LC_ALL, '')
    run_with_accessibility_bus(check, *sys.argv[1:4])


if __name__ == '__main__':
    main()
