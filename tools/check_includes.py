#!/usr/bin/env python3
"""Holds the includes of src/ to the layers that src/layers.txt names.

Every `#include "folder/..."` of a file in src/<folder>/ must name its own folder or one its line
of layers.txt allows; SDL and GL headers only where the line says `SDL` or `GL`. A folder of src/
without a line, an unknown name on a line and a cycle among the lines are errors too. Errors are
printed as a compiler prints them (`file:line: error: ...`); the exit code is 1 when there is one.

    tools/check_includes.py [SOURCE_FOLDER]      (default: the src/ beside this script)
"""

import re
import sys
from pathlib import Path

LINE = re.compile(r"^(layer|behaviour)\s+([a-z_]+):(.*)$")
QUOTED = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/')
ANGLED = re.compile(r"^\s*#\s*include\s*<([A-Za-z0-9_]+)[/.>]")
# The system headers each token allows.
SYSTEM = {"SDL": ("SDL", "SDL2"), "GL": ("GL", "GLES2", "GLES3", "EGL", "KHR")}
GROUP = "behaviours"


class Layers:
    def __init__(self, path):
        self.path = path
        self.kind = {}  # folder -> layer or behaviour
        self.uses = {}  # folder -> the names on its line
        self.lineOf = {}  # folder -> line number in layers.txt
        self.errors = []
        for number, text in enumerate(path.read_text().splitlines(), 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            match = LINE.match(text)
            if not match:
                self.error(number, "cannot read this line (expected 'layer|behaviour FOLDER: USES...')")
                continue
            kind, folder, uses = match.group(1), match.group(2), match.group(3).split()
            if folder in self.kind:
                self.error(number, f"{folder} has a second line")
            self.kind[folder], self.uses[folder], self.lineOf[folder] = kind, uses, number
        for folder, uses in self.uses.items():
            for use in uses:
                if use not in self.kind and use != GROUP and use not in SYSTEM:
                    self.error(self.lineOf[folder], f"{folder} uses {use}, which has no line")
        self.findCycle()

    def error(self, number, message):
        self.errors.append(f"{self.path}:{number}: error: {message}")

    def behaviours(self):
        return [f for f, k in self.kind.items() if k == "behaviour"]

    def allowed(self, folder):
        """The folders whose headers files of `folder` may include, itself included."""
        out = {folder}
        for use in self.uses.get(folder, []):
            out.update(self.behaviours() if use == GROUP else [use])
        return out - set(SYSTEM)

    def allowedSystem(self, folder):
        return {header for use in self.uses.get(folder, []) for header in SYSTEM.get(use, ())}

    def findCycle(self):
        state = {}

        def visit(folder, trail):
            state[folder] = "open"
            for use in sorted(self.allowed(folder) - {folder}):
                if use not in self.kind:
                    continue
                if state.get(use) == "open":
                    cycle = trail[trail.index(use):] + [use] if use in trail else [folder, use]
                    self.error(self.lineOf[folder], "the layers use each other in a cycle: " + " -> ".join(cycle))
                    return True
                if use not in state and visit(use, trail + [use]):
                    return True
            state[folder] = "done"
            return False

        for folder in self.kind:
            if folder not in state and visit(folder, [folder]):
                return


def check(source):
    source = Path(source)
    if source.resolve().is_relative_to(Path.cwd()):
        source = source.resolve().relative_to(Path.cwd())
    layersPath = source / "layers.txt"
    if not layersPath.is_file():
        return [f"{layersPath}: error: no layers file"]
    layers = Layers(layersPath)
    errors = list(layers.errors)
    for folder in sorted(p for p in source.iterdir() if p.is_dir()):
        name = folder.name
        if name not in layers.kind:
            errors.append(f"{folder}: error: the folder {name} has no line in {layersPath}")
            continue
        allowed = layers.allowed(name)
        system = layers.allowedSystem(name)
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
                quoted = QUOTED.match(text)
                if quoted and quoted.group(1) in layers.kind and quoted.group(1) not in allowed:
                    errors.append(
                        f"{path}:{number}: error: {name} may not include {quoted.group(1)}/ "
                        f"({name} may include {', '.join(sorted(allowed))}; see {layersPath})")
                angled = ANGLED.match(text)
                if angled and any(angled.group(1) in h for h in SYSTEM.values()) and angled.group(1) not in system:
                    errors.append(
                        f"{path}:{number}: error: {name} may not include <{angled.group(1)}...> "
                        f"(SDL and GL belong to the folders whose line in {layersPath} allows them)")
    return errors


def main(argv):
    source = argv[1] if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    errors = check(source)
    for line in errors:
        print(line, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
