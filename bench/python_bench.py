"""What calling the analyses from Python costs over calling them in C++: the
P-M curve (30 steps at 0 degrees) and Check Member on 1000 combinations
passed as a numpy array, on the column of bench/square_column.h meshed at
20 mm, against BM_PmCurve/20/0 and BM_CheckMember1000/20 of analysis_bench
from the same build. Prints the least time of each over a few interleaved
rounds and their ratio.

    /usr/bin/python3 bench/python_bench.py [BUILD_DIR]   (default: build)
"""

import json
import os
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
sys.path.insert(0, os.path.join(build, "python"))
import numpy as np  # noqa: E402

import velt_section as vs  # noqa: E402

REPETITIONS = 5
ROUNDS = 3


def cpp_times():
    """The least wall time per run (ms) of each benchmark over its
    repetitions, and its fibers."""
    out = subprocess.run(
        [os.path.join(build, "bench", "analysis_bench"),
         "--benchmark_filter=^(BM_PmCurve/20/0|BM_CheckMember1000/20)/",
         f"--benchmark_repetitions={REPETITIONS}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["run_name"].split("/")[0]
            scale = {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
            best = times.get(name, (float("inf"), 0))[0]
            times[name] = (min(best, b["real_time"] * scale), int(b["fibers"]))
    return times


def least_ms(call, seconds):
    """The least mean time per call (ms) over REPETITIONS batches of calls
    lasting `seconds` / REPETITIONS each."""
    call()
    means = []
    for _ in range(REPETITIONS):
        n, start = 0, time.perf_counter()
        while n == 0 or time.perf_counter() - start < seconds / REPETITIONS:
            call()
            n += 1
        means.append((time.perf_counter() - start) / n * 1000)
    return min(means)


# The benchmark's column (bench/square_column.h): 1000 x 1000 mm, 20 bars of
# 32 mm 60 mm from the faces, in the same order, concrete of the fifth grade.
def square_column(path):
    lines = ["POLY START", "NPOINT,4"]
    lines += [f"PT,{k},{x},{y}" for k, (x, y) in enumerate([(-500, -500), (500, -500), (500, 500), (-500, 500)])]
    lines += ["POLY END", "REBAR START", "NBAR,20"]
    c = 440
    for side in range(4):
        for k in range(5):
            t = -c + 2 * c * k / 5
            x, y = [(t, -c), (c, t), (-t, c), (-c, -t)][side]
            lines.append(f"BAR,{side * 5 + k + 1},{x},{y},32")
    lines.append("REBAR END")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return vs.Section.read(path)


with tempfile.TemporaryDirectory() as folder:
    column = square_column(os.path.join(folder, "column.sec"))
fibers = column.mesh(20, concrete=column.grades["concrete"][4])["NFIB"]

# The benchmark's combinations: P (compression negative) from 5000 kN of
# tension to near the squash load, moments of both signs about both axes.
i = np.arange(1, 1001)
loads = np.column_stack([-(-5000.0 + 20 * i), (i % 7 - 3) * 400.0, (i % 11 - 5) * 300.0])

# Rounds of one and the other, the least time of each kept: on a machine
# that other work shares, the least is the time the analysis itself takes.
python = {"BM_PmCurve": float("inf"), "BM_CheckMember1000": float("inf")}
cpp = {}
for _ in range(ROUNDS):
    python["BM_PmCurve"] = min(python["BM_PmCurve"], least_ms(lambda: column.pm_curve(0, steps=30), 1.0))
    python["BM_CheckMember1000"] = min(python["BM_CheckMember1000"], least_ms(lambda: column.check(loads), 3.0))
    for name, (ms, cpp_fibers) in cpp_times().items():
        cpp[name] = (min(ms, cpp.get(name, (float("inf"), 0))[0]), cpp_fibers)
print(f"{'analysis':32s} {'C++ [ms]':>10s} {'Python [ms]':>12s} {'ratio':>7s}")
for name, label in [("BM_PmCurve", "P-M curve, 30 steps"), ("BM_CheckMember1000", "check of 1000 combinations")]:
    ms, cpp_fibers = cpp[name]
    if cpp_fibers != fibers:
        sys.exit(f"{name}: the C++ column has {cpp_fibers} fibers, the Python one {fibers}")
    print(f"{label:32s} {ms:10.3f} {python[name]:12.3f} {python[name] / ms:7.3f}")
