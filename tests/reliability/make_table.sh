#!/usr/bin/env bash
# Regenerates the table of hostile inputs in docs/reliability.md from the reliability tests:
# every row is written by the test that tried the input. Run after ./dev build.
set -euo pipefail
cd "$(dirname "$0")/../.."
doc=docs/reliability.md
table=$(mktemp)
trap 'rm -f "$table"' EXIT
SURVEXA_RELIABILITY_TABLE="$table" build/bin/test_reliability --gtest_brief=1 >/dev/null
python3 - "$doc" "$table" <<'PY'
import sys
doc, table = sys.argv[1], sys.argv[2]
text = open(doc).read()
begin, end = "<!-- table begins -->", "<!-- table ends -->"
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
rows = open(table).read()
open(doc, "w").write(head + begin + "\n" + rows + "\n" + end + tail)
PY
echo "make_table: $doc updated"
