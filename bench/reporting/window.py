"""Measuring where a learner meets the program: a real window on an X display (Xvfb where there is
no display), the CPU time of the whole process (a software rasterizer spreads a frame over
threads, so its CPU time is a multiple of its wall time) beside the wall time."""

import os
import subprocess
import tempfile
import time

from .measure import Figure, log

TICKS = os.sysconf("SC_CLK_TCK")

# A start timed at once after another program left the display is slower by 10 to 30 ms: the X
# server is still freeing what that program had there. Each timed start waits this long first.
SETTLE_SECONDS = 0.3


def process_cpu(pid):
    """CPU seconds the process has used so far, all its threads (user and system), from
    /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Display:
    """An X display for the windows: the one in $DISPLAY, or an Xvfb server of our own."""

    def __init__(self):
        self.server = None
        self.name = os.environ.get("DISPLAY")
        self.kind = f"the display {self.name}" if self.name else None

    def __enter__(self):
        if self.name:
            return self
        for number in range(140, 200):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}") or server.poll() is not None:
                    break
                time.sleep(0.05)
            if server.poll() is None:
                self.server, self.name = server, f":{number}"
                self.kind = f"Xvfb :{number} (1280x1024, 24 bits; no vsync: the program paces itself)"
                return self
        log("no X display and no Xvfb: the window figures are not measured")
        return self

    @property
    def ok(self):
        return self.name is not None

    def env(self, extra=None):
        return {**os.environ, "DISPLAY": self.name, **(extra or {})}

    def __exit__(self, *exc):
        if self.server:
            self.server.terminate()
            self.server.wait()


class Window:
    """The real program in a window, each run with a fresh preferences file."""

    def __init__(self, program, display):
        self.program = program
        self.display = display
        self.dir = tempfile.mkdtemp(prefix="survexa-window-")
        self.count = 0

    def files(self, script_text):
        self.count += 1
        prefs = os.path.join(self.dir, f"prefs-{self.count}.json")
        script = os.path.join(self.dir, f"script-{self.count}.txt")
        with open(script, "w") as f:
            f.write(script_text)
        return prefs, script

    def idle_cpu(self, script_text, settle, seconds):
        """Leads the window to a state with a script, lets it rest for `settle` seconds once the
        script is done, then returns the share of one core the process uses over the next
        `seconds` (None with an error line when the program failed)."""
        # The snapshot printed at the end of the script tells when the learner's loop begins.
        prefs, script = self.files(script_text + "\ndump\n")
        process = subprocess.Popen([self.program, "--prefs", prefs, "--script", script, "--linger",
                                    str(settle + seconds + 5)], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=self.display.env())
        try:
            process.stdout.readline()
            time.sleep(settle)
            if process.poll() is not None:
                return None, process.stderr.read().decode(errors="replace").strip()[:300]
            cpu0, wall0 = process_cpu(process.pid), time.perf_counter()
            time.sleep(seconds)
            cpu1, wall1 = process_cpu(process.pid), time.perf_counter()
            return (cpu1 - cpu0) / (wall1 - wall0), None
        finally:
            process.kill()
            process.wait()

    def first_frame(self, args, env=None):
        """Seconds from exec to the first line on standard output, and the exit code, on a display
        that has had SETTLE_SECONDS to itself."""
        time.sleep(SETTLE_SECONDS)
        start = time.perf_counter()
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, env=env or self.display.env())
        process.stdout.readline()
        first = time.perf_counter() - start
        process.stdout.read()
        process.wait()
        return first, time.perf_counter() - start, process.returncode

    def app_first_frame(self):
        # The script runs once the first picture is up: its snapshot is the first line.
        prefs, script = self.files("dump\nquit\n")
        return self.first_frame([self.program, "--prefs", prefs, "--script", script])


def run_usage(args, env=None):
    """Runs a program to its end; returns (wall seconds, CPU seconds of all its threads, peak
    resident kB, exit code, standard error)."""
    with tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        err.seek(0)
        return (wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status),
                err.read().decode(errors="replace"))


def frame_pair(make_args, n):
    """Per-frame wall and CPU time as the difference of two runs that differ only by `n` frames:
    make_args(frames) gives the command line. Returns (wall s, CPU s, error)."""
    short = run_usage(make_args(1))
    long = run_usage(make_args(n + 1))
    if short[3] != 0 or long[3] != 0:
        bad = short if short[3] != 0 else long
        return None, None, (bad[4].strip() or f"exit code {bad[3]}")[:300]
    return (long[0] - short[0]) / n, (long[1] - short[1]) / n, None


def frame_pairs(make_args, n, runs):
    """`runs` of frame_pair. Returns (wall Figure, CPU Figure, error)."""
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu, error = frame_pair(make_args, n)
        if error:
            return Figure([], "s"), Figure([], "s"), error
        walls.append(wall)
        cpus.append(cpu)
    return Figure(walls, "s"), Figure(cpus, "s"), None


def frame_pairs_beside(make_args, floor_args, n, runs):
    """frame_pairs of a frame and of its floor in turns, a floor pair just before each of the
    frame's, so that a machine whose speed drifts over minutes gives both the same share of it.
    Returns (wall, CPU, floor wall, floor CPU Figures, error: of the frame's runs, or "floor: ...")."""
    got = {key: [] for key in ("wall", "cpu", "floor wall", "floor cpu")}
    for _ in range(runs):
        floor_wall, floor_cpu, error = frame_pair(floor_args, n)
        if error:
            return (*[Figure([], "s")] * 4, f"floor: {error}")
        wall, cpu, error = frame_pair(make_args, n)
        if error:
            return (*[Figure([], "s")] * 4, error)
        for key, value in (("wall", wall), ("cpu", cpu), ("floor wall", floor_wall), ("floor cpu", floor_cpu)):
            got[key].append(value)
    return (*[Figure(got[key], "s") for key in ("wall", "cpu", "floor wall", "floor cpu")], None)
