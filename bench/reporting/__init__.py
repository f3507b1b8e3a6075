"""The benchmark report: measuring, the targets, the writer (see bench/report.py)."""
