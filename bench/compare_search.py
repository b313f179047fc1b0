#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the same weighted searches through two builds of tilora-solve and compares them.

Every size and goal, weights from negative through 0 to the largest, every heuristic switch,
boards from a few moves out to far ones: each case's JSON object (without its seconds and
peak_rss_bytes) and its progress lines (every 1024 expansions) must be the same, byte for byte.
Searches that outgrow the memory budget stop at the same expansion in both.

  bench/compare_search.py OLD/tilora-solve NEW/tilora-solve [--seed N] [--jobs N] [--quick]
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

GOALS = {
    ("2X2", "standard"): [1, 2, 3, 0],
    ("2X2", "zigzag"): [1, 2, 0, 3],
    ("3X3", "standard"): [1, 2, 3, 4, 5, 6, 7, 8, 0],
    ("3X3", "zigzag"): [1, 2, 3, 6, 5, 4, 7, 8, 0],
    ("3X3", "spiral"): [1, 2, 3, 8, 0, 4, 7, 6, 5],
    ("4X4", "standard"): list(range(1, 16)) + [0],
    ("4X4", "zigzag"): [1, 2, 3, 4, 8, 7, 6, 5, 9, 10, 11, 12, 0, 15, 14, 13],
    ("4X4", "spiral"): [1, 2, 3, 4, 12, 13, 14, 5, 11, 0, 15, 6, 10, 9, 8, 7],
    ("5X5", "standard"): list(range(1, 25)) + [0],
    ("5X5", "zigzag"): [1, 2, 3, 4, 5, 10, 9, 8, 7, 6, 11, 12, 13, 14, 15, 20, 19, 18, 17, 16, 21, 22, 23, 24, 0],
    ("5X5", "spiral"): [1, 2, 3, 4, 5, 16, 17, 18, 19, 6, 15, 24, 0, 20, 7, 14, 23, 22, 21, 8, 13, 12, 11, 10, 9],
    ("4X2", "standard"): [1, 2, 3, 4, 5, 6, 7, 0],
    ("4X2", "zigzag"): [1, 2, 3, 4, 0, 7, 6, 5],
    ("4X3", "standard"): list(range(1, 12)) + [0],
    ("4X3", "zigzag"): [1, 2, 3, 4, 8, 7, 6, 5, 9, 10, 11, 0],
    ("4X3", "spiral"): [1, 2, 3, 4, 10, 11, 0, 5, 9, 8, 7, 6],
}
# A spiral asked for on a board of two rows is built as the zigzag.
GOALS[("2X2", "spiral")] = GOALS[("2X2", "zigzag")]
GOALS[("4X2", "spiral")] = GOALS[("4X2", "zigzag")]

WEIGHTS = ["0", "1", "2", "3", "5", "10", "20", "57", "100", "1000", "30000", "2147483647", "-1", "-7",
           "-2147483648"]
HEURISTICS = ["none", "all", "linear", "lastmoves", "corner", "linear,corner", "lastmoves,corner"]


def walk(cols, rows, goal, moves, rng):
    cells = list(goal)
    blank = cells.index(0)
    last = -1
    made = 0
    while made < moves:
        d = rng.randrange(4)
        r, c = divmod(blank, cols)
        nb = [blank - 1 if c > 0 else -1, blank - cols if r > 0 else -1,
              blank + 1 if c < cols - 1 else -1, blank + cols if r < rows - 1 else -1][d]
        if nb < 0 or nb == last:
            continue
        cells[blank], cells[nb] = cells[nb], cells[blank]
        last, blank = blank, nb
        made += 1
    return cells


def cases(rng, quick):
    out = []
    for (size, goal), target in sorted(GOALS.items()):
        cols, rows = int(size[0]), int(size[2])
        n = cols * rows
        if n <= 9:
            lengths = [1, 3, 8, 30, 200]
        elif n <= 12:
            lengths = [2, 10, 40, 120]
        elif n == 16:
            lengths = [2, 12, 30, 60, 100]
        else:
            lengths = [4, 20, 50, 90]
        for length in lengths:
            for weight in WEIGHTS:
                for heur in HEURISTICS:
                    if quick and rng.random() < 0.8:
                        continue
                    # The far boards of the big sizes at low or negative weights search until the
                    # budget; a sample of them is enough.
                    far = n >= 16 and length >= 30
                    low = weight in ("0", "1", "2", "3", "-1", "-7", "-2147483648")
                    if far and low and rng.random() < 0.85:
                        continue
                    cells = walk(cols, rows, target, length, rng)
                    layout = "(" + ",".join(map(str, cells)) + ")"
                    out.append("\t".join([size, goal, weight, heur, layout]))
    return out


def run(solve, batch, jobs, memory):
    p = subprocess.run([solve, "--batch", batch, "--jobs", str(jobs), "--progress", "--max-memory", str(memory)],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    strip = re.compile(r',"seconds":[0-9.]+,"peak_rss_bytes":[0-9]+')
    return p.returncode, [strip.sub("", l) for l in p.stdout.splitlines()], p.stderr.splitlines()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--seed", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--memory", type=int, default=96, help="megabytes each case may use")
    ap.add_argument("--quick", action="store_true", help="a fifth of the cases")
    ap.add_argument("--keep", help="write the batch and both outputs to files starting with this")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    lines = cases(rng, a.quick)
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        batch = f.name
    try:
        # Each case's share of the budget is the budget given over the jobs.
        memory = a.memory * a.jobs
        old = run(a.old, batch, a.jobs, memory)
        new = run(a.new, batch, a.jobs, memory)
    finally:
        if a.keep:
            os.replace(batch, a.keep + ".tsv")
            for name, r in (("old", old), ("new", new)):
                with open(a.keep + "." + name + ".out", "w") as f:
                    f.write("\n".join(r[1] + ["--- stderr"] + r[2]) + "\n")
        else:
            os.unlink(batch)
    bad = 0
    if old[0] != new[0]:
        print("exit codes differ: %d and %d" % (old[0], new[0]))
        bad += 1
    for what, x, y in (("output", old[1], new[1]), ("progress", old[2], new[2])):
        if len(x) != len(y):
            print("%s: %d lines and %d lines" % (what, len(x), len(y)))
            bad += 1
        for i, (p, q) in enumerate(zip(x, y)):
            if p != q:
                bad += 1
                if bad < 10:
                    print("%s line %d differs:\n  %s\n  %s" % (what, i + 1, p[:300], q[:300]))
    solved = sum('"solved":true' in l for l in old[1])
    stopped = sum('"error"' in l for l in old[1])
    expansions = sum(int(m.group(1)) for l in old[1] for m in [re.search(r'"loops":(\d+)', l)] if m)
    print("%d cases (%d solved, %d stopped on the budget), %d expansions, %d progress lines: %s"
          % (len(lines), solved, stopped, expansions, len(old[2]), "identical" if bad == 0 else "%d differences" % bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
