#!/usr/bin/env python3
"""Draws the placeholder atlas images of the sample skeletons.

The skeleton and atlas JSON files in content/skeletons are written by hand; their images are
flat-coloured panels that this script draws, so no binary art sits in the repository. Run it
with the folder that holds "dragonbone/" as the only argument (the content build passes the
pack); it writes each atlas image beside its atlas, making the folders it needs.
"""
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixel):
    """A straight-RGBA PNG whose pixel (x, y), from the top-left, is pixel(x, y)."""
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def curtain_panel(x, y):
    """Rose cloth with darker vertical folds every 20 pixels and a lighter hem at the bottom."""
    if y >= 496:
        return (250, 214, 222, 255)
    fold = (x % 20) < 4
    return (196, 72, 104, 255) if fold else (226, 110, 140, 255)


def wrung_towel(x, y):
    """Two halves of a blue towel with white stripes, and a water drop at the right."""
    if x >= 220:
        inside = ((x - 230) / 10) ** 2 + ((y - 16) / 12) ** 2 <= 1
        return (63, 156, 255, 255) if inside else (0, 0, 0, 0)
    stripe = (y % 30) < 6
    return (255, 255, 255, 255) if stripe else (79, 143, 214, 255)


def main():
    root = Path(sys.argv[1])
    chuang = root / "dragonbone" / "chuang"
    chuang.mkdir(parents=True, exist_ok=True)
    # Two panels of 170 x 512 side by side, as chuang_tex.json lists them.
    image = png(340, 512, lambda x, y: curtain_panel(x % 170, y))
    (chuang / "chuang_tex.png").write_bytes(image)
    # The towel's two halves of 110 x 120 and the drop, as ning_tex.json lists them.
    ning = root / "dragonbone" / "ning"
    ning.mkdir(parents=True, exist_ok=True)
    (ning / "ning_tex.png").write_bytes(png(240, 120, wrung_towel))


if __name__ == "__main__":
    main()
