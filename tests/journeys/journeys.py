#!/usr/bin/python3
"""The journeys a user makes through kaltor, each run on the real program.

    journeys.py --program build/bin/kaltor NAME     runs one journey
    journeys.py --list                              lists the journeys
    journeys.py --check-tools                       fails when a tool they need is missing

Each journey runs in its own session (Xvfb, openbox, a private accessibility
bus: run it under dbus-run-session). It fails on any QML warning of our
modules on the program's standard error.
"""

import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# What the journeys need besides the program: the programs they start, the
# Python modules of the driver, and the accessibility bus that D-Bus starts.
TOOLS = ["dbus-run-session", "Xvfb", "openbox", "orca", "speech-dispatcher"]
MODULES = ["pyatspi", "Xlib"]
DBUS_SERVICES = ["org.a11y.Bus"]


def missing_tools():
    import importlib.util
    import shutil
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    missing += [f"the Python module {m}" for m in MODULES if importlib.util.find_spec(m) is None]
    folders = [os.path.join(d, "dbus-1/services")
               for d in os.environ.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(":") if d]
    for service in DBUS_SERVICES:
        if not any(os.path.exists(os.path.join(f, service + ".service")) for f in folders):
            missing.append(f"the D-Bus service {service}")
    return missing


ALL_SEEN = {"tutorial_seen_athkaar": True, "tutorial_seen_quran": True, "tutorial_seen_duas": True}
# Not signed in: the sign-in screens stay reachable. The home section and
# theme are left to each journey.
JOURNEYS = {}


def journey(name, title):
    def register(function):
        JOURNEYS[name] = (title, function)
        return function
    return register


def check(condition, message):
    from driver import JourneyFailure
    if not condition:
        raise JourneyFailure(message)


# ---------------------------------------------------------------------------
# Shared steps
# ---------------------------------------------------------------------------

def roles():
    import pyatspi
    return pyatspi


def home(p):
    """Waits for the home screen (its rail or bar shows "Settings")."""
    R = roles()
    p.wait_for(R.ROLE_PUSH_BUTTON, "Settings")


def guide(p, title):
    R = roles()
    return p.wait_for(R.ROLE_DIALOG, title)


def guide_step(p, title):
    """The guide's step: one text with its place, title and description."""
    R = roles()
    return p.wait_for(R.ROLE_LABEL, f". {title}. ", contains=True)


def no_guide_for(p, seconds):
    """Watches the screen for `seconds`: no guide may show. (The guides start
    3 s after the home screen; this is an observation, not a wait.)"""
    R = roles()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = [n for n in p.find_all(R.ROLE_DIALOG) if n.name.endswith("Guide")]
        check(not found, f"a guide showed: {found}")
        time.sleep(0.2)


def position(p):
    """The athkaar reader's position text, such as "2 / 8"."""
    R = roles()
    for node in p.find_all(R.ROLE_LABEL) + p.find_all(R.ROLE_PUSH_BUTTON):
        if node.description.startswith("Position"):
            return node.name
    return None


def wait_position(p, text):
    from driver import wait_until
    wait_until(lambda: position(p) == text, f"the position to read {text} (it reads {position(p)})")


def count_text(p):
    R = roles()
    for node in p.find_all(R.ROLE_LABEL):
        if node.description == "Count":
            return node.name
    return None


def wait_count(p, text):
    from driver import wait_until
    wait_until(lambda: count_text(p) == text, f"the count to read {text} (it reads {count_text(p)})")


def wait_route(p, route, occurrences=1):
    from driver import wait_until
    wait_until(lambda: p.routes().count(route) >= occurrences, f"the route {route} (routes: {p.routes()})")


def search(p, field, query):
    """Clicks a search field, waits for it to have the keys and types."""
    from driver import wait_until
    R = roles()
    p.click(p.wait_for(R.ROLE_TEXT, field))
    wait_until(lambda: p.focused() is not None and p.focused().name == field, f"{field} to have the keys")
    p.type_text(query)


def stored_bookmarks(p):
    """The stored bookmarks as (surah, verse) pairs."""
    try:
        return [(b["surahNumber"], b["verseNumber"]) for b in json.loads(p.prefs().get("quran_bookmarks", "[]"))]
    except (ValueError, KeyError, TypeError):
        return None


def reading_at_or_after(p, verse):
    """The reader shows `verse` at its top: the verse in the middle of the
    view, which the floating bookmark button names, is that one or a later
    one."""
    from driver import wait_until
    R = roles()

    def middle():
        node = p.find(R.ROLE_PUSH_BUTTON, "verse ", contains=True)
        return int(node.name.rsplit(" ", 1)[1]) if node else 0
    wait_until(lambda: middle() >= verse, f"the reader at verse {verse} (it reads {middle()})")


def open_settings_by_mouse(p):
    R = roles()
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Settings"))
    p.wait_for(R.ROLE_LIST_ITEM, "Theme")


def drag(p, start, end):
    s = p.session
    s.move_to(*start)
    from Xlib import X
    from Xlib.ext import xtest
    xtest.fake_input(s.display, X.ButtonPress, 1)
    s.display.sync()
    steps = 12
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        s.move_to(x, y)
        time.sleep(0.016)  # the pace of a hand, so the pager sees a swipe
    xtest.fake_input(s.display, X.ButtonRelease, 1)
    s.display.sync()


def dark_pixel(rgb):
    return sum(rgb) / 3 < 60


def light_pixel(rgb):
    return sum(rgb) / 3 > 190


# ---------------------------------------------------------------------------
# Journeys by mouse
# ---------------------------------------------------------------------------

@journey("first_start", "first start: Athkaar guide, a link ends it unseen, it comes back, Skip, "
                        "count an item to done, restart keeps it")
def first_start(ctx):
    R = roles()
    from driver import wait_until
    p = ctx.start(prefs=None)
    guide(p, "Athkaar Guide")
    guide_step(p, "Welcome to Athkaar")
    # A link opens its page in place of the home: the guide goes with the
    # home, unseen, and Esc on the page reaches the page.
    p.hand_over("kaltor:///settings")
    p.wait_for(R.ROLE_LIST_ITEM, "Theme")
    p.wait_gone(R.ROLE_DIALOG, "Athkaar Guide")
    check(p.prefs().get("tutorial_seen_athkaar") is not True, "the guide ended by a link was stored as seen")
    p.key("Escape")
    home(p)
    p.wait_gone(R.ROLE_LIST_ITEM, "Theme")
    # Back home, the guide is offered again.
    guide(p, "Athkaar Guide")
    guide_step(p, "Welcome to Athkaar")
    p.wait_for(R.ROLE_LABEL, "You can replay this guide anytime from Settings.", contains=True)
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Skip"))
    p.wait_gone(R.ROLE_DIALOG, "Athkaar Guide")
    wait_until(lambda: p.prefs().get("tutorial_seen_athkaar") is True, "the guide to be stored as seen")

    wait_until(lambda: position(p) and position(p).startswith("1 / "), "the first item")
    total = position(p).split(" / ")[1]
    # The first item is said once: swipe to the second, said three times.
    arabic = [n for n in p.find_all(R.ROLE_LABEL) if n.description == "Arabic"]
    check(arabic, "the Arabic text is not exposed")
    x, y, w, h = arabic[0].extents()
    drag(p, (x + w * 0.8, y + h / 2), (x + w * 0.1, y + h / 2))
    wait_position(p, f"2 / {total}")
    wait_count(p, "0 / 3")
    for n in range(1, 4):
        p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Tap to count"))
        wait_count(p, f"{n} / 3")
    p.wait_for(R.ROLE_PUSH_BUTTON, "Done")
    p.wait_for(R.ROLE_PUSH_BUTTON, "Reset")
    wait_until(lambda: p.prefs().get("athkaar_page_index_morning") == 1, "the page to be stored")

    p = ctx.restart()
    wait_position(p, f"2 / {total}")
    wait_count(p, "0 / 3")
    no_guide_for(p, 6)


@journey("settings_window_sizes", "Settings: each window-size preset changes the window's size")
def settings_window_sizes(ctx):
    R = roles()
    p = ctx.start(prefs=ALL_SEEN)
    home(p)
    open_settings_by_mouse(p)
    from driver import wait_until
    presets = [
        ('7" tablet (landscape) (1920\u00d71200)', (1600, 1000)),
        ("Phone (portrait) (1080\u00d71920)", (563, 1000)),
        ('10" tablet (landscape) (2560\u00d71600)', (1600, 1000)),
    ]
    for title, size in presets:
        p.click(p.wait_for(R.ROLE_LIST_ITEM, title))
        wait_until(lambda: p.window_size() == size, f"the window to be {size} (it is {p.window_size()})")
        p.wait_for(R.ROLE_LABEL, f"Window set to {size[0]}\u00d7{size[1]} (scaled to fit screen)")


@journey("settings_guides", "Settings: each guide tile replays its guide")
def settings_guides(ctx):
    R = roles()
    p = ctx.start(prefs=ALL_SEEN)
    home(p)
    for tile, first_step in [("Athkaar Guide", "Welcome to Athkaar"),
                             ("Quran Reader Guide", "Search for Surahs"),
                             ("Duas Guide", "Search for Duas")]:
        open_settings_by_mouse(p)
        p.click(p.wait_for(R.ROLE_LIST_ITEM, tile))
        guide(p, tile)
        guide_step(p, first_step)
        p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Next"))
        p.wait_for(R.ROLE_PUSH_BUTTON, "Back")
        p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Skip"))
        p.wait_gone(R.ROLE_DIALOG, tile)
        home(p)


@journey("settings_theme", "Settings: the theme dialog stores and shows the choice")
def settings_theme(ctx):
    R = roles()
    p = ctx.start(prefs=dict(ALL_SEEN, theme_mode="light"))
    home(p)
    open_settings_by_mouse(p)
    from driver import wait_until
    theme = p.wait_for(R.ROLE_LIST_ITEM, "Theme")
    check(theme.description == "Light", f"the theme tile says {theme.description!r}")
    x, y, w, h = p.frame().extents()
    corner = (x + 8, y + h - 8)
    wait_until(lambda: light_pixel(ctx.session.pixel(*corner)), "a light page")
    p.click(theme)
    dialog = p.wait_for(R.ROLE_DIALOG, "Theme")
    options = [n.name for n in p.find_all(R.ROLE_RADIO_BUTTON, root=dialog)]
    check(options == ["Light", "Dark", "System default"], f"the options are {options}")
    check(p.find(R.ROLE_RADIO_BUTTON, "Light").checked, "the current mode is not checked")
    p.click(p.find(R.ROLE_RADIO_BUTTON, "Dark"))
    p.wait_gone(R.ROLE_DIALOG, "Theme")
    wait_until(lambda: p.prefs().get("theme_mode") == "dark", f"theme_mode dark (prefs: {p.prefs()})")
    wait_until(lambda: p.find(R.ROLE_LIST_ITEM, "Theme").description == "Dark", "the tile to say Dark")
    wait_until(lambda: dark_pixel(ctx.session.pixel(*corner)), "a dark page")


def mouse_search(ctx, section, field, query):
    """Starts the program, opens a section by mouse and types into its
    search field."""
    R = roles()
    p = ctx.start(prefs=ALL_SEEN)
    home(p)
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, section))
    search(p, field, query)
    return p


@journey("quran_bookmark", "Quran: search, open Al Baqara, bookmark a verse, reopen it from Bookmarks")
def quran_bookmark(ctx):
    R = roles()
    from driver import wait_until
    p = mouse_search(ctx, "Read Quran", "Search surahs", "baq")
    row = p.wait_for(R.ROLE_PUSH_BUTTON, "Al Baqara")
    wait_until(lambda: p.find(R.ROLE_PUSH_BUTTON, "Al Faatiha") is None, "the search to filter")
    p.click(row)
    p.wait_for(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    # The floating button bookmarks the verse being read.
    button = p.wait_for(R.ROLE_PUSH_BUTTON, "Bookmark verse ", contains=True)
    verse = int(button.name.rsplit(" ", 1)[1])
    p.click(button)
    p.wait_for_notice(f"Bookmarked verse {verse}")
    wait_until(lambda: stored_bookmarks(p) == [(2, verse)], f"the bookmark to be stored (prefs: {p.prefs()})")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Back"))
    p.click(p.wait_for(R.ROLE_PAGE_TAB, "Bookmarks"))
    card = p.wait_for(R.ROLE_PUSH_BUTTON, f"Al Baqara, Verse {verse}")
    p.wait_for(R.ROLE_PUSH_BUTTON, f"Remove bookmark Al Baqara, Verse {verse}")
    p.click(card)
    p.wait_for(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    reading_at_or_after(p, verse)


@journey("duas_collection", "Duas: search, save into a new collection, see it, delete it")
def duas_collection(ctx):
    R = roles()
    from driver import wait_until
    p = mouse_search(ctx, "Duas", "Search duas", "steady feet")
    p.wait_for(R.ROLE_LABEL, "1 dua")
    title = "Patience and steady feet"
    card = p.wait_for(R.ROLE_PUSH_BUTTON, title)
    p.click(card)  # opens it: its texts are read out
    wait_until(lambda: any(n.description == "Arabic" for n in p.find_all(R.ROLE_LABEL)), "the Arabic text")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Save " + title))
    sheet = p.wait_for(R.ROLE_DIALOG, "Save to Collection")
    # Opened (its transition over), the sheet gives the keys to its first
    # entry: a name typed before then loses its last letters to it.
    wait_until(lambda: p.focused() is not None and p.focused().name == "Create new collection",
               "the sheet to open")
    p.click(p.wait_for(R.ROLE_LIST_ITEM, "Create new collection", root=sheet))
    p.wait_for(R.ROLE_TEXT, "Collection name")
    p.type_text("Journey")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Create"))
    p.wait_for_notice("Added to \"Journey\"")
    wait_until(lambda: p.find(R.ROLE_LIST_ITEM, "Journey", root=sheet) is not None
               and p.find(R.ROLE_LIST_ITEM, "Journey", root=sheet).checked, "the new collection, marked")
    done = p.wait_for(R.ROLE_PUSH_BUTTON, "Done", root=sheet)
    p.click(done)
    p.wait_gone(R.ROLE_DIALOG, "Save to Collection")
    wait_until(lambda: "Journey" in p.prefs().get("dua_collections", ""), "the collection to be stored")

    p.click(p.wait_for(R.ROLE_RADIO_BUTTON, "My Collections"))
    p.wait_for(R.ROLE_PUSH_BUTTON, "Journey")
    p.wait_for(R.ROLE_LABEL, "1 dua")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Collection options for Journey"))
    options = p.wait_for(R.ROLE_DIALOG, "Journey")
    p.click(p.wait_for(R.ROLE_LIST_ITEM, "Delete", root=options))
    confirm = p.wait_for(R.ROLE_DIALOG, "Delete Collection")
    p.wait_for(R.ROLE_LABEL, "Delete \"Journey\"? This cannot be undone.", root=confirm)
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Delete", root=confirm))
    p.wait_for(R.ROLE_LABEL, "No collections yet")
    wait_until(lambda: json.loads(p.prefs().get("dua_collections", "null") or "null") == [],
               f"no collection stored (prefs: {p.prefs()})")


class AccountService:
    """A loopback account service that refuses every sign-in and keeps the
    bodies it was sent."""

    def __init__(self):
        import threading
        from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
        bodies = self.bodies = []

        class Handler(BaseHTTPRequestHandler):
            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                bodies.append((self.path, json.loads(self.rfile.read(length) or b"null")))
                reply = b'{"success":false,"message":"Invalid credentials"}'
                self.send_response(401)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


@journey("sign_in_and_collections", "sign-in opened by a link: a click on a field as soon as it is there takes "
                                    "the keys typed at once; then My Collections: the options sheet and the "
                                    "header's dialogs in quick succession with long names, every New, Rename and "
                                    "Delete opens its dialog")
def sign_in_and_collections(ctx):
    R = roles()
    from driver import wait_until
    service = AccountService()
    try:
        # Narrow: a collection tile's options button sits under the header's
        # "New", and its tip lies over it.
        p = ctx.start(prefs=ALL_SEEN, args=["kaltor:///login"],
                      env={"KALTOR_ACCOUNT_ORIGIN": service.origin, "KALTOR_WINDOW_SIZE": "700x800"})
        # No wait for the home made behind the page or for the focus: the
        # field is clicked as soon as its form has slid into place (before,
        # it sits unseen where it ends, then slides up from below, and a
        # click aimed at where it ends would land on the e-mail field).
        password = wait_until(lambda: next((n for n in p.find_all(R.ROLE_PASSWORD_TEXT) if n.extents()[2] > 0),
                                           None), "the password field", timeout=60)
        p.wait_still(password)
        p.click(password)
        p.type_text("secret1")
        email = p.wait_for(R.ROLE_TEXT, "Email")
        check(email.text() == "", f"the keys typed into the password field reached the e-mail field: {email.text()!r}")
        p.click(email)
        p.type_text("reader@example.test")
        wait_until(lambda: email.text() == "reader@example.test", f"the address typed (the field holds {email.text()!r})")
        p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Sign In"))
        p.wait_for_notice("Invalid credentials")
        logins = [body for path, body in service.bodies if path.endswith("/login")]
        check(logins == [{"email": "reader@example.test", "password": "secret1"}], f"the service was sent {logins}")
    finally:
        service.close()

    # Esc leaves the page for the home made behind it.
    p.key("Escape")
    home(p)
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Duas"))
    p.wait_for(R.ROLE_TEXT, "Search duas")
    p.click(p.wait_for(R.ROLE_RADIO_BUTTON, "My Collections"))

    def stored_names():
        try:
            return [c["name"] for c in json.loads(p.prefs().get("dua_collections", "[]") or "[]")]
        except ValueError:
            return None

    def dialog(title, opener=None):
        """Clicks `opener` (a button's name) and waits for the dialog."""
        if opener:
            p.click(p.wait_for(R.ROLE_PUSH_BUTTON, opener))
        return p.wait_for(R.ROLE_DIALOG, title, timeout=15)

    first = "Morning and evening remembrance for the whole family at home " * 2
    second = "Duas before travelling, on the road and on coming back home safely " * 2
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Create Collection"))
    dialog("New Collection")
    p.type_text(first)
    p.key("Return")
    wait_until(lambda: stored_names() == [first.strip()], f"the collection to be stored ({stored_names()})")
    options = p.wait_for(R.ROLE_PUSH_BUTTON, "Collection options for", contains=True)

    # The sheet closed by Esc with the pointer still on its button: the
    # button's tip comes back over "New", and "New" still opens its dialog.
    for close in ("Escape", "outside"):
        p.click(options)
        sheet = p.wait_for(R.ROLE_DIALOG, first.strip(), timeout=15)
        if close == "Escape":
            p.key("Escape")
        else:
            x, y, w, h = p.frame().extents()
            p.session.click_at(x + w / 2, y + h / 2)
        p.wait_gone(R.ROLE_DIALOG, first.strip())
        dialog("New Collection", "New")
        p.key("Escape")
        p.wait_gone(R.ROLE_DIALOG, "New Collection")

    # Rename from the sheet: once the sheet has gone, the dialog still has
    # the keys and the old name chosen, so the typed name replaces it.
    p.click(options)
    p.wait_for(R.ROLE_DIALOG, first.strip(), timeout=15)
    p.click(p.wait_for(R.ROLE_LIST_ITEM, "Rename"))
    dialog("Rename Collection")
    p.wait_gone(R.ROLE_DIALOG, first.strip())
    wait_until(lambda: p.focused() is not None and p.focused().name == "Collection name", "the name field to have the keys")
    p.type_text(second)
    p.key("Return")
    wait_until(lambda: stored_names() == [second.strip()], f"the rename to be stored ({stored_names()})")
    p.wait_gone(R.ROLE_DIALOG, "Rename Collection")

    # The header of the collection: Rename with Enter, and at once Delete
    # beside it (under Rename's tip), Esc, Rename again, back and New.
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, second.strip()))
    for name in (first, second, first):
        dialog("Rename Collection", "Rename")
        p.type_text(name)
        p.key("Return")
        dialog("Delete Collection", "Delete")
        p.key("Escape")
        p.wait_gone(R.ROLE_DIALOG, "Delete Collection")
        wait_until(lambda: stored_names() == [name.strip()], f"the rename to be stored ({stored_names()})")
    dialog("Rename Collection", "Rename")
    p.key("Escape")
    p.wait_gone(R.ROLE_DIALOG, "Rename Collection")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Back"))
    dialog("New Collection", "New")
    p.key("Escape")
    p.wait_gone(R.ROLE_DIALOG, "New Collection")

    # Deleted from the header.
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, first.strip()))
    confirm = dialog("Delete Collection", "Delete")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Delete", root=confirm))
    p.wait_for(R.ROLE_LABEL, "No collections yet")
    wait_until(lambda: stored_names() == [], f"no collection stored ({stored_names()})")


# ---------------------------------------------------------------------------
# The same journeys with the keyboard alone
# ---------------------------------------------------------------------------

@journey("keys_first_start", "keyboard: the guide steps with Right, Left and Enter; Enter counts; restart")
def keys_first_start(ctx):
    R = roles()
    p = ctx.start(prefs=None)
    guide(p, "Athkaar Guide")
    guide_step(p, "Welcome to Athkaar")
    p.key("Right")
    guide_step(p, "Choose Your Athkaar")
    p.key("Left")
    guide_step(p, "Welcome to Athkaar")
    p.key("Return")
    guide_step(p, "Choose Your Athkaar")
    p.key("space")
    guide_step(p, "Swipe Through Items")
    p.key("Escape")
    p.wait_gone(R.ROLE_DIALOG, "Athkaar Guide")
    from driver import wait_until
    wait_until(lambda: p.prefs().get("tutorial_seen_athkaar") is True, "the guide to be stored as seen")
    # The reader has the keys: Right moves on, Enter counts.
    wait_until(lambda: position(p) and position(p).startswith("1 / "), "the first item")
    total = position(p).split(" / ")[1]
    p.key("Right")
    wait_position(p, f"2 / {total}")
    # Tab away into the rail and back: Enter still counts.
    p.tab_to(R.ROLE_PUSH_BUTTON, "Settings")
    p.tab_to(R.ROLE_PANEL, "athkaar", contains=True)
    for n in range(1, 4):
        p.key("Return")
        wait_count(p, f"{n} / 3")
    p.wait_for(R.ROLE_PUSH_BUTTON, "Done")
    p.key("Home")
    wait_position(p, f"1 / {total}")
    p.key("End")
    wait_position(p, f"{total} / {total}")
    p.key("Home")
    p.key("Right")
    wait_position(p, f"2 / {total}")
    wait_until(lambda: p.prefs().get("athkaar_page_index_morning") == 1, "the page to be stored")
    p = ctx.restart()
    wait_position(p, f"2 / {total}")
    p.key("Return")
    wait_count(p, "1 / 3")


@journey("keys_settings", "keyboard: Settings presets, a guide tile, the theme dialog and Esc")
def keys_settings(ctx):
    R = roles()
    p = ctx.start(prefs=dict(ALL_SEEN, theme_mode="light"))
    home(p)
    from driver import wait_until
    p.activate(R.ROLE_PUSH_BUTTON, "Settings")
    p.wait_for(R.ROLE_LIST_ITEM, "Theme")
    p.activate(R.ROLE_LIST_ITEM, "Phone (portrait) (1080\u00d71920)", key="space")
    wait_until(lambda: p.window_size() == (563, 1000), f"the window to be 563x1000 ({p.window_size()})")
    p.activate(R.ROLE_LIST_ITEM, '7" tablet (landscape) (1920\u00d71200)')
    wait_until(lambda: p.window_size() == (1600, 1000), f"the window to be 1600x1000 ({p.window_size()})")
    p.activate(R.ROLE_LIST_ITEM, "Theme")
    dialog = p.wait_for(R.ROLE_DIALOG, "Theme")
    wait_until(lambda: p.focused() is not None and p.focused().name == "Light", "the current choice focused")
    p.key("Down")
    wait_until(lambda: p.focused() is not None and p.focused().name == "Dark", "Dark focused")
    p.key("Return")
    p.wait_gone(R.ROLE_DIALOG, "Theme")
    wait_until(lambda: p.prefs().get("theme_mode") == "dark", "theme_mode dark")
    # The dialog has closed once the keys are back on its tile; until then
    # Esc still belongs to the closing dialog.
    wait_until(lambda: p.focused() is not None and p.focused().name == "Theme", "the keys back on the Theme tile")
    # Esc leaves Settings.
    p.key("Escape")
    home(p)
    p.wait_gone(R.ROLE_LIST_ITEM, "Theme")
    p.activate(R.ROLE_PUSH_BUTTON, "Settings")
    p.activate(R.ROLE_LIST_ITEM, "Duas Guide")
    guide(p, "Duas Guide")
    guide_step(p, "Search for Duas")
    p.key("Escape")
    p.wait_gone(R.ROLE_DIALOG, "Duas Guide")
    # The legal pages go back with Esc too.
    p.activate(R.ROLE_PUSH_BUTTON, "Settings")
    p.activate(R.ROLE_LIST_ITEM, "Privacy Policy")
    p.wait_for(R.ROLE_LABEL, "1. Introduction")
    p.key("Escape")
    p.wait_for(R.ROLE_LIST_ITEM, "Theme")
    p.key("Escape")
    p.wait_gone(R.ROLE_LIST_ITEM, "Theme")


def keys_search(ctx, section, field, query):
    """Starts the program and, with keys alone, opens a section and types
    into its search field."""
    R = roles()
    p = ctx.start(prefs=ALL_SEEN)
    home(p)
    p.activate(R.ROLE_PUSH_BUTTON, section)
    p.tab_to(R.ROLE_TEXT, field)
    p.type_text(query)
    return p


def wait_focus(p, name):
    """Waits for the keys to be on the node named `name`; returns it."""
    from driver import wait_until
    return wait_until(lambda: p.focused() if p.focused() is not None and p.focused().name == name else None,
                      f"the keys on {name!r} (they are on {p.focused()!r})")


def surah_verses(file_name):
    with open(os.path.join(HERE, "..", "..", "assets", "txt", file_name), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def inside(node, frame):
    x, y, w, h = node.extents()
    fx, fy, fw, fh = frame.extents()
    return w > 0 and h > 0 and x >= fx - 1 and y >= fy - 1 and x + w <= fx + fw + 1 and y < fy + fh


@journey("keys_quran", "keyboard: open Al Baqara, read it verse by verse, page, bookmark, leave with Esc and "
                       "Alt+Left, reopen the bookmark at its verse")
def keys_quran(ctx):
    R = roles()
    from driver import wait_until
    p = keys_search(ctx, "Read Quran", "Search surahs", "baq")
    p.wait_for(R.ROLE_PUSH_BUTTON, "Al Baqara")
    p.activate(R.ROLE_PUSH_BUTTON, "Al Baqara")
    p.wait_for(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    frame = p.frame()
    # The keys are on verse 1: a text of its own, in Arabic, in a list of
    # the verses near the view (not all 286).
    verses = surah_verses("002_al_baqara.txt")
    first = wait_focus(p, "Verse 1")
    check(first.role == R.ROLE_PARAGRAPH, f"verse 1 is a {first.role_name}")
    check(first.text() == verses[0], f"verse 1 reads {first.text()!r}")
    attributes = first.acc.queryText().getAttributes(0)[0]
    check("language:ar" in attributes, f"verse 1's attributes are {attributes!r}")
    listed = first.acc.parent
    check(listed.getRole() == R.ROLE_LIST and listed.name == "Al Baqara", f"the verses lie in {listed!r}")
    check(3 <= listed.childCount <= 60, f"{listed.childCount} verses are exposed")
    # Down moves verse by verse; PageDown a view on; End and Home to either
    # end. The verse the keys are on is on screen.
    p.key("Down", times=2)
    check(inside(wait_focus(p, "Verse 3"), frame), "verse 3 is off screen")
    p.key("Next")
    paged = wait_until(lambda: p.focused() if p.focused() is not None and p.focused().name.startswith("Verse ")
                       and int(p.focused().name.split()[1]) > 4 else None, "a later verse after PageDown")
    check(inside(paged, frame), f"{paged!r} is off screen after PageDown")
    check(paged.text() == verses[int(paged.name.split()[1]) - 1], "the verse reads another verse's text")
    p.key("End")
    check(inside(wait_focus(p, "Verse 286"), frame), "the last verse is off screen after End")
    # At the end of the page, Tab reaches the card that leads on, in sight.
    card = p.tab_to(R.ROLE_PUSH_BUTTON, "Next surah: ", contains=True, limit=6)
    check(inside(card, frame), "the Next surah card is off screen")
    p.key("Tab", modifiers=("Shift_L",))
    wait_focus(p, "Verse 286")
    p.key("Home")
    wait_focus(p, "Verse 1")
    # Enter bookmarks the verse the keys are on; its name says so.
    p.key("Down")
    wait_focus(p, "Verse 2")
    p.key("Return")
    wait_until(lambda: stored_bookmarks(p) == [(2, 2)], f"the bookmark to be stored (prefs: {p.prefs()})")
    wait_focus(p, "Verse 2, bookmarked")
    # Tab from the verses, mid-surah, never jumps to the card at the end:
    # it reaches the floating bookmark button, and the page stays.
    button = p.tab_to(R.ROLE_PUSH_BUTTON, "ookmark", contains=True, limit=6)
    check(inside(button, frame), "the bookmark button is off screen")
    check(p.find(R.ROLE_PUSH_BUTTON, "Next surah: ", contains=True) is None, "the page jumped to its end")
    # Esc leaves the reader for the index.
    p.key("Escape")
    p.wait_gone(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    p.activate(R.ROLE_PAGE_TAB, "Bookmarks", key="space")
    p.activate(R.ROLE_PUSH_BUTTON, "Al Baqara, Verse 2")
    p.wait_for(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    # Opened at the bookmark: the keys are on its verse.
    wait_focus(p, "Verse 2, bookmarked")
    # Alt+Left leaves it too, back to the index where it was opened from.
    p.key("Left", modifiers=("Alt_L",))
    p.wait_gone(R.ROLE_HEADING, "Al Baqara (Surah 2)")
    p.wait_for(R.ROLE_PAGE_TAB, "Bookmarks")


@journey("keys_duas", "keyboard: search, save into a new collection, see it, delete it")
def keys_duas(ctx):
    R = roles()
    from driver import wait_until
    p = keys_search(ctx, "Duas", "Search duas", "steady feet")
    p.wait_for(R.ROLE_LABEL, "1 dua")
    title = "Patience and steady feet"
    # The card is exposed as closed; Enter opens it, and then it is exposed
    # as open with its Arabic in its language.
    card = p.tab_to(R.ROLE_PUSH_BUTTON, title)
    check(card.has(R.STATE_EXPANDABLE) and not card.has(R.STATE_EXPANDED), f"the card's states: {card.states}")
    p.key("Return")
    wait_until(lambda: card.has(R.STATE_EXPANDED), "the card to be exposed as open")
    arabic = wait_until(lambda: [n for n in p.find_all(R.ROLE_LABEL) if n.description == "Arabic"], "the dua's Arabic")
    attributes = arabic[0].acc.queryText().getAttributes(0)[0]
    check("language:ar" in attributes, f"the Arabic's text attributes: {attributes!r}")
    p.key("Return")
    wait_until(lambda: not card.has(R.STATE_EXPANDED), "the card to be exposed as closed")
    # Enter on a chip acts on the chip, not on the card.
    p.activate(R.ROLE_PUSH_BUTTON, "Save " + title)
    sheet = p.wait_for(R.ROLE_DIALOG, "Save to Collection")
    # Under the sheet the page is not exposed.
    wait_until(lambda: not p.find_all(R.ROLE_PUSH_BUTTON, title), "the cards under the sheet to be hidden")
    p.activate(R.ROLE_LIST_ITEM, "Create new collection")
    p.wait_for(R.ROLE_TEXT, "Collection name")
    wait_until(lambda: p.focused() is not None and p.focused().name == "Collection name", "the name field focused")
    p.type_text("Journey")
    p.key("Return")
    p.wait_for_notice("Added to \"Journey\"")
    p.activate(R.ROLE_PUSH_BUTTON, "Done")
    p.wait_gone(R.ROLE_DIALOG, "Save to Collection")
    # The switch is one stop of the Tab order; the arrow keys choose.
    p.tab_to(R.ROLE_RADIO_BUTTON, "All Duas")
    p.key("Right")
    p.wait_for(R.ROLE_LABEL, "1 collection")
    p.activate(R.ROLE_PUSH_BUTTON, "Collection options for Journey")
    p.wait_for(R.ROLE_DIALOG, "Journey")
    p.activate(R.ROLE_LIST_ITEM, "Delete")
    p.wait_for(R.ROLE_DIALOG, "Delete Collection")
    p.activate(R.ROLE_PUSH_BUTTON, "Delete")
    p.wait_for(R.ROLE_LABEL, "No collections yet")
    # The keys are not lost with the collection's options.
    wait_until(lambda: p.focused() is not None and p.focused().name == "Create Collection", "the keys on Create Collection")
    wait_until(lambda: json.loads(p.prefs().get("dua_collections", "null") or "null") == [],
               "no collection stored")


# ---------------------------------------------------------------------------
# Every screen: its controls are named, its Tab order has no trap
# ---------------------------------------------------------------------------

def named(node):
    """A control's name."""
    return node.name


def screen_controls(p, label, report):
    from driver import controls_of
    nodes = controls_of(p)
    unnamed = [n for n in nodes if not named(n).strip()]
    report.append((label, len(nodes), len(unnamed), [f"{n.role_name} at {n.extents()}" for n in unnamed]))


SCREENS = [
    # (label, route link or None, how to get there from home)
    ("home (athkaar reader)", None, None),
    ("Quran index", None, ["Read Quran"]),
    ("Quran reader", None, ["Read Quran", "Al Faatiha"]),
    ("duas", None, ["Duas"]),
    ("collections", None, ["Duas", "My Collections"]),
    ("prayer", None, ["Prayer Times"]),
    ("settings", None, ["Settings"]),
    ("sign in", "kaltor:///login", None),
    ("sign up", "kaltor:///signup", None),
    ("forgot password", "kaltor:///forgot-password", None),
    ("e-mail verification", "kaltor:///email-verification", None),
    ("e-mail verified", "kaltor://x/email/verify?id=1&hash=abc", None),
    ("reset password", "kaltor://x/password/reset?token=t&email=a%40b.cd", None),
    ("request account deletion", "kaltor:///request-account-deletion", None),
    ("confirm account deletion", "kaltor://x/confirm-account-deletion?token=t&email=a%40b.cd", None),
    ("privacy policy", "kaltor:///privacy-policy", None),
    ("terms", "kaltor:///terms-and-conditions", None),
]


@journey("named_controls", "every screen: each control has a name (narrow and wide)")
def named_controls(ctx):
    R = roles()
    report = []
    for size in ("1280x800", "900x800"):
        p = ctx.start(prefs=ALL_SEEN, env={"KALTOR_WINDOW_SIZE": size})
        home(p)
        for label, link, path in SCREENS:
            if link is not None:
                continue
            for step in path or []:
                role = R.ROLE_RADIO_BUTTON if step == "My Collections" else R.ROLE_PUSH_BUTTON
                p.click(p.wait_for(role, step))
            if label == "Quran reader":
                p.wait_for(R.ROLE_HEADING, "Al Faatiha (Surah 1)")
            elif label == "collections":
                p.wait_for(R.ROLE_PUSH_BUTTON, "Create Collection")
            elif label == "settings":
                p.wait_for(R.ROLE_LIST_ITEM, "Theme")
            elif path:
                from driver import wait_until
                wait_until(lambda: p.find(R.ROLE_PUSH_BUTTON, path[-1]) is not None, "the screen")
            screen_controls(p, f"{label} {size}", report)
            if label == "settings":
                p.key("Escape")
                home(p)
        ctx.stop()
    for label, link, path in SCREENS:
        if link is None:
            continue
        p = ctx.start(prefs=ALL_SEEN, args=[link])
        from driver import wait_until
        wait_until(lambda: len(p.routes()) >= 2 or (p.routes() and p.routes()[-1] != "/"), "the linked route")
        wait_until(lambda: p.find(R.ROLE_PUSH_BUTTON) is not None, "a control")
        screen_controls(p, label, report)
        ctx.stop()
    print("controls per screen (unnamed):")
    for label, count, unnamed, where in report:
        print(f"  {label}: {count} controls, {unnamed} unnamed {where if where else ''}")
    bad = [r for r in report if r[2]]
    check(not bad, f"unnamed controls on: {[r[0] for r in bad]}")


@journey("tab_order", "every home section: Tab reaches each control, leaves the rail and comes back")
def tab_order(ctx):
    R = roles()
    collections = json.dumps([{"id": "1", "name": "Evening", "duaIds": [1], "createdAt": "2024-05-01T08:30:00.000"}])
    p = ctx.start(prefs=dict(ALL_SEEN, dua_collections=collections))
    home(p)
    # Long lists are searched down first: every row is a stop of its own.
    # (section, what shows it, search field, query, what shows the search done)
    sections = [
        ("Athkaar", (R.ROLE_PANEL, "Morning athkaar"), None, None, None),
        ("Read Quran", (R.ROLE_TEXT, "Search surahs"), "Search surahs", "baq", (R.ROLE_PUSH_BUTTON, "Al Baqara")),
        ("Duas", (R.ROLE_TEXT, "Search duas"), "Search duas", "steady feet", (R.ROLE_LABEL, "1 dua")),
        ("My Collections", (R.ROLE_PUSH_BUTTON, "New"), None, None, None),
        ("Prayer Times", (R.ROLE_PAGE_TAB, "Qibla"), None, None, None),
        ("Settings", (R.ROLE_LIST_ITEM, "Theme"), None, None, None),
    ]
    for section, shown, field, query, searched in sections:
        if section == "My Collections":
            p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Duas"))
            p.wait_for(R.ROLE_TEXT, "Search duas")
        role = R.ROLE_RADIO_BUTTON if section == "My Collections" else R.ROLE_PUSH_BUTTON
        p.click(p.wait_for(role, section))
        p.wait_for(shown[0], shown[1], contains=True)
        if field:
            search(p, field, query)
            p.wait_for(*searched)
        ctx.session.move_to(0, 0)
        start = "Duas" if section == "My Collections" else section
        if section == "Settings":
            p.wait_for(R.ROLE_LIST_ITEM, "Theme")
            p.tab_to(R.ROLE_PUSH_BUTTON, "Back")
        else:
            p.tab_to(R.ROLE_PUSH_BUTTON, start)
        chain = p.tab_chain()
        names = [c[1] for c in chain]
        print(f"  {section}: {len(chain)} stops: {names}")
        if section != "Settings":
            check("Settings" in names, f"{section}: the rail is not in the Tab order")
            check(any(n not in ("Athkaar", "Read Quran", "Duas", "Prayer Times", "Settings", "Collapse menu")
                      for n in names), f"{section}: Tab never leaves the rail")
        from driver import controls_of
        reachable = {c[1] for c in chain}
        # A group of choices is one stop, at its chosen one; the arrow keys
        # reach the others.
        missing = [named(n) for n in controls_of(p) if named(n) and named(n) not in reachable and n.enabled
                   and not (n.role == R.ROLE_RADIO_BUTTON and not n.checked)]
        check(not missing, f"{section}: not reachable by Tab: {missing}")
        check(not p.unringed, f"{section}: drawn without a focus ring: {p.unringed}")
        if section == "Settings":
            p.key("Escape")
            home(p)


# ---------------------------------------------------------------------------
# What assistive technology is given and what a screen reader says
# ---------------------------------------------------------------------------

def exposing(p, secret):
    """Every node of the window, hidden ones too, whose name, description or
    text holds `secret`."""
    found = []
    for node in p.walk(showing=False):
        try:
            if secret in node.name or secret in node.description or secret in node.text():
                found.append(node)
        except Exception:
            continue
    return found


@journey("password_fields", "sign-in, sign-up, reset: a password field exposes its role and name, never its text")
def password_fields(ctx):
    R = roles()
    from driver import wait_until
    secret = "Qz7secret"
    screens = [
        ("kaltor:///login", ["Password"]),
        ("kaltor:///signup", ["Password", "Confirm Password"]),
        ("kaltor://x/password/reset?token=t&email=a%40b.cd", ["New Password", "Confirm New Password"]),
    ]
    for link, labels in screens:
        p = ctx.start(prefs=ALL_SEEN, args=[link])
        fields = wait_until(lambda: len(p.find_all(R.ROLE_PASSWORD_TEXT)) == len(labels)
                            and p.find_all(R.ROLE_PASSWORD_TEXT), f"{len(labels)} password fields on {link}")
        check([f.name for f in fields] == labels, f"{link}: the password fields are named {[f.name for f in fields]}")
        for field in fields:
            p.click(field)
            wait_until(lambda: p.focused() is not None and p.focused().name == field.name, f"{field.name} focused")
            look = p.session.grab(*field.extents())
            p.type_text(secret)
            # The dots are drawn: the keys reached the field.
            wait_until(lambda: p.session.grab(*field.extents()) != look, f"{field.name} to show what was typed")
            check(field.role == R.ROLE_PASSWORD_TEXT and field.text() == ""
                  and field.acc.queryText().characterCount == 0, f"{link}: {field.name} exposes its text")
        check(not exposing(p, secret), f"{link}: the password is exposed by {exposing(p, secret)}")
        # Shown on screen, it is still not exposed.
        for toggle in p.find_all(R.ROLE_PUSH_BUTTON, "Show password"):
            p.click(toggle)
        wait_until(lambda: not p.find_all(R.ROLE_PUSH_BUTTON, "Show password"), "the passwords shown")
        fields = p.find_all(R.ROLE_PASSWORD_TEXT)
        check([f.name for f in fields] == labels, f"{link}: shown, the fields are {fields}")
        check(not exposing(p, secret), f"{link}: shown, the password is exposed by {exposing(p, secret)}")


def athkaar_items(ctx, category):
    """The items of an athkaar category as the program reads them, in order."""
    path = os.path.join(os.path.dirname(ctx.binary), "data", "app_assets", "assets", "json",
                        f"athkaar-{category}.json")
    with open(path, encoding="utf-8") as f:
        return sorted(json.load(f)["athkaar"], key=lambda item: item.get("order", 0))


def wait_said_exactly(listener, text, since):
    """Waits until Orca says `text` as one utterance after `since` (Orca may
    end it with a full stop)."""
    from driver import wait_until, JourneyFailure
    try:
        return wait_until(lambda: text in [w.strip().rstrip(".") for w in listener.said(since)], f"Orca to say {text!r}")
    except JourneyFailure:
        raise JourneyFailure(f"Orca never said {text!r}; it said {listener.said(since)}")


@journey("heard", "Orca: a guide's next step, and the keys after it; the athkaar reader reads one item and "
                  "says the count after a count; a surah is read verse by verse, in Arabic; a dua search's "
                  "count; a screen's title and sign-in's errors")
def heard(ctx):
    R = roles()
    from driver import wait_until, JourneyFailure
    listener = ctx.listen()
    since = listener.mark()
    # The first morning item said more than once.
    items = athkaar_items(ctx, "morning")
    page = next(i for i, item in enumerate(items) if item.get("repeat", 1) > 1)
    repeat = items[page]["repeat"]
    # Its guide first: read as it comes; the step moved to is said; after
    # it the keys are back in the reader, which reads its one item.
    p = ctx.start(prefs=dict(ALL_SEEN, tutorial_seen_athkaar=False, athkaar_page_index_morning=page))
    guide(p, "Athkaar Guide")
    listener.wait_said("Athkaar Guide dialog Step 1 of ", since)
    since = listener.mark()
    p.key("Right")
    guide_step(p, "Choose Your Athkaar")
    listener.wait_said("Step 2 of ", since)
    listener.wait_said("Choose Your Athkaar", since)
    since = listener.mark()
    p.key("Escape")
    p.wait_gone(R.ROLE_DIALOG, "Athkaar Guide")
    wait_until(lambda: position(p) and position(p).startswith(f"{page + 1} / "), "the item")
    listener.wait_said(f"Morning athkaar, item {page + 1} of {len(items)}", since)
    listener.wait_said(f"Repeat {repeat} times", since)
    arrival = " ".join(listener.said(since))
    check(arrival.count("Repeat ") == 1, f"on arrival Orca read more than the one item: {arrival}")
    since = listener.mark()
    p.key("Return")
    listener.wait_said(f"1 of {repeat}", since)

    # A surah opened: its first verse is read, by its number and in Arabic,
    # then each verse the keys move to; Enter bookmarks it and says so.
    verses = surah_verses("001_al_faatiha.txt")
    p.click(p.wait_for(R.ROLE_PUSH_BUTTON, "Read Quran"))
    search(p, "Search surahs", "faat")
    since = listener.mark()
    p.activate(R.ROLE_PUSH_BUTTON, "Al Faatiha")
    first = listener.wait_said("Verse 1", since)
    check(verses[0] in first, f"verse 1 was said as {first!r}")
    since = listener.mark()
    p.key("Down")
    second = listener.wait_said("Verse 2", since)
    check(verses[1] in second, f"verse 2 was said as {second!r}")
    since = listener.mark()
    p.key("Return")
    listener.wait_said("Bookmarked verse 2", since)

    # Duas: the keys are in the search on arrival; what it lists is said.
    since = listener.mark()
    p = ctx.start(prefs=dict(ALL_SEEN, athkaar_selected_type="duas"))
    wait_until(lambda: p.focused() is not None and p.focused().name == "Search duas", "the search to have the keys")
    listener.wait_said("Search duas", since)
    since = listener.mark()
    p.type_text("steady feet")
    p.wait_for(R.ROLE_LABEL, "1 dua")
    wait_said_exactly(listener, "1 dua", since)

    # Sign-in: its title on arrival; a submit of empty fields says both errors.
    since = listener.mark()
    p = ctx.start(prefs=ALL_SEEN, args=["kaltor:///login"])
    listener.wait_said("Welcome Back!", since)
    since = listener.mark()
    p.activate(R.ROLE_PUSH_BUTTON, "Sign In")
    listener.wait_said("Please enter your email. Please enter your password", since)
    wait_until(lambda: p.focused() is not None and p.focused().name == "Email", "the email field to have the keys")
    # Tab goes round the page's own controls, never into the home made
    # behind it.
    met = []
    for _ in range(20):
        before = repr(p.focused())
        p.key("Tab")
        node = wait_until(lambda: repr(p.focused()) != before and p.focused(), "the focus to move")
        if node.name == "Email":
            break
        met.append(node.name)
    else:
        raise JourneyFailure(f"Tab never came back to Email: {met}")
    check("Sign In" in met and not {"Athkaar", "Collapse menu", "Settings"} & set(met), f"Tab met {met}")

# ---------------------------------------------------------------------------

class Context:
    """The session of one journey and the program runs in it."""

    def __init__(self, program):
        import driver
        self.driver = driver
        self.binary = program
        self.session = driver.Session()
        self.program = None
        self.home = None
        self.listener = None
        self.faults = []

    def listen(self):
        """Starts Orca in the session (once): what it says from now on."""
        if self.listener is None:
            self.listener = self.driver.Listener()
        return self.listener

    def start(self, prefs=None, args=(), env=None):
        self.stop()
        import tempfile
        if self.home is None:
            self.home = tempfile.mkdtemp(prefix="kaltor-journey-")
        prefs_path = os.path.join(self.home, ".local/share/com.vestrin/Kaltor/shared_preferences.json")
        if os.path.exists(prefs_path) and prefs is not None:
            os.remove(prefs_path)
        self.program = self.driver.Program(self.session, self.binary, home=self.home,
                                           prefs=prefs, args=args, env=env)
        self._args = (args, env)
        return self.program

    def restart(self):
        """The same user starts the program again (preferences kept)."""
        args, env = self._args
        self.stop()
        self.program = self.driver.Program(self.session, self.binary, home=self.home, args=args, env=env)
        return self.program

    def stop(self):
        if self.program is not None:
            self.faults += self.program.stop()
            self.faults += self.program.qml_faults() + self.program.sanitizer_faults()
            self.program = None

    def close(self):
        self.stop()
        if self.listener is not None:
            self.listener.close()
        self.session.close()
        if self.home:
            import shutil
            shutil.rmtree(self.home, ignore_errors=True)


def in_own_session():
    """Runs this script again inside a private D-Bus session whose
    accessibility bus, runtime folder and home are its own: journeys that run
    at the same time share nothing."""
    if os.environ.get("KALTOR_JOURNEY_SESSION"):
        return None
    import subprocess
    import tempfile
    base = tempfile.mkdtemp(prefix="kaltor-journey-session-")
    env = dict(os.environ, KALTOR_JOURNEY_SESSION="1", HOME=base,
               XDG_RUNTIME_DIR=os.path.join(base, "run"), XDG_CACHE_HOME=os.path.join(base, "cache"),
               XDG_CONFIG_HOME=os.path.join(base, "config"), XDG_DATA_HOME=os.path.join(base, "data"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    try:
        inner = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                  *sys.argv[1:]], env=env)
        try:
            return inner.wait()
        except SystemExit:
            inner.terminate()
            inner.wait(30)
            raise
    finally:
        import shutil
        shutil.rmtree(base, ignore_errors=True)


def main():
    # A time limit's TERM ends the journey through its clean-up: the X
    # server, the window manager and the program go with it.
    import signal
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.stdout.reconfigure(line_buffering=True)
    parser = argparse.ArgumentParser()
    parser.add_argument("--program")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--check-tools", action="store_true")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    if options.list:
        print(";".join(JOURNEYS))
        return 0
    if options.check_tools:
        missing = missing_tools()
        if missing:
            print("missing: " + ", ".join(missing))
            return 1
        return 0
    outer = in_own_session()
    if outer is not None:
        return outer
    sys.path.insert(0, HERE)
    status = 0
    for name in options.names or list(JOURNEYS):
        title, function = JOURNEYS[name]
        print(f"journey {name}: {title}", flush=True)
        ctx = Context(options.program)
        started = time.monotonic()
        try:
            function(ctx)
            ctx.stop()
            if ctx.faults:
                raise AssertionError("the program did not end cleanly, or QML warnings of our modules or "
                                     "sanitizer reports:\n  " + "\n  ".join(ctx.faults))
            print(f"  passed in {time.monotonic() - started:.1f} s")
        except Exception as error:
            status = 1
            print(f"  FAILED: {error}")
            shot = os.environ.get("KALTOR_JOURNEY_SHOTS")
            if shot:
                path = os.path.join(shot, f"journey-{name}.png")
                try:
                    ctx.session.screenshot(path)
                    print(f"  the screen: {path}")
                except Exception as grab_error:
                    print(f"  no screenshot: {grab_error!r}")
            if ctx.program is not None:
                print("  program's standard error:\n" + ctx.program.err()[-4000:])
        finally:
            ctx.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
