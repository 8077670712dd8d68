#!/usr/bin/env python3
"""Runs kaltor.exe under wine with the stub engine and checks, from the stub's
call log, the exit code and standard error, how the host starts, lays out,
forwards messages and ends.

One wine prefix is created per run in a temporary folder under --work; the
persistent wine server is stopped and the folder removed at the end (set
KALTOR_KEEP_WINE_RUN=1 to keep it). Run it inside Xvfb with a large screen, as
CTest does: xvfb-run -a -s "-screen 0 2560x1600x24" wine_host_test.py ...
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

WM_ACTIVATE = 0x0006
WM_CLOSE = 0x0010
WM_DESTROY = 0x0002
WM_FONTCHANGE = 0x001D
WM_SIZE = 0x0005
WM_DPICHANGED = 0x02E0
WM_DWMCOLORIZATIONCOLORCHANGED = 0x0320
WM_APP_MESSAGE = 0x8001
DARK_MODE_ATTRIBUTE = 20
CS_VREDRAW = 0x0001
CS_HREDRAW = 0x0002

PLUGINS = [  # registration name, library, registration function; in registration order
    ("deep_links", "deep_links_plugin", "DeepLinksPluginRegisterWithRegistrar"),
    ("location", "location_plugin", "LocationPluginRegisterWithRegistrar"),
    ("display_info", "display_info_plugin", "DisplayInfoPluginRegisterWithRegistrar"),
    ("share", "share_plugin", "SharePluginRegisterWithRegistrar"),
    ("url_opener", "url_opener_plugin", "UrlOpenerPluginRegisterWithRegistrar"),
    ("window_manager", "window_manager_plugin", "WindowManagerPluginRegisterWithRegistrar"),
]
FAILED_CONTROLLER = "Failed to create view controller."


# --- the log -------------------------------------------------------------------

@dataclass
class Event:
    kind: str
    text: str
    fields: dict

    def int(self, key):
        return int(self.fields[key])


def parse_log(text):
    events = []
    for line in text.splitlines():
        line, _, ms = line.rpartition(" ms=")  # the stub's timestamp
        kind, _, rest = line.partition(" ")
        fields = {}
        for token in rest.split(" "):
            key, sep, value = token.partition("=")
            if sep:
                fields[key] = value
        fields["ms"] = ms
        events.append(Event(kind, line, fields))
    return events


def rect(text):
    return tuple(int(n) for n in text.split(","))


@dataclass
class Run:
    code: int
    stdout: str
    stderr: str
    events: list

    def of(self, kind):
        return [e for e in self.events if e.kind == kind]

    def index(self, predicate, start=0):
        for i in range(start, len(self.events)):
            if predicate(self.events[i]):
                return i
        return -1

    def states(self):
        return self.of("state")

    def after_step(self, step):
        """The events between 'step STEP' and the next step."""
        i = self.index(lambda e: e.text == "step " + step)
        if i < 0:
            return []
        j = self.index(lambda e: e.kind == "step", i + 1)
        return self.events[i + 1: j if j >= 0 else len(self.events)]

    def state_after(self, step):
        """The first state logged after STEP ran."""
        i = self.index(lambda e: e.text == "step " + step)
        j = self.index(lambda e: e.kind == "state", i + 1) if i >= 0 else -1
        return self.events[j] if j >= 0 else None


# --- checks: each returns a list of problems -------------------------------------

def expect(condition, problem):
    return [] if condition else [problem]


def exit_code(expected):
    def check(run):
        return expect(run.code == expected, f"exit code {run.code}, expected {expected}")
    return check


def started_normally(run):
    """What every successful start shows, whatever the case."""
    problems = []
    creates = run.of("UiViewControllerCreate")
    problems += expect(len(creates) == 1, f"{len(creates)} controllers created, expected 1")
    if not creates:
        return problems
    create = creates[0]
    problems += expect(create.fields.get("struct_size") == "56", "properties struct_size is not 56")
    for key, value in (("assets", '"data\\app_assets"'), ("icu", '"data\\icudtl.dat"'),
                       ("app", '"data\\app.so"'), ("entrypoint", '""')):
        problems += expect(create.fields.get(key) == value,
                           f"{key} is {create.fields.get(key)}, expected {value}")
    # The DPI is asked for before the window exists, for a real monitor.
    dpi = run.index(lambda e: e.kind == "UiEngineGetDpiForMonitor")
    problems += expect(0 <= dpi < run.events.index(create), "the monitor DPI was not asked first")
    problems += expect(dpi >= 0 and run.events[dpi].text.split()[1] != "monitor=0",
                       "the DPI was asked for no monitor")
    # Created hidden, shown by the first frame, at once.
    redraw = run.of("UiViewControllerForceRedraw")
    problems += expect(len(redraw) == 1 and redraw[0].fields["visible"] == "0",
                       "the window was not hidden when the first redraw was asked")
    frames = run.of("frame")
    if frames:
        problems += expect([f.text for f in frames] == ["frame before visible=0", "frame after visible=1"],
                           f"first frame did not show the window: {[f.text for f in frames]}")
    # The view fills the client area, is the host's child and has the focus.
    states = run.states()
    steps = run.of("step")
    if states and steps and steps[0].text == "step state":
        first = states[0]
        client = rect(first.fields["client"])
        problems += expect((create.int("width"), create.int("height")) == client[2:],
                           f"view created at {create.fields['width']}x{create.fields['height']}, "
                           f"client area is {client[2]}x{client[3]}")
        problems += expect(first.fields["title"] == "Kaltor".encode().hex(),
                           f"title is {bytes.fromhex(first.fields['title'])!r}")
        problems += expect(rect(first.fields["view"]) == client, "the view does not fill the client area")
        problems += expect(first.fields["class_style"] == str(CS_VREDRAW | CS_HREDRAW),
                           f"window class style {first.fields['class_style']}")
        problems += expect(first.fields["class_icon"] == "1", "the window class has no icon")
        problems += expect(first.fields["focus"] == "view", "the view does not have the focus")
        offers = run.of("offer")
        problems += expect(offers and all(o.fields["window"] == first.fields["host"] for o in offers),
                           "messages were offered for another window than the host's")
    # Ends through WM_CLOSE and WM_DESTROY, which release the engine once.
    destroy_offer = run.index(lambda e: e.kind == "offer" and e.int("message") == WM_DESTROY)
    destroys = [i for i, e in enumerate(run.events) if e.kind == "UiViewControllerDestroy"]
    problems += expect(len(destroys) == 1, f"controller destroyed {len(destroys)} times")
    problems += expect(0 <= destroy_offer < (destroys or [-1])[0],
                       "the controller was not destroyed after WM_DESTROY was offered")
    problems += expect(FAILED_CONTROLLER not in run.stderr, "a failure was reported")
    return problems


def window_at(left, top, width, height):
    def check(run):
        states = run.states()
        if not states:
            return ["no state logged"]
        got = rect(states[0].fields["window"])
        return expect(got == (left, top, width, height),
                      f"window at {got}, expected {(left, top, width, height)}")
    return check


def plugins_registered(skipped=()):
    def check(run):
        asked = [e.fields["name"].strip('"') for e in run.of("UiEngineGetPluginRegistrar")]
        called = [(e.fields["registrar"], e.fields["library"], e.fields["function"]) for e in run.of("plugin")]
        expected = [p for p in PLUGINS if p[0] not in skipped]
        problems = expect(asked == [p[0] for p in PLUGINS], f"registrars asked for {asked}")
        problems += expect(called == expected, f"plug-ins registered as {called}")
        return problems
    return check


def dark_title_bar_values(*values):
    """The DWM dark-mode values the host set, in order, all for its window."""
    def check(run):
        calls = run.of("dwm")
        got = [int(c.fields["value"]) for c in calls]
        problems = expect(got == list(values), f"dark title bar set to {got}, expected {list(values)}")
        problems += expect(all(c.int("attribute") == DARK_MODE_ATTRIBUTE and c.int("size") == 4 for c in calls),
                           "a DWM call used another attribute or size")
        states = run.states()
        if states:
            problems += expect(all(c.fields["window"] == states[0].fields["host"] for c in calls),
                               "the title bar of another window was set")
        return problems
    return check


def offered_first(step, message, wparam=None, lparam=None, effect=None):
    """STEP's message reaches the engine before the host acts on it; EFFECT is
    the kind of event the host's own handling logs."""
    def check(run):
        events = run.after_step(step)
        offers = [i for i, e in enumerate(events) if e.kind == "offer" and e.int("message") == message]
        if not offers:
            return [f"{step}: message {message:#x} was not offered to the engine"]
        offer = events[offers[0]]
        problems = []
        if wparam is not None:
            problems += expect(offer.int("wparam") == wparam, f"{step}: wparam {offer.fields['wparam']}")
        if lparam is not None:
            problems += expect(lparam(offer.int("lparam"), run), f"{step}: lparam {offer.fields['lparam']}")
        if effect:
            effects = [i for i, e in enumerate(events) if e.kind == effect]
            problems += expect(effects and effects[0] > offers[0],
                               f"{step}: no {effect} after the message was offered")
        return problems
    return check


def state_after(step, **expected):
    def check(run):
        state = run.state_after(step)
        if not state:
            return [f"no state after {step}"]
        problems = []
        for key, value in expected.items():
            got = rect(state.fields[key]) if isinstance(value, tuple) else state.fields[key]
            problems += expect(got == value, f"after {step}: {key} is {got}, expected {value}")
        if "window" in expected:
            problems += expect(rect(state.fields["view"]) == rect(state.fields["client"]),
                               f"after {step}: the view does not fill the client area")
        return problems
    return check


def sent_result(message, result):
    def check(run):
        sent = [e for e in run.of("sent") if e.int("message") == message]
        return expect(sent and sent[0].int("result") == result,
                      f"message {message:#x} returned {[e.fields['result'] for e in sent]}, expected {result}")
    return check


def claimed(message):
    def check(run):
        offers = [e for e in run.of("offer") if e.int("message") == message]
        return expect(offers and all(o.fields["claimed"] == "1" for o in offers),
                      f"message {message:#x} was not claimed by the engine")
    return check


def no_event(kind):
    def check(run):
        return expect(not run.of(kind), f"unexpected {kind}: {[e.text for e in run.of(kind)]}")
    return check


def arguments(expected):
    def check(run):
        creates = run.of("UiViewControllerCreate")
        got = [bytes.fromhex(e.fields["utf8"]) for e in run.of("argument")]
        want = [a.encode("utf-8") if a is not None else b"" for a in expected]
        problems = expect(creates and creates[0].int("argc") == len(expected),
                          f"argc {creates[0].fields.get('argc') if creates else None}, expected {len(expected)}")
        problems += expect(got == want, f"arguments {got}, expected {want}")
        return problems
    return check


def failed_to_start(controller_destroyed):
    def check(run):
        problems = exit_code(1)(run)
        problems += expect(run.stderr.count(FAILED_CONTROLLER) == 1,
                           f"stderr does not say {FAILED_CONTROLLER!r} once: {run.stderr!r}")
        for kind in ("plugin", "UiEngineGetPluginRegistrar", "UiEngineSetNextFrameCallback", "frame"):
            problems += no_event(kind)(run)
        destroyed = len(run.of("UiViewControllerDestroy"))
        problems += expect(destroyed == (1 if controller_destroyed else 0),
                           f"controller destroyed {destroyed} times")
        return problems
    return check


# --- the cases -------------------------------------------------------------------

@dataclass
class Case:
    name: str
    script: str = "state;close"
    dpi: int = 96
    theme: str = "1"
    env: dict = field(default_factory=dict)
    args: list = field(default_factory=list)
    checks: list = field(default_factory=list)
    normal_start: bool = True


def size_lparam(run_step):
    def check(lparam, run):
        state = run.state_after(run_step)
        client = rect(state.fields["client"]) if state else (0, 0, -1, -1)
        return lparam == (client[3] << 16 | client[2])
    return check


MESSAGES_SCRIPT = ";".join([
    f"send:{WM_FONTCHANGE}",
    f"send:{WM_APP_MESSAGE},7,9",
    "focus:none", "state",
    f"send:{WM_ACTIVATE},1,0", "state",
    "size:900,700", "state",
    "dpi:100,50,1100,750", "state",
    "close",
])

# Arguments as given (None: not valid UTF-16, arrives as the empty text).
ARGUMENTS = [
    ("plain", "plain"),
    ("two words", "two words"),
    ("Ünïcödé ✓ 𝄞", "Ünïcödé ✓ 𝄞"),
    ("\ud800 high alone", None),
    ("", ""),
    ("low \udc00 alone", None),
    ("last", "last"),
]

CASES = [
    Case("dpi 96", dpi=96, checks=[window_at(10, 10, 1280, 800)]),
    Case("dpi 120", dpi=120, checks=[window_at(12, 12, 1600, 1000)]),
    Case("dpi 144", dpi=144, checks=[window_at(15, 15, 1920, 1200)]),

    # Theme at start, then switched while running and announced by the system.
    Case("dark apps, then light", theme="0", script=f"theme:1;send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[dark_title_bar_values(1, 0)]),
    Case("light apps, then dark", theme="1", script=f"theme:0;send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[dark_title_bar_values(0, 1)]),
    Case("other number is light", theme="2", script=f"theme:absent;send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[dark_title_bar_values(0)]),
    Case("value absent, then dark", theme="absent", script=f"theme:0;send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[dark_title_bar_values(1)]),
    Case("value of the wrong type", theme="text", script=f"send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[dark_title_bar_values()]),

    Case("messages go to the engine first", script=MESSAGES_SCRIPT, checks=[
        offered_first(f"send:{WM_FONTCHANGE}", WM_FONTCHANGE, effect="UiEngineReloadSystemFonts"),
        offered_first(f"send:{WM_APP_MESSAGE},7,9", WM_APP_MESSAGE, wparam=7, lparam=lambda l, _: l == 9),
        sent_result(WM_APP_MESSAGE, 0),
        state_after("focus:none", focus="other"),
        offered_first(f"send:{WM_ACTIVATE},1,0", WM_ACTIVATE, wparam=1),
        state_after(f"send:{WM_ACTIVATE},1,0", focus="view"),
        offered_first("size:900,700", WM_SIZE, lparam=size_lparam("size:900,700"), effect="view"),
        state_after("size:900,700", window=(10, 10, 900, 700)),
        offered_first("dpi:100,50,1100,750", WM_DPICHANGED, wparam=144 << 16 | 144, effect="view"),
        state_after("dpi:100,50,1100,750", window=(100, 50, 1000, 700)),
        offered_first("close", WM_CLOSE, effect="UiViewControllerDestroy"),
    ]),

    # What the engine claims, the host leaves alone and returns the engine's result.
    Case("engine claims WM_FONTCHANGE", env={"KALTOR_STUB_CLAIM": str(WM_FONTCHANGE)},
         script=f"send:{WM_FONTCHANGE};close",
         checks=[claimed(WM_FONTCHANGE), no_event("UiEngineReloadSystemFonts")]),
    Case("engine claims the colour change", theme="0",
         env={"KALTOR_STUB_CLAIM": str(WM_DWMCOLORIZATIONCOLORCHANGED)},
         script=f"theme:1;send:{WM_DWMCOLORIZATIONCOLORCHANGED};close",
         checks=[claimed(WM_DWMCOLORIZATIONCOLORCHANGED), dark_title_bar_values(1)]),
    Case("engine claims a message with a result",
         env={"KALTOR_STUB_CLAIM": str(WM_APP_MESSAGE), "KALTOR_STUB_CLAIM_RESULT": "4242"},
         script=f"send:{WM_APP_MESSAGE};close",
         checks=[claimed(WM_APP_MESSAGE), sent_result(WM_APP_MESSAGE, 4242)]),
    Case("engine claims WM_CLOSE", env={"KALTOR_STUB_CLAIM": str(WM_CLOSE)},
         script="close;state;destroy",
         checks=[claimed(WM_CLOSE), state_after("close", visible="1")]),

    Case("arguments arrive as UTF-8 in order", args=[a for a, _ in ARGUMENTS],
         checks=[arguments([b for _, b in ARGUMENTS])]),
    Case("no arguments", checks=[arguments([])]),

    Case("hidden until the first frame", env={"KALTOR_STUB_FRAME_MS": "never"},
         checks=[no_event("frame"), state_after("state", visible="0")]),
    Case("a plug-in without registrar is skipped", env={"KALTOR_STUB_NO_REGISTRAR": "location"},
         checks=[plugins_registered(skipped=("location",))]),

    Case("controller cannot be created", env={"KALTOR_STUB_FAIL": "create"}, normal_start=False,
         checks=[failed_to_start(controller_destroyed=False)]),
    Case("controller without engine", env={"KALTOR_STUB_FAIL": "engine"}, normal_start=False,
         checks=[failed_to_start(controller_destroyed=True)]),
    Case("controller without view", env={"KALTOR_STUB_FAIL": "view"}, normal_start=False,
         checks=[failed_to_start(controller_destroyed=True)]),
]

VERSION_STRINGS = {
    "CompanyName": "com.vestrin",
    "FileDescription": "Kaltor",
    "FileVersion": "1.3.3+20",
    "InternalName": "Kaltor",
    "OriginalFilename": "kaltor.exe",
    "ProductName": "Kaltor",
    "ProductVersion": "1.3.3+20",
}
MANIFEST_PARTS = [
    'level="asInvoker"',
    'uiAccess="false"',
    ">PerMonitorV2</dpiAwareness>",
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"',
]
ICON_LINE = "icon width=48 height=48 bits=32 png=1 png-width=48 png-height=48 png-depth=8 png-colour=6"


# --- running wine -------------------------------------------------------------------

def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def escape_argument(text):
    """\\uXXXX for every UTF-16 code unit outside printable ASCII (the probe decodes it)."""
    units = text.encode("utf-16-le", "surrogatepass")
    out = []
    for i in range(0, len(units), 2):
        unit = units[i] | units[i + 1] << 8
        out.append(chr(unit) if 32 <= unit < 127 and unit != 0x5C else f"\\u{unit:04x}")
    return "".join(out)


class Wine:
    def __init__(self, wine, wineserver, folder):
        self.wine = wine
        self.wineserver = wineserver
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": str(folder / "prefix"),
            "WINEDEBUG": "-all",
            # No Mono or Gecko installers; dwmapi.dll from the program's folder.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;dwmapi=n,b",
        })
        for key in list(self.env):
            if key.startswith("KALTOR_STUB_"):
                del self.env[key]

    def boot(self):
        # A persistent server keeps every later start quick.
        Path(self.env["WINEPREFIX"]).mkdir()
        subprocess.run([self.wineserver, "-p"], env=self.env, check=True)
        subprocess.run([self.wine, "wineboot", "-i"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
        # Xvfb has no window manager; wine would wait 2 s for one on every
        # window that is hidden or destroyed.
        subprocess.run([self.wine, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed",
                        "/d", "N", "/f"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def run(self, args, env=None, timeout=90):
        run_env = dict(self.env)
        run_env.update(env or {})
        result = subprocess.run([self.wine] + args, env=run_env, capture_output=True, timeout=timeout)
        return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")

    def stop(self):
        subprocess.run([self.wineserver, "-k"], env=self.env)
        subprocess.run([self.wineserver, "-w"], env=self.env)


def run_case(wine, app, logs, number, case):
    log = logs / f"{number:02d}.log"
    env = {"KALTOR_STUB_LOG": windows_path(log), "KALTOR_STUB_SCRIPT": case.script}
    env.update(case.env)
    command = [str(app / "probe.exe"), "launch", "--dpi", str(case.dpi), "--theme", case.theme, "--",
               windows_path(app / "kaltor.exe")] + [escape_argument(a) for a in case.args]
    code, stdout, stderr = wine.run(command, env)
    log.with_suffix(".out").write_text(f"exit code {code}\n--- stdout\n{stdout}--- stderr\n{stderr}")
    run = Run(code, stdout, stderr, parse_log(log.read_text("utf-8") if log.exists() else ""))
    problems = []
    if case.normal_start:
        problems += exit_code(0)(run) + started_normally(run) + plugins_registered(
            skipped=case.env.get("KALTOR_STUB_NO_REGISTRAR", "").split(","))(run)
    for check in case.checks:
        problems += check(run)
    return problems, log


def check_resources(wine, app):
    code, stdout, stderr = wine.run([str(app / "probe.exe"), "resources", windows_path(app / "kaltor.exe")])
    lines = stdout.splitlines()
    problems = expect(code == 0, f"probe resources exited with {code}: {stderr}")
    for key, value in VERSION_STRINGS.items():
        problems += expect(f"version {key}={value}" in lines, f"version string {key} is not {value!r}")
    problems += expect(any(l.startswith("version LegalCopyright=") and len(l) > 24 for l in lines),
                       "no notice of rights")
    problems += expect("icon-group count=1" in lines, "icon group 101 does not hold exactly one image")
    problems += expect(ICON_LINE in lines, f"icon image is not a 48x48 32-bit PNG: {[l for l in lines if l.startswith('icon ')]}")
    manifest = next((l for l in lines if l.startswith("manifest ")), "")
    for part in MANIFEST_PARTS:
        problems += expect(part in manifest, f"manifest lacks {part}")
    return problems


def check_message_loop(wine, app):
    code, stdout, stderr = wine.run([str(app / "probe.exe"), "loop"])
    return expect(code == 0, f"message loop: {stdout}{stderr}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--wine", "--wineserver", "--bin", "--test-bin", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--only", help="run only the cases whose name contains this text")
    options = parser.parse_args()

    started = time.monotonic()
    scratch = Path(options.work).resolve() / "wine-tmp"
    scratch.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix="run-", dir=scratch))
    app, logs = folder / "app", folder / "logs"
    logs.mkdir()
    shutil.copytree(Path(options.bin).resolve(), app)
    for helper in ("probe.exe", "dwmapi.dll"):
        shutil.copy2(Path(options.test_bin) / helper, app / helper)

    wine = Wine(options.wine, options.wineserver, folder)
    failures = 0
    try:
        wine.boot()
        print(f"wine prefix ready in {time.monotonic() - started:.1f} s", flush=True)
        checks = [(f"host: {c.name}", lambda n=n, c=c: run_case(wine, app, logs, n, c))
                  for n, c in enumerate(CASES)]
        checks += [("resources of kaltor.exe", lambda: (check_resources(wine, app), None)),
                   ("message loop stops on quit and on failure", lambda: (check_message_loop(wine, app), None))]
        for name, check in checks:
            if options.only and options.only not in name:
                continue
            case_started = time.monotonic()
            try:
                problems, log = check()
            except subprocess.TimeoutExpired:
                problems, log = ["timed out"], None
            verdict = "ok" if not problems else "FAILED"
            print(f"[{verdict}] {name} ({time.monotonic() - case_started:.1f} s)", flush=True)
            if problems:
                failures += 1
                for problem in problems:
                    print(f"    {problem}")
                if log and log.exists():
                    print(f"    log: {log}")
                if log:
                    print(f"    output: {log.with_suffix('.out')}")
    finally:
        wine.stop()
        if failures == 0 and os.environ.get("KALTOR_KEEP_WINE_RUN") != "1":
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print(f"kept {folder}")
    print(f"{failures} failed; wine test took {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
