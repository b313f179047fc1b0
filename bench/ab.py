#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Interleaved A/B runs of benchmarks: each round runs every build once, in turn, so that the
machine's load falls on all of them alike; prints the min, median and max of chosen counters.

  bench/ab.py [--rounds 7] [--filter NamedKorf1] [--counters exp_per_s,ratio_to_baseline]
              NAME=path/to/tilora-bench ...
"""
import argparse
import json
import statistics
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--filter", default="NamedKorf1")
    ap.add_argument("--counters", default="exp_per_s,ratio_to_baseline")
    ap.add_argument("builds", nargs="+", help="NAME=BENCH_BINARY")
    a = ap.parse_args()
    builds = [b.split("=", 1) for b in a.builds]
    counters = a.counters.split(",")
    seen = {}  # (build, benchmark, counter) -> values
    for r in range(a.rounds):
        for name, binary in builds:
            out = subprocess.run([binary, "--benchmark_filter=" + a.filter, "--benchmark_format=json"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
            for bm in json.loads(out)["benchmarks"]:
                for c in counters + ["real_time"]:
                    if c in bm:
                        seen.setdefault((name, bm["name"], c), []).append(float(bm[c]))
        print("round %d of %d" % (r + 1, a.rounds), file=sys.stderr)
    print("%-10s %-52s %-20s %12s %12s %12s" % ("build", "benchmark", "counter", "min", "median", "max"))
    for (name, bm, c), v in sorted(seen.items(), key=lambda kv: (kv[0][1], kv[0][2], kv[0][0])):
        print("%-10s %-52s %-20s %12.4g %12.4g %12.4g" % (name, bm[:52], c, min(v), statistics.median(v), max(v)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
