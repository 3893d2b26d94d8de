#!/usr/bin/env python3
"""Writes docs/themes.png: one frame of the first level of each theme (content/levels/), side by side,
made by the game's own shot command. Run from the repository root after a build:

    python3 scripts/make-themes-picture.py [--swingrun build/debug/app/swingrun] [--out docs/themes.png]
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = (270, 480)
SECONDS = 3


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG without interlacing."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rgb = bytearray()
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
        rows.append(rgb)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def first_level_of_each_theme():
    firsts = {}
    folder = os.path.join(ROOT, "content", "levels")
    numbers = sorted(int(m.group(1)) for f in os.listdir(folder) if (m := re.fullmatch(r"Level_(\d+)\.txt", f)))
    for number in numbers:
        for line in open(os.path.join(folder, f"Level_{number}.txt"), encoding="utf-8"):
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[0] == "theme":
                firsts.setdefault(words[1], number)
    return sorted(firsts.items(), key=lambda item: item[1])


def main(argv):
    swingrun = os.path.join(ROOT, "build", "debug", "app", "swingrun")
    out = os.path.join(ROOT, "docs", "themes.png")
    args = argv[1:]
    while args:
        if args[0] == "--swingrun" and len(args) > 1:
            swingrun, args = args[1], args[2:]
        elif args[0] == "--out" and len(args) > 1:
            out, args = args[1], args[2:]
        else:
            print(f"make-themes-picture: unknown argument {args[0]}", file=sys.stderr)
            return 2
    themes = first_level_of_each_theme()
    frames = []
    with tempfile.TemporaryDirectory() as folder:
        shots = []
        for theme, level in themes:
            shot = os.path.join(folder, f"{theme}.png")
            shots.append((subprocess.Popen(
                [swingrun, "shot", "--level", str(level), "--seconds", str(SECONDS), "--size", f"{SIZE[0]}x{SIZE[1]}",
                 "--out", shot], stdout=subprocess.DEVNULL), shot, theme, level))
        for process, shot, theme, level in shots:
            if process.wait() != 0:
                print(f"make-themes-picture: the shot of level {level} ({theme}) failed", file=sys.stderr)
                return 1
            frames.append(read_png(shot))
    gap = 4
    width = sum(w for w, _, _ in frames) + gap * (len(frames) - 1)
    height = max(h for _, h, _ in frames)
    rows = [bytearray(b"\xff" * (width * 3)) for _ in range(height)]
    x = 0
    for w, h, picture in frames:
        for y in range(h):
            rows[y][x * 3:(x + w) * 3] = picture[y]
        x += w + gap
    write_png(out, width, height, rows)
    print(f"make-themes-picture: {', '.join(f'{t} (level {n})' for t, n in themes)} -> {os.path.relpath(out, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
