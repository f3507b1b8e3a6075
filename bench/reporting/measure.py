"""Measuring: runs of the real program and of the Google Benchmark programs, and the samples
they give (min / median / max of one measurement)."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # bench/
SCRIPTS = os.path.join(HERE, "scripts")
# Offscreen runs normally draw only the frames they write out; measured runs draw them all.
DRAW = ("--draw-every-frame",)


class Figure:
    """Samples of one measurement, in one unit."""

    def __init__(self, samples, unit):
        self.samples = sorted(samples)
        self.unit = unit

    @property
    def ok(self):
        return bool(self.samples)

    @property
    def median(self):
        return statistics.median(self.samples)


def log(message):
    print(f"report: {message}", file=sys.stderr, flush=True)


class Run:
    """One run of a program: wall time from exec to exit, peak resident memory, exit code."""

    def __init__(self, wall, max_rss_kb, code, out, err):
        self.wall = wall
        self.max_rss_kb = max_rss_kb
        self.code = code
        self.out = out
        self.err = err


def run_program(args, stdin_text=None, timeout=600):
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as inp:
        if stdin_text is not None:
            inp.write(stdin_text.encode())
            inp.seek(0)
        start = time.perf_counter()
        process = subprocess.Popen(args, stdin=inp, stdout=out, stderr=err)
        deadline = start + timeout
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.perf_counter() > deadline:
                process.kill()
                pid, status, usage = os.wait4(process.pid, 0)
                break
            time.sleep(0.0005)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Run(wall, usage.ru_maxrss, process.returncode, out.read().decode(errors="replace"),
                   err.read().decode(errors="replace"))


def run_first_line(args, timeout=600, env=None):
    """Runs a program; returns (seconds to its first line on standard output, seconds to its exit,
    exit code, standard error)."""
    with tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=err, env=env)
        process.stdout.readline()
        first = time.perf_counter() - start
        process.stdout.read()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        end = time.perf_counter() - start
        err.seek(0)
        return first, end, process.returncode, err.read().decode(errors="replace")


def read_script(name):
    with open(os.path.join(SCRIPTS, name + ".txt")) as f:
        return f.read()


class App:
    """The real program, each run with a fresh preferences file."""

    def __init__(self, program):
        self.program = program
        self.dir = tempfile.mkdtemp(prefix="survexa-report-")
        self.count = 0

    def run(self, mode, script_text, extra=()):
        self.count += 1
        prefs = os.path.join(self.dir, f"prefs-{self.count}.json")
        script = os.path.join(self.dir, f"script-{self.count}.txt")
        with open(script, "w") as f:
            f.write(script_text)
        return run_program([self.program, mode, "--prefs", prefs, "--script", script, *extra])

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def last_snapshot(text):
    for line in reversed(text.splitlines()):
        if line.startswith("{"):
            try:
                return json.loads(line)
            except ValueError:
                return None
    return None


# ---------------------------------------------------------------- Google Benchmark programs

def run_benchmark(binary, repetitions, min_time, name_filter=None):
    """Returns {name: {"times": [ns...], "counters": {name: value}, "error": text}}."""
    if not os.path.exists(binary):
        return None
    args = [binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
            f"--benchmark_min_time={min_time}", "--benchmark_report_aggregates_only=false"]
    if name_filter:
        args.append(f"--benchmark_filter={name_filter}")
    log(f"running {os.path.basename(binary)} ({repetitions} repetitions)")
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0 and not result.stdout.strip():
        log(f"{binary} failed: {result.stderr.strip()[:400]}")
        return None
    data = json.loads(result.stdout)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    found = {}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        entry = found.setdefault(name, {"times": [], "counters": {}, "error": None})
        if b.get("error_occurred"):
            entry["error"] = b.get("error_message", "error")
            continue
        if b.get("run_type", "iteration") != "iteration":
            continue
        entry["times"].append(b["real_time"] * scale[b.get("time_unit", "ns")])
        for key, value in b.items():
            if key in ("allocs_per_frame", "allocs_per_rebuild", "text_rebuilds_per_frame"):
                entry["counters"].setdefault(key, []).append(value)
    return found, data.get("context", {})


def bench_figure(results, name):
    entry = results.get(name) if results else None
    if not entry or not entry["times"]:
        return Figure([], "ns"), (entry or {}).get("error") or "not measured"
    return Figure(entry["times"], "ns"), None

