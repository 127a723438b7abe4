#!/usr/bin/env bash
# LZH archiver benchmark: packs a generated day folder (race cards, odds
# pages of every bet type and race files, code page 932) with our -lh5- and,
# when jlha-utils is installed, with jlha's -lh5-, and prints both sizes,
# their ratio and our packing speed. Not part of the test run.
#
#   bench/bench_lzh.sh [build-folder]     (default: build/bench, an optimised
#                                          build made here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
if [ "$build" = build/bench ] && [ ! -f build/bench/CMakeCache.txt ]; then
  cmake -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_UI=OFF -DVELMORA_WERROR=ON >/dev/null
fi
cmake --build "$build" --target bench_lzh -- -j2 >/dev/null
tool="$build/bench/bench_lzh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" make "$work/day"
files=$(ls "$work/day" | wc -l)

# Sum of the packed data of all members (headers differ between writers).
# lhasa by its own name: "lha" may be jlha's alternatives link.
packed() { lhasa v "$1" | awk '$1 == "Total" { print $4 }'; }

read -r bytes ours_size seconds speed < <("$tool" pack "$work/ours.lzh" "$work/day")
read -r _ lazy_packed _ lazy_speed < <("$tool" lazy "$work/lazy.lzh" "$work/day")
ours_packed=$(packed "$work/ours.lzh")
echo "day folder: $files files, $bytes bytes"
printf '%-28s %10s %10s\n' "" "archive" "packed"
printf '%-28s %10d %10d   %.2f MB/s\n' "ours -lh5- (optimal parse)" "$ours_size" "$ours_packed" "$speed"
printf '%-28s %10s %10d   %.2f MB/s\n' "ours -lh5- (lazy matching)" "-" "$lazy_packed" "$lazy_speed"

if ! command -v jlha >/dev/null 2>&1; then
  echo "jlha not installed (jlha-utils needs a Java runtime): no reference figures"
  exit 0
fi
start=$(date +%s%N)
(cd "$work/day" && jlha ao52 ../jlha.lzh ./* >/dev/null 2>&1)
end=$(date +%s%N)
jlha_size=$(stat -c %s "$work/jlha.lzh")
jlha_packed=$(packed "$work/jlha.lzh")
printf '%-28s %10d %10d   %.2f s with Java start-up\n' "jlha -lh5-" "$jlha_size" "$jlha_packed" \
  "$(awk -v n=$((end - start)) 'BEGIN { print n / 1e9 }')"
awk -v a="$ours_packed" -v b="$jlha_packed" -v c="$ours_size" -v d="$jlha_size" \
  'BEGIN { printf "ours / jlha: packed %.4f, archive %.4f\n", a / b, c / d }'
