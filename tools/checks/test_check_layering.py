#!/usr/bin/env python3
"""The layering check on a three-library tree: each case breaks one rule and
expects exactly the findings that name it."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

MODULES = """engine_a|src/engine/a||glm::glm
engine_b|src/engine/b||
game_low|src/low||engine_a
game_high|src/high||game_low engine_a
app|src/app|off|cropchain_all
""".replace(" ", ",")

# A tree that keeps every rule: the high folder uses glm through engine_a.
CLEAN = {
    "src/engine/a/A.h": '#pragma once\n#include <glm/vec2.hpp>\n',
    "src/engine/b/B.h": '#pragma once\n#include <vector>\n',
    "src/low/Low.h": '#pragma once\n#include "engine/a/A.h"\n',
    "src/high/High.cpp": '#include "high/High.h"\n#include "low/Low.h"\n#include "engine/a/A.h"\n'
                         '#include <glm/vec3.hpp>\n',
    "src/high/High.h": '#pragma once\n',
    "src/app/Main.cpp": '#include "high/High.h"\n#include "engine/b/B.h"\n',
}


def run(changes):
    with tempfile.TemporaryDirectory() as root:
        files = dict(CLEAN)
        files.update(changes)
        for rel, text in files.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        path = os.path.join(root, "modules.txt")
        with open(path, "w") as f:
            f.write(MODULES)
        return check_layering.check(root, check_layering.read_modules(path))


class LayeringCheckTest(unittest.TestCase):
    def test_each_broken_rule_is_named_with_file_line_and_include(self):
        cases = [
            ("clean tree", {}, []),
            ("upward include", {"src/low/Low.h": '#pragma once\n#include "engine/a/A.h"\n#include "high/High.h"\n'},
             ['src/low/Low.h:3: #include "high/High.h": low may not include high, which sits above it']),
            ("engine includes game", {"src/engine/b/B.h": '#pragma once\n  #  include "low/Low.h"\n'},
             ['src/engine/b/B.h:2: #include "low/Low.h": engine code never includes game code (low)']),
            ("lower module not linked", {"src/high/High.h": '#pragma once\n#include "engine/b/B.h"\n'},
             ['src/high/High.h:2: #include "engine/b/B.h": game_high does not link engine_b']),
            ("link nothing includes", {"src/low/Low.h": '#pragma once\n'},
             ["src/low: game_low links engine_a, which none of its sources include"]),
            ("folder without a library", {"src/stray/Stray.cpp": "int x;\n"},
             ["src/stray/Stray.cpp:1: belongs to no library"]),
            ("sub-folder this build leaves out", {"src/app/off/Off.cpp": '#include <SDL.h>\n'}, []),
            ("outside library not reachable", {"src/low/Low.cpp": '#include "low/Low.h"\n#include <SDL.h>\n'},
             ["src/low/Low.cpp:2: #include <SDL.h>: game_low does not link SDL2::SDL2"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                findings = run(changes)
                self.assertEqual(len(findings), len(expected), "\n".join(findings))
                for got, want in zip(findings, expected):
                    self.assertTrue(got.startswith(want), f"{got!r} does not start with {want!r}")

    def test_the_longest_folder_wins_so_an_excluded_sub_folder_is_its_own_module(self):
        modules = [check_layering.Module(0, "sig", "src/core/signals", [], []),
                   check_layering.Module(1, "core", "src/core", ["signals"], ["sig"])]
        self.assertEqual(check_layering.module_of("src/core/signals/Hub.h", modules).target, "sig")
        self.assertEqual(check_layering.module_of("src/core/GameManager.h", modules).target, "core")
        self.assertIsNone(check_layering.module_of("src/corex/A.h", modules))


if __name__ == "__main__":
    unittest.main()
