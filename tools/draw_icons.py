#!/usr/bin/env python3
"""Draws the application icons and the logo: a green disc holding a pale leaf on a stem.

Only the standard library: shapes are signed distance functions, edges are antialiased from the
distance, and the PNG files are written with zlib and struct. Run from anywhere; it writes into
icons/ and frontend/public/ of the repository.
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

GREEN = (13, 101, 56)
GREEN_DARK = (7, 62, 37)
LEAF = (225, 244, 231)
AMBER = (243, 163, 38)
PAPER = (237, 243, 239)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(distance, pixel):
    """Share of a pixel inside a shape whose signed distance (negative inside) is given."""
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def leaf_distance(x, y):
    """A pointed leaf: the intersection of two discs, tilted by 40 degrees."""
    angle = math.radians(40)
    u = x * math.cos(angle) + y * math.sin(angle)
    v = -x * math.sin(angle) + y * math.cos(angle)
    u += 0.05
    radius, offset = 0.62, 0.40
    return max(math.hypot(u, v - offset) - radius, math.hypot(u, v + offset) - radius)


def stem_distance(x, y):
    """The stem: a short thick segment from the leaf's base down to the disc's lower edge."""
    ax, ay, bx, by = -0.28, 0.30, -0.02, -0.05
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - t * dx, py - t * dy) - 0.055


def emblem(x, y, pixel):
    """Colour and opacity of the emblem at (x, y), in a square of side 2 centred on 0 (y down)."""
    disc = math.hypot(x, y) - 0.96
    alpha = coverage(disc, pixel)
    if alpha <= 0.0:
        return (0, 0, 0), 0.0
    colour = mix(GREEN, GREEN_DARK, max(0.0, min(1.0, (y + 1.0) / 2.0)))
    ring = abs(math.hypot(x, y) - 0.84) - 0.018
    colour = mix(colour, AMBER, coverage(ring, pixel))
    colour = mix(colour, LEAF, coverage(stem_distance(x, y), pixel))
    colour = mix(colour, LEAF, coverage(leaf_distance(x, y), pixel))
    vein = max(abs(0.766 * (x + 0.03) - 0.643 * (y + 0.02)) - 0.014, leaf_distance(x, y) + 0.06)
    colour = mix(colour, GREEN, coverage(vein, pixel))
    return colour, alpha


def png(width, height, rows, alpha):
    """A PNG file: rows of bytes, RGBA when alpha else RGB, 8 bits per channel."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def icon(size):
    """A square RGBA icon of the emblem alone."""
    pixel = 2.0 / size
    rows = []
    for j in range(size):
        y = (j + 0.5) * pixel - 1.0
        row = bytearray()
        for i in range(size):
            x = (i + 0.5) * pixel - 1.0
            colour, alpha = emblem(x, y, pixel)
            row += bytes(round(c) for c in colour) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return png(size, size, rows, alpha=True)


def logo(width, height):
    """The logo: the emblem centred on the page background, RGB without alpha."""
    side = min(width, height) * 0.78
    pixel = 2.0 / side
    rows = []
    for j in range(height):
        y = (j + 0.5 - height / 2) * pixel
        row = bytearray()
        for i in range(width):
            x = (i + 0.5 - width / 2) * pixel
            if abs(x) > 1.01 or abs(y) > 1.01:
                row += bytes(PAPER)
                continue
            colour, alpha = emblem(x, y, pixel)
            row += bytes(round(c) for c in mix(PAPER, colour, alpha))
        rows.append(bytes(row))
    return png(width, height, rows, alpha=False)


def ico(images):
    """A Windows icon file whose entries are PNG images (sizes up to 256)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        edge = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


def icns(images):
    """An Apple icon file with PNG entries (ic07 128, ic08 256, ic09 512)."""
    kinds = {128: b"ic07", 256: b"ic08", 512: b"ic09"}
    body = b"".join(kinds[size] + struct.pack(">I", len(data) + 8) + data for size, data in images)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def main():
    icons = ROOT / "icons"
    icons.mkdir(exist_ok=True)
    sizes = {size: icon(size) for size in (16, 24, 32, 48, 64, 128, 256, 512)}
    (icons / "32x32.png").write_bytes(sizes[32])
    (icons / "128x128.png").write_bytes(sizes[128])
    (icons / "128x128@2x.png").write_bytes(sizes[256])
    (icons / "icon.ico").write_bytes(ico([(s, sizes[s]) for s in (16, 24, 32, 48, 64, 128, 256)]))
    (icons / "icon.icns").write_bytes(icns([(s, sizes[s]) for s in (128, 256, 512)]))
    (ROOT / "frontend" / "public" / "logo-tivoro.png").write_bytes(logo(1392, 1130))


if __name__ == "__main__":
    main()
