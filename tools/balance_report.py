#!/usr/bin/env python3
"""Turns the balance player's CSV (one line per run) into docs/balance.md and docs/balance.png.

    python3 tools/balance_report.py RUNS.csv OUT.md OUT.png
"""
import collections
import csv
import sys

RESTAURANTS = ["DONUT", "STEAK", "ICECREAM", "BURGER"]
TITLES = {"DONUT": "Donut shop", "STEAK": "Steakhouse", "ICECREAM": "Ice-cream parlour", "BURGER": "Burger bar"}
TASKS = {"CompleteInTime": "in time", "CompleteInCustomers": "customers", "DontMissCustomer": "don't miss",
         "DontBurn": "don't burn"}
COLOURS = {0.5: "#4CB944", 1.5: "#E8A33C", 3.0: "#E8453C"}


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("level", "seed", "won", "needed", "served", "missed", "missesAllowed", "diamonds", "toCome",
                  "generated", "stillComing", "taps"):
            r[k] = int(r[k])
        for k in ("reaction", "played", "limit"):
            r[k] = float(r[k])
    return rows


def groups(rows):
    g = collections.OrderedDict()
    for r in rows:
        g.setdefault((r["restaurant"], r["level"], r["reaction"]), []).append(r)
    return g


def margin(r):
    """Misses still to spare at the end of a run (None when misses cannot fail the level)."""
    if r["task"] == "DontMissCustomer" and r["missesAllowed"] > 0:
        return r["missesAllowed"] - r["missed"]
    if r["task"] == "CompleteInCustomers":
        return r["toCome"] - r["needed"] - r["missed"]
    return None


def summary(runs):
    n = len(runs)
    wins = sum(r["won"] for r in runs)
    losses = collections.Counter(r["loss"] for r in runs if not r["won"])
    timed = runs[0]["limit"] > 0
    used = sum(r["played"] / r["limit"] for r in runs) / n if timed else None
    return {
        "n": n, "wins": wins, "rate": wins / n,
        "loss": ", ".join(f"{k} ×{v}" if v > 1 else k for k, v in losses.most_common()),
        "used": used, "played": sum(r["played"] for r in runs) / n,
        "served": sum(r["served"] for r in runs) / n, "needed": runs[0]["needed"],
        "missed": sum(r["missed"] for r in runs) / n,
        "diamonds": sum(r["diamonds"] for r in runs) / n,
        "margin": min((m for m in map(margin, runs) if m is not None), default=None),
        "emptyShop": sum(1 for r in runs if not r["won"] and r["loss"] == "out of time" and not r["stillComing"]),
    }


def fmt(x, digits=1):
    return f"{x:.{digits}f}".rstrip("0").rstrip(".") if isinstance(x, float) else str(x)


def targets(g, reactions):
    """The balance targets, checked on the measured figures; returns lines of text."""
    lines = []
    quick, avg, slow = min(reactions), sorted(reactions)[len(reactions) // 2], max(reactions)
    lost = [(r, l) for (r, l, t), runs in g.items() if t == quick and summary(runs)["wins"] < len(runs)]
    lines.append(f"- Quick player ({fmt(quick)} s) loses {len(lost)} of {len([k for k in g if k[2] == quick])} "
                 "levels" + (": " + ", ".join(f"{r} {l}" for r, l in lost) if lost else "."))
    for rest in RESTAURANTS:
        late = []
        for level in range(26, 31):
            runs = g.get((rest, level, quick))
            if not runs:
                continue
            s = summary(runs)
            if runs[0]["limit"] > 0:
                late.append(f"{level}: {s['used'] * 100:.0f} % of the time")
            elif s["margin"] is not None:
                late.append(f"{level}: {s['margin']} miss(es) to spare at worst")
            else:
                late.append(f"{level}: cannot fail")
        if late:
            lines.append(f"- {TITLES[rest]}, quick player on 26–30: " + "; ".join(late) + ".")
    for rest in RESTAURANTS:
        rates = [summary(g[(rest, l, avg)])["rate"] for l in range(1, 31) if (rest, l, avg) in g]
        srates = [summary(g[(rest, l, slow)])["rate"] for l in range(1, 31) if (rest, l, slow) in g]
        if len(rates) < 30:
            continue
        cliffs = [l + 2 for l in range(29) if rates[l] - rates[l + 1] > 1 / 3 + 1e-9]
        lines.append(
            f"- {TITLES[rest]}: average player ({fmt(avg)} s) wins {sum(rates[:8]) / 8 * 100:.0f} % of 1–8, "
            f"{sum(rates[8:25]) / 17 * 100:.0f} % of 9–25, {sum(rates[25:]) / 5 * 100:.0f} % of 26–30; "
            + ("no cliff" if not cliffs else "drops by more than a third at level " + ", ".join(map(str, cliffs)))
            + f". Slow player ({fmt(slow)} s) wins {sum(srates[:3]) / 3 * 100:.0f} % of 1–3 and "
            f"{sum(srates[7:]) / 23 * 100:.0f} % of 8–30.")
    empty = sum(summary(runs)["emptyShop"] for runs in g.values())
    timeLosses = sum(1 for runs in g.values() for r in runs if not r["won"] and r["loss"] == "out of time")
    lines.append(f"- Losses by time: {timeLosses}; of them {empty} came after every customer had come and gone.")
    return lines


def shares(rows):
    """How often each ingredient kind turned up in the orders, per restaurant and food item."""
    out = collections.OrderedDict()
    for r in rows:
        if not r["orders"]:
            continue
        for part in r["orders"].split(";"):
            key, count = part.split("=")
            out.setdefault(r["restaurant"], collections.Counter())[key] += int(count)
    return out


def write_md(rows, path, png_name):
    g = groups(rows)
    reactions = sorted({r["reaction"] for r in rows})
    seeds = len({r["seed"] for r in rows})
    lines = ["# Balance report", "",
             "Made by `bash tools/balance.sh`: the autoplay bot (`app/Autoplay.cpp`) plays every level of the four "
             f"restaurants at reaction times {', '.join(fmt(t) + ' s' for t in reactions)} with {seeds} seeds each "
             "(one decision and at most one tap per reaction time, through the sprites' own tap procedure; a "
             "double tap that throws food away is one gesture). Every run is a first visit to the level — its "
             "tutorial steps, if any, are followed — in a kitchen without bought upgrades, and a run ends at the "
             "first level-failed dialog (no second chances bought).", "",
             f"![Win rate per level and reaction time]({png_name})", "", "## Targets", ""]
    lines += targets(g, reactions)
    lines += ["", "## Orders", "",
              "How often each food item was ordered and each ingredient turned up on its items, over all runs "
              "(a share is of the food item's orders):", ""]
    for rest, counter in shares(rows).items():
        foods = {k: v for k, v in counter.items() if "." not in k}
        parts = []
        for food, n in sorted(foods.items(), key=lambda kv: -kv[1]):
            kinds = sorted(((k.split(".", 1)[1], v) for k, v in counter.items() if k.startswith(food + ".")),
                           key=lambda kv: -kv[1])
            parts.append(f"{food} {n} (" + ", ".join(f"{k} {v * 100 // n} %" for k, v in kinds) + ")")
        lines.append(f"- {TITLES[rest]}: " + "; ".join(parts))
    lines += ["", "## Levels", "",
              "Per level and reaction time, over the seeds: won runs, why the others were lost, time used of a "
              "timed level's limit (else seconds played), customers served of those needed, customers who "
              "stormed off, misses still to spare at worst (for levels that misses can fail) and diamonds "
              "earned (means)."]
    for rest in RESTAURANTS:
        keys = [k for k in g if k[0] == rest]
        if not keys:
            continue
        lines += ["", f"### {TITLES[rest]}", "",
                  "| level | task | reaction | won | loss reason | time used | served / needed | missed | spare | diamonds |",
                  "|---:|---|---:|---:|---|---:|---:|---:|---:|---:|"]
        for (r, level, t) in keys:
            runs = g[(r, level, t)]
            s = summary(runs)
            time = f"{s['used'] * 100:.0f} % of {runs[0]['limit']:.0f} s" if s["used"] is not None else f"{s['played']:.0f} s"
            lines.append(f"| {level} | {TASKS.get(runs[0]['task'], runs[0]['task'])} | {fmt(t)} s | "
                         f"{s['wins']}/{s['n']} | {s['loss'] or '—'} | {time} | {s['served']:.1f} / {s['needed']} | "
                         f"{s['missed']:.1f} | {'—' if s['margin'] is None else s['margin']} | {s['diamonds']:.1f} |")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    g = groups(rows)
    reactions = sorted({r["reaction"] for r in rows})
    fig, axes = plt.subplots(2, 2, figsize=(12, 7.5), sharex=True, sharey=True)
    fig.patch.set_facecolor("#FFF4E0")
    for ax, rest in zip(axes.flat, RESTAURANTS):
        ax.set_facecolor("#FFFBF3")
        for t in reactions:
            levels = [l for l in range(1, 31) if (rest, l, t) in g]
            rates = [summary(g[(rest, l, t)])["rate"] * 100 for l in levels]
            ax.plot(levels, rates, marker="o", markersize=3.5, linewidth=2, color=COLOURS.get(t, "#3B2A22"),
                    label=f"{fmt(t)} s per tap")
        ax.set_title(TITLES[rest], color="#3B2A22", fontsize=12, fontweight="bold")
        ax.set_ylim(-5, 105)
        ax.set_xlim(0.5, 30.5)
        ax.set_xticks([1, 5, 10, 15, 20, 25, 30])
        ax.grid(True, color="#E6D5BC", linewidth=0.8)
        for side in ("top", "right"):
            ax.spines[side].set_visible(False)
    for ax in axes[1]:
        ax.set_xlabel("level")
    for ax in axes[:, 0]:
        ax.set_ylabel("runs won (%)")
    axes[0][0].legend(loc="lower left", frameon=False, fontsize=9)
    fig.suptitle("Win rate per level by the autoplay bot's reaction time", color="#3B2A22", fontsize=14)
    fig.tight_layout()
    fig.savefig(path, dpi=100, facecolor=fig.get_facecolor())


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: balance_report.py RUNS.csv OUT.md OUT.png")
    rows = read(sys.argv[1])
    if not rows:
        sys.exit("balance_report.py: no runs in " + sys.argv[1])
    import os
    write_md(rows, sys.argv[2], os.path.basename(sys.argv[3]))
    write_png(rows, sys.argv[3])


if __name__ == "__main__":
    main()
