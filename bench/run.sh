#!/usr/bin/env bash
# Runs every benchmark comparison in one go and prints the table of ratios.
#
#   bench/run.sh [repetitions]
#
# Installs the peers (shapelib, pyshp) when missing, builds in Release in
# build-bench, generates the data there (never in the source tree), runs each
# benchmark the given number of times (default 5) and reports medians.
# ZR_BENCH_BUILD overrides the build folder; ZR_BENCH_SCALE (default 1)
# divides the record counts for a quick trial run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZR_BENCH_BUILD:-$root/build-bench}
reps=${1:-5}
scale=${ZR_BENCH_SCALE:-1}
data=$build/data
out=$build/out
results=$build/results

need=()
for pkg in libshp-dev python3-pyshp libbenchmark-dev time cmake ninja-build g++; do
    dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
    echo "installing: ${need[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >&2
fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_BENCH=ON \
    -DZR_BUILD_TESTS=OFF -DZR_BUILD_TOOLS=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target zrbench_all >"$build/build.log" 2>&1 ||
    { tail -50 "$build/build.log" >&2; exit 1; }

mkdir -p "$data" "$out" "$results"
if [[ ! -f $data/.scale || $(cat "$data/.scale") != "$scale" ]]; then
    echo "generating data (scale 1/$scale) in $data" >&2
    "$build/bench/zrbench_gen" "$data" "$scale"
    echo "$scale" >"$data/.scale"
fi
# Every reader is timed from the page cache, so all start warm.
cat "$data"/*.shp "$data"/*.shx "$data"/*.dbf >/dev/null

export ZR_BENCH_DATA=$data ZR_BENCH_OUT=$out
common=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
    --benchmark_out_format=json)
for prog in bench_shapes bench_dbf bench_arrays bench_grids; do
    [[ -x $build/bench/$prog ]] || continue
    echo "running $prog" >&2
    "$build/bench/$prog" "${common[@]}" --benchmark_out="$results/$prog.json" >"$results/$prog.txt"
done

# The reads once more with glibc's heap on transparent huge pages, a setting
# of the application's process rather than of the library.
echo "running bench_shapes reads on huge pages" >&2
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$build/bench/bench_shapes" "${common[@]}" \
    --benchmark_filter='^read/' --benchmark_out="$results/hugepages.json" \
    >"$results/hugepages.txt"

# Whole processes: our reader against pyshp (Debian's, so the system Python),
# and the peak memory of ours.
pyshp='import shapefile, sys
r = shapefile.Reader(sys.argv[1])
print(len(r.shapes()))'
: >"$results/process.txt"
for file in polygons arcs; do
    shp=$data/$file.shp
    for ((i = 0; i < reps; i++)); do
        /usr/bin/time -f "$file ours %e %M" -a -o "$results/process.txt" \
            "$build/bench/zrbench_read" "$shp" >/dev/null
        /usr/bin/time -f "$file pyshp %e %M" -a -o "$results/process.txt" \
            /usr/bin/python3 -I -c "$pyshp" "$shp" >/dev/null
    done
    echo "$file size $(stat -c %s "$shp")" >>"$results/process.txt"
done
rm -rf "$out"

python3 "$root/bench/report.py" "$results" "$reps"
