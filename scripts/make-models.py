#!/usr/bin/env python3
"""Writes the game's low-poly models into content/meshes/ as glTF 2.0 binary files (.glb).

Every model is built here from primitives (boxes, balls, cylinders, cones, capsules), each part with a
vertex colour that the object's material colour multiplies: white parts take the material colour as it
is, grey parts come out darker. Coordinates are the engine's: metres, +Y up, +Z forward, +X right; a
model's origin is where its object stands (a limb's middle, a weapon's middle).

    python3 scripts/make-models.py            # writes content/meshes/**.glb
"""
import json
import math
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")


# --- small vector helpers -------------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """Triangles with per-vertex normals and colours; faces wind counter-clockwise seen from outside."""

    def __init__(self):
        self.positions, self.normals, self.colors, self.indices = [], [], [], []

    def vertex(self, p, n, c):
        self.positions.append(p)
        self.normals.append(n)
        self.colors.append(c)
        return len(self.positions) - 1

    def tri(self, a, b, c):
        self.indices += [a, b, c]

    # A frame: the part's local axes (x, y, z) and origin in model space.
    def _place(self, frame, p):
        o, x, y, z = frame
        return add(o, add(mul(x, p[0]), add(mul(y, p[1]), mul(z, p[2]))))

    def _turn(self, frame, n):
        _, x, y, z = frame
        return norm(add(mul(x, n[0]), add(mul(y, n[1]), mul(z, n[2]))))

    def box(self, centre, size, color, frame=None):
        frame = frame or ((0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1))
        half = mul(size, 0.5)
        for n in [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]:
            u = (1, 0, 0) if abs(n[1]) > 0.5 else (0, 1, 0)
            v = cross(n, u)
            quad = []
            for cu, cv in [(-1, -1), (1, -1), (1, 1), (-1, 1)]:
                local = add(n, add(mul(u, cu), mul(v, cv)))
                local = (local[0] * half[0], local[1] * half[1], local[2] * half[2])
                quad.append(self.vertex(self._place(frame, add(centre, local)), self._turn(frame, n), color))
            self.tri(quad[0], quad[1], quad[2])
            self.tri(quad[0], quad[2], quad[3])

    def lathe(self, profile, color, frame, segments=14, smooth=True):
        """A solid of revolution about the frame's y axis; profile is [(radius, height)] bottom to top."""
        rings = []
        for i, (r, h) in enumerate(profile):
            # Normal of the profile at this point, from its neighbours.
            r0, h0 = profile[max(i - 1, 0)]
            r1, h1 = profile[min(i + 1, len(profile) - 1)]
            dr, dh = r1 - r0, h1 - h0
            ring = []
            for s in range(segments + 1):
                a = 2 * math.pi * s / segments
                d = (math.cos(a), 0.0, math.sin(a))
                n = norm(add(mul(d, dh), (0.0, -dr, 0.0))) if (dr or dh) else (0.0, 1.0, 0.0)
                ring.append(self.vertex(self._place(frame, (d[0] * r, h, d[2] * r)), self._turn(frame, n), color))
            rings.append(ring)
        for i in range(len(rings) - 1):
            for s in range(segments):
                a, b = rings[i][s], rings[i][s + 1]
                c, d = rings[i + 1][s], rings[i + 1][s + 1]
                # Seen from outside: up the profile is +h, round it is +angle.
                self.tri(a, c, b)
                self.tri(b, c, d)
        # Flat caps where the profile does not close.
        for (r, h), up in [(profile[0], -1.0), (profile[-1], 1.0)]:
            if r <= 1e-6:
                continue
            centre = self.vertex(self._place(frame, (0.0, h, 0.0)), self._turn(frame, (0.0, up, 0.0)), color)
            ring = []
            for s in range(segments + 1):
                a = 2 * math.pi * s / segments
                ring.append(self.vertex(self._place(frame, (math.cos(a) * r, h, math.sin(a) * r)),
                                        self._turn(frame, (0.0, up, 0.0)), color))
            for s in range(segments):
                if up > 0:
                    self.tri(centre, ring[s + 1], ring[s])
                else:
                    self.tri(centre, ring[s], ring[s + 1])

    def ball(self, centre, radius, color, rings=8, segments=14):
        profile = [(radius * math.sin(math.pi * i / rings), -radius * math.cos(math.pi * i / rings))
                   for i in range(rings + 1)]
        self.lathe(profile, color, frame_at(centre), segments)

    def capsule(self, a, b, radius, color, rings=4, segments=14):
        """A rod with round ends from point a to point b."""
        frame = frame_along(a, b)
        length = math.sqrt(dot(sub(b, a), sub(b, a)))
        profile = []
        for i in range(rings + 1):
            t = math.pi / 2 * i / rings
            profile.append((radius * math.sin(t), -radius * math.cos(t)))
        for i in range(rings + 1):
            t = math.pi / 2 * i / rings
            profile.append((radius * math.cos(t), length + radius * math.sin(t)))
        self.lathe(profile, color, frame, segments)

    def cylinder(self, a, b, radius, color, segments=14):
        self.lathe([(radius, 0.0), (radius, math.sqrt(dot(sub(b, a), sub(b, a))))], color, frame_along(a, b),
                   segments)

    def cone(self, a, b, r0, r1, color, segments=14):
        self.lathe([(r0, 0.0), (r1, math.sqrt(dot(sub(b, a), sub(b, a))))], color, frame_along(a, b), segments)


def frame_at(origin):
    return (origin, (1, 0, 0), (0, 1, 0), (0, 0, 1))


def frame_along(a, b):
    """Axes whose y runs from a to b, right-handed as the primitives expect."""
    y = norm(sub(b, a))
    helper = (1, 0, 0) if abs(y[0]) < 0.9 else (0, 0, 1)
    z = norm(cross(helper, y))
    x = cross(y, z)
    return (a, x, y, z)


# --- the glTF writer --------------------------------------------------------------------------------

def write_glb(path, mesh):
    count = len(mesh.positions)
    blob = bytearray()

    def chunk(values, fmt):
        offset = len(blob)
        for v in values:
            blob.extend(struct.pack(fmt, *v) if isinstance(v, tuple) else struct.pack(fmt, v))
        while len(blob) % 4:
            blob.append(0)
        return offset, len(blob) - offset

    pos_off, pos_len = chunk(mesh.positions, "<3f")
    nor_off, nor_len = chunk(mesh.normals, "<3f")
    col_off, col_len = chunk(mesh.colors, "<4f")
    idx_off, idx_len = chunk(mesh.indices, "<I")
    lo = [min(p[i] for p in mesh.positions) for i in range(3)]
    hi = [max(p[i] for p in mesh.positions) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "swingrun scripts/make-models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": os.path.basename(path)[:-4]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3}]}],
        "buffers": [{"byteLength": len(blob)}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": pos_off, "byteLength": pos_len, "target": 34962},
            {"buffer": 0, "byteOffset": nor_off, "byteLength": nor_len, "target": 34962},
            {"buffer": 0, "byteOffset": col_off, "byteLength": col_len, "target": 34962},
            {"buffer": 0, "byteOffset": idx_off, "byteLength": idx_len, "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5125, "count": len(mesh.indices), "type": "SCALAR"},
        ],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(blob)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
        f.write(struct.pack("<II", len(blob), 0x004E4942) + bytes(blob))


# --- the models -------------------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0, 1.0)
LIGHT = (1.25, 1.25, 1.25, 1.0)  # brighter than the material: faces, trims
DARK = (0.45, 0.45, 0.5, 1.0)
DARKER = (0.25, 0.25, 0.28, 1.0)
GOLD = (1.0, 0.8, 0.3, 1.0)


# The figure of the hero and the enemies is drawn a part per limb of their skeleton (the Limb objects of
# content/templates/Hero.json and Enemy.json), so that it runs, punches and dances as the limbs are
# posed and falls as they fall. Each part is in its limb's own space: the origin is where the limb's
# object stands (the middle of its body), its joint (the limb's pivot) above it. The parts put together
# at rest stand on their feet at the origin, 1.9 high, facing +Z.

# Fewer facets for the figures' limbs: a crowd of them is drawn at once, small on a phone's screen.
LOW = {"rings": 3, "segments": 10}  # a capsule's
LOW_BALL = {"rings": 6, "segments": 10}


def figure_hips(m):
    m.capsule((-0.1, 0.0, 0.0), (0.1, 0.0, 0.0), 0.1, WHITE, **LOW)  # pelvis; the chest's joint is 0.1 above


def figure_chest(m):
    m.capsule((0.0, -0.22, 0.0), (0.0, 0.12, 0.0), 0.11, WHITE, **LOW)  # torso, from the hips' joint up
    m.capsule((-0.22, 0.17, 0.0), (0.22, 0.17, 0.0), 0.07, WHITE, **LOW)  # shoulders, where the arms hang


def figure_head(m):
    m.capsule((0.0, -0.17, 0.0), (0.0, -0.08, 0.0), 0.055, WHITE, **LOW)  # neck, from the chest's top
    m.ball((0.0, 0.0, 0.0), 0.16, WHITE, **LOW_BALL)


def figure_upper_arm(m):
    m.capsule((0.0, 0.14, 0.0), (0.0, -0.16, 0.0), 0.065, WHITE, **LOW)


def figure_lower_arm(m):
    m.capsule((0.0, 0.13, 0.0), (0.0, -0.13, 0.0), 0.06, WHITE, **LOW)
    m.ball((0.0, -0.16, 0.0), 0.075, WHITE, **LOW_BALL)  # hand


def figure_upper_leg(m):
    m.capsule((0.0, 0.2, 0.0), (0.0, -0.22, 0.0), 0.08, WHITE, **LOW)


def figure_lower_leg(m):
    m.capsule((0.0, 0.2, 0.0), (0.0, -0.19, 0.0), 0.07, WHITE, **LOW)
    m.box((0.0, -0.22, 0.05), (0.12, 0.07, 0.24), WHITE)  # foot


def part(*builders):
    def make():
        m = Mesh()
        for build in builders:
            build(m)
        return m
    return make


# The skins: the plain figure's parts with a skin's own shapes on the hips, the chest or the head.

def girl_skirt(m):
    m.cone((0.0, -0.3, 0.0), (0.0, 0.12, 0.0), 0.32, 0.12, LIGHT)


def girl_hair(m):
    m.ball((0.0, 0.05, -0.06), 0.18, DARK)
    m.capsule((0.0, 0.04, -0.18), (0.0, -0.2, -0.26), 0.06, DARK)  # ponytail


def thor_cape(m):
    m.box((0.0, -0.1, -0.15), (0.5, 0.66, 0.04), DARK)


def thor_helmet(m):
    m.cone((0.0, 0.07, 0.0), (0.0, 0.22, 0.0), 0.18, 0.1, (0.85, 0.85, 0.9, 1.0))
    for side in (-1.0, 1.0):
        m.cone((0.15 * side, 0.12, 0.0), (0.28 * side, 0.27, 0.0), 0.05, 0.01, LIGHT)  # wings


def vader_cape(m):
    m.box((0.0, -0.2, -0.16), (0.58, 0.85, 0.04), WHITE)
    m.box((0.0, -0.05, 0.12), (0.14, 0.12, 0.04), (3.0, 0.6, 0.6, 1.0))  # chest lights


def vader_helmet(m):
    m.lathe([(0.0, -0.2), (0.22, -0.15), (0.21, 0.02), (0.15, 0.2), (0.0, 0.23)], WHITE, frame_at((0.0, 0.0, 0.0)))
    m.box((0.0, 0.0, 0.17), (0.2, 0.08, 0.06), DARKER)  # visor


def jedi_robe(m):
    m.cone((0.0, -0.85, 0.0), (0.0, 0.4, 0.0), 0.34, 0.16, WHITE)
    m.capsule((-0.05, 0.13, 0.0), (0.05, 0.13, 0.0), 0.16, DARK)  # belt


def jedi_hood(m):
    m.ball((0.0, 0.03, -0.04), 0.2, DARK)


def stick():
    m = Mesh()
    m.capsule((0.0, 0.0, -1.45), (0.0, 0.0, 1.45), 0.13, WHITE)
    for z in (-0.9, 0.2, 1.0):
        m.cylinder((0.0, 0.0, z), (0.0, 0.0, z + 0.08), 0.145, DARK)  # knots
    return m


def thor_hammer():
    m = Mesh()
    m.cylinder((0.0, 0.0, -4.5), (0.0, 0.0, 0.5), 0.08, (0.55, 0.4, 0.32, 1.0))  # handle
    m.capsule((0.0, 0.0, -4.55), (0.0, 0.0, -4.5), 0.11, DARK)  # pommel
    for z in (-4.2, -3.9, -3.6):
        m.cylinder((0.0, 0.0, z), (0.0, 0.0, z + 0.12), 0.095, DARKER)  # grip
    m.box((0.0, 0.0, 0.9), (1.2, 0.8, 0.8), WHITE)  # head
    for side in (-1.0, 1.0):
        m.box((0.62 * side, 0.0, 0.9), (0.06, 0.86, 0.86), LIGHT)  # faces
    return m


def light_sword():
    m = Mesh()
    m.capsule((0.0, 0.0, -1.2), (0.0, 0.0, 1.6), 0.07, LIGHT)  # blade
    m.capsule((0.0, 0.0, -1.15), (0.0, 0.0, 1.6), 0.11, (1.0, 1.0, 1.0, 1.0))  # glow round it
    m.cylinder((0.0, 0.0, -1.75), (0.0, 0.0, -1.2), 0.09, DARKER)  # hilt
    m.cylinder((0.0, 0.0, -1.25), (0.0, 0.0, -1.18), 0.12, DARK)
    return m


def dildo():
    m = Mesh()
    m.capsule((0.0, 0.0, -1.1), (0.0, 0.0, 1.1), 0.3, WHITE)
    m.cylinder((0.0, 0.0, -1.4), (0.0, 0.0, -1.25), 0.42, DARK)  # base
    return m


def simple_sword():
    m = Mesh()
    blade = Mesh()
    m.lathe([(0.0, -0.95), (0.06, -0.9), (0.06, 1.3), (0.0, 1.5)], WHITE,
            ((0.0, 0.0, 0.0), (1, 0, 0), (0, 0, 1), (0, -1, 0)), segments=4)  # blade, diamond section
    del blade
    m.box((0.0, 0.0, -0.95), (0.5, 0.08, 0.1), GOLD)  # guard
    m.cylinder((0.0, 0.0, -1.5), (0.0, 0.0, -1.0), 0.06, (0.45, 0.3, 0.2, 1.0))  # handle
    m.ball((0.0, 0.0, -1.52), 0.08, GOLD)  # pommel
    return m


def weapon_case():
    m = Mesh()
    w, h, t = 1.0, 0.5, 0.08
    m.box((0.0, t / 2, 0.0), (w, t, w), DARK)  # floor
    for side in (-1.0, 1.0):
        m.box((side * (w - t) / 2, h / 2, 0.0), (t, h, w), WHITE)
        m.box((0.0, h / 2, side * (w - t) / 2), (w, h, t), WHITE)
    m.box((0.0, h - 0.03, 0.0), (w + 0.04, 0.06, w + 0.04), LIGHT)  # rim
    return m


def weapon_case_lid():
    m = Mesh()
    m.box((0.0, 0.04, 0.0), (1.04, 0.08, 1.04), WHITE)
    m.box((0.0, 0.1, 0.0), (0.3, 0.05, 0.3), GOLD)  # lock plate
    return m


def weapon_on_show():
    m = Mesh()
    m.cylinder((0.0, -0.05, 0.0), (0.0, 0.05, 0.0), 0.22, DARK)  # stand
    # A star turned to the front.
    points = []
    for i in range(10):
        r = 0.32 if i % 2 == 0 else 0.14
        a = math.pi / 2 + math.pi * i / 5
        points.append((math.cos(a) * r, 0.45 + math.sin(a) * r))
    front = m.vertex((0.0, 0.45, 0.06), (0, 0, 1), LIGHT)
    back = m.vertex((0.0, 0.45, -0.06), (0, 0, -1), LIGHT)
    for i in range(10):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % 10]
        n = norm((y1 - y0, -(x1 - x0), 0.0))
        a = m.vertex((x0, y0, 0.0), n, WHITE)
        b = m.vertex((x1, y1, 0.0), n, WHITE)
        # Front and back pyramids of the star, each face flat.
        fa = m.vertex((x0, y0, 0.0), norm(add(n, (0, 0, 0.6))), WHITE)
        fb = m.vertex((x1, y1, 0.0), norm(add(n, (0, 0, 0.6))), WHITE)
        m.tri(front, fa, fb) if cross(sub((x0, y0, 0), (0, 0.45, 0.06)), sub((x1, y1, 0), (0, 0.45, 0.06)))[2] > 0 \
            else m.tri(front, fb, fa)
        ba = m.vertex((x0, y0, 0.0), norm(add(n, (0, 0, -0.6))), WHITE)
        bb = m.vertex((x1, y1, 0.0), norm(add(n, (0, 0, -0.6))), WHITE)
        m.tri(back, bb, ba) if cross(sub((x0, y0, 0), (0, 0.45, -0.06)), sub((x1, y1, 0), (0, 0.45, -0.06)))[2] > 0 \
            else m.tri(back, ba, bb)
        del a, b
    m.cylinder((0.0, 0.05, 0.0), (0.0, 0.2, 0.0), 0.03, WHITE)  # stem
    return m


MODELS = {
    "figure/hips": part(figure_hips),
    "figure/chest": part(figure_chest),
    "figure/head": part(figure_head),
    "figure/upper_arm": part(figure_upper_arm),
    "figure/lower_arm": part(figure_lower_arm),
    "figure/upper_leg": part(figure_upper_leg),
    "figure/lower_leg": part(figure_lower_leg),
    "hero/girl_hips": part(figure_hips, girl_skirt),
    "hero/girl_head": part(figure_head, girl_hair),
    "hero/thor_chest": part(figure_chest, thor_cape),
    "hero/thor_head": part(figure_head, thor_helmet),
    "hero/vader_chest": part(figure_chest, vader_cape),
    "hero/vader_head": part(figure_head, vader_helmet),
    "hero/jedi_hips": part(figure_hips, jedi_robe),
    "hero/jedi_head": part(figure_head, jedi_hood),
    "weapons/simple_stick": stick,
    "weapons/thor_hammer": thor_hammer,
    "weapons/light_sword": light_sword,
    "weapons/dildo": dildo,
    "weapons/simple_sword": simple_sword,
    "props/weapon_case": weapon_case,
    "props/weapon_case_lid": weapon_case_lid,
    "props/weapon_on_show": weapon_on_show,
}


def main():
    for name, make in MODELS.items():
        path = os.path.join(OUT, name + ".glb")
        mesh = make()
        write_glb(path, mesh)
        print("wrote %s: %d triangles" % (os.path.relpath(path), len(mesh.indices) // 3))
    return 0


if __name__ == "__main__":
    sys.exit(main())
