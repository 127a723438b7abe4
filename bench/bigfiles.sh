#!/usr/bin/env bash
# Time and peak memory of the readers of big local files, each step in a
# process of its own: a 50 MB meeting page parsed (padding between the
# tables, then inside one race row) and a day folder with a big file
# archived. Not part of the test run.
#
#   bench/bigfiles.sh [build-folder] [archive-MB]   (default: build/testing, 256)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/testing}"
archive_mb="${2:-256}"
cmake --build "$build" --target bench_bigfiles -- -j2 >/dev/null
tool="$build/bench/bench_bigfiles"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

measure() {  # label, command...
  local label="$1"
  shift
  /usr/bin/time -f "$label: %e s, peak %M KB" "$@" >/dev/null
}
for where in between row; do
  "$tool" make-page "$work/page-$where" 50 "$where"
  measure "50 MB meeting page, padding $where" "$tool" parse-page "$work/page-$where"
  rm -rf "$work/page-$where"
done
"$tool" make-day "$work/day" "$archive_mb"
measure "archive of a day with a $archive_mb MB file" "$tool" archive "$work/day"
