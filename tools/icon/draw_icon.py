#!/usr/bin/env python3
"""Draws the assistant's icon: a golden sword over a blue shield, at the
sizes Windows uses (16, 32 and 48 pixels), written as one .ico file of
32-bit images. Deterministic: the same file every run.

    python3 tools/icon/draw_icon.py startup/assistant.ico
"""
import math
import struct
import sys

SIZES = (16, 32, 48)


def inside_shield(x, y):
    """The shield in unit coordinates (0..1 across, 0..1 down)."""
    if y < 0.08 or y > 0.95 or x < 0.1 or x > 0.9:
        return False
    if y < 0.55:
        return True
    # Lower part narrows to a point at the bottom centre.
    half = 0.4 * math.sqrt(max(0.0, 1 - ((y - 0.55) / 0.4) ** 2))
    return abs(x - 0.5) <= half


def pixel(x, y):
    """RGBA of the point (x, y) in unit coordinates."""
    blade = abs(x - 0.5) <= 0.06 and 0.14 <= y <= 0.72
    tip = 0.72 <= y <= 0.8 and abs(x - 0.5) <= 0.06 * (0.8 - y) / 0.08
    guard = abs(y - 0.3) <= 0.05 and abs(x - 0.5) <= 0.24
    grip = abs(x - 0.5) <= 0.04 and 0.14 <= y <= 0.3
    if guard or grip:
        return (150, 90, 20, 255)
    if blade or tip:
        return (250, 205, 60, 255)
    if inside_shield(x, y):
        edge = not (inside_shield(x - 0.06, y) and inside_shield(x + 0.06, y)
                    and inside_shield(x, y - 0.06) and inside_shield(x, y + 0.06))
        if edge:
            return (240, 240, 250, 255)
        shade = int(40 + 60 * (1 - y))
        return (30, shade, 170, 255)
    return (0, 0, 0, 0)


def image(size):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA rows, AND mask."""
    rows = []
    mask_rows = []
    for row in range(size - 1, -1, -1):  # bottom-up
        line = bytearray()
        bits = 0
        mask = bytearray()
        for col in range(size):
            # Four samples per pixel smooth the edges a little.
            acc = [0, 0, 0, 0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    p = pixel((col + sx) / size, (row + sy) / size)
                    for i in range(4):
                        acc[i] += p[i]
            r, g, b, a = (v // 4 for v in acc)
            line += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a == 0 else 0)
            if col % 8 == 7:
                mask.append(bits)
                bits = 0
        if size % 8:
            mask.append(bits << (8 - size % 8))
        while len(mask) % 4:
            mask.append(0)
        rows.append(bytes(line))
        mask_rows.append(bytes(mask))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"".join(mask_rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assistant.ico"
    images = [image(s) for s in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, img in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b"".join(images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
