#!/usr/bin/env python3
"""How far --timings dates the process's start from a clock read just before it is spawned.

    python3 bench/start_dating.py [BINARY ...]     # default build/shortorder; several alternate

Each binary runs headless nine times (a script of one wait), alternating with the others; prints,
per binary, the game's own "main ... ms after the process started" less the time from the spawn to
main's start on the monotonic clock (which the game prints too): positive means it reads late.
"""
import os, re, statistics, sys, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
binaries = sys.argv[1:] or [os.path.join(root, "build/shortorder")]
script = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
script.write("wait 0.1\n")
script.close()
res = {}
for i in range(9):
    for exe in binaries:
        name = exe
        r, w = os.pipe()
        t0 = time.monotonic_ns()
        args = [exe, "--headless", "--script", script.name, "--content", os.path.join(root, "content"),
                "--timings"]
        outputs = [(os.POSIX_SPAWN_DUP2, w, 2), (os.POSIX_SPAWN_DUP2, w, 1)]
        pid = os.posix_spawn(exe, args, os.environ, file_actions=outputs)
        os.close(w)
        out = b""
        while True:
            b = os.read(r, 65536)
            if not b:
                break
            out += b
        os.waitpid(pid, 0)
        os.close(r)
        m = re.search(rb"main ([0-9.]+) ms after the process started, at ([0-9]+) ns", out)
        own = float(m.group(1))
        true = (int(m.group(2)) - t0) / 1e6
        res.setdefault(name, []).append(own - true)
for k, v in res.items():
    print("%s: own dating less the spawn's clock, ms: median %.2f, min %.2f, max %.2f"
          % (k, statistics.median(v), min(v), max(v)))
os.remove(script.name)
