#!/usr/bin/env python3
"""Runs every benchmark and writes the Markdown report (bench/report.md).

Every figure is given as min / median / max over repeated runs, beside its floor measured in
the same run, with the ratio of the medians. Sections:
  1. headless frame cost of each scene state (bench_frames) and allocations per frame
  2. a scripted run of all five exercises, headless (the real program)
  3. letter spacing: one mesh rebuild of a 3-line, 120-character text (bench_text)
  4. cold start offscreen: exec to the first rendered frame (the real program, the bare program)
  5. steady offscreen frame in the practical scene and in the telescope view
  6. peak resident memory of a rendered walkthrough; stripped binary size
  7. scene load, menu to practical scene (bench_frames)

usage: report.py --build build-release --program build-release/bin/survexa --out bench/report.md
       [--repetitions N] [--runs N] [--quick]
"""

import argparse
import os
import sys

from reporting.measure import HERE
from reporting.writer import Report

# The report is a package beside this script: reporting/measure.py runs the programs and keeps
# the samples, reporting/targets.py is the one table of targets, reporting/writer.py writes the
# sections and the Markdown.


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-release")
    parser.add_argument("--program", default=None, help="the survexa binary (default: BUILD/bin/survexa)")
    parser.add_argument("--out", default=os.path.join(HERE, "report.md"))
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--min-time", type=float, default=0.2, dest="min_time")
    parser.add_argument("--quick", action="store_true", help="fewer runs, for trying the report out")
    args = parser.parse_args()
    args.program = args.program or os.path.join(args.build, "bin", "survexa")
    args.runs_cold, args.runs_steady, args.runs_walkthrough, args.runs_memory = 30, 5, 7, 3
    args.steady_frames = 600
    if args.quick:
        args.repetitions, args.min_time = 3, 0.05
        args.runs_cold, args.runs_steady, args.runs_walkthrough, args.runs_memory = 6, 2, 2, 1
        args.steady_frames = 60
    if not os.path.exists(args.program):
        sys.exit(f"report: no program at {args.program}")
    Report(args).write()


if __name__ == "__main__":
    main()
