#!/usr/bin/env python3
"""Writes the joystick's placeholder sprites: a ring pad and a filled knob (white, so the
images' colours tint them), as RGBA PNGs with soft edges. Standard library only.

    tools/sprites/joystick_sprites.py content/UI/Texture/UITexture/joystick
"""
import math
import os
import struct
import sys
import zlib


def png(path, size, alpha_at):
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # filter: none
        for x in range(size):
            a = alpha_at((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            rows += bytes((255, 255, 255, max(0, min(255, int(a * 255 + 0.5)))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def edge(d, r, soft):
    return max(0.0, min(1.0, (r - d) / soft))


def pad(x, y):
    d = math.hypot(x, y)
    # A bright ring around a faint disc.
    ring = edge(abs(d - 0.9), 0.08, 0.03)
    return max(ring, 0.25 * edge(d, 0.9, 0.03))


def knob(x, y):
    return edge(math.hypot(x, y), 0.95, 0.04)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "joystick_bg.png"), 128, pad)
    png(os.path.join(out, "joystick_knob.png"), 64, knob)


if __name__ == "__main__":
    main()
