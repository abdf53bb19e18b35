#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for SECONDS (default 20) with PROCESSES
# processes (default 1) sharing one corpus folder, all harnesses at once. The corpus lives in
# build/fuzz/corpus/<name>, seeded from content/ and fuzz/seeds/ and kept from run to run, so long
# runs can be split over several sessions; FUZZ_FRESH=1 starts it over from the seeds. Prints each
# harness's executions summed over its processes; fails when one finds a crash (its input is kept in
# build/fuzz/findings/).
#   scripts/fuzz.sh [SECONDS] [PROCESSES] [HARNESS...]     (harnesses: control scene prefs)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
processes="${2:-1}"
shift $(($# > 2 ? 2 : $#))
harnesses=("$@")
if [ "${#harnesses[@]}" -eq 0 ]; then
    harnesses=(control scene prefs)
fi
bash scripts/install-deps.sh --fuzz
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The harnesses' engines live until exit; leaks at exit are not findings.
export ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-detect_leaks=0}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Everything the fuzzers write stays under build/: the seed folders are never a corpus.
out=build/fuzz
if [ "${FUZZ_FRESH:-0}" = 1 ]; then
    rm -rf "$out/corpus"
fi
rm -rf "$out/logs"
mkdir -p "$out/corpus/control" "$out/corpus/scene" "$out/corpus/prefs" "$out/findings" "$out/logs"
cp fuzz/seeds/control/*.txt "$out/corpus/control/"
find content/scenes content/templates -name '*.json' -exec cp {} "$out/corpus/scene/" \;
seed_db="$(mktemp -d)"
KESTROVA_FUZZ_SEED="$seed_db" "$out/fuzz/fuzz_prefs" -runs=0 >/dev/null 2>&1
cp "$seed_db/prefs.sqlite" "$out/corpus/prefs/keys.sqlite"
rm -rf "$seed_db"
: >"$out/corpus/prefs/empty"

pids=()
for name in "${harnesses[@]}"; do
    for ((i = 1; i <= processes; ++i)); do
        # Processes of one harness pick up each other's new inputs from the shared folder.
        "$out/fuzz/fuzz_$name" "$out/corpus/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
            -max_len=65536 -artifact_prefix="$out/findings/$name-" -print_final_stats=1 \
            >"$out/logs/$name-$i.txt" 2>&1 &
        pids+=($!)
    done
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for name in "${harnesses[@]}"; do
    total=0
    for log in "$out/logs/$name"-*.txt; do
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
        total=$((total + runs))
    done
    echo "fuzz_$name: $total executions in ${seconds}s over $processes processes"
done
if [ "$status" -ne 0 ]; then
    echo "a fuzzer found a fault; see $out/logs/ and $out/findings/" >&2
fi
exit "$status"
