"""The report's sections measured where a learner meets the program: idle and turning in a real
window, cold start in a window, frames drawn in full and in motion (wall and CPU time) beside the
floor of a full-screen frame, and memory over a long session."""

import os

from .measure import DRAW, Figure, read_script, run_first_line
from .window import SETTLE_SECONDS, Display, Window, frame_pairs, frame_pairs_beside, run_usage

# Every scene state, with whether it moves at rest (the menu, finish and parts screens turn their
# instrument, as they must) or is still.
IDLE_STATES = (("menu", "turning"), ("parts", "turning"), ("finish", "turning"),
               ("practical_observation", "still"), ("overlay_observation", "still"),
               ("sight_observation", "still"), ("levelling_tilt", "still"))
# The menu's frame as a window draws it at rest: only where the turning instrument was and is.
TURNING_LABEL = "menu, turning instrument, drawn where it changed"
# A finger that moves over the telescope view every frame.
SWIPE = "touch 270 640\n" + "drag 4 0 30\ndrag -4 0 30\n" * 4


class WindowSections:
    """Mixed into the Report: uses self.add, self.target, self.args, self.program, self.bin, cells,
    ratio and table."""

    def window_sections(self, cells, ratio, ratio_cell, table, fmt):
        self._fmt = (cells, ratio, ratio_cell, table, fmt)
        if self.wants(8, 9):
            with Display() as display:
                self.display_kind = display.kind or "none"
                window = Window(self.program, display) if display.ok else None
                if self.wants(8):
                    self.idle_in_window(window)
                if self.wants(9):
                    self.window_cold_start(window)
        if self.wants(10):
            self.full_frames()
        if self.wants(11):
            self.long_session()

    # 8
    def idle_in_window(self, window):
        cells, ratio, ratio_cell, table, fmt = self._fmt
        self.add("## 8. A window at rest: CPU time over 10 s per scene state")
        self.add()
        if not window:
            self.add("Not measured: no X display and no Xvfb.")
            self.add()
            return
        seconds = 10 if not self.args.quick else 3
        self.add(f"The real program in a window on {window.display.kind}: the script `bench/scripts/NAME.txt` leads "
                 f"it to the state, then `--linger` hands it to the learner's loop (frame time measured, frames "
                 f"drawn on demand); 2 s after the script is done the process's CPU time (user and system, all threads, from "
                 f"`/proc/PID/stat`) is read over {seconds} s of wall time. In a still state nothing is drawn; "
                 "the menu, finish and parts screens turn their instrument at rest and draw every frame at the "
                 "display's rate (60 Hz here).")
        self.add()
        rows, still, turning = [], [], []
        for state, kind in IDLE_STATES:
            samples, error = [], None
            for _ in range(self.args.runs_idle):
                share, error = window.idle_cpu(read_script(state), 2, seconds)
                if share is None:
                    break
                samples.append(share)
            if not samples:
                rows.append([f"`{state}` ({kind}) — not measured: `{error}`", "—", "—", "—"])
                continue
            fig = Figure(samples, "core")
            rows.append([f"`{state}` ({kind})", *cells(fig, 100)])
            (still if kind == "still" else turning).append(fig.median)
        self.add(table(["state", "min % of a core", "median % of a core", "max % of a core"], rows))
        self.add()
        if still:
            self.target("idle_still", f"{max(still) * 100:.2f} %", max(still))
        if turning:
            self.target("idle_turning", f"{max(turning):.2f} cores", max(turning))

    # 9
    def window_cold_start(self, window):
        cells, ratio, ratio_cell, table, fmt = self._fmt
        self.add("## 9. Cold start in a window: exec to the first frame")
        self.add()
        bare = os.path.join(self.bin, "bench_bare_gl")
        if not window or not os.path.exists(bare):
            self.add("Not measured: no display, or the bare program was not built.")
            self.add()
            return
        app_first, app_exit, bare_first, bare_exit = [], [], [], []
        window.app_first_frame()
        for _ in range(self.args.runs_cold):
            first, end, code = window.app_first_frame()
            if code == 0:
                app_first.append(first)
                app_exit.append(end)
            first, end, code = window.first_frame([bare, "--frames", "1", "--mark", "--window"])
            if code == 0:
                bare_first.append(first)
                bare_exit.append(end)
        fig, floor = Figure(app_first, "s"), Figure(bare_first, "s")
        fig_exit, floor_exit = Figure(app_exit, "s"), Figure(bare_exit, "s")
        self.add(f"{self.args.runs_cold} runs of each, interleaved, on {window.display.kind}, each begun "
                 f"{SETTLE_SECONDS:g} s after the run before it ended: a start timed at once after another "
                 "program left the display is 10 to 30 ms slower, the server still freeing what that program "
                 "had there, which a quick bare program leaves more of. The program opens "
                 "its window as a learner starts it (audio included: it opens the audio device once the first "
                 "picture is up; where there is no sound device, as on this machine, that open fails quickly "
                 "and the run is silent), and its script prints the snapshot once that first picture is up, "
                 "then quits. "
                 "The bare program (`bench_bare_gl --window --mark`) opens a window shown on the same display "
                 "with an OpenGL ES 3.0 context the same way, clears, presents and finishes one frame, prints "
                 "a line and quits. Section 4 has the offscreen start.")
        self.add()
        r = ratio(fig, floor)
        self.add(table(["program", "min ms", "median ms", "max ms", "ratio to floor"], [
            ["bare program in a window, first frame (floor)", *cells(floor, 1e3), "1.00×"],
            ["survexa in a window, first frame", *cells(fig, 1e3), ratio_cell(r)],
            ["bare program in a window, exit", *cells(floor_exit, 1e3), "1.00×"],
            ["survexa in a window, exit", *cells(fig_exit, 1e3), ratio_cell(ratio(fig_exit, floor_exit))],
        ]))
        self.add()
        self.target("window_cold_start", ratio_cell(r), r)

    # 10
    def full_frames(self):
        cells, ratio, ratio_cell, table, fmt = self._fmt
        self.add("## 10. Frames drawn in full and in motion: wall and CPU time beside the floor")
        self.add()
        floor_program = os.path.join(self.bin, "bench_floor_gl")
        if not os.path.exists(floor_program):
            self.add("Not measured: the floor program was not built.")
            self.add()
            return
        # Fewer frames than section 5: a frame drawn in full at 1080x1920 takes a while on a
        # software rasterizer.
        n, runs = min(self.args.steady_frames, 120), min(self.args.runs_steady, 5)
        self.add(f"Per-frame wall and CPU time (of the whole process, all threads: `ru_utime + ru_stime`) as the "
                 f"difference of two runs that differ only by {n} frames, {runs} pairs each, offscreen with every "
                 "frame finished (`--draw-every-frame`). The floor (`bench/bench_floor_gl.cpp`) clears a "
                 "framebuffer of the same size, draws one full-screen textured quad into it, copies it to the "
                 "surface's framebuffer, presents and finishes: what any full-screen frame costs at least. Each "
                 "frame's pairs take turns with pairs of the floor, a floor pair just before each of the "
                 "frame's, and its ratios are to the floor measured so beside it (the floor columns); this "
                 "machine's speed drifts by up to two times within minutes, which a floor measured once per "
                 "size would leave in the ratios. The first row of each size is the median of all its floor "
                 "pairs. "
                 "\"Drawn in full\" draws every frame even when unchanged (`--redraw-unchanged`); \"in motion\" "
                 "is a finger moving over the telescope view every frame, each frame a new picture. The last "
                 "row of each size is the menu as a window at rest draws it: only the outlines its turning "
                 "instrument's parts covered and cover, the rest kept from the frame before (it counts for no target, "
                 "being no frame drawn in full).")
        self.add()
        rows, worst = [], {}
        for size in ("540x960", "1080x1920"):
            def floor_args(k, size=size):
                return [floor_program, "--frames", str(k), "--size", size]

            cases = (("menu, drawn in full", "menu", "", ("--redraw-unchanged",)),
                     ("practical scene, drawn in full", "overlay_observation", "", ("--redraw-unchanged",)),
                     ("telescope view, drawn in full", "sight_observation", "", ("--redraw-unchanged",)),
                     ("telescope view, in motion", "sight_observation", SWIPE, ()),
                     (TURNING_LABEL, "menu", "", ()))
            size_rows, floor_walls, floor_cpus = [], [], []
            for label, state, motion, extra in cases:
                prefix = read_script(state) + motion

                def args(k, prefix=prefix, extra=extra):
                    frames = f"frames {k}\n" if not motion else f"drag 4 0 {k}\n"
                    return self.app_args(prefix + frames + "quit\n", ("--size", size, *DRAW, *extra))

                wall, cpu, floor_wall, floor_cpu, error = frame_pairs_beside(args, floor_args, n, runs)
                if error:
                    size_rows.append([f"{label}, {size} — not measured: `{error}`", "—", "—", "—", "—", "—", "—",
                                      ""])
                    continue
                floor_walls += floor_wall.samples
                floor_cpus += floor_cpu.samples
                rw, rc = ratio(wall, floor_wall), ratio(cpu, floor_cpu)
                size_rows.append([f"{label}, {size}", fmt(wall.median * 1e3), fmt(cpu.median * 1e3),
                                  fmt(floor_wall.median * 1e3), fmt(floor_cpu.median * 1e3), ratio_cell(rw),
                                  ratio_cell(rc), f"{cpu.median / wall.median:.1f}" if wall.median > 0 else "—"])
                for key, value in ((f"wall {size}", rw), (f"cpu {size}", rc)):
                    if value is not None and label != TURNING_LABEL:
                        worst[key] = max(worst.get(key, 0), value)
            if floor_walls:
                fw, fc = Figure(floor_walls, "s"), Figure(floor_cpus, "s")
                rows.append([f"floor: clear, textured quad, copy, {size} (all its pairs)", fmt(fw.median * 1e3),
                             fmt(fc.median * 1e3), "", "", "1.00×", "1.00×", ""])
            rows += size_rows
        self.add(table(["frame", "wall ms (median)", "CPU ms (median)", "floor wall ms beside it",
                        "floor CPU ms beside it", "wall ratio to floor", "CPU ratio to floor", "CPU / wall"], rows))
        self.add()
        self.add("On a software rasterizer these frames are far from the floor: nearly all of a frame's time is "
                 "spent in the rasterizer's compiled shaders (the lit 3D meshes; the edge smoothing, which runs "
                 "only around the drawn meshes and the borders of cleared parts, and there only on the pixels a "
                 "cheap first pass marks as lying on an edge; the UI's shapes and glyphs), and it grows with the "
                 "pixels covered. The floor shades each pixel once with one texture read. The frame is not drawn at "
                 "all when it is unchanged (section 5 and 8); a screen that turns its instrument draws, every "
                 "frame at 60 frames a second here, the outlines its instrument's parts covered and cover (on the "
                 "menu about a tenth of the screen, where the tripod's legs turn with it, and on the edges within the "
                 "smoothing's reach around them), and so costs that CPU time "
                 "60 times a second: about a core on this rasterizer, whose threads each take a share of "
                 "every frame. The program gives the software rasterizer one thread for each 259,200 pixels of "
                 "its frame (2 at 540x960, 8 at 1080x1920; `render/rasterizer_threads.h`) unless "
                 "`LP_NUM_THREADS` is set, and the floor and the bare program take the same count, so every "
                 "ratio here and in section 9 is of the same rasterizer. Section 9's window start differs from the bare window by the first frame drawn "
                 "in full (the menu with its pictures and glyphs) and by the audio device, which the program "
                 "opens after that frame.")
        self.add()
        for size in ("540x960", "1080x1920"):
            w, c = worst.get(f"wall {size}"), worst.get(f"cpu {size}")
            if w is not None and c is not None:
                self.target(f"full_frame_{size}", f"{w:.2f}× wall, {c:.2f}× CPU", max(w, c))

    def app_args(self, script_text, extra):
        self.app.count += 1
        prefs = os.path.join(self.app.dir, f"prefs-{self.app.count}.json")
        script = os.path.join(self.app.dir, f"script-{self.app.count}.txt")
        with open(script, "w") as f:
            f.write(script_text)
        return [self.program, "--offscreen", "--prefs", prefs, "--script", script, *extra]

    # 11
    def long_session(self):
        cells, ratio, ratio_cell, table, fmt = self._fmt
        self.add("## 11. Memory over a long session without snapshots")
        self.add()
        short, long = 10_000, 1_000_000
        script = read_script("menu")
        rows, levels = [], {}
        for frames in (short, long):
            wall, cpu, rss, code, err = run_usage(self.app_args(script + f"frames {frames}\nquit\n", ()))
            if code != 0:
                rows.append([f"{frames:,} frames — not measured: `{err.strip()[:200]}`", "—", "—"])
                continue
            levels[frames] = rss / 1024.0
            rows.append([f"{frames:,} frames", fmt(rss / 1024.0), fmt(wall)])
        self.add("The real program offscreen, its frame sink in the offscreen form (the engine and every "
                 "behaviour, the rendered run's frame sink after every frame; the frames are not drawn, so that a "
                 "million of them take seconds, not hours), in the menu with its instrument turning, for "
                 f"{short:,} and for {long:,} frames at the fixed frame time, no snapshot taken; the peak "
                 "resident set of each run (`ru_maxrss`). It measures what grows with frames in the engine, the "
                 "behaviours and the rendered run (the log, the lists of sounds and links a snapshot would take); "
                 "not the renderer's caches of drawn frames, which follow the scenes shown, nor the GL driver.")
        self.add()
        self.add(table(["run", "peak resident MB", "wall s"], rows))
        self.add()
        if short in levels and long in levels:
            growth = levels[long] - levels[short]
            self.target("long_session", f"{growth:+.2f} MB", growth)
