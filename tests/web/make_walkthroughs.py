#!/usr/bin/env python3
"""Writes the scripted walkthroughs of the five exercises (tests/web/walkthroughs/*.txt).

Each walkthrough starts at the main menu, plays its exercise as a learner does (the introduction,
the main button, the sightings, the panel's pages) and returns to the menu, with a `dump` after
every step. A sighting drags the telescope until the screws stop glowing; how far that is comes
from running the program, so the scripts hold plain frame counts.

    tests/web/make_walkthroughs.py build/bin/survexa
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_SIGHT = ["tap MainBtn", "tap MainBtn", "tap MainBtn", "@sight", "tap MainBtn"]

# button, presses of the info button through the introduction, the main button's presses for
# each "@panel", the steps.
EXERCISES = {
    "station_orientation": ("StationOrientationBtn", 2, [["tap MainBtn"]], [
        "", "@intro", "@panel", "tap FOne", "tap FFour", "tap Enter", "tap Enter", "tap TSInfoBtn", "tap FFour",
        "@menu"]),
    "observation": ("ObservationBtn", 3, [FIRST_SIGHT], [
        "", "@intro", "@panel", "tap FOne", "tap FFour", "tap Bottom", "tap Enter", "wait 1", "tap TSInfoBtn",
        "@menu"]),
    "resection": ("ResectionBtn", 3, [["tap MainBtn"], FIRST_SIGHT, FIRST_SIGHT], [
        "", "@intro", "@panel", "tap FOne", "tap Function", "tap FOne", "tap Bottom", "tap Bottom", "tap Bottom",
        "tap Enter", "tap Enter", "tap TSInfoBtn", "@panel", "tap FFour", "tap FFour", "tap TSInfoBtn", "tap FFour",
        "tap TSInfoBtn", "@panel", "tap FFour", "tap FFour", "tap TSInfoBtn", "tap FFour", "tap TSInfoBtn",
        "tap FFour", "tap FFour", "@menu"]),
    "setting_out": ("SettingOutBtn", 5,
                    [["tap MainBtn"], FIRST_SIGHT, ["tap MainBtn", "tap MainBtn", "@sight", "tap MainBtn"]], [
        "", "@intro", "@panel", "tap FOne", "tap Function", "tap Function", "tap FFour", "tap Bottom", "tap Enter",
        "tap FTwo", "tap TSInfoBtn", "tap FFour", "tap FTwo", "tap TSInfoBtn", "@panel", "tap FOne",
        "tap TSInfoBtn", "@panel", "tap FOne", "tap TSInfoBtn", "@menu"]),
    "tilt": ("TiltBtn", 5, [["tap MainBtn"]], [
        "", "@intro", "@panel", "tap FOne", "tap Function", "tap FTwo", "tap TSInfoBtn",
        "touch 480 60\ndrag 0 0 200\nrelease\nwait 3.2\ntouch 480 60\ndrag 0 0 420\nrelease",
        "tap TSInfoBtn", "tap TSInfoBtn", "@menu"]),
}


def snapshots(program, lines):
    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "prefs.json")
        with open(prefs, "w") as f:
            f.write('{"RATEUS": "DONE"}')
        run = subprocess.run([program, "--headless", "--prefs", prefs, "--script", "-"], input="\n".join(lines),
                             capture_output=True, text=True, check=True)
        return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


def glows(snapshot, screws):
    return any(snapshot["objects"][s].get("material") == "Glow" for s in screws)


def drags_until(program, lines, step, screws):
    probe = lines + ["dump"] + [f"drag {step}", "dump"] * 600
    earlier = lines.count("dump")
    for count, snapshot in enumerate(snapshots(program, probe)[earlier:]):
        if not glows(snapshot, screws):
            return count
    sys.exit("make_walkthroughs: the sight was not taken within 600 frames")


def walkthrough(program, button, intro, panels, steps):
    lines = ["tap OnboardingBtn", f"tap {button}", "frames 2"]
    visits = iter(panels)
    for action in steps:
        if action == "@intro":
            lines += ["tap InfoBtn"] * intro
        elif action == "@panel":
            for line in next(visits):
                if line != "@sight":
                    lines.append(line)
                    continue
                lines.append("touch 270 640")
                n = drags_until(program, lines, "-6 0 1", ["FocusScrew", "PitchScrew", "HorizontalTS"])
                if n:
                    lines.append(f"drag -6 0 {n}")
                n = drags_until(program, lines, "0 -6 1", ["VerticalTS"])
                if n:
                    lines.append(f"drag 0 -6 {n}")
                lines.append("release")
        elif action == "@menu":
            lines.append("tap InfoBtn")
        elif action:
            lines += action.split("\n")
        lines += ["frames 10", "dump"]
    return lines


def main():
    program = sys.argv[1]
    for name, (button, intro, panels, steps) in EXERCISES.items():
        lines = walkthrough(program, button, intro, panels, steps)
        last = snapshots(program, lines)[-1]
        if last["scene"] != "StartSceneTS":
            sys.exit(f"make_walkthroughs: {name} ends in {last['scene']}, not at the menu")
        with open(os.path.join(HERE, "walkthroughs", name + ".txt"), "w") as f:
            f.write(f"# The {name.replace('_', ' ')} exercise from the menu back to the menu "
                    "(written by tests/web/make_walkthroughs.py).\n")
            f.write("\n".join(lines) + "\n")
        print(f"{name}: {len(lines)} lines")


if __name__ == "__main__":
    main()
