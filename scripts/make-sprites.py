#!/usr/bin/env python3
"""Writes the game's user-interface pictures into content/sprites/ as PNG files.

Each picture is drawn here from shapes given as signed distances (negative inside), four samples a pixel
for smooth edges, in white and greys where the image's own colour should tint it and in colour where it
should not.

    python3 scripts/make-sprites.py            # writes content/sprites/**.png
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


def write_png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def render(width, height, layers):
    """layers: [(distance(x, y) -> float, colour(x, y) -> (r, g, b, a))], drawn in order, x and y in pixels
    from the top-left corner."""
    rows = []
    offsets = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in offsets:
                x, y = px + ox, py + oy
                r = g = b = a = 0.0
                for dist, color in layers:
                    cover = max(0.0, min(1.0, 0.5 - dist(x, y)))
                    if cover <= 0.0:
                        continue
                    cr, cg, cb, ca = color(x, y)
                    ca *= cover
                    # "over" in straight alpha
                    na = ca + a * (1.0 - ca)
                    if na > 0:
                        r = (cr * ca + r * a * (1.0 - ca)) / na
                        g = (cg * ca + g * a * (1.0 - ca)) / na
                        b = (cb * ca + b * a * (1.0 - ca)) / na
                    a = na
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
            alpha = acc[3] / 4.0
            if alpha > 0:
                row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        rows.append(row)
    return rows


def rounded_box(cx, cy, hw, hh, radius):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def arc(cx, cy, r, width, start, end):
    """Part of a ring from angle start to end (degrees, clockwise from the top)."""
    def d(x, y):
        a = math.degrees(math.atan2(x - cx, -(y - cy))) % 360
        if start <= a <= end:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        best = 1e9
        for e in (start, end):
            ex = cx + r * math.sin(math.radians(e))
            ey = cy - r * math.cos(math.radians(e))
            best = min(best, math.hypot(x - ex, y - ey) - width / 2)
        return best
    return d


def triangle(p0, p1, p2):
    pts = [p0, p1, p2]

    # Counter-clockwise or not, a point is inside when it lies on the same side of all three edges.
    area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])
    sign = 1.0 if area > 0 else -1.0

    def d(x, y):
        inside = True
        best = 1e9
        for i in range(3):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % 3]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if sign * (ex * wy - ey * wx) < 0:
                inside = False
        return -best if inside else best
    return d


def flat(c):
    return lambda x, y: c


def vertical(top, bottom, height):
    def f(x, y):
        t = y / height
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return f


def button():
    w, h = 256, 96
    return w, h, render(w, h, [
        (rounded_box(w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 6, 30), flat((0.0, 0.0, 0.0, 0.28))),  # drop shadow
        (rounded_box(w / 2, h / 2, w / 2 - 4, h / 2 - 8, 30), vertical((1, 1, 1, 1), (0.82, 0.82, 0.82, 1), h)),
        (rounded_box(w / 2, h / 2 - 12, w / 2 - 16, 10, 10), flat((1, 1, 1, 0.35))),  # shine
    ])


def coin():
    s = 96
    c = s / 2
    return s, s, render(s, s, [
        (circle(c, c + 3, 42), flat((0.55, 0.35, 0.05, 1))),  # rim below
        (circle(c, c, 42), flat((1.0, 0.78, 0.15, 1))),
        (circle(c, c, 32), flat((1.0, 0.86, 0.3, 1))),
        (ring(c, c, 32, 4), flat((0.85, 0.58, 0.08, 1))),
        (rounded_box(c, c, 7, 19, 4), flat((0.85, 0.58, 0.08, 1))),  # the mark
        (circle(c - 16, c - 18, 7), flat((1, 1, 1, 0.7))),  # glint
    ])


def restart():
    s = 128
    c = s / 2
    return s, s, render(s, s, [
        (circle(c, c + 3, 56), flat((0.0, 0.0, 0.0, 0.25))),
        (circle(c, c, 56), flat((1.0, 1.0, 1.0, 0.92))),
        (arc(c, c, 28, 11, 40, 320), flat((0.25, 0.28, 0.36, 1))),
        (triangle((c - 6, c - 46), (c + 22, c - 28), (c - 6, c - 10)), flat((0.25, 0.28, 0.36, 1))),
    ])


def tap_to_play():
    w, h = 280, 80
    hand_x = w / 2

    def arrow(direction):
        tip = hand_x + direction * 118
        return triangle((tip, h / 2), (tip - direction * 22, h / 2 - 16), (tip - direction * 22, h / 2 + 16))

    return w, h, render(w, h, [
        (rounded_box(w / 2, h / 2, 96, 5, 5), flat((1, 1, 1, 0.55))),  # the path of the swipe
        (arrow(1), flat((1, 1, 1, 0.9))),
        (arrow(-1), flat((1, 1, 1, 0.9))),
        (circle(hand_x, h / 2 + 2, 24), flat((0.0, 0.0, 0.0, 0.25))),
        (circle(hand_x, h / 2, 24), flat((1, 1, 1, 1))),  # the finger
        (ring(hand_x, h / 2, 32, 4), flat((1, 1, 1, 0.6))),
    ])


INK = (0.25, 0.28, 0.36, 1)


def union(*shapes):
    return lambda x, y: min(d(x, y) for d in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def rotated_box(cx, cy, hw, hh, radius, degrees):
    c, s_ = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    box = rounded_box(0.0, 0.0, hw, hh, radius)
    return lambda x, y: box((x - cx) * c + (y - cy) * s_, -(x - cx) * s_ + (y - cy) * c)


def pill(w, h):
    return rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1)


def bar_back():
    w, h = 280, 24
    return w, h, render(w, h, [(pill(w, h), flat((1, 1, 1, 1)))])


def bar_fill():
    w, h = 280, 24
    return w, h, render(w, h, [
        (pill(w, h), vertical((1, 1, 1, 1), (0.8, 0.8, 0.8, 1), h)),
        (rounded_box(w / 2, 7, w / 2 - 8, 3, 3), flat((1, 1, 1, 0.45))),
    ])


def hand():
    w, h = 120, 140
    finger = rounded_box(52, 40, 13, 34, 13)
    palm = rounded_box(62, 98, 34, 32, 16)
    thumb = rotated_box(28, 88, 10, 22, 10, -35)
    knuckles = union(rounded_box(76, 70, 11, 16, 10), rounded_box(96, 76, 10, 14, 9))
    shape = union(finger, palm, thumb, knuckles)
    return w, h, render(w, h, [
        (lambda x, y: shape(x, y) - 5, flat((0.2, 0.22, 0.3, 0.9))),  # outline
        (shape, flat((1, 1, 1, 1))),
        (rounded_box(52, 14, 8, 5, 4), flat((0.85, 0.87, 0.92, 1))),  # nail
    ])


def circle_sprite():
    s = 128
    return s, s, render(s, s, [(ring(s / 2, s / 2, 54, 8), flat((1, 1, 1, 1)))])


def panel():
    w, h = 104, 320
    return w, h, render(w, h, [(rounded_box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 40), flat((1, 1, 1, 1)))])


def round_button():
    s = 128
    c = s / 2
    return s, s, render(s, s, [
        (circle(c, c + 3, 58), flat((0, 0, 0, 0.25))),
        (circle(c, c, 58), flat((1, 1, 1, 0.95))),
    ])


def settings():
    s = 128
    c = s / 2
    teeth = union(*[rotated_box(c, c, 9, 36, 3, a) for a in range(0, 180, 45)])
    gear = minus(union(circle(c, c, 27), teeth), circle(c, c, 11))
    return s, s, render(s, s, [
        (circle(c, c + 3, 58), flat((0, 0, 0, 0.25))),
        (circle(c, c, 58), flat((1, 1, 1, 0.92))),
        (gear, flat(INK)),
    ])


def speaker(s):
    c = s / 2
    return union(rounded_box(c - 22, c, 9, 12, 2), triangle((c - 24, c), (c + 2, c - 26), (c + 2, c + 26)))


def sound(on):
    s = 96
    c = s / 2
    layers = [(speaker(s), flat(INK))]
    if on:
        layers.append((arc(c + 4, c, 14, 6, 40, 140), flat(INK)))
        layers.append((arc(c + 4, c, 27, 6, 45, 135), flat(INK)))
    else:
        layers.append((rotated_box(c + 22, c, 4, 16, 3, 45), flat((0.85, 0.25, 0.2, 1))))
        layers.append((rotated_box(c + 22, c, 4, 16, 3, -45), flat((0.85, 0.25, 0.2, 1))))
    return s, s, render(s, s, layers)


def vibration(on):
    s = 96
    c = s / 2
    phone = minus(rounded_box(c, c, 16, 28, 6), rounded_box(c, c - 2, 10, 20, 2))
    layers = [(phone, flat(INK)), (circle(c, c + 23, 2.5), flat(INK))]
    if on:
        for side in (-1, 1):
            layers.append((rounded_box(c + side * 26, c, 3, 12, 3), flat(INK)))
            layers.append((rounded_box(c + side * 36, c, 3, 8, 3), flat(INK)))
    else:
        layers.append((rotated_box(c, c, 4, 38, 3, 45), flat((0.85, 0.25, 0.2, 1))))
    return s, s, render(s, s, layers)


SPRITES = {
    "ui/bar_back": bar_back,
    "ui/bar_fill": bar_fill,
    "ui/hand": hand,
    "ui/circle": circle_sprite,
    "ui/panel": panel,
    "ui/round_button": round_button,
    "ui/settings": settings,
    "ui/sound_on": lambda: sound(True),
    "ui/sound_off": lambda: sound(False),
    "ui/vibration_on": lambda: vibration(True),
    "ui/vibration_off": lambda: vibration(False),
    "ui/button": button,
    "ui/coin": coin,
    "ui/restart": restart,
    "ui/tap_to_play": tap_to_play,
}


def main():
    for name, make in SPRITES.items():
        w, h, pixels = make()
        path = os.path.join(OUT, name + ".png")
        write_png(path, w, h, pixels)
        print("wrote %s: %dx%d" % (os.path.relpath(path), w, h))
    return 0


if __name__ == "__main__":
    sys.exit(main())
