#!/usr/bin/env python3
"""Checks every #include "..." and every `import Kaltor.*` in app/, plugins/,
engine/ and host/ against the allowed graph below, and the include style of
app/: an app header is included as "<folder>/x.h", never bare; and that the
graph itself has no cycle.

Usage: check_layering.py <source dir>. Prints each offending file, line and
edge, and exits 1 when there is any."""
import os
import re
import sys

# The allowed graph, written down once: what each part may use. A part always
# uses itself. "app" is the entry point and the frame (app/*.cpp, app/qml).
ALLOWED = {
    "engine": [],
    "plugins/deep_links": ["engine"],
    "plugins/display_info": ["engine"],
    "plugins/location": ["engine"],
    "plugins/window_manager": ["engine"],
    "host/linux": ["engine", "plugins/deep_links"],
    "host/windows": ["engine"],
    "app/platform": ["engine"],
    "app/content": ["app/platform"],
    "app/data_export": ["app/platform"],
    "app/shell": ["app/platform", "app/content", "app/data_export"],
    # The Arabic text engine, below the sections that set Arabic.
    "app/arabic_text": ["app/platform", "app/shell"],
    "app/quran": ["app/platform", "app/content", "app/shell", "app/arabic_text"],
    "app/athkaar": ["app/platform", "app/content", "app/shell", "app/arabic_text"],
    "app/duas": ["app/platform", "app/content", "app/shell", "app/arabic_text"],
    "app/prayer": ["app/platform", "app/content", "app/shell"],
    "app/account": ["app/platform", "app/content", "app/shell"],
    "app/updater": ["app/platform", "app/shell"],
    # The guides drive the sections through the shell's hooks (GuideHooks,
    # GuideTarget) and never name a section; the settings screen asks for a
    # guide. No section uses either.
    "app/guides": ["app/platform", "app/content", "app/shell"],
    "app/settings": ["app/platform", "app/data_export", "app/shell", "app/guides"],
    "app": ["engine", "app/platform", "app/content", "app/data_export", "app/shell", "app/arabic_text",
            "app/quran", "app/athkaar", "app/duas", "app/prayer", "app/account", "app/updater", "app/guides",
            "app/settings"],
}

# The QML module of each part that has one.
QML_MODULES = {
    "Kaltor.Shell": "app/shell",
    "Kaltor.ArabicText": "app/arabic_text",
    "Kaltor.Guides": "app/guides",
    "Kaltor.Settings": "app/settings",
    "Kaltor.Quran": "app/quran",
    "Kaltor.Athkaar": "app/athkaar",
    "Kaltor.Duas": "app/duas",
    "Kaltor.Prayer": "app/prayer",
    "Kaltor.Account": "app/account",
    "Kaltor.Updater": "app/updater",
    "Kaltor.App": "app",
}

SCANNED = ("app", "plugins", "engine", "host")
SOURCE_SUFFIXES = (".h", ".cpp", ".in", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
IMPORT = re.compile(r"^\s*import\s+(Kaltor(?:\.\w+)*)")


def part_of(root, path):
    """The part a file (a path relative to `root`) belongs to, or None."""
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine"
    if parts[0] in ("plugins", "host") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    if parts[0] == "app":
        if len(parts) > 2 and parts[1] != "qml" and os.path.isdir(os.path.join(root, "app", parts[1])):
            return "app/" + parts[1]
        return "app"
    return None


def resolve(root, source, included):
    """The file (relative to `root`) an include names, or None. App files see
    app headers only as "<folder>/x.h"; other files see their own folder, the
    engine's and the plug-ins' public headers."""
    candidates = []
    if not source.startswith("app/"):
        candidates.append(os.path.join(os.path.dirname(source), included))
        candidates.append(os.path.join(part_of(root, source), included))
    candidates.append(os.path.join("engine/include", included))
    candidates.append(os.path.join("app", included))
    plugins = os.path.join(root, "plugins")
    for plugin in sorted(os.listdir(plugins)):
        candidates.append(os.path.join("plugins", plugin, "include", included))
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)) or os.path.isfile(os.path.join(root, candidate + ".in")):
            return candidate
    return None


def check(root):
    faults = []
    for top in SCANNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                path = os.path.relpath(os.path.join(folder, name), root)
                part = part_of(root, path)
                if part is None or not name.endswith(SOURCE_SUFFIXES + (".qml",)):
                    continue
                allowed = set(ALLOWED.get(part, [])) | {part}
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        where = "%s:%d" % (path, number)
                        if name.endswith(".qml"):
                            m = IMPORT.match(line)
                            if not m:
                                continue
                            target = QML_MODULES.get(m.group(1))
                            if target is None:
                                faults.append("%s: import %s: not a module of the graph" % (where, m.group(1)))
                            elif target not in allowed:
                                faults.append("%s: %s -> %s (import %s) is not allowed" % (where, part, target, m.group(1)))
                            continue
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        if included.endswith(".moc"):
                            continue  # moc's output for this very file
                        resolved = resolve(root, path, included)
                        if resolved is None and path.startswith("app/") and os.path.isfile(
                                os.path.join(root, os.path.dirname(path), included)):
                            faults.append('%s: #include "%s": write app headers as "<folder>/x.h"' % (where, included))
                            continue
                        if resolved is None:
                            faults.append('%s: #include "%s": no such header in the tree' % (where, included))
                            continue
                        target = part_of(root, resolved)
                        if part.startswith("app") and target.startswith("app") and resolved != os.path.join("app", included):
                            faults.append('%s: #include "%s": write app headers as "<folder>/x.h"' % (where, included))
                        elif target not in allowed:
                            faults.append('%s: %s -> %s (#include "%s") is not allowed' % (where, part, target, included))
    return faults


def cycle():
    """A cycle of the allowed graph as a list of parts, or None: the layers
    only hold while no part may use itself through others."""
    done, path = set(), []

    def visit(part):
        if part in path:
            return path[path.index(part):] + [part]
        if part in done:
            return None
        path.append(part)
        for used in ALLOWED[part]:
            found = visit(used)
            if found:
                return found
        path.pop()
        done.add(part)
        return None

    for part in sorted(ALLOWED):
        found = visit(part)
        if found:
            return found
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    unknown = {p for deps in ALLOWED.values() for p in deps} - set(ALLOWED)
    if unknown:
        print("the graph names parts it does not define: %s" % ", ".join(sorted(unknown)))
        return 1
    loop = cycle()
    if loop:
        print("the graph has a cycle: %s" % " -> ".join(loop))
        return 1
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("%d include or import edge(s) outside the allowed graph" % len(faults))
        return 1
    print("every include and import edge lies in the allowed graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
