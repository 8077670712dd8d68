"""Drives the real kaltor program as a user would.

A session is a private X server (Xvfb) with a window manager (openbox); the
program runs in it with the accessibility bridge on. Controls are found in the
accessibility tree (AT-SPI) by role and name and clicked at the centre of
their extents through XTest; keys are typed through XTest too. Results are
read back from the tree, from the stored preferences and, where only pixels
show them, from a grab of the screen.

Every wait is on a condition with a generous time limit; nothing sleeps for a
fixed time to let the program catch up.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import Atspi
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

OPENBOX_RC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")

# The slowest machine this runs on is a busy 2-core box: every wait has room.
TIMEOUT = float(os.environ.get("KALTOR_JOURNEY_TIMEOUT", "30"))

# A call into the program over AT-SPI waits for its answer for 0.8 s by
# default; a program under the sanitizers on that box, busy building a
# section, answers later, and the call failed as "Did not receive a reply".
# The answer is waited for as long as any other wait here.
Atspi.set_timeout(int(TIMEOUT * 1000), int(TIMEOUT * 2000))

# A warning of our own QML modules fails the journey, and so does a call of
# ours that Qt refused (as tests/support/qml_faults.h has them).
QML_FAULT = re.compile(
    r"qrc:/qt/qml/Kaltor/.*(TypeError|ReferenceError|Binding loop detected|Unable to assign|"
    r"is not a function|Cannot read property|Cannot call method)|"
    r"qt\.core\.qobject\.connect: |QQuickStyle::setStyle\(\) must be called before loading QML|"
    r"Cannot set activeFocusOnTab to false once item is the active focus item")
# So does a report of AddressSanitizer, LeakSanitizer or UBSan when the program
# is built with them (scripts/test runs the journeys on its sanitizer tree).
SANITIZER_FAULT = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|: runtime error: |SUMMARY: \w+Sanitizer")

INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LINK, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
}


class JourneyFailure(AssertionError):
    pass


def end_process(process, grace=15):
    """Terminates `process` and waits for it; kills it after `grace` s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def role_label(role):
    return "a node" if role is None else str(role).replace("ROLE_", "").replace("_", " ").lower()


def wait_until(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a node that went away while looking
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise JourneyFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(0.05)


class Session:
    """Xvfb with openbox; the environment the program and the bus share."""

    def __init__(self, width=1920, height=1200):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise JourneyFailure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        self.display = xdisplay.Display()
        # Openbox's own configuration binds no click inside a window: with its
        # default one it takes each press on a window first (a synchronous
        # grab for its focus-and-raise binding) and replays it to the window
        # once handled, and keys typed at once reach the window before the
        # click does. New windows still get the focus when they map.
        self.wm = subprocess.Popen(["openbox", "--sm-disable", "--config-file", OPENBOX_RC],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wm_check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        wait_until(lambda: self.display.screen().root.get_full_property(wm_check, X.AnyPropertyType),
                   "the window manager")

    def close(self):
        for process in (self.wm, self.xvfb):
            end_process(process, grace=10)

    # --- input through XTest -------------------------------------------------
    def click_at(self, x, y, button=1):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()
        xtest.fake_input(self.display, X.ButtonPress, button)
        self.display.sync()
        xtest.fake_input(self.display, X.ButtonRelease, button)
        self.display.sync()

    def move_to(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def _keycode(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise JourneyFailure(f"no key for {name!r}")
        shifted = self.display.keycode_to_keysym(code, 0) != keysym
        return code, shifted

    def key(self, name, modifiers=()):
        codes = [self._keycode(m)[0] for m in modifiers]
        code, shifted = self._keycode(name)
        if shifted:
            codes.append(self._keycode("Shift_L")[0])
        for c in codes:
            xtest.fake_input(self.display, X.KeyPress, c)
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, c)
        self.display.sync()

    def type_text(self, text):
        names = {" ": "space", "@": "at", ".": "period", "-": "minus", "_": "underscore"}
        for ch in text:
            self.key(names.get(ch, ch))

    # --- pixels --------------------------------------------------------------
    def grab(self, x, y, w, h):
        """The raw pixels of a rectangle of the screen (clipped to it)."""
        screen = self.display.screen()
        x, y = max(0, int(x)), max(0, int(y))
        w = max(1, min(int(w), screen.width_in_pixels - x))
        h = max(1, min(int(h), screen.height_in_pixels - y))
        return screen.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def screenshot(self, path):
        """Writes the whole screen to `path` as a PNG."""
        import struct
        import zlib
        screen = self.display.screen()
        w, h = screen.width_in_pixels, screen.height_in_pixels
        data = screen.root.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data
        rows = bytearray()
        for y in range(h):
            rows.append(0)
            line = data[y * w * 4:(y + 1) * w * 4]
            for x in range(0, len(line), 4):
                rows += bytes((line[x + 2], line[x + 1], line[x]))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
            f.write(chunk(b"IEND", b""))

    def pixel(self, x, y):
        """The colour at (x, y) on the screen as (r, g, b)."""
        image = self.display.screen().root.get_image(int(x), int(y), 1, 1, X.ZPixmap, 0xFFFFFFFF)
        b, g, r = image.data[0], image.data[1], image.data[2]
        return (r, g, b)


class Node:
    """One accessible object with the few things a journey asks of it."""

    def __init__(self, acc):
        self.acc = acc

    @property
    def name(self):
        return self.acc.name or ""

    @property
    def role(self):
        return self.acc.getRole()

    @property
    def role_name(self):
        return self.acc.getRoleName()

    @property
    def description(self):
        return self.acc.description or ""

    def states(self):
        return self.acc.getState()

    def has(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has(pyatspi.STATE_SHOWING) and self.has(pyatspi.STATE_VISIBLE)

    @property
    def focused(self):
        return self.has(pyatspi.STATE_FOCUSED)

    @property
    def checked(self):
        return self.has(pyatspi.STATE_CHECKED)

    @property
    def enabled(self):
        return self.has(pyatspi.STATE_ENABLED)

    def extents(self):
        e = self.acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def centre(self):
        x, y, w, h = self.extents()
        return (x + w / 2, y + h / 2)

    def children(self):
        out = []
        for i in range(self.acc.childCount):
            child = self.acc.getChildAtIndex(i)
            if child is not None:
                out.append(Node(child))
        return out

    def text(self):
        try:
            t = self.acc.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return ""

    def __repr__(self):
        return f"<{self.role_name} {self.name!r}>"


def program_environment(home, env=None):
    """The environment of a run of the program with `home` as its home."""
    environment = dict(os.environ)
    environment.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
        "XDG_RUNTIME_DIR": os.path.join(home, "run"),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "KALTOR_TEST_ROUTE_LOG": "1",
    })
    environment.update(env or {})
    return environment


class Program:
    """One run of build/bin/kaltor in a session, with its own home."""

    def __init__(self, session, binary, home=None, prefs=None, args=(), env=None):
        self.session = session
        self.binary = binary
        self.owns_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="kaltor-journey-")
        self.data = os.path.join(self.home, ".local/share/com.vestrin/Kaltor")
        os.makedirs(self.data, exist_ok=True)
        os.makedirs(os.path.join(self.home, "run"), mode=0o700, exist_ok=True)
        if prefs is not None:
            with open(self.prefs_path, "w", encoding="utf-8") as f:
                json.dump(prefs, f)
        environment = program_environment(self.home, env)
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        self._stderr = open(self.stderr_path, "w", encoding="utf-8")
        self.process = subprocess.Popen([binary, *args], env=environment, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr)
        self.app = Node(wait_until(self._find_app, "the program on the accessibility bus"))

    def _find_app(self):
        if self.process.poll() is not None:
            raise JourneyFailure(f"kaltor exited with {self.process.returncode}:\n{self.err()}")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    @property
    def prefs_path(self):
        return os.path.join(self.data, "shared_preferences.json")

    def prefs(self):
        try:
            with open(self.prefs_path, encoding="utf-8") as f:
                return json.load(f)
        except (FileNotFoundError, json.JSONDecodeError):
            return {}

    def err(self):
        if not self._stderr.closed:
            self._stderr.flush()
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def routes(self):
        return [line[7:] for line in self.err().splitlines() if line.startswith("route: ")]

    def qml_faults(self):
        return [line for line in self.err().splitlines() if QML_FAULT.search(line)]

    def sanitizer_faults(self):
        """The sanitizer reports in the program's output, each first line with
        the rest of the output after it (the stacks)."""
        lines = self.err().splitlines()
        for i, line in enumerate(lines):
            if SANITIZER_FAULT.search(line):
                return ["\n".join(lines[i:])[:30000]]
        return []

    def stop(self):
        """Ends the program as a closed window ends it (SIGTERM: it closes
        its window and leaves its event loop, so LeakSanitizer runs at its
        exit). Returns what went wrong: nothing when it then exited by itself
        with 0."""
        wrong = []
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                wrong.append(f"kaltor did not end within {TIMEOUT:.0f} s of SIGTERM and was killed")
        code = self.process.returncode
        if code != 0 and not wrong:
            how = f"by signal {-code}" if code < 0 else f"with {code}"
            wrong.append(f"kaltor ended {how}, not by itself with 0")
        self._stderr.close()
        return wrong

    def hand_over(self, *args):
        """Starts the program again as the same user with `args` (a link):
        that start hands them to this window and ends."""
        done = subprocess.run([self.binary, *args], env=program_environment(self.home),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=TIMEOUT * 2)
        if done.returncode != 0:
            raise JourneyFailure(f"the start with {args} ended with {done.returncode}:\n"
                                 + done.stderr.decode(errors="replace")[-2000:])

    def cleanup(self):
        if self.owns_home:
            shutil.rmtree(self.home, ignore_errors=True)

    # --- the window ---------------------------------------------------------
    def frame(self):
        for child in self.app.children():
            if child.role == pyatspi.ROLE_FRAME:
                return child
        return None

    def window_size(self):
        """The size of the program's top-level window as the X server has it
        (None for the moment the window is not in the tree, as it resizes)."""
        frame = self.frame()
        if frame is None:
            return None
        x, y, w, h = frame.extents()
        return (w, h)

    # --- finding controls ---------------------------------------------------
    def walk(self, root=None, showing=True, last_first=False):
        """Every node under `root` (the window), depth first, in tree order
        (with `last_first`, in reverse order). With `showing`, hidden subtrees
        are skipped."""
        start = root or self.frame() or self.app
        stack = [start]
        while stack:
            node = stack.pop()
            try:
                if showing and node is not start and not node.showing:
                    continue
                yield node
                children = node.children()
                stack.extend(children if last_first else reversed(children))
            except Exception:
                continue

    def find_all(self, role=None, name=None, root=None, showing=True, contains=False):
        out = []
        for node in self.walk(root, showing):
            try:
                if role is not None and node.role != role:
                    continue
                if name is not None:
                    if contains and name not in node.name:
                        continue
                    if not contains and node.name != name:
                        continue
                out.append(node)
            except Exception:
                continue
        return out

    def find(self, role=None, name=None, root=None, contains=False):
        found = self.find_all(role, name, root, contains=contains)
        return found[0] if found else None

    def wait_for(self, role=None, name=None, root=None, contains=False, timeout=TIMEOUT):
        what = f"{role_label(role)} {name!r}"
        return wait_until(lambda: self.find(role, name, root, contains), what, timeout)

    def wait_for_notice(self, text, timeout=TIMEOUT):
        """Waits for a notice that shows for a few seconds (a snack bar's
        text). Notices lie above the page, at the end of the tree, so the walk
        starts there and stops at the first match: a walk of the whole page
        can take longer than the notice shows on a busy machine."""
        def shown():
            for node in self.walk(last_first=True):
                try:
                    if node.role == pyatspi.ROLE_LABEL and node.name == text:
                        return node
                except Exception:
                    continue
            return None
        return wait_until(shown, f"the notice {text!r}", timeout)

    def wait_gone(self, role=None, name=None, contains=False, timeout=TIMEOUT):
        wait_until(lambda: self.find(role, name, contains=contains) is None, f"{name!r} to go", timeout)

    def focused(self):
        """The control that has the keys: the deepest focused node (the
        window's own pane keeps a focused state of its own)."""
        found = None
        for node in self.walk():
            try:
                if node.focused and node.role not in (pyatspi.ROLE_LAYERED_PANE, pyatspi.ROLE_FRAME):
                    found = node
            except Exception:
                continue
        return found

    # --- acting --------------------------------------------------------------
    def click(self, node):
        """Clicks the centre of `node` once it is laid out on the screen."""
        def placed():
            x, y, w, h = node.extents()
            return w > 0 and h > 0 and (x, y, w, h)
        wait_until(placed, f"{node!r} to be laid out")
        x, y = node.centre()
        self.session.click_at(x, y)

    def wait_still(self, node, still=2.0, timeout=TIMEOUT):
        """Waits until `node` has stayed in one place for `still` seconds: an
        entrance that holds it in its final place unseen, then slides it in,
        has ended. A click aimed before that may land on what slid into the
        place aimed at."""
        seen = {"place": None, "since": 0.0}

        def resting():
            place = node.extents()
            now = time.monotonic()
            if place != seen["place"]:
                seen["place"], seen["since"] = place, now
            return place[2] > 0 and now - seen["since"] >= still

        wait_until(resting, f"{node!r} to come to rest", timeout=timeout)

    def click_named(self, role, name, contains=False):
        node = self.wait_for(role, name, contains=contains)
        self.click(node)
        return node

    def key(self, name, times=1, modifiers=()):
        for _ in range(times):
            self.session.key(name, modifiers)

    def type_text(self, text):
        self.session.type_text(text)

    def tab_to(self, role, name, limit=80, backwards=False, contains=False):
        """Presses Tab until a control of `role` and `name` has the focus."""
        if os.environ.get("KALTOR_JOURNEY_TRACE"):
            print(f"    tab to {role_label(role)} {name!r}", flush=True)
        def matches(node):
            return node is not None and node.role == role and (
                name in node.name if contains else node.name == name)
        for _ in range(limit):
            node = self.focused()
            if os.environ.get("KALTOR_JOURNEY_TRACE"):
                print(f"      focus on {node!r}", flush=True)
            if matches(node):
                return node
            before = repr(node)
            self.key("Tab", modifiers=("Shift_L",) if backwards else ())
            # The focus moves after the key is handled: wait for the change.
            # (None focused: something the tree does not show took the keys.)
            try:
                wait_until(lambda: repr(self.focused()) != before, "the focus to move",
                           timeout=TIMEOUT if node is not None else 1)
            except JourneyFailure:
                pass
        raise JourneyFailure(f"Tab never reached {role_label(role)} {name!r}; "
                             f"the focus is on {self.focused()!r}")

    def settled_look(self, rect, timeout=3):
        """The pixels of `rect` once they stop changing (a ring fading in, a
        ripple), or as they are after `timeout`."""
        last = self.session.grab(*rect)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.session.grab(*rect)
            if now == last:
                return now
            last = now
        return last

    def activate(self, role, name, key="Return", contains=False):
        """Tabs to a control and presses `key` (Enter) on it."""
        node = self.tab_to(role, name, contains=contains)
        self.key(key)
        return node

    def tab_chain(self, limit=120):
        """The focused controls met by pressing Tab until the focus comes back
        to where it started: [(role name, name, extents)]. Each control must
        look different while it has the focus (its focus ring): its pixels
        change when the focus leaves it."""
        start = wait_until(self.focused, "a focused control")
        first = (start.role_name, start.name, start.extents())
        chain = [first]
        self.unringed = []
        for _ in range(limit):
            before = chain[-1]
            bx, by, bw, bh = before[2]
            ring = (bx - 3, by - 3, bw + 6, bh + 6)
            focused_look = self.settled_look(ring)
            self.key("Tab")
            def moved():
                # The same control at a new place is its list scrolling to
                # show it, not the focus moving (controls next to each other
                # never share a role and a name: each names what it acts on).
                node = self.focused()
                if node is None or (node.role_name, node.name) == before[:2]:
                    return None
                return node
            try:
                node = wait_until(moved, "the focus to move")
            except JourneyFailure:
                raise JourneyFailure(f"Tab did not move the focus from {before}: a trap")
            def placed():
                # Where the control comes to rest once its list has scrolled.
                first_look = node.extents()
                time.sleep(0.1)
                return first_look if node.extents() == first_look else None
            entry = (node.role_name, node.name, wait_until(placed, "the focused control to come to rest"))
            try:
                wait_until(lambda: self.settled_look(ring, 1) != focused_look, "the ring to go")
            except JourneyFailure:
                self.unringed.append(before[:2])
            if entry == first:
                return chain
            chain.append(entry)
        raise JourneyFailure(f"Tab never came back to {first} after {limit} presses")


class Listener:
    """Orca, the screen reader, listening to the programs of the session.

    It runs in the journey's D-Bus session and accessibility bus, with a
    home and settings of its own and no speech engine: with its debug log
    on, every utterance is a line "SPEECH OUTPUT: '...'" of the log, in the
    order spoken. Orca writes that log through a buffer that it never
    flushes, so an idle Orca would keep its last words back: the log goes to
    a terminal (a pseudo-terminal read here), which Python writes line by
    line. A journey marks where it is, acts, and waits for words said after
    the mark."""

    UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established", re.S)

    def __init__(self):
        import pty
        import threading
        import tty
        self.home = tempfile.mkdtemp(prefix="kaltor-orca-")
        prefs = os.path.join(self.home, "prefs")
        os.makedirs(prefs)
        env = dict(os.environ, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"))
        self._log = []
        self._lock = threading.Lock()
        master, terminal = pty.openpty()
        tty.setraw(terminal)
        self.process = subprocess.Popen(
            self.apart() + ["orca", "--replace", "-u", prefs, "--debug-file=/dev/stdout"],
            env=env, stdin=subprocess.DEVNULL, stdout=terminal, stderr=subprocess.DEVNULL)
        os.close(terminal)
        self._reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self._reader.start()
        self.wait_said("Screen reader on", since=0)

    @staticmethod
    def apart():
        """Orca is one per user: a start kills every other Orca process of
        the user it can see (and without --replace refuses to start), also
        those of other sessions, so two journeys that listen at the same time
        on one machine end each other's. Each Orca runs in a process
        namespace of its own, where it sees no other, when the system lets
        one be made."""
        command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        try:
            made = subprocess.run(command + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=10).returncode == 0
        except (OSError, subprocess.TimeoutExpired):
            made = False
        return command if made else []

    def _read(self, master):
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal closed with Orca
                break
            if not chunk:
                break
            with self._lock:
                self._log.append(chunk)
        os.close(master)

    def log(self):
        with self._lock:
            return b"".join(self._log).decode("utf-8", errors="replace")

    def utterances(self):
        """Everything said so far, in order."""
        return self.UTTERANCE.findall(self.log())

    def mark(self):
        """Where the listener is now: the count of utterances so far."""
        return len(self.utterances())

    def said(self, since):
        return self.utterances()[since:]

    def wait_said(self, text, since, timeout=TIMEOUT):
        """Waits until an utterance after `since` holds `text`; returns it."""
        def heard():
            if self.process.poll() is not None:
                raise JourneyFailure(f"orca exited with {self.process.returncode}")
            for words in self.said(since):
                if text in words:
                    return words
            return None
        try:
            return wait_until(heard, f"Orca to say {text!r}", timeout)
        except JourneyFailure:
            # Past a hundred events waiting, Orca drops those that follow.
            deluge = " (Orca dropped events of a deluge)" if "due to deluge" in self.log() else ""
            raise JourneyFailure(f"Orca never said {text!r}; it said {self.said(since)}{deluge}")

    def close(self):
        end_process(self.process)
        self._reader.join(5)
        shutil.rmtree(self.home, ignore_errors=True)


def controls_of(program, root=None):
    """The showing interactive controls of the window: [(role name, name)]."""
    out = []
    for node in program.walk(root):
        try:
            if node.role in INTERACTIVE_ROLES:
                out.append(node)
        except Exception:
            continue
    return out
