#!/usr/bin/env bash
# The headless runner over a whole simulated racing day: the simulated site
# and the runner both run 120 times as fast from 08:25, with the example
# profile, until its action 7 ends the run (about 7 minutes). Prints the
# runner's resident memory every 10 seconds and the event lines.
#
#   bench/runner_day.sh        # needs the release build (scripts/demo makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
home=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/certs"
cp examples/VelmoraTimeEvent.txt "$home/"
"$bin/tools/spat4sim/spat4sim" --port 0 --seed 7 --clock start=08:25,speed=120 --cert-dir "$home/certs" >"$home/sim.log" 2>&1 &
sim=$!
for _ in $(seq 1 100); do grep -q 'listening on' "$home/sim.log" && break; sleep 0.1; done
url=$(grep -o 'https://[^ ]*/keiba/pc' "$home/sim.log" | head -n 1)
printf '[Site]\r\nSiteUrl=%s\r\nCaFile=certs/ca.pem\r\n' "$url" >"$home/Site.ini"
printf '12345678\n1970-01-01\n4321\n' | "$bin/app/velmora-cli" --home "$home" settings --login >/dev/null
"$bin/app/velmora-cli" --home "$home" run --start-time 08:25 --speed 120 --tick-seconds 1 --until 22:40 \
  >"$home/run.log" 2>&1 &
run=$!
while kill -0 "$run" 2>/dev/null; do
  rss=$(awk '/VmRSS/{print $2}' "/proc/$run/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "rss ${rss} kB"
  sleep 10
done
cat "$home/run.log"
echo "events run: $(grep -c 'イベント' "$home/run.log")"
