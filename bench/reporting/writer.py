"""The writer: the report's sections, each measured and written in turn, and the Markdown of
the whole (machine, targets, sections)."""

import datetime
import os
import platform
import shutil
import statistics
import subprocess
import tempfile

from .measure import (DRAW, HERE, App, Figure, bench_figure, last_snapshot, log, read_script, run_benchmark,
                      run_first_line, run_program)
from .targets import TARGETS, verdict
from .window_sections import WindowSections


def fmt(value, digits=3):
    if value is None:
        return "—"
    if value == 0:
        return "0"
    magnitude = abs(value)
    if magnitude >= 1000:
        return f"{value:,.0f}"
    if magnitude >= 100:
        return f"{value:.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    if magnitude >= 1:
        return f"{value:.2f}"
    return f"{value:.{digits}f}"


def cells(figure, scale=1.0, digits=3):
    """min, median and max of a figure, scaled, as table cells."""
    if not figure.ok:
        return ["—", "—", "—"]
    return [fmt(v * scale, digits) for v in (figure.samples[0], figure.median, figure.samples[-1])]


def ratio(figure, floor):
    if not figure.ok or not floor.ok or floor.median == 0:
        return None
    return figure.median / floor.median


def ratio_cell(r):
    return "—" if r is None else f"{r:.2f}×"


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out)


class Report(WindowSections):
    def __init__(self, args):
        self.args = args
        self.lines = []
        self.targets = []  # (what, target, measured, met)
        self.bin = os.path.join(args.build, "bin")
        self.program = args.program
        self.bare = os.path.join(self.bin, "bench_bare_gl")
        self.app = App(self.program)
        self.device = self.gl_device()

    def gl_device(self):
        """What the program says it draws with: the GL device and its anti-aliasing."""
        r = self.app.run("--offscreen", "frames 1\nquit\n", DRAW + ("--verbose",))
        for line in r.err.splitlines():
            if line.startswith("renderer: "):
                return line[len("renderer: "):]
        return "unknown (the program did not say)"

    def add(self, text=""):
        self.lines.append(text)

    def target(self, key, measured, value):
        """A row of the targets' table: the figure as written, and the value its verdict is of."""
        met = verdict(key, value)
        t = TARGETS[key]
        self.targets.append((t.figure, t.goal, measured, "yes" if met else ("—" if met is None else "**no**")))

    def unmeasured(self, key):
        t = TARGETS[key]
        self.targets.append((t.unmeasured, t.goal, "not measured", "—"))

    # 1 and 7
    def headless_frames(self):
        got = run_benchmark(os.path.join(self.bin, "bench_frames"), self.args.repetitions, self.args.min_time)
        self.add("## 1. Headless frame cost per scene state")
        self.add()
        if not got:
            self.add("bench_frames did not run.")
            return
        results, _ = got
        floor, _ = bench_figure(results, "frame/empty")
        self.add("One engine frame with no input (the learner at rest), in the state the script "
                 "`bench/scripts/NAME.txt` leads to, after 120 frames of warm-up. The floor is the "
                 "frame of an empty scene on the same engine. Allocations are counted by the "
                 "benchmark's own global `operator new`.")
        self.add()
        rows = [["empty scene (floor)", *cells(floor), "1.00×",
                 fmt(statistics.median(results["frame/empty"]["counters"].get("allocs_per_frame", [0]))), "0"]]
        worst_rebuilds = 0
        worst_practical = None
        worst_allocs = 0
        worst_swipe = None
        for name in [n for n in results if n.startswith(("frame/", "swipe/")) and n != "frame/empty"]:
            fig, error = bench_figure(results, name)
            state = name.split("/", 1)[1]
            swiping = name.startswith("swipe/")
            if swiping:
                state += " (swiping)"
            if error:
                rows.append([f"`{state}`", "—", "—", "—", "—", f"not measured: {error}", ""])
                continue
            allocs = statistics.median(results[name]["counters"].get("allocs_per_frame", [0]))
            rebuilds = statistics.median(results[name]["counters"].get("text_rebuilds_per_frame", [0]))
            rows.append([f"`{state}`", *cells(fig), ratio_cell(ratio(fig, floor)), fmt(allocs), fmt(rebuilds)])
            if swiping:
                worst_swipe = max(worst_swipe or 0, allocs)
                continue
            worst_allocs = max(worst_allocs, allocs)
            worst_rebuilds = max(worst_rebuilds, rebuilds)
            if state.startswith(("practical_", "sight_", "levelling_")):
                worst_practical = max(worst_practical or 0, fig.median)
        self.add(table(["state", "min ns", "median ns", "max ns", "ratio to floor", "allocations per frame",
                        "text rebuilds per frame"], rows))
        self.add()
        self.add("Swiping: after the state's script a finger rests on the screen centre and moves 4 pixels "
                 "every frame, back and forth, as a learner turning a screw or the instrument does.")
        self.add()
        self.add("Text rebuilds per frame: over 60 further frames, every visible text is asked for its "
                 "mesh after each frame, as the renderer does; a text rebuilds only when it changed.")
        self.add()
        if worst_practical is not None:
            self.target("practical_frame", f"{worst_practical / 1e3:.1f} µs", worst_practical)
        self.target("allocations", fmt(worst_allocs), worst_allocs)
        self.target("text_rebuilds", fmt(worst_rebuilds), worst_rebuilds)
        if worst_swipe is not None:
            self.target("swipe_allocations", fmt(worst_swipe), worst_swipe)
        self.loads = results

    def scene_load(self):
        results = getattr(self, "loads", None)
        self.add("## 7. Scene load, menu to practical scene")
        self.add()
        if not results:
            self.add("bench_frames did not run.")
            return
        floor, _ = bench_figure(results, "load/empty")
        fig, error = bench_figure(results, "load/practical")
        self.add("`Engine::loadSceneNow` of the practical scene (observation selected) from the menu, "
                 "with its first frame; the floor loads an empty scene from the menu the same way.")
        self.add()
        self.add(table(["load", "min µs", "median µs", "max µs", "ratio to floor"], [
            ["empty scene (floor)", *cells(floor, 1e-3), "1.00×"],
            ["practical scene" + (f" (not measured: {error})" if error else ""), *cells(fig, 1e-3),
             ratio_cell(ratio(fig, floor))],
        ]))
        self.add()

    # 2
    def walkthrough(self):
        self.add("## 2. All five exercises, menu to menu, headless")
        self.add()
        script = read_script("walkthrough")
        walls, frames, error = [], None, None
        for _ in range(self.args.runs_walkthrough):
            r = self.app.run("--headless", script + "\ndump\n")
            if r.code != 0:
                error = (r.err.strip() or f"exit code {r.code}")[:300]
                break
            snap = last_snapshot(r.out)
            frames = snap["frame"] if snap else None
            walls.append(r.wall)
        bare = [self.app.run("--headless", "quit\n").wall for _ in range(self.args.runs_walkthrough)]
        wall, floor = Figure(walls, "s"), Figure(bare, "s")
        self.add("The real program, `--headless --script bench/scripts/walkthrough.txt`: each exercise "
                 "is launched from the menu, played to its closing page and left for the menu. Wall "
                 "time from exec to exit; the floor is the same program given a script that quits at "
                 "once (start-up and the menu's first load only).")
        self.add()
        if error:
            self.add(f"Not measured: the script stopped: `{error}`")
            self.add()
            self.unmeasured("walkthrough")
            return
        fps = [frames / w for w in walls] if frames else []
        self.add(table(["run", "min", "median", "max", "ratio to floor"], [
            ["start and quit (floor), s", *cells(floor), "1.00×"],
            ["five exercises, s", *cells(wall), ratio_cell(ratio(wall, floor))],
            ["frames per second", *cells(Figure(fps, "fps")), ""],
        ]))
        self.add()
        self.add(f"Frames in the run: {frames} (at the fixed frame time of 1/60 s: "
                 f"{frames / 60.0:.0f} s of app time).")
        self.add()
        self.target("walkthrough", f"{wall.median:.3f} s", wall.median)

    # 3
    def letter_spacing(self):
        self.add("## 3. Letter spacing: one mesh rebuild")
        self.add()
        got = run_benchmark(os.path.join(self.bin, "bench_text"), self.args.repetitions, self.args.min_time)
        if not got:
            self.add("bench_text was not built (no letter-spacing effect in this build).")
            self.add()
            return
        results, _ = got
        floor, _ = bench_figure(results, "spacing/copy_vertices")
        self.add("`LetterSpacingTS::modifyMesh` on the mesh of a 3-line, 120-character text (6 vertices "
                 "per character), plain and with rich-text tags. The floor copies the same vertex list "
                 "once. Allocations per rebuild are counted as in section 1.")
        self.add()
        rows = [["copy the vertex list (floor)", *cells(floor), "1.00×", ""]]
        worst = None
        for name in [n for n in results if n.startswith("spacing/") and n != "spacing/copy_vertices"]:
            fig, error = bench_figure(results, name)
            label = name.split("/", 1)[1]
            if error:
                rows.append([f"`{label}`", "—", "—", "—", "—", f"not measured: {error}"])
                continue
            allocs = statistics.median(results[name]["counters"].get("allocs_per_rebuild", [0]))
            rows.append([f"`{label}`", *cells(fig), ratio_cell(ratio(fig, floor)), fmt(allocs)])
            if label.startswith("effect_"):
                worst = max(worst or 0, fig.median)
        self.add(table(["case", "min ns", "median ns", "max ns", "ratio to floor", "allocations"], rows))
        self.add()
        if worst is not None:
            self.target("letter_spacing", f"{worst / 1e3:.2f} µs", worst)

    # 4
    def cold_start(self):
        self.add("## 4. Cold start offscreen: exec to the first rendered frame")
        self.add()
        if not os.path.exists(self.bare):
            self.add("The bare program was not built.")
            self.add()
            return
        runs = self.args.runs_cold
        app_first, app_exit, bare_first, bare_exit, fresh_first, error = [], [], [], [], [], None
        # The program keeps its linked shader programs in $XDG_CACHE_HOME/survexa/programs: the
        # runs share a folder of their own, filled by the first of them; a first start after
        # installing is timed with an empty folder each time.
        kept = os.path.join(self.app.dir, "cache-kept")
        # The GL driver keeps its own shader cache under $XDG_CACHE_HOME as well; it stays where
        # it is for every run, so that only the program's own folder differs.
        mesa = os.environ.get("MESA_SHADER_CACHE_DIR") or os.environ.get("XDG_CACHE_HOME") or \
            os.path.expanduser("~/.cache")

        def app_run(cache):
            self.app.count += 1
            prefs = os.path.join(self.app.dir, f"prefs-{self.app.count}.json")
            script = os.path.join(self.app.dir, f"script-{self.app.count}.txt")
            with open(script, "w") as f:
                f.write("frames 1\ndump\nquit\n")
            return run_first_line([self.program, "--offscreen", *DRAW, "--prefs", prefs, "--script", script],
                                  env={**os.environ, "XDG_CACHE_HOME": cache, "MESA_SHADER_CACHE_DIR": mesa})

        app_run(kept)
        for i in range(runs):  # interleaved, so that all see the same machine load
            first, end, code, err = app_run(kept)
            if code != 0:
                error = (err.strip() or f"exit code {code}")[:300]
                break
            app_first.append(first)
            app_exit.append(end)
            first, end, code, _ = run_first_line([self.bare, "--frames", "1", "--mark"])
            if code == 0:
                bare_first.append(first)
                bare_exit.append(end)
            first, _, code, _ = app_run(os.path.join(self.app.dir, f"cache-fresh-{i}"))
            if code == 0:
                fresh_first.append(first)
        fig, floor = Figure(app_first, "s"), Figure(bare_first, "s")
        fig_exit, floor_exit = Figure(app_exit, "s"), Figure(bare_exit, "s")
        fresh = Figure(fresh_first, "s")
        self.add(f"{runs} runs of each, interleaved. The program: `survexa --offscreen --draw-every-frame` "
                 "with a script that draws and finishes one frame, prints the state snapshot and quits; the time to "
                 "the first frame is the time from exec to that line on its standard output. The bare program "
                 "(`bench/bench_bare_gl.cpp --mark`): opens an SDL2 OpenGL ES 3.0 context of 540x960 offscreen, clears, "
                 "presents and finishes one frame, prints a line, quits. The times to exit are given as well: "
                 "they add the save of the preferences and the teardown of the GL driver. The program links its "
                 "shader programs from the driver binaries it kept on an earlier start; the first start after "
                 "installing compiles them (its row, with an empty cache folder each run). The GL driver's own "
                 "shader cache is warm for all rows.")
        self.add()
        if error:
            self.add(f"Not measured: the program failed: `{error}`")
            self.add()
            self.unmeasured("cold_start")
            return
        r = ratio(fig, floor)
        self.add(table(["program", "min ms", "median ms", "max ms", "ratio to floor"], [
            ["bare SDL2/GL program, first frame (floor)", *cells(floor, 1e3), "1.00×"],
            ["survexa, first frame", *cells(fig, 1e3), ratio_cell(r)],
            ["survexa, first frame of the first start (programs compiled)", *cells(fresh, 1e3),
             ratio_cell(ratio(fresh, floor))],
            ["bare SDL2/GL program, exit", *cells(floor_exit, 1e3), "1.00×"],
            ["survexa, exit", *cells(fig_exit, 1e3), ratio_cell(ratio(fig_exit, floor_exit))],
        ]))
        self.add()
        self.target("cold_start", ratio_cell(r), r)

    # 5
    def steady_frames(self):
        self.add("## 5. Steady frame offscreen, 540x960")
        self.add()
        if not os.path.exists(self.bare):
            self.add("The bare program was not built.")
            self.add()
            return
        n = self.args.steady_frames
        runs = self.args.runs_steady

        def per_frame_app(prefix, extra):
            samples = []
            for _ in range(runs):
                short = self.app.run("--offscreen", prefix + "\nframes 1\nquit\n", DRAW + extra)
                long = self.app.run("--offscreen", prefix + f"\nframes {n + 1}\nquit\n", DRAW + extra)
                if short.code != 0 or long.code != 0:
                    bad = short if short.code != 0 else long
                    return None, (bad.err.strip() or f"exit code {bad.code}")[:300]
                samples.append((long.wall - short.wall) / n)
            return Figure(samples, "s"), None

        bare = []
        for _ in range(runs):
            short = run_program([self.bare, "--frames", "1"])
            long = run_program([self.bare, "--frames", str(n + 1)])
            bare.append((long.wall - short.wall) / n)
        floor = Figure(bare, "s")
        self.add(f"Per-frame time as the difference of two runs of the real program that differ only "
                 f"by {n} frames at the end of the script, every frame finished (`--draw-every-frame`; start-up and the script's way to the state "
                 f"cancel out), {runs} pairs each; the floor is the bare program's clear, present and "
                 f"finish of one frame, measured the same way.")
        self.add()
        self.add("In these states the learner is at rest and the picture does not change. The program does not draw "
                 "a frame that would hand the GPU just what the last drawn frame did (everything a frame draws is "
                 "compared, as bytes: the cameras, each mesh's upload, transform and material, the UI's vertices, "
                 "textures and shapes, the caption); that is the steady frame, the target's figure. The cost of "
                 "drawing the frame in full, as every frame of a motion is drawn, is measured with "
                 "`--redraw-unchanged`, which draws every frame all the same.")
        self.add()
        rows = [["bare clear-and-present frame (floor)", *cells(floor, 1e3), "1.00×"]]
        worst = {}
        states = (("practical scene, introduction page (`practical_observation`)", "practical_observation"),
                  ("practical scene, 3D view and main button (`overlay_observation`)", "overlay_observation"),
                  ("telescope view during a sight (`sight_observation`)", "sight_observation"))
        settings = (("", ()),
                    (", drawn (`--redraw-unchanged`)", ("--redraw-unchanged",)),
                    (", drawn with `--samples 4`", ("--redraw-unchanged", "--samples", "4")))
        for setting, extra in settings:
            for label, script in states:
                fig, error = per_frame_app(read_script(script), extra)
                if error:
                    rows.append([label + setting + f" — not measured: `{error}`", "—", "—", "—", "—"])
                    continue
                r = ratio(fig, floor)
                rows.append([label + setting, *cells(fig, 1e3), ratio_cell(r)])
                if r is not None:
                    worst[setting] = max(worst.get(setting, 0), r)
        self.add(table(["frame", "min ms", "median ms", "max ms", "ratio to floor"], rows))
        self.add()
        self.add(f"The program chooses its anti-aliasing by the GL driver; here: {self.device}. On a GPU it "
                 "draws with 4 samples per pixel; on a software rasterizer single-sampled, with a pass that smooths "
                 "the 3D view's edges. `--samples 4` forces multisampling. The bare program clears and presents a "
                 "single-sampled frame and draws nothing. A window shows only the frames that changed (it copies "
                 "the frame to the window and swaps, as the bare program does) and between them waits for input; "
                 "section 8 has what that costs at rest.")
        self.add()
        # The target is for what the program does by default; the drawn figures are for comparison.
        w = worst.get("")
        self.target("steady_frame", ratio_cell(w), w)
        d = worst.get(settings[1][0])
        if d is not None:
            self.target("drawn_frame", ratio_cell(d), d)

    # 6
    def memory_and_size(self):
        self.add("## 6. Peak resident memory and binary size")
        self.add()
        script = read_script("walkthrough")
        rss, rss0, bare, error = [], [], [], None
        for _ in range(self.args.runs_memory):
            r = self.app.run("--offscreen", script, DRAW)
            r0 = self.app.run("--offscreen", script, DRAW + ("--samples", "4"))
            if r.code != 0 or r0.code != 0:
                bad = r if r.code != 0 else r0
                error = (bad.err.strip() or f"exit code {bad.code}")[:300]
                break
            rss.append(r.max_rss_kb / 1024.0)
            rss0.append(r0.max_rss_kb / 1024.0)
        if os.path.exists(self.bare):
            bare = [run_program([self.bare, "--frames", "1"]).max_rss_kb / 1024.0
                    for _ in range(self.args.runs_memory)]
        fig, fig0, floor = Figure(rss, "MB"), Figure(rss0, "MB"), Figure(bare, "MB")
        self.add("Peak resident set (the kernel's `ru_maxrss` of the exited process) of the five-exercise "
                 "walkthrough rendered offscreen with `--draw-every-frame` (each frame that shows something new is drawn), beside the bare SDL2/GL program.")
        self.add()
        rows = [["bare SDL2/GL program (floor)", *cells(floor), "1.00×", "0"]]
        if error:
            rows.append([f"walkthrough offscreen — not measured: `{error}`", "—", "—", "—", "—", "—"])
            self.unmeasured("memory")
        else:
            for label, f, setting in (("walkthrough offscreen", fig, ""),
                                      ("walkthrough offscreen, `--samples 4`", fig0, " with 4 samples per pixel")):
                extra = f.median - floor.median if floor.ok else None
                rows.append([label, *cells(f), ratio_cell(ratio(f, floor)), fmt(extra)])
                if not setting:  # the target is for the default; the forced setting is for comparison
                    self.target("memory", f"{fmt(extra)} MB", extra)
        self.add(table(["program", "min MB", "median MB", "max MB", "ratio to floor", "above floor, MB"], rows))
        self.add()
        size_rows = []
        for label, path in (("survexa", self.program), ("bare SDL2/GL program", self.bare)):
            if not os.path.exists(path):
                continue
            with tempfile.TemporaryDirectory() as d:
                copy = os.path.join(d, "stripped")
                shutil.copy(path, copy)
                subprocess.run(["strip", copy], check=False)
                size_rows.append([label, fmt(os.path.getsize(path) / 1024.0), fmt(os.path.getsize(copy) / 1024.0)])
        self.add(table(["binary", "as built, KiB", "stripped, KiB"], size_rows))
        self.add()

    def machine(self):
        cpu = platform.processor() or "unknown"
        try:
            with open("/proc/cpuinfo") as f:
                for line in f:
                    if line.startswith("model name"):
                        cpu = line.split(":", 1)[1].strip()
                        break
        except OSError:
            pass
        commit = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip()
        load = os.getloadavg()
        return [
            f"- Date (UTC): {datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M')}",
            f"- Commit: {commit or 'unknown'}; program: `{self.program}`; benchmarks: `{self.bin}`",
            f"- Machine: {os.cpu_count()} cores ({cpu}), {platform.system()} {platform.release()}",
            f"- GL device and anti-aliasing: {self.device}",
            f"- Load average at the start: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} "
            "(other work on the machine widens the min–max spread; the ratios compare figures measured "
            "side by side)",
            f"- Repetitions: {self.args.repetitions} per benchmark, {self.args.runs_cold} cold starts, "
            f"{self.args.runs_steady} frame pairs, {self.args.runs_walkthrough} walkthroughs",
        ]

    def wants(self, *sections):
        """Whether the report measures any of these sections (all unless --sections chose)."""
        chosen = getattr(self.args, "sections", None)
        return chosen is None or any(n in chosen for n in sections)

    def write(self):
        header = self.machine()
        # Section 7 reads what section 1's benchmark run measured.
        for sections, measure in (((1, 7), self.headless_frames), ((2,), self.walkthrough), ((3,), self.letter_spacing),
                                  ((4,), self.cold_start), ((5,), self.steady_frames),
                                  ((6,), self.memory_and_size), ((7,), self.scene_load)):
            if self.wants(*sections):
                measure()
        self.window_sections(cells, ratio, ratio_cell, table, fmt)
        self.app.close()
        body = "\n".join(self.lines)
        out = ["# Survexa benchmark report", "",
               "Written by `./dev bench` (`bench/report.py`). Every figure is min / median / max over "
               "repeated runs, beside its floor measured in the same run; ratios are of the medians.", "",
               *header, "", "## Targets", "",
               table(["figure", "target", "measured", "met"], self.targets), "", body]
        with open(self.args.out, "w") as f:
            f.write("\n".join(out).rstrip() + "\n")
        log(f"wrote {self.args.out}")

