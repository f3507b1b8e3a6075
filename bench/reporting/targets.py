"""The targets the report checks, in one table: what is measured, the target as the report
writes it, and whether a measured value meets it. The report lists them in the order its
sections measure them."""

from collections import namedtuple

# figure: the row's label; unmeasured: its label when the figure could not be measured;
# met: value -> bool (None: a figure shown for comparison, without a target); missing: what a
# section that measured nothing to compare counts as (False: not met, None: no verdict).
Target = namedtuple("Target", "figure goal unmeasured met missing", defaults=(None, None, False))

TARGETS = {
    # section 1, headless frames: nanoseconds, allocations, rebuilds
    "practical_frame": Target("headless practical-scene frame (slowest state, median)", "< 20 µs",
                              met=lambda ns: ns < 20e3),
    "allocations": Target("allocations per steady-state frame (worst state)", "0", met=lambda n: n == 0),
    "text_rebuilds": Target("text rebuilds per steady-state frame (worst state)", "0", met=lambda n: n == 0),
    # section 2, the five exercises headless: seconds
    "walkthrough": Target("five exercises headless, wall time (median)", "< 1 s",
                          unmeasured="five exercises headless, wall time", met=lambda s: s < 1.0),
    # section 3, letter spacing: nanoseconds
    "letter_spacing": Target("letter spacing, 120-character rebuild (slower case, median)", "< 5 µs",
                             met=lambda ns: ns < 5e3),
    # section 4, cold start: ratio to the bare program
    "cold_start": Target("cold start to the first frame, ratio to the bare program (medians)", "≤ 1.5×",
                         unmeasured="cold start to the first frame, ratio to the bare program",
                         met=lambda r: r <= 1.5),
    # section 5, steady frames: ratio to the bare frame
    "steady_frame": Target("steady offscreen frame, ratio to the bare frame (worse view, medians)", "≤ 2×",
                           met=lambda r: r <= 2.0, missing=None),
    "drawn_frame": Target("frame drawn in full, ratio to the bare frame (worse view, medians; no target, for comparison)",
                          "—", missing=None),
    # section 6, memory: megabytes above the bare program
    "memory": Target("peak memory above the bare program (medians)", "< 60 MB",
                     unmeasured="peak memory above the bare program", met=lambda mb: mb < 60),
}


def verdict(key, value):
    """Whether the value meets the target: True, False, or None where there is no verdict."""
    t = TARGETS[key]
    if t.met is None:
        return None
    if value is None:
        return t.missing
    return t.met(value)
