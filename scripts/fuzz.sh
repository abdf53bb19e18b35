#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each on a seed corpus made from content/ and
# fuzz/seeds/ for SECONDS (default 20), all three at once. Prints each harness's executions; fails
# when one finds a crash (its input is kept in build/fuzz/findings/).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
bash scripts/install-deps.sh --fuzz
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The harnesses' engines live until exit; leaks at exit are not findings.
export ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-detect_leaks=0}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz
rm -rf "$out/corpus" "$out/logs"
mkdir -p "$out/corpus/control" "$out/corpus/scene" "$out/corpus/prefs" "$out/findings" "$out/logs"
cp fuzz/seeds/control/*.txt "$out/corpus/control/"
find content/scenes content/templates -name '*.json' -exec cp {} "$out/corpus/scene/" \;
seed_db="$(mktemp -d)"
KESTROVA_FUZZ_SEED="$seed_db" "$out/fuzz/fuzz_prefs" -runs=0 >/dev/null 2>&1
cp "$seed_db/prefs.sqlite" "$out/corpus/prefs/keys.sqlite"
rm -rf "$seed_db"
: > "$out/corpus/prefs/empty"

pids=()
for name in control scene prefs; do
    # Scenes and control lines are text; their dictionary-free mutations start from the real ones.
    "$out/fuzz/fuzz_$name" "$out/corpus/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -max_len=65536 -artifact_prefix="$out/findings/$name-" -print_final_stats=1 \
        >"$out/logs/$name.txt" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
done
for name in control scene prefs; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.txt" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$name: $runs executions in ${seconds}s"
done
if [ "$status" -ne 0 ]; then
    echo "a fuzzer found a fault; see $out/logs/ and $out/findings/" >&2
fi
exit "$status"
