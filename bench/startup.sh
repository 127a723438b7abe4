#!/usr/bin/env bash
# Start-up time and idle cost of the window program, under Xvfb.
#
# Start-up: from just before the process is started to the first expose of
# the main window (the program prints that moment with --report-startup);
# several runs after one warm-up, shown as min / median / max.
# Idle: the program runs untouched (its 5-second timer ticking) and the CPU
# time it uses over the interval is read from /proc/PID/stat.
#
#   bench/startup.sh                  # demo program folder build/demo-home
#   VELMORA_BIN=... VELMORA_DEMO_HOME=... RUNS=10 IDLE_SECONDS=30 bench/startup.sh
#
# Build first (cmake --build --preset release --target velmora) and prepare
# the program folder (scripts/demo or scripts/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash "$0" "$@"
fi
bin="${VELMORA_BIN:-build/release/app/gui/velmora}"
home="${VELMORA_DEMO_HOME:-$PWD/build/demo-home}"
runs="${RUNS:-7}"
idle="${IDLE_SECONDS:-20}"
[ -x "$bin" ] || { echo "startup: no $bin (cmake --build --preset release --target velmora)" >&2; exit 1; }
mkdir -p "$home"

start_once() {
  local t0 out shown
  t0=$(date +%s%N)
  out=$("$bin" --home "$home" --unattended --report-startup --quit-after 200 2>/dev/null)
  shown=$(sed -n 's/^velmora: shown at \([0-9]*\)$/\1/p' <<<"$out")
  [ -n "$shown" ] || { echo "startup: the window never showed" >&2; exit 1; }
  echo $(( (shown - t0) / 1000000 ))
}

start_once >/dev/null  # warm-up: libraries and fonts into the page cache
times=()
for _ in $(seq 1 "$runs"); do times+=("$(start_once)"); done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to first expose, ms (${runs} runs): min ${sorted[0]}, median ${sorted[$((runs / 2))]}, max ${sorted[$((runs - 1))]}"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
"$bin" --home "$home" --unattended --quit-after $(( (idle + 5) * 1000 )) >/dev/null 2>&1 &
pid=$!
sleep 3
before=$(cpu_ticks "$pid")
sleep "$idle"
after=$(cpu_ticks "$pid")
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$idle" -v rss="$rss" 'BEGIN {
  printf "idle: %.0f ms CPU over %d s (%.3f%% of one core), resident %.1f MB\n", t * 1000 / hz, s, t * 100 / hz / s, rss / 1024 }'
