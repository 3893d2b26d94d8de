#!/usr/bin/env python3
"""Tests of scripts/make-levels.py: what a level source line writes into the scene, and the error a bad
line gets. Run by ctest (make-levels-test) or on its own: python3 scripts/make-levels-test.py"""

import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_levels", os.path.join(HERE, "make-levels.py"))
make_levels = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_levels)

HEAD = "theme Coral\nweapon Sword\nnoise 0.5\nrun 40\n"
TAIL = "finish 0.07 0\n"


class LevelSource(unittest.TestCase):
    def read(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Level_1.txt")
            with open(path, "w", encoding="utf-8") as source:
                source.write(text)
            return make_levels.read_level(path)

    def enemies(self, text):
        scene = make_levels.build_scene(self.read(text))
        return next(o for o in scene["objects"] if o["name"] == "Enemies")["children"]

    def test_an_enemy_with_a_trigger_distance_overrides_its_template_and_others_do_not(self):
        plain, near = self.enemies(HEAD + "  enemy 10 left\n  enemy 20 right trigger 9.5\n" + TAIL)
        self.assertNotIn("overrides", plain)
        self.assertEqual(near["overrides"], {"EnemyBrain": {"_triggerDistance": 9.5}})
        self.assertEqual(near["template"], "Enemy")

    def test_an_enemy_speed_overrides_its_chase_step_with_or_without_a_trigger(self):
        slow, both = self.enemies(HEAD + "  enemy 10 left speed 0.02\n  enemy 20 right speed 0.03 trigger 9\n" + TAIL)
        self.assertEqual(slow["overrides"], {"EnemyBrain": {"speed": 0.02}})
        self.assertEqual(both["overrides"], {"EnemyBrain": {"_triggerDistance": 9, "speed": 0.03}})

    def test_the_theme_line_names_the_levels_look_and_its_arena(self):
        scene = make_levels.build_scene(self.read(HEAD.replace("Coral", "Glacier") + "  enemy 10 left\n" + TAIL))
        theme = next(o for o in scene["objects"] if o["name"] == "Theme")
        self.assertEqual(theme["components"], [{"type": "LevelTheme", "_theme": "Glacier", "_arena": "Track/Arena"}])
        track = next(o for o in scene["objects"] if o["name"] == "Track")
        self.assertIn("Arena", [c["name"] for c in track["children"]])

    def test_a_level_without_a_known_theme_is_refused(self):
        for text, message in [(HEAD.replace("Coral", "Lava") + "  enemy 10 left\n" + TAIL, "Level_1.txt:1: theme needs one of"),
                              (HEAD.replace("theme Coral\n", "") + "  enemy 10 left\n" + TAIL,
                               "Level_1.txt: the level has no theme line")]:
            with self.subTest(message=message):
                with self.assertRaises(make_levels.LevelError) as raised:
                    self.read(text)
                self.assertIn(message, str(raised.exception))

    def test_a_bad_line_names_its_file_and_line(self):
        cases = [
            ("  enemy 10 left trigger\n", "trigger needs one distance"),
            ("  enemy 10 left trigger 0\n", "the trigger distance must be above 0 and at most 1000 m"),
            ("  enemy 10 left trigger 2000\n", "the trigger distance must be above 0 and at most 1000 m"),
            ("  enemy 10 left trigger near\n", "the trigger distance must be a number, not 'near'"),
            ("  enemy 10 left trigger nan\n", "the trigger distance must be a finite number, not 'nan'"),
            ("  enemy 10 left 9\n", "enemy needs a distance into the run and a side, then optionally trigger and a "
             "distance, speed and a speed"),
            ("  enemy 10 left speed\n", "speed needs one speed"),
            ("  enemy 10 left speed 0\n", "the enemy speed must be above 0 and at most 1"),
            ("  enemy 10 left speed fast\n", "the enemy speed must be a number, not 'fast'"),
            ("  wall 10 left trigger 9\n", "wall needs a distance into the run and a side"),
            ("  enemy 50 left\n", "enemy at 50 m is off its run of 40 m"),
        ]
        for line, message in cases:
            with self.subTest(line=line.strip()):
                with self.assertRaises(make_levels.LevelError) as raised:
                    self.read(HEAD + line + TAIL)
                self.assertTrue(str(raised.exception).endswith(f"Level_1.txt:5: {message}"), str(raised.exception))


if __name__ == "__main__":
    unittest.main()
