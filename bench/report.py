"""Prints the table of ratios from the results run.sh gathered.

usage: report.py <results folder> <repetitions>
"""
import json
import os
import statistics
import sys

results, reps = sys.argv[1], sys.argv[2]

medians = {}  # benchmark name -> median real time in ms
single = {}  # the same from a run of one repetition, which has no aggregates
for name in sorted(os.listdir(results)):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(results, name)) as f:
        for b in json.load(f)["benchmarks"]:
            key = b["run_name"].split("/process_time")[0].split("/real_time")[0]
            key = key.split("/iterations:")[0]
            if name == "hugepages.json":
                key = "hugepages:" + key
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            if b.get("aggregate_name") == "median":
                medians[key] = b["real_time"] * scale
            elif b.get("run_type") == "iteration":
                single.setdefault(key, []).append(b["real_time"] * scale)
for key, times in single.items():
    medians.setdefault(key, statistics.median(times))

def timed_runs(name, prefix):
    """The runs of a table of run.sh's run_timed ("<file> <who> <seconds> <peak KiB>") by
    (file, who), with its other lines ("<file> <key> <number>") by key and file; the median
    times go into medians as prefix/file/who."""
    found, numbers = {}, {}
    path = os.path.join(results, name)
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    numbers.setdefault(parts[1], {})[parts[0]] = int(parts[2])
                elif len(parts) == 4:
                    found.setdefault((parts[0], parts[1]), []).append(
                        (float(parts[2]), int(parts[3])))
    for (file, who), timed in found.items():
        medians[f"{prefix}/{file}/{who}"] = 1000 * statistics.median(r[0] for r in timed)
    return found, numbers


process, numbers = timed_runs("process.txt", "process")  # (file, who) -> [(seconds, peak KiB)]
sizes = numbers.get("size", {})

rows = []
missing = []


def ms(name):
    if name not in medians:
        missing.append(name)
        return None
    return medians[name]


def fmt(v):
    return "-" if v is None else (f"{v:.1f}" if v >= 10 else f"{v:.2f}")


def ratio(what, ours, other, goal, limit, higher_is_better=False):
    """One row: the ratio ours/other (or other/ours when higher_is_better)."""
    a, b = ms(ours), ms(other)
    if a is None or b is None or a == 0:
        rows.append((what, fmt(a), fmt(b), "-", goal, "missing"))
        return
    r = b / a if higher_is_better else a / b
    if limit is None:
        met_text = "(info)"
    else:
        met = r >= limit if higher_is_better else r <= limit
        met_text = "yes" if met else "NO"
    rows.append((what, fmt(a), fmt(b), f"{r:.2f}", goal, met_text))


def info(what, ours, other):
    a, b = ms(ours), ms(other)
    r = "-" if a is None or b is None else f"{a / b:.2f}"
    rows.append((what, fmt(a), fmt(b), r, "ours/other", "(info)"))


# The reads: ours includes making and destroying the reader, shapelib's its
# SHPDestroyObject and SHPClose.
ratio("ReadShapes polygons vs shapelib fast", "read/polygons/ours",
      "read/polygons/shapelib_fast", "peer/ours >= 1.2", 1.2, higher_is_better=True)
ratio("ReadShapes polygons vs fresh-buffer read", "read/polygons/ours",
      "read/polygons/limit_fresh_buffer", "ours/limit <= 1.2", 1.2)
info("ReadShapes polygons vs fresh aligned buffer read", "read/polygons/ours",
     "read/polygons/limit_fresh_aligned")
info("ReadShapes polygons vs 1 MiB chunked read", "read/polygons/ours",
     "read/polygons/limit_chunked")
ratio("ReadShapes arcs vs shapelib fast", "read/arcs/ours", "read/arcs/shapelib_fast",
      "peer/ours >= 1.5", 1.5, higher_is_better=True)
ratio("ReadShapes arcs vs shapelib fast (moonshot)", "read/arcs/ours",
      "read/arcs/shapelib_fast", "peer/ours >= 2", 2.0, higher_is_better=True)
ratio("ReadShapes arcs vs fresh-buffer read", "read/arcs/ours", "read/arcs/limit_fresh_buffer",
      "ours/limit <= 1.8", 1.8)
info("ReadShapes arcs vs fresh aligned buffer read", "read/arcs/ours",
     "read/arcs/limit_fresh_aligned")
info("ReadShapes arcs vs 1 MiB chunked read", "read/arcs/ours", "read/arcs/limit_chunked")
for big, half, what in (("arcs_half", "arcs_quarter", "500,000 vs 250,000"),
                        ("arcs", "arcs_half", "1,000,000 vs 500,000"),
                        ("arcs_double", "arcs", "2,000,000 vs 1,000,000")):
    ratio(f"ReadShapes arcs {what}", f"read/{big}/ours", f"read/{half}/ours",
          "big/half <= 2.2", 2.2)
for size in ("arcs_quarter", "arcs_half", "arcs_double"):
    info(f"ReadShapes {size} vs shapelib fast", f"read/{size}/ours",
         f"read/{size}/shapelib_fast")
    info(f"ReadShapes {size} vs fresh-buffer read", f"read/{size}/ours",
         f"read/{size}/limit_fresh_buffer")
info("ReadShapes arcs vs the same with the global heap", "read/arcs/ours",
     "read/arcs/ours_global_heap")
for file in ("polygons", "arcs"):
    a, b = ms(f"after/{file}/after_delete"), ms(f"after/{file}/before_read")
    if a is None or b is None:
        rows.append((f"First large allocation after DeleteShapeReader, {file}", fmt(a), fmt(b),
                     "-", "after <= before + 0.1 ms", "missing"))
    else:
        rows.append((f"First large allocation after DeleteShapeReader, {file}", f"{a:.4f}",
                     f"{b:.4f}", f"{a - b:+.4f} ms", "after <= before + 0.1 ms",
                     "yes" if a <= b + 0.1 else "NO"))
info("First large allocation after the global heap's shapes, arcs",
     "after/arcs/after_delete_global_heap", "after/arcs/before_read")
for file in ("polygons", "arcs"):
    goal, limit = ("peer/ours >= 1.2", 1.2) if file == "polygons" else ("peer/ours >= 1.5", 1.5)
    ratio(f"Process: our reader vs shapelib fast, {file}", f"process/{file}/ours",
          f"process/{file}/shapelib", goal, limit, higher_is_better=True)
    goal, limit = ("ours/limit <= 1.2", 1.2) if file == "polygons" else ("ours/limit <= 1.8", 1.8)
    ratio(f"Process: our reader vs fresh-buffer read, {file}", f"process/{file}/ours",
          f"process/{file}/fresh", goal, limit)
ratio("Process: our reader vs pyshp, polygons", "process/polygons/ours",
      "process/polygons/pyshp", "peer/ours >= 1", 1.0, higher_is_better=True)
ratio("Process: our reader vs pyshp, arcs", "process/arcs/ours", "process/arcs/pyshp",
      "peer/ours >= 1", 1.0, higher_is_better=True)
ratio("WriteShapes polygons vs shapelib", "write/polygons/ours", "write/polygons/shapelib",
      "peer/ours >= 1", 1.0, higher_is_better=True)
ratio("WriteShapes arcs vs shapelib", "write/arcs/ours", "write/arcs/shapelib",
      "peer/ours >= 1", 1.0, higher_is_better=True)
ratio("Engine every field vs shapelib DBF loop", "dbf/table/engine", "dbf/table/shapelib",
      "peer/ours >= 3", 3.0, higher_is_better=True)
info("Engine every field vs reading the bytes", "dbf/table/engine", "dbf/table/limit_bytes")
ratio("ProjectShapesToSurface vs plain loop", "project/polygons/ours",
      "project/polygons/plain_loop", "ours/plain <= 1.5", 1.5)
for kind, ours in (("int", "SortValues"), ("double", "Quick_Sort")):
    for order in ("random", "sorted", "reversed"):
        ratio(f"{ours} {kind} {order} vs std::sort", f"sort/{kind}/{order}/ours",
              f"sort/{kind}/{order}/std_sort", "ours/std <= 3", 3.0)
for order in ("random", "sorted", "reversed"):
    ratio(f"GetPercentile {order} vs std::sort", f"percentile/double/{order}/ours",
          f"sort/double/{order}/std_sort", "ours/std <= 3", 3.0)
for step in ("write", "read"):
    ratio(f"Persistence {step} 1,000,000 vs 500,000", f"persist/{step}/1000000",
          f"persist/{step}/500000", "big/half <= 2.2", 2.2)
for grid in ("double", "mixed"):
    for step in ("set", "get"):
        ratio(f"Grid {grid} {step} transfer 2x cells", f"grid/{grid}/{step}/400000",
              f"grid/{grid}/{step}/200000", "big/half <= 2.2", 2.2)

ratio("Engine every field vs shapelib DBF loop, 10 fields", "dbf/table10/engine",
      "dbf/table10/shapelib", "peer/ours >= 5", 5.0, higher_is_better=True)
ratio("Engine every field vs reading the bytes, 10 fields", "dbf/table10/engine",
      "dbf/table10/limit_bytes", "ours/limit <= 1.4", 1.4)


def runs(file, who):
    return [r[0] * 1000 for r in process.get((file, who), [])]


# Whole processes warm and cold, in every run: our slowest run against the
# peer's fastest.
for file in ("polygons", "arcs"):
    for kind, suffix in (("warm", ""), ("cold", "_cold")):
        ours, peer = runs(file, "ours" + suffix), runs(file, "shapelib" + suffix)
        what = f"Process {kind}, every run: our reader vs shapelib fast, {file}"
        if not ours or not peer:
            rows.append((what, "-", "-", "-", "peer/ours >= 1.2", "missing"))
            continue
        r = min(peer) / max(ours)
        rows.append((what, fmt(max(ours)), fmt(min(peer)), f"{r:.2f}", "peer/ours >= 1.2",
                     "yes" if r >= 1.2 else "NO"))
    for who, goal in (("ours_cold", True), ("shapelib_cold", False)):
        t = runs(file, who)
        what = f"Process cold, slowest vs fastest run, {who.split('_')[0]}, {file}"
        if not t:
            rows.append((what, "-", "-", "-", "slowest/fastest <= 1.5", "missing"))
            continue
        r = max(t) / min(t)
        rows.append((what, fmt(max(t)), fmt(min(t)), f"{r:.2f}",
                     "slowest/fastest <= 1.5" if goal else "slowest/fastest",
                     ("yes" if r <= 1.5 else "NO") if goal else "(info)"))
    info(f"Process cold vs warm, our reader, {file}", f"process/{file}/ours_cold",
         f"process/{file}/ours")
for kind, who in (("warm", "ours"), ("cold", "ours_cold")):
    ratio(f"Process {kind}: arcs 2,000,000 vs 1,000,000", f"process/arcs_double/{who}",
          f"process/arcs/{who}", "big/half <= 2.2", 2.2)

# Memory kept and given back (memory.txt: "<file> <what> <key> <value> ...").
memory = {}
path = os.path.join(results, "memory.txt")
if os.path.exists(path):
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3:
                memory[(parts[0], parts[1])] = dict(zip(parts[2::2], map(int, parts[3::2])))


def mib(b):
    return f"{b / 2**20:.1f} MiB"


kept = memory.get(("arcs", "retain"))
if kept:
    grown, limit = kept["rss_growth_kib"] * 1024, 10 * kept["kept_bytes"] + 4 * 2**20
    rows.append(("Resident after deleting 999 of 1000 shapes, arcs", mib(grown),
                 mib(kept["kept_bytes"]), f"{grown / kept['kept_bytes']:.0f}x",
                 "<= 10 x kept + 4 MiB", "yes" if grown <= limit else "NO"))
else:
    rows.append(("Resident after deleting 999 of 1000 shapes, arcs", "-", "-", "-",
                 "<= 10 x kept + 4 MiB", "missing"))
kept = memory.get(("arcs", "retain_global"))
if kept:
    grown = kept["rss_growth_kib"] * 1024
    rows.append(("The same with the global heap and malloc_trim", mib(grown),
                 mib(kept["kept_bytes"]), f"{grown / kept['kept_bytes']:.0f}x", "ours/kept",
                 "(info)"))
threads = memory.get(("all", "threads"))
if threads:
    grown = threads["rss_growth_kib"] * 1024
    rows.append(("Resident growth of 200 short-lived threads keeping 3 shapes each", mib(grown),
                 "-", "-", "<= 20 MB", "yes" if grown <= 20e6 else "NO"))
else:
    rows.append(("Resident growth of 200 short-lived threads keeping 3 shapes each", "-", "-",
                 "-", "<= 20 MB", "missing"))
for file in ("polygons", "arcs"):
    space = memory.get((file, "space"))
    what = f"Mapped vs resident growth after reading {file}"
    if not space:
        rows.append((what, "-", "-", "-", "mapped/resident <= 1.5", "missing"))
        continue
    r = space["mapped_growth_kib"] / max(1, space["rss_growth_kib"])
    rows.append((what, mib(space["mapped_growth_kib"] * 1024), mib(space["rss_growth_kib"] * 1024),
                 f"{r:.2f}", "mapped/resident <= 1.5", "yes" if r <= 1.5 else "NO"))

# The main job against ogr2ogr (job.txt: the runs, and "<file> input <bytes>",
# "<file> records <n>").
job, numbers = timed_runs("job.txt", "job")
job_input, job_records = numbers.get("input", {}), numbers.get("records", {})
sizes_job = (("polygons_20k", "20k polygons"), ("polygons_50k", "50k polygons"),
             ("polygons_100k", "100k polygons"), ("polygons", "200k polygons"),
             ("arcs", "1M arcs"))
for file, what in sizes_job:
    goal = file in ("polygons", "arcs")
    if not goal and f"job/{file}/ogr2ogr" not in medians:
        continue  # ogr2ogr runs at the goals' sizes only
    ratio(f"zrimport import vs ogr2ogr GeoJSON, {what}", f"job/{file}/ours", f"job/{file}/ogr2ogr",
          "peer/ours >= 5" if goal else "peer/ours", 5.0 if goal else None,
          higher_is_better=True)
per = {f: ms(f"job/{f}/ours") / job_records[f] for f, _ in sizes_job[:4]
       if f"job/{f}/ours" in medians and job_records.get(f)}
if len(per) == 4:
    r = max(per.values()) / min(per.values())
    rows.append(("zrimport import time per polygon, 20k to 200k (slowest/fastest)",
                 f"{1000 * max(per.values()):.2f} us", f"{1000 * min(per.values()):.2f} us",
                 f"{r:.2f}", "<= 1.3", "yes" if r <= 1.3 else "NO"))
else:
    rows.append(("zrimport import time per polygon, 20k to 200k (slowest/fastest)", "-", "-",
                 "-", "<= 1.3", "missing"))
for file, what in sizes_job:
    for who in ("ours", "ogr2ogr"):
        found = job.get((file, who))
        goal = who == "ours" and file in ("polygons", "arcs")
        name = "zrimport import" if who == "ours" else "ogr2ogr"
        if not found or file not in job_input:
            if goal:
                rows.append((f"Peak memory of {name}, {what} / input files", "-", "-", "-",
                             "<= 2", "missing"))
            continue
        peak = statistics.median(r[1] for r in found) * 1024
        r = peak / job_input[file]
        rows.append((f"Peak memory of {name}, {what} / input files", mib(peak),
                     mib(job_input[file]), f"{r:.2f}", "<= 2" if goal else "peak/input",
                     ("yes" if r <= 2 else "NO") if goal else "(info)"))

# Peak memory of reading each file with our reader, against the file's size.
for file, limit in (("polygons", 1.2), ("arcs", 1.6)):
    mem = process.get((file, "ours"))
    if mem and file in sizes:
        peak = statistics.median(r[1] for r in mem) * 1024
        r = peak / sizes[file]
        rows.append((f"Peak memory reading {file} / file size", f"{peak / 2**20:.0f} MiB",
                     f"{sizes[file] / 2**20:.0f} MiB", f"{r:.2f}", f"<= {limit}",
                     "yes" if r <= limit else "NO"))
    else:
        rows.append((f"Peak memory reading {file} / file size", "-", "-", "-", f"<= {limit}",
                     "missing"))

header = ("comparison", "ours ms", "other ms", "ratio", "goal", "met")
widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
machine = {}
path = os.path.join(results, "machine.txt")
if os.path.exists(path):
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            machine[key] = value
print(f"Run of {machine.get('date', '?')} on {machine.get('cpu', '?')} "
      f"({machine.get('cores', '?')} cores); load average {machine.get('load_before', '?')} "
      f"before, {machine.get('load_after', '?')} after the process runs.")
print(f"Peers: shapelib {machine.get('shapelib', '?')} (Debian libshp-dev), "
      f"pyshp {machine.get('pyshp', '?')} (Debian python3-pyshp).")
print(f"Medians of {reps} runs (times in ms).")
print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for row in rows:
    print("| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |")

extra = []
for name in ("persist/write/1000000", "persist/read/1000000"):
    if name in medians:
        extra.append(f"{name}: {1e6 / (medians[name] / 1000) / 1e6:.2f} million values/s")
for name in ("grid/double/endedit/200000", "grid/double/endedit/400000",
             "grid/mixed/endedit/200000", "grid/mixed/endedit/400000",
             "screen/grid/double/set", "screen/grid/double/open/0",
             "screen/grid/double/open_at_end/1"):
    if name in medians:
        extra.append(f"{name}: {medians[name]:.2f} ms")
for line in extra:
    print(line)
met = [r[0] for r in rows if r[5] == "yes"]
missed = [r[0] for r in rows if r[5] == "NO"]
absent = [r[0] for r in rows if r[5] == "missing"]
print(f"{len(met)} goals met, {len(missed)} missed" +
      (": " + "; ".join(missed) if missed else "") +
      (f"; {len(absent)} not measured" if absent else ""))
