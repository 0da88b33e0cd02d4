#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a given time.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# Each target starts from its seeds (the valid fixtures and the committed bad
# inputs under tests/data/corpus/<target>/) and keeps what it finds in a work
# corpus under the build folder, which later runs resume from and which is not
# committed. Crashes, sanitizer reports, leaks, timeouts and running out of
# memory all count as faults; the inputs land in the build folder's
# artifacts/<target>/ and the script exits non-zero.
#
# Environment: ZR_FUZZ_BUILD (build folder, default build-fuzz beside the
# sources), ZR_FUZZ_JOBS (parallel workers per target, default the number of
# cores).
set -uo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZR_FUZZ_BUILD:-$root/build-fuzz}
jobs=${ZR_FUZZ_JOBS:-$(nproc)}
all_targets=(shapefile dbf arrays dates listcell)
targets=("${@:-${all_targets[@]}}")

if ! command -v clang++ >/dev/null; then
    echo "$0: clang++ is needed for the fuzz targets" >&2
    exit 2
fi
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_WERROR=ON >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; echo "$0: configuring the fuzz build failed" >&2; exit 2; }
rm -f "$build.configure.log"
cmake --build "$build" -j "$jobs" || { echo "$0: building the fuzz targets failed" >&2; exit 2; }

data=$root/tests/data
# Seed files per target: folder and file pattern under tests/data.
seeds_of() {
    case $1 in
        shapefile) echo "shapefile/*.shp sample/*.shp" ;;
        dbf) echo "bde/*.dbf sample/*.dbf" ;;
        arrays) echo "arrays/*.txt" ;;
        *) echo "" ;;
    esac
}

summary=()
failed=0
for t in "${targets[@]}"; do
    exe=$build/fuzz_$t
    if [[ ! -x $exe ]]; then
        echo "$0: no fuzz target '$t'" >&2
        failed=1
        continue
    fi
    work=$build/corpus/$t
    seeds=$build/seeds/$t
    artifacts=$build/artifacts/$t
    log=$build/logs/$t.log
    mkdir -p "$work" "$seeds" "$artifacts" "$(dirname "$log")"
    rm -f "$seeds"/*
    for pattern in $(seeds_of "$t"); do
        for f in $data/$pattern; do [[ -f $f ]] && cp "$f" "$seeds/"; done
    done
    [[ -d $data/corpus/$t ]] && cp "$data/corpus/$t"/*.bin "$seeds/" 2>/dev/null

    echo "== fuzz_$t: $seconds s on $jobs workers"
    # Fork mode spreads the run over the workers and merges what they find
    # into the work corpus; the ignore_* switches make every kind of fault end
    # the run.
    "$exe" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -ignore_crashes=0 -ignore_ooms=0 -ignore_timeouts=0 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1
    rc=$?
    # The last status line carries the totals: "#<runs>: cov: <n> ft: <n> ...".
    last=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1)
    runs=$(sed -nE 's/^#([0-9]+): .*/\1/p' <<<"$last")
    cov=$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+) .*/\1/p' <<<"$last")
    corpus=$(find "$work" -type f | wc -l)
    found=$(find "$artifacts" -type f | wc -l)
    status=ok
    if [[ $rc -ne 0 || $found -ne 0 ]]; then
        status="FAULT (exit $rc, $found input(s) in $artifacts)"
        failed=1
        grep -E 'ERROR|SUMMARY|fuzz fault|Test unit written' "$log" | head -20 >&2
    fi
    summary+=("$(printf '%-10s executions %12s  cov %6s  ft %7s  corpus %6s  %s' \
        "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$status")")
done

echo
echo "fuzz summary ($seconds s per target, $jobs workers):"
printf '  %s\n' "${summary[@]}"
exit $failed
