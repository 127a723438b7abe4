#!/usr/bin/env bash
# Download pass benchmark: one pass for the odds of every bet type of one
# 16-runner race (the odds menu, 5 single pages and 2 x 16 first-horse
# pages: 38 requests, plus the login and the logout) against spat4sim
# answering every request after a fixed added latency.
#
# Compared in the same run with
#   - the floor: requests x latency + the 50 ms pause after each odds page;
#   - the same requests (replayed from the site's request log) sent one after
#     another over one kept-alive connection by curl, in one invocation, and
#     by the program's HTTP client;
#   - the pass without pauses (what saving and converting the pages adds).
# TLS handshakes are counted as distinct remote ports in the site's log.
# Machine load moves the figures by a few per cent; take the median of
# several runs. Not part of the test run.
#
#   bench/download_pass.sh [build-folder]   (default: build/bench, an
#                                            optimised build made here)
#   LATENCY=30 RUNS=5 bench/download_pass.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
latency="${LATENCY:-30}"
runs="${RUNS:-5}"
day=2024-05-20
if [ "$build" = build/bench ] && [ ! -f build/bench/CMakeCache.txt ]; then
  cmake -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_UI=OFF -DVELMORA_WERROR=ON >/dev/null
fi
cmake --build "$build" --target bench_download_pass spat4sim -- -j2 >/dev/null
tool="$build/bench/bench_download_pass"
simbin="$build/tools/spat4sim/spat4sim"
command -v curl >/dev/null || { echo "download_pass: curl is needed for the comparison" >&2; exit 1; }

work="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

read -r seed meeting race < <("$tool" find "$day")
log="$work/requests.log"
"$simbin" --seed "$seed" --date "$day" --clock start=13:00 --latency "$latency" --log "$log" \
  --cert-dir "$work/sim" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do grep -q listening "$work/sim.out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/^spat4sim listening on \([^ ]*\) .*/\1/p' "$work/sim.out")
[ -n "$url" ] || { echo "download_pass: spat4sim did not start" >&2; cat "$work/sim.out" >&2; exit 1; }
ca="$work/sim/ca.pem"
home="$work/home"
"$tool" meetings "$home" "$url" "$ca" "$day"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs passes with the given pause; leaves per-run lines "ms requests ports pages" in $work/pass-<pause>.
run_passes() {
  local pause=$1 off ms asked answered converted requests ports
  : >"$work/pass-$pause"
  for _ in $(seq 1 "$runs"); do
    off=$(stat -c %s "$log")
    read -r ms asked answered converted < <("$tool" pass "$home" "$url" "$ca" "$day" "$meeting" "$race" "$pause")
    [ "$converted" = 1 ] || { echo "download_pass: the pass did not convert the race" >&2; exit 1; }
    sleep 0.3  # the log is written by the site's threads
    read -r requests ports < <("$tool" log "$log" "$off")
    echo "$ms $requests $ports $asked" >>"$work/pass-$pause"
    last_offset=$off
  done
}

run_passes 50
run_passes 0
# The requests of the last pass, replayed without pauses by the program's
# HTTP client and by curl.
tail -c +$((last_offset + 1)) "$log" >"$work/pass.log"
"$tool" curl "$work/pass.log" 0 "$home" "$url" "$ca" "$work/curl.cfg" >/dev/null
: >"$work/net"
: >"$work/curl"
for _ in $(seq 1 "$runs"); do
  off=$(stat -c %s "$log")
  read -r ms replayed failed < <("$tool" net "$work/pass.log" 0 "$home" "$url" "$ca")
  [ "$failed" = 0 ] || { echo "download_pass: $failed of $replayed replayed requests failed" >&2; exit 1; }
  sleep 0.3
  read -r requests ports < <("$tool" log "$log" "$off")
  echo "$ms $requests $ports" >>"$work/net"

  off=$(stat -c %s "$log")
  t0=$(date +%s%N)
  transfers=$(curl -K "$work/curl.cfg" | awk '{ s += $1 } END { printf "%.1f", s * 1000 }')
  t1=$(date +%s%N)
  sleep 0.3
  read -r requests ports < <("$tool" log "$log" "$off")
  echo "$transfers $requests $ports $(awk -v n=$((t1 - t0)) 'BEGIN { printf "%.1f", n / 1e6 }')" >>"$work/curl"
done

read -r _ requests ports pages <"$work/pass-50"
floor50=$((requests * latency + pages * 50))
floor0=$((requests * latency))
pass50=$(cut -d' ' -f1 "$work/pass-50" | median)
pass0=$(cut -d' ' -f1 "$work/pass-0" | median)
netms=$(cut -d' ' -f1 "$work/net" | median)
curlms=$(cut -d' ' -f1 "$work/curl" | median)
curlwall=$(cut -d' ' -f4 "$work/curl" | median)
distinct() { cut -d' ' -f3 "$@" | sort -u | tr '\n' ' ' | sed 's/ $//'; }

echo "race: seed $seed, meeting $meeting, race $race (16 runners); latency $latency ms; median of $runs runs"
echo "requests per pass: $requests ($pages odds pages, the odds menu, login and logout)"
echo "TLS connections (distinct remote ports): pass $(distinct "$work/pass-50" "$work/pass-0"), replay $(distinct "$work/net"), curl $(distinct "$work/curl")"
awk -v p="$pass50" -v f="$floor50" 'BEGIN { printf "pass with 50 ms pauses:  %8.1f ms   floor %5d ms   %+.2f%%\n", p, f, (p / f - 1) * 100 }'
awk -v p="$pass0" -v f="$floor0" 'BEGIN { printf "pass without pauses:     %8.1f ms   floor %5d ms   %+.2f%%   (pages saved and converted)\n", p, f, (p / f - 1) * 100 }'
awk -v p="$netms" -v f="$floor0" 'BEGIN { printf "same requests, ours:     %8.1f ms   floor %5d ms   %+.2f%%   (the HTTP client alone)\n", p, f, (p / f - 1) * 100 }'
awk -v c="$curlms" -v f="$floor0" -v w="$curlwall" 'BEGIN { printf "same requests, curl:     %8.1f ms   floor %5d ms   %+.2f%%   (transfer times summed; %.1f ms with its start-up)\n", c, f, (c / f - 1) * 100, w }'
awk -v p="$netms" -v c="$curlms" -v q="$pass0" 'BEGIN { printf "ours / curl: HTTP client %.3f, whole pass without pauses %.3f\n", p / c, q / c }'
