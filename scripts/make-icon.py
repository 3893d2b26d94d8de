#!/usr/bin/env python3
"""Writes the game's desktop icon from its own sprites: the round button in the enemies' violet with the
drag hint's hand on it, as a square PNG.

    python3 scripts/make-icon.py OUT.png [SIZE]     # SIZE in pixels, default 128
"""
import os
import struct
import sys
import zlib

SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "ui")
VIOLET = (0.56, 0.33, 0.86)


def read_png(path):
    """An 8-bit RGBA PNG as (width, height, rows of (r, g, b, a) in 0..1)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make-icon: {path} is not a PNG")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                sys.exit(f"make-icon: {path} is not 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = prev[i]
            corner = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * 4 + c] / 255.0 for c in range(4)) for x in range(width)])
        prev = line
    return width, height, rows


def sample(picture, u, v):
    """The picture at (u, v) in 0..1, bilinear; clear outside."""
    width, height, rows = picture
    x, y = u * width - 0.5, v * height - 0.5
    x0, y0 = int(x // 1), int(y // 1)
    fx, fy = x - x0, y - y0

    def at(px, py):
        if 0 <= px < width and 0 <= py < height:
            return rows[py][px]
        return (0.0, 0.0, 0.0, 0.0)

    out = []
    for c in range(4):
        top = at(x0, y0)[c] * (1 - fx) + at(x0 + 1, y0)[c] * fx
        bottom = at(x0, y0 + 1)[c] * (1 - fx) + at(x0 + 1, y0 + 1)[c] * fx
        out.append(top * (1 - fy) + bottom * fy)
    return tuple(out)


def over(below, above):
    a = above[3] + below[3] * (1 - above[3])
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((above[c] * above[3] + below[c] * below[3] * (1 - above[3])) / a for c in range(3))
    return rgb + (a,)


def write_png(path, size, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw.extend(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path + ".part", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))
    os.replace(path + ".part", path)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 128
    button = read_png(os.path.join(SPRITES, "round_button.png"))
    hand = read_png(os.path.join(SPRITES, "hand.png"))
    hand_aspect = hand[0] / hand[1]
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            b = sample(button, u, v)
            px = (b[0] * VIOLET[0], b[1] * VIOLET[1], b[2] * VIOLET[2], b[3])
            # The hand fills the middle 70% of the height, a little right of centre (its finger points up).
            hv = (v - 0.14) / 0.72
            hu = (u - 0.5) / (0.72 * hand_aspect) + 0.5 - 0.03
            px = over(px, sample(hand, hu, hv))
            row.append(px)
        pixels.append(row)
    write_png(out, size, pixels)


if __name__ == "__main__":
    main()
