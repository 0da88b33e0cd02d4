#!/usr/bin/env bash
# Runs every benchmark comparison in one go and prints the table of ratios.
#
#   bench/run.sh [repetitions]
#
# Installs the peers (shapelib, pyshp) when missing, builds in Release in
# build-bench, generates the data there (never in the source tree), runs each
# benchmark the given number of times (default 5) and reports medians.
# ZR_BENCH_BUILD overrides the build folder, ZR_BENCH_JOBS the build's jobs
# (default 6); ZR_BENCH_SCALE (default 1) divides the record counts for a
# quick trial run; ZR_BENCH_COLD (default 3) is the number of cold starts of
# each reader.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZR_BENCH_BUILD:-$root/build-bench}
reps=${1:-5}
scale=${ZR_BENCH_SCALE:-1}
data=$build/data
out=$build/out
results=$build/results

need=()
for pkg in libshp-dev python3-pyshp libbenchmark-dev time cmake ninja-build g++ gdal-bin; do
    dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
    echo "installing: ${need[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >&2
fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_BENCH=ON \
    -DZR_BUILD_TESTS=OFF -DZR_BUILD_TOOLS=ON >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"${ZR_BENCH_JOBS:-6}" --target zrbench_all zrimport >"$build/build.log" 2>&1 ||
    { tail -50 "$build/build.log" >&2; exit 1; }

mkdir -p "$data" "$out" "$results"
# The data's scale and the generator's set of files; either changing remakes it.
stamp="$scale arcs-250k-to-2M polygons-20k-to-200k tables-of-10 dates-stored"
if [[ ! -f $data/.scale || $(cat "$data/.scale") != "$stamp" ]]; then
    echo "generating data (scale 1/$scale) in $data" >&2
    "$build/bench/zrbench_gen" "$data" "$scale"
    echo "$stamp" >"$data/.scale"
fi
# Every reader is timed from the page cache, so all start warm.
cat "$data"/*.shp "$data"/*.shx "$data"/*.dbf >/dev/null

# The machine and the peers of this run, printed at the top of the table.
{
    echo "date $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "cpu $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
    echo "cores $(nproc)"
    echo "load_before $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "shapelib $(dpkg-query -W -f='${Version}' libshp-dev 2>/dev/null || echo unknown)"
    echo "pyshp $(/usr/bin/python3 -c 'import shapefile; print(shapefile.__version__)' 2>/dev/null ||
        echo unknown)"
} >"$results/machine.txt"

export ZR_BENCH_DATA=$data ZR_BENCH_OUT=$out
common=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
    --benchmark_out_format=json)
for prog in bench_shapes bench_dbf bench_arrays bench_grids; do
    [[ -x $build/bench/$prog ]] || continue
    echo "running $prog" >&2
    "$build/bench/$prog" "${common[@]}" --benchmark_out="$results/$prog.json" >"$results/$prog.txt"
done

# The 10,000 x 20 grid opened in a real window needs a display: a virtual one.
if [[ -x $build/bench/bench_screen ]] && command -v Xvfb >/dev/null; then
    echo "running bench_screen" >&2
    "$root/scripts/with-xvfb" "$build/bench/bench_screen" "${common[@]}" \
        --benchmark_out="$results/bench_screen.json" >"$results/bench_screen.txt"
fi

# Whole processes, each summing the x of every point: our reader (made, read
# and destroyed), shapelib's fast mode, a fresh-buffer read, and pyshp
# (Debian's, so the system Python; one run, it takes seconds), warm (one after
# the other) and cold (after 3 s idle). Each line: file, reader, seconds, peak KiB.
pyshp='import shapefile, sys
r = shapefile.Reader(sys.argv[1])
print(sum(p[0] for s in r.shapes() for p in s.points))'
: >"$results/process.txt"
run_timed() {  # table file who command...: appends "file who seconds peak-KiB" to the table
    local table=$1 file=$2 who=$3
    shift 3
    local start end
    start=$(date +%s%N)
    ZR_HEADLESS=1 /usr/bin/time -f "%M" -o "$results/peak.txt" "$@" >/dev/null 2>"$results/run.err" ||
        { cat "$results/run.err" >&2; return 1; }
    end=$(date +%s%N)
    echo "$file $who $(((end - start) / 1000))e-6 $(cat "$results/peak.txt")" >>"$table"
}
run_process() { run_timed "$results/process.txt" "$@"; }
# One untimed run of each first: on a virtual machine, memory that a large
# process has just freed (pyshp takes over 1 GB) is slow for the next process
# to get back, and that would fall on whichever reader happened to come next.
# pyshp runs after all the others for the same reason.
for file in polygons arcs; do
    for who in ours shapelib fresh; do
        "$build/bench/zrbench_read" "$who" "$data/$file.shp" >/dev/null
    done
done
for file in polygons arcs; do
    shp=$data/$file.shp
    for ((i = 0; i < reps; i++)); do
        for who in ours shapelib fresh; do
            run_process "$file" "$who" "$build/bench/zrbench_read" "$who" "$shp"
        done
    done
    echo "$file size $(stat -c %s "$shp")" >>"$results/process.txt"
done
# The longer arc file warm, for its growth against the main one.
for ((i = 0; i < reps; i++)); do
    run_process arcs_double ours "$build/bench/zrbench_read" ours "$data/arcs_double.shp"
done
# Cold starts: each process after 3 s of idle, when the memory a process gets
# is slowest to make; the runs of both readers interleave.
cold=${ZR_BENCH_COLD:-3}
for ((i = 0; i < cold; i++)); do
    for file in polygons arcs; do
        for who in ours shapelib; do
            sleep 3
            run_process "$file" "${who}_cold" "$build/bench/zrbench_read" "$who" "$data/$file.shp"
        done
    done
    sleep 3
    run_process arcs_double ours_cold "$build/bench/zrbench_read" ours "$data/arcs_double.shp"
done
for file in polygons arcs; do
    run_process "$file" pyshp /usr/bin/python3 -I -c "$pyshp" "$data/$file.shp"
done

# Memory given back and held: each line names what it measured.
: >"$results/memory.txt"
for who in retain retain_global; do
    echo "arcs $who $("$build/bench/zrbench_read" "$who" "$data/arcs.shp")" >>"$results/memory.txt"
done
echo "all threads $("$build/bench/zrbench_read" threads)" >>"$results/memory.txt"
for file in polygons arcs; do
    echo "$file space $("$build/bench/zrbench_read" space "$data/$file.shp")" \
        >>"$results/memory.txt"
done

# The main job: zrimport import of each polygon file and the arc file with
# all ten fields to CSV and SVG, against ogr2ogr writing the same geometry and
# values as GeoJSON with two decimals (one run each).
job=(--coef C1,C2,C3,C4,C5,C6,C7,C8,C9,C10)
for f in NAME=C1 AREA=C2 POP=C3 SURVEYED=C4 CLASS=C5 CODE=C6 HEIGHT=C7 OWNER=C8 SCORE=C9 NOTE=C10; do
    job+=(--assign "$f")
done
: >"$results/job.txt"
run_job() { run_timed "$results/job.txt" "$@"; }
for file in polygons_20k polygons_50k polygons_100k polygons arcs; do
    shp=$data/$file.shp
    echo "$file input $(($(stat -c %s "$shp") + $(stat -c %s "${shp%.shp}.shx") + \
        $(stat -c %s "${shp%.shp}.dbf")))" >>"$results/job.txt"
    echo "$file records $("$build/bench/zrbench_read" fresh "$shp" | cut -d' ' -f2)" \
        >>"$results/job.txt"
    for ((i = 0; i < (reps < 3 ? reps : 3); i++)); do
        run_job "$file" ours "$build/tools/zrimport/zrimport" import "$shp" "${job[@]}" \
            --svg "$out/$file.svg" --csv "$out/$file.csv"
    done
    # ogr2ogr at the sizes of the goals only: it takes long.
    if [[ $file != polygons_50k && $file != polygons_100k ]]; then
        rm -f "$out/$file.geojson"
        run_job "$file" ogr2ogr ogr2ogr -f GeoJSON -lco COORDINATE_PRECISION=2 \
            "$out/$file.geojson" "$shp"
    fi
    rm -f "$out/$file".*
done
echo "load_after $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results/machine.txt"
rm -rf "$out"

python3 "$root/bench/report.py" "$results" "$reps"
