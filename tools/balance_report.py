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
# The autoplay's play styles (app/PlayStyle.h), the default first, and what each does.
STYLES = collections.OrderedDict([
    ("bot", "the autoplay's own way: serves whatever is ready, then works on every waiting order, most "
            "impatient first, cooking only what the orders in view still lack"),
    ("impatient", "serves, cooks and assembles only for the most impatient waiting customer; the others "
                  "wait until that one is served"),
    ("busy", "starts raw food on every free station as soon as one is free, ahead of the orders, and "
             "otherwise plays like the bot (what nobody wants burns and is thrown away)"),
    ("clumsy", "plays like the bot but slips: 5 % of its topping taps land on another topping of the same "
               "food, and food to throw away (burnt, or on a dish nobody wants) waits 4 s before it goes"),
])
STYLE_COLOURS = {"bot": "#3B2A22", "impatient": "#E8453C", "busy": "#4C8BE8", "clumsy": "#E8A33C"}


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("level", "seed", "won", "needed", "served", "missed", "missesAllowed", "diamonds", "toCome",
                  "generated", "stillComing", "taps"):
            r[k] = int(r[k])
        for k in ("reaction", "played", "limit"):
            r[k] = float(r[k])
        r["style"] = r.get("style") or "bot"  # runs written before the styles came were the bot's
        r["assist"] = int(r.get("assist") or 0)  # and before assist mode came, without it
    return rows


def style_names(rows):
    present = {r["style"] for r in rows}
    return [s for s in STYLES if s in present] + sorted(present - set(STYLES))


def of_style(rows, style):
    return [r for r in rows if r["style"] == style]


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


def checklist(g, reactions):
    """Where one style's curves break the balance checklist, per restaurant: a list of (restaurant, text)."""
    quick, avg, slow = min(reactions), sorted(reactions)[len(reactions) // 2], max(reactions)
    out = []
    for rest in RESTAURANTS:
        def rate(level, t):
            runs = g.get((rest, level, t))
            return summary(runs)["rate"] if runs else None

        if any(rate(l, t) is None for l in range(1, 31) for t in (quick, avg, slow)):
            continue
        broken = []
        lost = [l for l in range(1, 31) if rate(l, quick) < 1]
        if lost:
            broken.append(f"quick player loses {', '.join(map(str, lost))}")
        early = [l for l in range(1, 9) if rate(l, avg) < 1]
        if early:
            broken.append(f"average player loses runs of {', '.join(map(str, early))}")
        late = [l for l in range(26, 31) if rate(l, avg) > 0.5]
        if len(late) >= 3:
            broken.append(f"average player wins most runs of {', '.join(map(str, late))}")
        drops = [l + 1 for l in range(1, 30) if rate(l, avg) - rate(l + 1, avg) > 1 / 3 + 1e-9]
        rises = [l + 1 for l in range(1, 30) if rate(l + 1, avg) - rate(l, avg) > 1 / 3 + 1e-9]
        if drops:
            broken.append(f"average player drops by more than a third at {', '.join(map(str, drops))}")
        if rises:
            broken.append(f"average player rises by more than a third at {', '.join(map(str, rises))}")
        slow_rises = [l + 1 for l in range(1, 30) if rate(l + 1, slow) - rate(l, slow) > 1 / 3 + 1e-9]
        if slow_rises:
            broken.append(f"slow player rises by more than a third at {', '.join(map(str, slow_rises))}")
        out.append((rest, "; ".join(broken) if broken else "holds"))
    return out


def spread_lines(rows, styles, reactions):
    """Per restaurant, a table of the wins of every style per level and reaction time, and their spread."""
    by = {s: groups(of_style(rows, s)) for s in styles}
    lines = []
    for rest in RESTAURANTS:
        levels = sorted({k[1] for g in by.values() for k in g if k[0] == rest})
        if not levels:
            continue
        lines += ["", f"### {TITLES[rest]}", "",
                  "| level | task | " + " | ".join(f"{fmt(t)} s" for t in reactions) + " | widest spread |",
                  "|---:|---|" + "---:|" * len(reactions) + "---:|"]
        for level in levels:
            cells, task, widest = [], "", 0.0
            for t in reactions:
                wins, rates = [], []
                for st in styles:
                    runs = by[st].get((rest, level, t))
                    if not runs:
                        wins.append("–")
                        continue
                    task = runs[0]["task"]
                    wins.append(str(summary(runs)["wins"]))
                    rates.append(summary(runs)["rate"])
                spread = max(rates) - min(rates) if rates else 0.0
                widest = max(widest, spread)
                cells.append(" ".join(wins) + f" ({spread * 100:.0f} %)")
            lines.append(f"| {level} | {TASKS.get(task, task)} | " + " | ".join(cells) + f" | {widest * 100:.0f} % |")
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


ASSIST_LEVELS = range(1, 16)


def assist_lines(assisted, plain):
    """The slow player in assist mode against the same player without it, levels 1-15."""
    if not assisted:
        return []
    slow = max(r["reaction"] for r in assisted)
    style = assisted[0]["style"]
    seeds = len({r["seed"] for r in assisted})

    def wins(rows, rest):
        g = groups([r for r in rows if r["restaurant"] == rest and r["reaction"] == slow and r["style"] == style])
        return {level: sum(r["won"] for r in g[(rest, level, slow)]) for level in ASSIST_LEVELS
                if (rest, level, slow) in g}

    lines = ["", "## Assist mode", "",
             f"The slow player ({fmt(slow)} s per tap, `{style}` style) with assist mode on — customers wait "
             "half as long again, timed levels give half as much time again, cooked food burns half as late "
             f"again — on levels 1–15, {seeds} seeds each, beside the same player without assist: runs won "
             f"of {seeds} per level, and the levels won in most runs.", "",
             "| restaurant | with assist, levels 1–15 | won mostly | without assist | won mostly |",
             "|---|---|---:|---|---:|"]
    total = {"with": 0, "without": 0, "levels": 0}
    for rest in RESTAURANTS:
        on, off = wins(assisted, rest), wins(plain, rest)
        if not on:
            continue
        most_on = sum(1 for w in on.values() if 2 * w > seeds)
        most_off = sum(1 for w in off.values() if 2 * w > seeds)
        total["with"] += most_on
        total["without"] += most_off
        total["levels"] += len(on)
        lines.append(f"| {TITLES[rest]} | {' '.join(str(on[l]) for l in sorted(on))} | {most_on} of {len(on)} | "
                     f"{' '.join(str(off[l]) for l in sorted(off)) or '—'} | "
                     f"{most_off if off else '—'} |")
    lines += ["", f"With assist the slow player wins most runs of {total['with']} of the {total['levels']} levels "
              f"1–15 (without it: {total['without']})."]
    return lines


def write_md(all_rows, path, png_name, assisted=()):
    styles = style_names(all_rows)
    rows = of_style(all_rows, styles[0])  # the detailed figures are the default style's
    g = groups(rows)
    reactions = sorted({r["reaction"] for r in all_rows})
    seeds = len({r["seed"] for r in all_rows})
    lines = ["# Balance report", "",
             "Made by `bash tools/balance.sh`: the autoplay bot (`app/Autoplay.cpp`), in "
             + (f"each of its {len(styles)} play styles (`app/PlayStyle.h`)" if len(styles) > 1 else f"its `{styles[0]}` style")
             + ", plays every level of the four "
             f"restaurants at reaction times {', '.join(fmt(t) + ' s' for t in reactions)} with {seeds} seeds each "
             "(one decision and at most one tap per reaction time, through the sprites' own tap procedure; a "
             "double tap that throws food away is one gesture). Every run is a first visit to the level — its "
             "tutorial steps, if any, are followed — in a kitchen without bought upgrades, and a run ends at the "
             "first level-failed dialog (no second chances bought).", "",
             f"![Win rate per level, one panel per restaurant and reaction time, one line per play style]({png_name})",
             "", "## Play styles", "",
             "Beside its own way the bot plays in other styles (`--style` on the game's command line, `--styles` "
             "for `shortorder_balance` and `tools/balance.sh`); each still decides once and taps at most once "
             "per reaction time, through the same tap procedure:", ""]
    lines += [f"- `{st}`: {STYLES.get(st, 'a style without a description')}." for st in styles]
    lines += ["", f"## Targets ({styles[0]})", ""]
    lines += targets(g, reactions)
    lines += assist_lines(list(assisted), all_rows)
    lines += ["", "## Checklist per style", "",
              "The quick player wins every level; the average player wins 1–8 and loses most of 26–30, and "
              "its win rate drops or rises by at most a third between neighbouring levels; the slow player's "
              "rate never rises by more than a third. Where a style's curve breaks it:", ""]
    for st in styles:
        for rest, text in checklist(groups(of_style(all_rows, st)), reactions):
            lines.append(f"- `{st}`, {TITLES[rest]}: {text}.")
    lines += ["", "## Spread between styles", "",
              "Runs won of " + str(seeds) + " per level and reaction time, one figure per style in the order "
              + ", ".join(f"`{st}`" for st in styles)
              + ", and in brackets the spread between the best and the worst style's win rate."]
    lines += spread_lines(all_rows, styles, reactions)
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
    lines += ["", f"## Levels ({styles[0]})", "",
              f"Per level and reaction time, over the seeds, as the `{styles[0]}` style played: won runs, why the others were lost, time used of a "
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

    styles = style_names(rows)
    by = {st: groups(of_style(rows, st)) for st in styles}
    reactions = sorted({r["reaction"] for r in rows})
    fig, axes = plt.subplots(len(RESTAURANTS), len(reactions), figsize=(4.2 * len(reactions), 11), sharex=True,
                             sharey=True, squeeze=False)
    fig.patch.set_facecolor("#FFF4E0")
    for row, rest in enumerate(RESTAURANTS):
        for col, t in enumerate(reactions):
            ax = axes[row][col]
            ax.set_facecolor("#FFFBF3")
            for st in styles:
                levels = [l for l in range(1, 31) if (rest, l, t) in by[st]]
                rates = [summary(by[st][(rest, l, t)])["rate"] * 100 for l in levels]
                ax.plot(levels, rates, marker="o", markersize=2.5, linewidth=1.6,
                        color=STYLE_COLOURS.get(st, "#777777"), label=st)
            ax.set_title(f"{TITLES[rest]}, {fmt(t)} s per tap", color="#3B2A22", fontsize=10, fontweight="bold")
            ax.set_ylim(-5, 105)
            ax.set_xlim(0.5, 30.5)
            ax.set_xticks([1, 5, 10, 15, 20, 25, 30])
            ax.grid(True, color="#E6D5BC", linewidth=0.8)
            for side in ("top", "right"):
                ax.spines[side].set_visible(False)
    for ax in axes[-1]:
        ax.set_xlabel("level")
    for ax in axes[:, 0]:
        ax.set_ylabel("runs won (%)")
    axes[0][0].legend(loc="lower left", frameon=False, fontsize=8)
    fig.suptitle("Win rate per level by play style and reaction time", color="#3B2A22", fontsize=14)
    fig.tight_layout()
    fig.savefig(path, dpi=90, facecolor=fig.get_facecolor())


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: balance_report.py RUNS.csv OUT.md OUT.png")
    runs = read(sys.argv[1])
    rows = [r for r in runs if not r["assist"]]
    if not rows:
        sys.exit("balance_report.py: no runs in " + sys.argv[1])
    import os
    write_md(rows, sys.argv[2], os.path.basename(sys.argv[3]), [r for r in runs if r["assist"]])
    write_png(rows, sys.argv[3])


if __name__ == "__main__":
    main()
