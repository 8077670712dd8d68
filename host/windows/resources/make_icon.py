#!/usr/bin/env python3
"""Writes the application icon: one 48 x 48 image, a 32-bit RGBA PNG, in an
.ico container. Usage: make_icon.py OUTPUT.ico"""
import struct
import sys
import zlib

SIZE = 48


def pixel(x, y):
    # A rounded dark-teal square with a light crescent.
    cx, cy, corner = x + 0.5, y + 0.5, 10
    dx = max(corner - cx, cx - (SIZE - corner), 0)
    dy = max(corner - cy, cy - (SIZE - corner), 0)
    if dx * dx + dy * dy > corner * corner:
        return (0, 0, 0, 0)
    outer = (cx - 24) ** 2 + (cy - 24) ** 2 <= 15 ** 2
    inner = (cx - 30) ** 2 + (cy - 20) ** 2 <= 13 ** 2
    if outer and not inner:
        return (0xF4, 0xE7, 0xC5, 0xFF)
    return (0x0E, 0x4D, 0x4A, 0xFF)


def png(width, height):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ico(image):
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    with open(sys.argv[1], "wb") as out:
        out.write(ico(png(SIZE, SIZE)))


if __name__ == "__main__":
    main()
