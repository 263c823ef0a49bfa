#!/usr/bin/env python3
"""Names the functions of the allocation stacks a benchmark traced (SHORTORDER_ALLOCATION_TRACE=FILE)
and prints the stacks seen most often, each with its count, innermost game frame first.

    python3 bench/allocation_stacks.py FILE [--top N] [--depth D]
"""
import argparse
import collections
import subprocess

# Frames of the allocator and the standard library that say nothing about who allocated.
NOISE = ("operator new", "(anonymous namespace)::Allocate", "(anonymous namespace)::Trace",
         "(anonymous namespace)::Count", "Count  ", "malloc  ", "calloc  ", "realloc  ",
         "std::", "__gnu_cxx", "void std::", "decltype", "__")


def resolve(addresses):
    """Maps each (file, offset) to its frames, inlined ones included, innermost first, each as
    'function  file:line', with one addr2line call per file."""
    by_file = collections.defaultdict(set)
    for f, off in addresses:
        by_file[f].add(off)
    names = {}
    for f, offs in by_file.items():
        offs = sorted(offs)
        # A return address points after the call: look up the byte before it. A marker address
        # after each one separates the inlined chains.
        args = []
        for o in offs:
            args += [hex(int(o, 16) - 1), "0x0"]
        out = subprocess.run(["addr2line", "-i", "-f", "-C", "-e", f] + args,
                             capture_output=True, text=True).stdout.splitlines()
        chains, chain = [], []
        for i in range(0, len(out) - 1, 2):
            fn, where = out[i], out[i + 1].rsplit("/", 1)[-1]
            if fn == "??" and where.startswith("??"):
                chains.append(chain)
                chain = []
            else:
                chain.append(f"{fn}  {where}")
        for off, c in zip(offs, chains):
            names[(f, off)] = c or ["?"]
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--top", type=int, default=30)
    ap.add_argument("--depth", type=int, default=6)
    a = ap.parse_args()
    stacks = []
    for line in open(a.file):
        frames = [tuple(t.rsplit("+", 1)) for t in line.split()]
        stacks.append(frames)
    names = resolve({fr for s in stacks for fr in s})
    counts = collections.Counter()
    for s in stacks:
        named = [n for fr in s for n in names[fr]]
        game = [n for n in named if not n.startswith(NOISE)]
        counts[tuple(game[: a.depth])] += 1
    total = sum(counts.values())
    print(f"{total} allocations traced")
    for stack, n in counts.most_common(a.top):
        print(f"{n:7d} {100.0 * n / max(total, 1):5.1f} %")
        for fr in stack:
            print(f"          {fr}")


if __name__ == "__main__":
    main()
