#!/usr/bin/env python3
"""Writes the level scenes (content/scenes/Level_N.json) and the scene list
(content/scenes.json) from the level sources in content/levels/.

A level source is one line per thing, in the order the hero meets them:

    theme Meadow              the level's look and music (content/themes/Meadow.json)
    weapon Sword              the hero's weapon for the level
    noise 0.5                 the camera's noise amplitude
    run 40                    a straight piece of track, 40 m along the heading
      enemy 12.5 right        an enemy 12.5 m into this run, in the right lane
      enemy 20 left trigger 9 one that starts its chase when the hero is 9 m away (the
                              enemy template's own distance otherwise)
      enemy 20 left speed 0.05  one that chases 0.05 m a physics step (2.5 m/s; the
                              template's own speed otherwise); trigger and speed
                              may both be given, in either order
      wall 20 left            a wall beside the track that enemies are knocked into
      killzone 26 left        a pit beside the track that kills enemies thrown in
    turn right                a turn pad at the end of the run (left or right)
    run 30
    finish 0.07 -7 7          the finish at the end of the last run: enemy speed of
                              its spawners, then each spawner's sideways offset

Sides are left or right or a sideways offset in metres (positive is right).
Lines starting with # are comments. Run `python3 scripts/make-levels.py` from the
repository root after editing a level; `--check` only reports whether the written
scenes are up to date.
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "content", "levels")
SCENES = os.path.join(ROOT, "content", "scenes")
SCENE_LIST = os.path.join(ROOT, "content", "scenes.json")
THEMES = os.path.join(ROOT, "content", "themes")

WEAPONS = ("SimpleStick", "Sword_Simple", "Sword", "Thor_Hammer", "Dildo")
SIDES = {"enemy": 1.5, "wall": 2.6, "killzone": 2.8}
TRACK_WIDTH = 4
TRACK_OVERHANG = 2  # the track reaches this far past each corner and the finish
TURN_PAD_BACK = 1.5  # a turn pad sits this far before its corner
ARENA_AHEAD = 14  # the arena's centre is this far past the finish
ARENA_SIZE = 30
SPAWNER_AHEAD = 22.0
MAX_TRIGGER = 1000  # a trigger distance beyond any level
MAX_ENEMY_SPEED = 1  # metres a physics step: 50 m/s
ENEMY_EXTRAS = ", then optionally trigger and a distance, speed and a speed"


class LevelError(Exception):
    pass


def num(value):
    """A coordinate as the scenes write it: three decimals, never -0.0."""
    return round(value, 3) + 0.0


def as_written(value):
    """A size: an integer when it is whole."""
    return int(value) if float(value).is_integer() else value


def parse_number(text, where, what):
    try:
        value = float(text)
    except ValueError:
        raise LevelError(f"{where}: {what} must be a number, not '{text}'")
    if not math.isfinite(value):
        raise LevelError(f"{where}: {what} must be a finite number, not '{text}'")
    return value


def parse_side(text, kind, where):
    if text == "right":
        return SIDES[kind]
    if text == "left":
        return -SIDES[kind]
    return parse_number(text, where, "the side (left, right or an offset)")


def theme_names():
    if not os.path.isdir(THEMES):
        return []
    return sorted(os.path.splitext(f)[0] for f in os.listdir(THEMES) if f.endswith(".json"))


def read_level(path):
    name = os.path.splitext(os.path.basename(path))[0]
    level = {"name": name, "theme": None, "weapon": None, "noise": None, "runs": [], "turns": [], "finish": None}
    with open(path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    for number, raw in enumerate(lines, 1):
        where = f"{os.path.relpath(path, ROOT)}:{number}"
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        word, args = words[0], words[1:]
        if level["finish"] is not None:
            raise LevelError(f"{where}: nothing may follow the finish")
        if word == "theme":
            themes = theme_names()
            if len(args) != 1 or args[0] not in themes:
                raise LevelError(f"{where}: theme needs one of {', '.join(themes)} (content/themes/NAME.json)")
            level["theme"] = args[0]
        elif word == "weapon":
            if len(args) != 1 or args[0] not in WEAPONS:
                raise LevelError(f"{where}: weapon needs one of {', '.join(WEAPONS)}")
            level["weapon"] = args[0]
        elif word == "noise":
            if len(args) != 1:
                raise LevelError(f"{where}: noise needs one amplitude")
            level["noise"] = parse_number(args[0], where, "the noise amplitude")
        elif word == "run":
            if len(args) != 1:
                raise LevelError(f"{where}: run needs one length")
            if len(level["runs"]) != len(level["turns"]):
                raise LevelError(f"{where}: two runs need a turn between them")
            length = parse_number(args[0], where, "the run's length")
            if length <= 0:
                raise LevelError(f"{where}: a run must be longer than 0 m")
            level["runs"].append({"length": length, "things": []})
        elif word in SIDES:
            if not level["runs"] or len(level["runs"]) == len(level["turns"]):
                raise LevelError(f"{where}: {word} must come after the run it stands on")
            trigger = speed = None
            if word == "enemy":
                # Optional pairs after the side: trigger D (chase distance), speed S (chase step).
                extras = args[2:]
                args = args[:2]
                while extras:
                    key = extras[0]
                    if key not in ("trigger", "speed"):
                        raise LevelError(f"{where}: enemy needs a distance into the run and a side{ENEMY_EXTRAS}")
                    if len(extras) < 2:
                        raise LevelError(f"{where}: {key} needs one {'distance' if key == 'trigger' else 'speed'}")
                    if key == "trigger":
                        trigger = parse_number(extras[1], where, "the trigger distance")
                        if not 0 < trigger <= MAX_TRIGGER:
                            raise LevelError(
                                f"{where}: the trigger distance must be above 0 and at most {MAX_TRIGGER} m")
                    else:
                        speed = parse_number(extras[1], where, "the enemy speed")
                        if not 0 < speed <= MAX_ENEMY_SPEED:
                            raise LevelError(f"{where}: the enemy speed must be above 0 and at most {MAX_ENEMY_SPEED}")
                    extras = extras[2:]
            if len(args) != 2:
                extra = ENEMY_EXTRAS if word == "enemy" else ""
                raise LevelError(f"{where}: {word} needs a distance into the run and a side{extra}")
            run = level["runs"][-1]
            distance = parse_number(args[0], where, "the distance")
            if not 0 <= distance <= run["length"]:
                raise LevelError(f"{where}: {word} at {args[0]} m is off its run of {as_written(run['length'])} m")
            run["things"].append((word, distance, parse_side(args[1], word, where), trigger, speed))
        elif word == "turn":
            if len(args) != 1 or args[0] not in ("left", "right"):
                raise LevelError(f"{where}: turn needs left or right")
            if len(level["runs"]) != len(level["turns"]) + 1:
                raise LevelError(f"{where}: a turn must end a run")
            level["turns"].append(args[0])
        elif word == "finish":
            if len(args) < 2:
                raise LevelError(f"{where}: finish needs the enemy speed and at least one spawner offset")
            if len(level["runs"]) != len(level["turns"]) + 1:
                raise LevelError(f"{where}: the finish must end a run")
            speed = parse_number(args[0], where, "the enemy speed")
            if speed <= 0:
                raise LevelError(f"{where}: the enemy speed must be above 0")
            offsets = [parse_number(a, where, "a spawner offset") for a in args[1:]]
            level["finish"] = {"speed": speed, "spawners": offsets}
        else:
            raise LevelError(f"{where}: unknown line '{word}'")
    where = os.path.relpath(path, ROOT)
    for key in ("theme", "weapon", "noise", "finish"):
        if level[key] is None:
            raise LevelError(f"{where}: the level has no {key} line")
    if not any(t[0] == "enemy" for run in level["runs"] for t in run["things"]):
        raise LevelError(f"{where}: the level has no enemy")
    return level


def heading_vector(heading):
    radians = math.radians(heading)
    return (round(math.sin(radians), 12), round(math.cos(radians), 12))


def box(name, position, heading, scale, components, y):
    return {
        "name": name,
        "transform": {
            "position": [num(position[0]), y, num(position[1])],
            "rotation": [0, float(heading), 0],
            "scale": scale,
        },
        "components": components,
    }


def build_scene(level):
    heading = 0
    corner = (0.0, 0.0)
    tracks, pads, walls, kills, enemies = [], [], [], [], []
    for index, run in enumerate(level["runs"]):
        fx, fz = heading_vector(heading)
        rx, rz = fz, -fx  # the right-hand side of the heading
        length = run["length"]
        end = (corner[0] + fx * length, corner[1] + fz * length)
        middle = ((corner[0] + end[0]) / 2, (corner[1] + end[1]) / 2)
        tracks.append(
            box(f"Track_{index + 1}", middle, heading,
                [TRACK_WIDTH, 0.2, as_written(length + 2 * TRACK_OVERHANG)],
                [{"type": "BoxCollider"}], -0.1))
        for kind, distance, side, trigger, speed in run["things"]:
            spot = (corner[0] + fx * distance + rx * side, corner[1] + fz * distance + rz * side)
            if kind == "enemy":
                enemy = {
                    "template": "Enemy",
                    "name": f"Enemy_{len(enemies) + 1}",
                    "transform": {
                        "position": [num(spot[0]), 0.0, num(spot[1])],
                        "rotation": [0, float((heading + 180) % 360), 0],
                    },
                }
                brain = {}
                if trigger is not None:
                    brain["_triggerDistance"] = as_written(trigger)
                if speed is not None:
                    brain["speed"] = as_written(speed)
                if brain:
                    enemy["overrides"] = {"EnemyBrain": brain}
                enemies.append(enemy)
            elif kind == "wall":
                walls.append(box(f"Wall_{len(walls) + 1}", spot, heading, [0.4, 0.6, 6],
                                 [{"type": "BoxCollider"}, {"type": "EnemyWall", "_triggerMask": ["Enemy"]}], 0.3))
            else:
                kills.append(box(f"KillZone_{len(kills) + 1}", spot, heading, [1.2, 0.5, 4],
                                 [{"type": "BoxCollider"}, {"type": "EnemyKiller"}], 0.25))
        if index < len(level["turns"]):
            side = level["turns"][index]
            pad = (end[0] - fx * TURN_PAD_BACK, end[1] - fz * TURN_PAD_BACK)
            pads.append({
                "name": f"Turn_{index + 1}",
                "layer": "Default",
                "transform": {
                    "position": [num(pad[0]), 1.0, num(pad[1])],
                    "rotation": [0, float(heading), 0],
                    "scale": [4, 2, 4],
                },
                "components": [
                    {"type": "BoxCollider", "isTrigger": True},
                    {"type": "RotatePlace", "_rotateSide": side.capitalize()},
                ],
            })
            heading = (heading + (90 if side == "right" else 270)) % 360
        corner = end
    fx, fz = heading_vector(heading)
    arena = (corner[0] + fx * ARENA_AHEAD, corner[1] + fz * ARENA_AHEAD)
    tracks.append(box("Arena", arena, heading, [ARENA_SIZE, 0.2, ARENA_SIZE], [{"type": "BoxCollider"}], -0.1))
    finish = level["finish"]
    spawners = [{
        "name": f"Spawner_{i + 1}",
        "transform": {"position": [num(offset), 0.0, SPAWNER_AHEAD]},
        "components": [{"type": "FinishSpawner", "_enemyPrefab": "Enemy", "_speedForEnemy": finish["speed"]}],
    } for i, offset in enumerate(finish["spawners"])]
    objects = [
        {
            "name": "LevelController",
            "components": [{
                "type": "LevelController",
                "_enemies": [f"Enemies/{e['name']}" for e in enemies],
                "_camera": "Cameras/RunCamera",
                "_highCamera": "Cameras/HighCamera",
                "_noiseAplitude": level["noise"],
                "_spawners": [f"Finish/{s['name']}" for s in spawners],
                "_weapon": level["weapon"],
            }],
        },
        {"name": "Theme", "components": [{"type": "LevelTheme", "_theme": level["theme"], "_arena": "Track/Arena"}]},
        {"template": "HitParticlesHolder", "name": "HitParticlesHolder"},
        {"template": "Cameras", "name": "Cameras"},
        {"name": "Track", "children": tracks},
    ]
    if pads:
        objects.append({"name": "TurnPads", "children": pads})
    if walls or kills:
        objects.append({"name": "Obstacles", "children": walls + kills})
    objects.append({"name": "Enemies", "children": enemies})
    objects.append({
        "name": "Finish",
        "layer": "Finish",
        "tag": "Finish",
        "transform": {"position": [num(corner[0]), 0.0, num(corner[1])], "rotation": [0, float(heading), 0]},
        "children": spawners,
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 1], "center": [0, 1.5, 0]}],
    })
    return {"objects": objects}


def level_number(file_name):
    match = re.fullmatch(r"Level_([1-9][0-9]*)\.txt", file_name)
    return int(match.group(1)) if match else None


def main(argv):
    check_only = "--check" in argv[1:]
    unknown = [a for a in argv[1:] if a != "--check"]
    if unknown:
        print(f"make-levels: unknown argument {unknown[0]} (only --check)", file=sys.stderr)
        return 2
    files = sorted(os.listdir(SOURCES))
    numbers = []
    for file_name in files:
        number = level_number(file_name)
        if number is None:
            if file_name != "README.md":
                print(f"make-levels: content/levels/{file_name} is not named Level_N.txt", file=sys.stderr)
                return 1
            continue
        numbers.append(number)
    numbers.sort()
    if numbers != list(range(1, len(numbers) + 1)):
        missing = sorted(set(range(1, max(numbers, default=0) + 1)) - set(numbers))
        print(f"make-levels: levels are numbered from 1 without gaps; Level_{missing[0]} is missing", file=sys.stderr)
        return 1
    written = {}
    try:
        for number in numbers:
            level = read_level(os.path.join(SOURCES, f"Level_{number}.txt"))
            written[os.path.join(SCENES, f"Level_{number}.json")] = json.dumps(build_scene(level), indent=2)
    except LevelError as error:
        print(f"make-levels: {error}", file=sys.stderr)
        return 1
    scene_list = {"scenes": ["Main"] + [f"Level_{n}" for n in numbers]}
    written[SCENE_LIST] = json.dumps(scene_list) + "\n"
    stale_scenes = [os.path.join(SCENES, f) for f in os.listdir(SCENES)
                    if re.fullmatch(r"Level_[0-9]+\.json", f) and os.path.join(SCENES, f) not in written]
    changed = []
    for path, text in written.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            changed.append(path)
    if check_only:
        for path in changed + stale_scenes:
            print(f"make-levels: {os.path.relpath(path, ROOT)} is not what content/levels writes", file=sys.stderr)
        return 1 if changed or stale_scenes else 0
    for path in changed:
        with open(path, "w", encoding="utf-8") as out:
            out.write(written[path])
    for path in stale_scenes:
        os.remove(path)
    print(f"make-levels: {len(numbers)} levels, {len(changed)} files written, {len(stale_scenes)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
