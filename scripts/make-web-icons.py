#!/usr/bin/env python3
"""The browser app's icons (icon-192.png, icon-512.png) from one of the game's sprites: the sprite,
scaled smoothly, on a rounded square of the page's colour. Usage: make-web-icons.py SPRITE.png OUTDIR"""
import struct
import sys
import zlib


def read_png(path):
    """RGBA rows of an 8-bit RGBA or RGB PNG without interlacing (what make-sprites.py writes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    step = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * step
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line if step == 4 else bytearray(
            v for x in range(width) for v in (*line[x * 3:x * 3 + 3], 255)))
        prev = line
    return width, height, rows


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(sprite, size):
    width, height, rows = sprite
    back = (43, 58, 103)
    radius = size * 0.18
    inner = size * 0.64
    scale = max(width, height) / inner
    left, top = (size - width / scale) / 2, (size - height / scale) / 2
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            # The rounded square: outside its corners, transparent.
            cx = min(max(x + 0.5, radius), size - radius)
            cy = min(max(y + 0.5, radius), size - radius)
            inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius
            r, g, b, a = (*back, 255) if inside else (0, 0, 0, 0)
            # The sprite, sampled bilinearly, over it.
            sx, sy = (x + 0.5 - left) * scale - 0.5, (y + 0.5 - top) * scale - 0.5
            if inside and -1 < sx < width and -1 < sy < height:
                x0, y0 = int(sx // 1), int(sy // 1)
                fx, fy = sx - x0, sy - y0
                acc = [0.0] * 4
                for dx, dy, w in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)), (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
                    px, py = x0 + dx, y0 + dy
                    if 0 <= px < width and 0 <= py < height:
                        p = rows[py][px * 4:px * 4 + 4]
                        for k in range(3):
                            acc[k] += p[k] * p[3] / 255 * w
                        acc[3] += p[3] / 255 * w
                alpha = acc[3]
                r = round(acc[0] + r * (1 - alpha))
                g = round(acc[1] + g * (1 - alpha))
                b = round(acc[2] + b * (1 - alpha))
            out[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((min(r, 255), min(g, 255), min(b, 255), a))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sprite = read_png(sys.argv[1])
    for size in (192, 512):
        write_png(f"{sys.argv[2]}/icon-{size}.png", size, icon(sprite, size))


if __name__ == "__main__":
    main()
