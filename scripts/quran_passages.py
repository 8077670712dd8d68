"""Quranic passages copied from the generated surah files in assets/txt/.

Content build scripts name verses ("S:A" or "S:A-B") and take their text from
here, never from a hand-typed copy: verses are joined by one space, and a
passage may start after the first `skip` words and keep only `take` words.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TXT = ROOT / "assets" / "txt"
REFERENCE = re.compile(r"(\d+):(\d+)(?:-(\d+))?")


def surah_verses(number):
    matches = sorted(TXT.glob(f"{number:03d}_*.txt"))
    if len(matches) != 1:
        sys.exit(f"no single surah file for {number}")
    lines = matches[0].read_text(encoding="utf-8").split("\n")
    return [line for line in lines if line.strip()]


def passage(reference, skip=0, take=None):
    """The text of `reference`, cut at word boundaries as asked."""
    m = REFERENCE.fullmatch(reference)
    if not m:
        sys.exit(f"bad verse reference {reference!r}")
    surah, first = int(m.group(1)), int(m.group(2))
    last = int(m.group(3) or first)
    verses = surah_verses(surah)
    if not 1 <= first <= last <= len(verses):
        sys.exit(f"verses {reference} out of range")
    words = " ".join(verses[first - 1:last]).split(" ")
    if not isinstance(skip, int) or skip < 0 or skip >= len(words):
        sys.exit(f"skip_words out of range for {reference}")
    words = words[skip:]
    if take is not None:
        if not isinstance(take, int) or not 1 <= take <= len(words):
            sys.exit(f"take_words out of range for {reference}")
        words = words[:take]
    return " ".join(words)
