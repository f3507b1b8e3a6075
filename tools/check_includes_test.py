#!/usr/bin/env python3
"""The include check passes on the source tree and fails, naming the file and line, on a copy of
it with one rule broken."""

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
SOURCE = TOOLS.parent / "src"
CHECK = TOOLS / "check_includes.py"


def run(source):
    result = subprocess.run([sys.executable, str(CHECK), str(source)], capture_output=True, text=True)
    return result.returncode, result.stderr


def appendLine(path, text):
    lines = path.read_text().splitlines()
    lines.append(text)
    path.write_text("\n".join(lines) + "\n")
    return len(lines)


def replaceLine(path, folder, new):
    """Replaces the line of `folder` in a layers file with `new`."""
    text, count = re.subn(rf"^(\w+\s+{folder}:).*$", rf"\1 {new}", path.read_text(), count=1, flags=re.M)
    assert count == 1, f"{folder} has no line in {path}"
    path.write_text(text)


class IncludeCheck(unittest.TestCase):
    def test_the_source_tree_passes(self):
        code, errors = run(SOURCE)
        self.assertEqual((code, errors), (0, ""))

    # Each case breaks one rule in a copy of the tree; the expected text is part of the error.
    def test_a_broken_rule_fails_with_the_file_and_line(self):
        cases = [
            ("the engine including the app",
             lambda src: ("platform/engine.h", appendLine(src / "platform/engine.h", '#include "app/session.h"')),
             "error: platform may not include app/"),
            ("the renderer including a behaviour",
             lambda src: ("render/host.cpp", appendLine(src / "render/host.cpp", '#  include "panel/tilt.h"')),
             "error: render may not include panel/"),
            ("a behaviour including a sibling its line does not name",
             lambda src: ("navigation/back_button.cpp",
                          appendLine(src / "navigation/back_button.cpp", '#include "practical/button_clicks.h"')),
             "error: navigation may not include practical/"),
            ("a behaviour including SDL",
             lambda src: ("handling/levelling.cpp", appendLine(src / "handling/levelling.cpp", "#include <SDL.h>")),
             "error: handling may not include <SDL...>"),
            ("a scene including the renderer",
             lambda src: ("scenes/build.h", appendLine(src / "scenes/build.h", '#include "render/renderer.h"')),
             "error: scenes may not include render/"),
        ]
        for name, plant, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                src = Path(folder) / "src"
                shutil.copytree(SOURCE, src)
                file, line = plant(src)
                code, errors = run(src)
                self.assertEqual(code, 1, errors)
                self.assertIn(f"{src / file}:{line}: {expected}", errors)
                self.assertEqual(len(errors.splitlines()), 1, errors)

    def test_a_broken_layers_file_fails(self):
        cases = [
            ("a cycle", lambda src: replaceLine(src / "layers.txt", "handling", "platform panel"),
             "error: the layers use each other in a cycle: handling -> panel -> handling"),
            ("a folder without a line", lambda src: (src / "unlisted").mkdir(),
             "error: the folder unlisted has no line in"),
            ("a name without a line",
             lambda src: replaceLine(src / "layers.txt", "practical", "platform handling navigation unlisted"),
             "error: practical uses unlisted, which has no line"),
        ]
        for name, plant, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                src = Path(folder) / "src"
                shutil.copytree(SOURCE, src)
                plant(src)
                code, errors = run(src)
                self.assertEqual(code, 1, errors)
                self.assertIn(expected, errors)


if __name__ == "__main__":
    unittest.main()
