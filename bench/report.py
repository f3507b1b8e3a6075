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
  8. a window at rest: CPU time over 10 s for each scene state (a real window, Xvfb without a display)
  9. cold start in a window, beside the bare program opening a window the same way
 10. frames drawn in full and in motion, wall and CPU time, beside the floor of a full-screen frame
 11. memory after 1,000,000 frames without snapshots beside 10,000

usage: report.py --build build-release --program build-release/bin/survexa --out bench/report.md
       [--repetitions N] [--runs N] [--quick] [--sections 8,10 --out FILE]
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
    parser.add_argument("--sections", default=None,
                        help="only these sections, by number (such as 8,10), into the --out given (which then "
                             "holds only them)")
    args = parser.parse_args()
    if args.sections is not None:
        try:
            args.sections = {int(n) for n in args.sections.split(",")}
        except ValueError:
            sys.exit(f"report: --sections takes numbers such as 8,10, not {args.sections!r}")
        if "--out" not in sys.argv:
            sys.exit("report: --sections writes a report of those sections only: give it an --out of its own")
    args.program = args.program or os.path.join(args.build, "bin", "survexa")
    args.runs_cold, args.runs_steady, args.runs_walkthrough, args.runs_memory = 30, 5, 7, 3
    args.steady_frames = 600
    args.runs_idle = 3
    if args.quick:
        args.repetitions, args.min_time = 3, 0.05
        args.runs_cold, args.runs_steady, args.runs_walkthrough, args.runs_memory = 6, 2, 2, 1
        args.steady_frames = 60
        args.runs_idle = 1
    if not os.path.exists(args.program):
        sys.exit(f"report: no program at {args.program}")
    Report(args).write()


if __name__ == "__main__":
    main()
