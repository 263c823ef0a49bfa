#!/usr/bin/env python3
"""Writes the 120 levels' numbers into content/scene/kitchen_*.json from each restaurant's design
below, and sets each level's decisive number from measurements with the autoplay bot.

    python3 tools/tune_levels.py [CONTENT_DIR]      (default: the repository's content)

The player is build/shortorder_balance, or the program named by BALANCE_PLAYER; BALANCE_JOBS caps how
many play at once (default: every core). With TUNE_RUNS=FILE the measurements are kept in FILE, and
only levels whose open numbers changed are played again. TUNE_STYLES and TUNE_PACES name the play
styles and the paces measured (defaults below).

Each restaurant has its own character: its pace (gaps between customers), its order sizes, its tasks
and the order in which new food and toppings arrive (one item per level, through the level's
exclusions). The decisive number of a level (the time limit of a timed level, the misses a
don't-miss level allows, the spare customers of a customers level) is measured against a
population of players: the bot in each of its play styles plays the level with that number left
open at 0.5, 1.5 and 3 s per tap on 24 seeds (the report plays the first eight of them), and notes
when each run reached the level's target and how many customers had stormed off by then. That
tells, for every possible number, which runs of every style it lets win. Every such level is also
measured with customers coming faster and slower than the design's pace (the styles are not hurt
alike by a faster pace), and may take any of them.

Of the numbers that let every style's quick player win every run (and every slow one on levels
1-3), and on levels 1-8 every average player win the report's runs, each level gets the one that
brings the styles' average players closest to the design's share of wins (all of levels 1-8, then
fewer and fewer), chosen over all thirty levels at once so that for every style, over the report's
seeds, the average player's win rate neither drops nor rises by more than a third between
neighbouring levels (what the report calls a cliff), the slow player's never rises by more than a
third, and the average player loses most runs of levels 26-30. The chosen numbers are printed with
the styles' rates, and any cliff that could not be avoided is named. Only the level values are
rewritten, in place; tutorial steps and everything else stay as they are.
"""
import concurrent.futures
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAMES = {"donut": "DONUT", "steak": "STEAK", "icecream": "ICECREAM", "burger": "BURGER"}
TASK = {"T": "CompleteInTime", "C": "CompleteInCustomers", "M": "DontMissCustomer", "B": "DontBurn"}

# What each restaurant offers from which level: a food item ("WAFER": with its must-have base
# only) or one ingredient of a food item ("DONUT.DONUT_LEMON_TOP").
DESIGN = {
    "donut": {
        # Quick and light: many customers, short gaps, at most two items.
        "arrive": [["DONUT", "DONUT.DONUT_STRAWBERRY_TOP"], ["DONUT.DONUT_CHOCLATE_TOP"], ["DRINK"], ["WAFER"],
                   ["DONUT.DONUT_LEMON_TOP"], ["WAFER.WAFER_STRAWBERRY_TOP"], ["WAFER.WAFER_CREAM_TOP"],
                   ["WAFER.WAFER_CAREMAL_TOP"]],
        "tasks": "CBMTCMTCTMTCTMTTCMTTCMTTCTMTTT",
        "needed": (3, 24), "gap": (5.0, 2.2), "items": {1: 1, 8: 2}, "at": {1: 1, 2: 2, 5: 3},
    },
    "steak": {
        # Slow and heavy: few customers, long gaps, big orders of sauced steaks and drinks.
        "arrive": [["STEAK", "STEAK.YELLOW_SAUSE"], ["STEAK.PARLSLEY"], ["STEAK.BLACK_SAUSE"], ["DRINK"],
                   ["STEAK.TOMATO"]],
        "tasks": "CBTMTCTMTTCTTMTCTTMTTCTMTTMTTT",
        "needed": (3, 14), "gap": (6.5, 3.6), "items": {1: 1, 4: 2, 15: 3}, "at": {1: 1, 2: 2, 9: 3},
    },
    "icecream": {
        # Melting cones: the machines fill by themselves, so the pace is in the serving; many
        # levels count missed customers.
        "arrive": [["CONE_ICECREAM", "CONE_ICECREAM.CHOCLATE_FLAVOUR"], ["CONE_ICECREAM.VANILA_FLAVOUR"],
                   ["CONE_ICECREAM.CONE_CANDY"], ["SCOOP_ICECREAM", "SCOOP_ICECREAM.CHOCLATE_FLAVOUR"], ["DRINK"],
                   ["SCOOP_ICECREAM.STRAWBERRY_FLAVOUR"], ["CONE_ICECREAM.CHOCO_TOP"], ["CONE_ICECREAM.YELLOW_TOP"]],
        "tasks": "CBMTMCTMTMCTMTMCTMTMTCTMTMTTMT",
        "needed": (3, 18), "gap": (5.5, 2.8), "items": {1: 1, 6: 2, 25: 3}, "at": {1: 1, 2: 2, 6: 3},
    },
    "burger": {
        # Built in order, bun first: orders grow to a burger, fries and a drink.
        "arrive": [["BURGER", "BURGER.BUN", "BURGER.PATTY", "BURGER.CHEEZ"], ["FRIES"], ["BURGER.SALAD"], ["DRINK"],
                   ["BURGER.TOMATO"]],
        "tasks": "CBTCMTCTMTCTTMTCTTMTCTTMTMTTTT",
        "needed": (3, 15), "gap": (6.0, 3.2), "items": {1: 1, 4: 2, 12: 3}, "at": {1: 1, 2: 2, 7: 3},
    },
}


CALIBRATION_SEEDS = (1, 24)  # first seed, count
REPORT_SEEDS = 8  # the report plays the first of them
REACTIONS = (0.5, 1.5, 3.0)
# The population of players every level is measured with (the autoplay's play styles); the
# level's numbers must suit the worst of them.
STYLES = tuple(os.environ.get("TUNE_STYLES", "bot impatient busy clumsy").split())
# Every level with a decisive number is also measured with customers coming faster or slower:
# the styles are not hurt alike by a faster pace, and a customers or don't-miss level's number is
# whole misses, which may move the win rate too far at once.
PACES = tuple(float(p) for p in os.environ.get("TUNE_PACES", "1.0 0.85 1.15 0.7 1.3 0.6 1.5").split())


def average_wins(level):
    """The share of runs the average player (1.5 s per tap) should win: all of levels 1-8, then
    fewer and fewer, down to a fifth at level 25 (the last five levels are set by the quick
    player and leave the average one very little)."""
    return 1.0 if level <= 8 else 1.0 - 0.8 * (level - 8) / 17


def step(table, level):
    value = None
    for start in sorted(table):
        if level >= start:
            value = table[start]
    return value


def lerp(pair, level):
    a, b = pair
    return a + (b - a) * (level - 1) / 29


def find_key(s, key, start=0, end=None):
    k = s.index('"%s"' % key, start, end)
    v = s.index(":", k) + 1
    while s[v] in " \n\t\r":
        v += 1
    return v, value_end(s, v)


def value_end(s, i):
    c = s[i]
    if c in "{[":
        depth, j, instr = 0, i, False
        while True:
            ch = s[j]
            if instr:
                if ch == "\\":
                    j += 1
                elif ch == '"':
                    instr = False
            elif ch == '"':
                instr = True
            elif ch in "{[":
                depth += 1
            elif ch in "}]":
                depth -= 1
                if depth == 0:
                    return j + 1
            j += 1
    if c == '"':
        j = i + 1
        while s[j] != '"':
            j += 2 if s[j] == "\\" else 1
        return j + 1
    j = i
    while s[j] not in ",}] \n\r\t":
        j += 1
    return j


def elements(s, start):
    out, j = [], start + 1
    while True:
        while s[j] in " \n\t\r,":
            j += 1
        if s[j] == "]":
            return out
        e = value_end(s, j)
        out.append((j, e))
        j = e


def restaurant_of(data):
    stack = [data]
    while stack:
        o = stack.pop()
        if isinstance(o, dict):
            if "m_Levels" in o:
                return o
            stack.extend(o.values())
        elif isinstance(o, list):
            stack.extend(o)
    raise ValueError("no restaurant")


def exclusions(choices, arrived):
    """What a level leaves out: every food item and ingredient that has not arrived yet.

    A food item may be listed more than once in the order choices, one entry per variant (a
    donut for each glaze), so that every variant is ordered equally often; the entries whose
    own ingredient has not arrived come first and are left out by naming the food item once for
    each (a listing removes the first entry of that name). Ingredients are then listed once per
    occurrence in the entries that are left (each listing removes the first one left)."""
    foods, ingredients, left = [], [], []
    names = []
    for item in choices:
        if item["m_Name"] not in names:
            names.append(item["m_Name"])
    for name in names:
        entries = [item for item in choices if item["m_Name"] == name]
        if name not in arrived:
            foods += [name] * len(entries)
            continue
        shared = set.intersection(*({i["m_Ingredient"] for i in e["m_Ingredients"]} for e in entries))
        waiting = [e for e in entries
                   if any(i["m_Ingredient"] not in shared and name + "." + i["m_Ingredient"] not in arrived
                          for i in e["m_Ingredients"])]
        if entries[:len(waiting)] != waiting:
            raise ValueError("the variants of %s that arrive later must come first" % name)
        foods += [name] * len(waiting)
        left += entries[len(waiting):]
    for item in left:
        name = item["m_Name"]
        for ing in item["m_Ingredients"]:
            kind = ing["m_Ingredient"]
            alone = sum(1 for i in item["m_Ingredients"] if i["m_ID"] == ing["m_ID"]) == 1
            if ing["m_MustToHave"] and alone:
                continue  # the base comes with its food item
            if name + "." + kind not in arrived:
                ingredients.append(kind)
    return foods, ingredients


def design_levels(key, choices, knobs, paces=None):
    """The levels' numbers from the restaurant's design; `knobs` gives the decisive number of a
    level (left open when absent), `paces` a factor on a level's gap between customers."""
    d = DESIGN[key]
    paces = paces or {}
    arrived = set()
    out = []
    for level in range(1, 31):
        if level <= len(d["arrive"]):
            arrived.update(d["arrive"][level - 1])
        task = TASK[d["tasks"][level - 1]]
        needed = round(lerp(d["needed"], level))
        gap = round(lerp(d["gap"], level) * paces.get(level, 1.0), 1)
        foods, ingredients = exclusions(choices, arrived)
        v = {
            "level": level,
            "m_LevelTask": task,
            "m_CustomersToServed": needed,
            "m_MaxNumberOfCustomersAtATime": step(d["at"], level),
            "m_MaxNumberOfItemsPerCustomer": step(d["items"], level),
            "m_TimeGapBetweenCustomerGeneration": gap,
            "m_NumberOfCustomersCanBeMissed": 0,
            "m_TimeToCompleteLevel": 0,
            "excluded": (foods, ingredients),
        }
        knob = knobs.get(level)  # None: left open for measuring
        if task == "CompleteInTime":
            v["m_TotalNumberofCustomersToCome"] = needed * 2 + 2
            v["m_TimeToCompleteLevel"] = 3600 if knob is None else knob
        elif task == "CompleteInCustomers":
            v["m_TotalNumberofCustomersToCome"] = needed + (60 if knob is None else knob)
        elif task == "DontMissCustomer":
            # As many customers as can come before the allowed misses fail the level, so that
            # it always ends.
            v["m_TotalNumberofCustomersToCome"] = needed + (60 if knob is None else knob - 1)
            v["m_NumberOfCustomersCanBeMissed"] = 0 if knob is None else knob
        else:
            v["m_TotalNumberofCustomersToCome"] = needed + 3
        out.append(v)
    return out


def write(path, levels):
    s = open(path).read()
    a, b = find_key(s, "m_Levels")
    spans = elements(s, a)
    assert len(spans) == 30, path
    for (st, en), v in reversed(list(zip(spans, levels))):
        block = s[st:en]
        for k, val in v.items():
            if k in ("excluded", "level") or v["level"] == 1:
                continue  # the tutorial level keeps its authored numbers
            text = json.dumps(val) if not isinstance(val, float) else ("%.1f" % val)
            x, y = find_key(block, k)
            block = block[:x] + text + block[y:]
        x, y = find_key(block, "m_ExcludedFoodAndIngredients")
        foods, ingredients = v["excluded"]
        block = block[:x] + json.dumps({"m_FoodItems": foods, "m_Ingredients": ingredients}) + block[y:]
        s = s[:st] + block + s[en:]
    json.loads(s)
    open(path, "w").write(s)


INF = float("inf")


def open_value(task, run):
    """What decides a run of a level whose decisive number was left open: the level time at which
    a timed level's target was reached, or the customers who had stormed off by the time the
    target was reached (from then on nothing fails a level); infinite for a run that never got
    there."""
    if float(run["reachedAt"]) < 0:
        return INF
    return float(run["reachedAt"]) if task == "CompleteInTime" else int(run["missedAtTarget"])


def wins(task, knob, values):
    """The runs among `values` (open values) that the level with this decisive number lets win: the
    target reached before the time limit, or before the allowed misses of a don't-miss level, or
    with no more customers stormed off than a customers level has to spare."""
    if task == "CompleteInCustomers":
        return sum(1 for v in values if v <= knob)
    return sum(1 for v in values if v < knob)


def soonest(v):
    """The shortest time in which a timed level's customers can all have come (see the level
    data test): the first after gap - 1.5 s, the others a gap apart, a walk and a turn back."""
    gap = v["m_TimeGapBetweenCustomerGeneration"]
    return gap - 1.5 + (v["m_CustomersToServed"] - 1) * gap + 4


def style_runs(runs, reaction, style, report_only=False):
    """The runs of one play style at one reaction time (only the report's seeds if asked)."""
    return [r for r in runs[reaction] if (r.get("style") or "bot") == style
            and (not report_only or int(r["seed"]) < CALIBRATION_SEEDS[0] + REPORT_SEEDS)]


class Option:
    """A decisive number a level may take (None: the level has none) at a pace, with the win rate
    of every play style: the average player's over all the calibration seeds (`avg`) and over the
    report's (`avg8`), and the slow player's over the report's (`slow8`), one figure per style."""

    def __init__(self, knob, pace, avg, avg8, slow8):
        self.knob, self.pace, self.avg, self.avg8, self.slow8 = knob, pace, avg, avg8, slow8

    def rates(self):
        return self.pace, self.avg, self.avg8, self.slow8


def measured(task, knob, runs, pace):
    """The option of a level played with this decisive number (None: as it was played)."""
    def rate(rows):
        if knob is None:
            return sum(r["won"] == "1" for r in rows) / len(rows)
        return wins(task, knob, [open_value(task, r) for r in rows]) / len(rows)

    avg, avg8, slow8 = [], [], []
    for style in STYLES:
        avg.append(rate(style_runs(runs, REACTIONS[1], style)))
        avg8.append(rate(style_runs(runs, REACTIONS[1], style, True)))
        slow8.append(rate(style_runs(runs, REACTIONS[-1], style, True)))
    return Option(knob, pace, tuple(avg), tuple(avg8), tuple(slow8))


def candidates(level, design, runs, pace=1.0):
    """The decisive numbers a level may take, each as an Option. Every play style's quick player
    must win every run; levels 1-3 must let every slow player win too. On levels 1-8 only numbers
    that let every style's average player win the report's runs are taken, where there are any."""
    task = design["m_LevelTask"]
    quick = [open_value(task, r) for r in runs[REACTIONS[0]]]
    slow = [open_value(task, r) for r in runs[REACTIONS[-1]]]
    if any(v == INF for v in quick) or (level <= 3 and any(v == INF for v in slow)):
        print("level %d at pace %g: a run that must be won was not won with its number left open" % (level, pace))
        return []
    if task == "CompleteInTime":
        lo = max(max(quick) * 1.05, soonest(design) + 1)
        if level <= 3:
            lo = max(lo, max(slow) * 1.05)
        lo = int(5 * -(-lo // 5))
        knobs = range(lo, 3001, 5)
    elif task == "DontMissCustomer":
        lo = max(quick) + 1
        if level <= 3:
            lo = max(lo, max(slow) + 1)
        knobs = range(lo, lo + 12)
    else:
        lo = max(quick)
        if level <= 3:
            lo = max(lo, max(slow))
        knobs = range(max(lo, 1), max(lo, 1) + 12)
    out, seen = [], set()
    for k in knobs:
        o = measured(task, k, runs, pace)
        if o.rates() not in seen:  # of numbers alike in every rate, the smallest
            seen.add(o.rates())
            out.append(o)
    if level <= 8 and any(min(o.avg8) == 1 for o in out):
        out = [o for o in out if min(o.avg8) == 1]
    return out


CLIFF = 1 / 3 + 1e-9


def cliffs(a, b):
    """The styles whose report win rate jumps by more than a third from option a to option b."""
    out = []
    for style, r8, s8, q8, t8 in zip(STYLES, a.avg8, b.avg8, a.slow8, b.slow8):
        if abs(r8 - s8) > CLIFF:
            out.append("%s average" % style)
        if t8 - q8 > CLIFF:
            out.append("%s slow" % style)
    return out


def choose(levels, options):
    """One decisive number per level, the styles' average players as close to the design's share
    as can be, while for every style the win rate neither drops nor rises by more than a third
    between neighbouring levels over the report's seeds (what the report calls a cliff), the slow
    player's never rises by more than a third, and the average player loses most runs of the last
    five levels. A shortest path through the levels' options."""

    def cost(level, o):
        c = sum((r - average_wins(level)) ** 2 for r in o.avg) / len(o.avg)
        if level >= 26:
            c += sum(50 * (r - 0.5) for r in o.avg8 if r > 0.5)
        # The design's own pace is kept unless another one fits clearly better.
        return c + (0.003 if o.pace != 1.0 else 0)

    def step(a, b):
        c = 0.0
        for r, s, r8, s8, q8, t8 in zip(a.avg, b.avg, a.avg8, b.avg8, a.slow8, b.slow8):
            if abs(r8 - s8) > CLIFF:
                c += 1000 * abs(r8 - s8)
            elif abs(r8 - s8) > 0.25 + 1e-9:
                c += 0.5 * abs(r8 - s8)  # one run from a cliff
            if r - s > 0.25:
                c += 0.5 * (r - s)
            if t8 - q8 > CLIFF:
                c += 1000 * (t8 - q8)
            # The curve should fall: a level much easier than the one before stands out.
            c += 0.2 * max(0.0, s - r - 0.125) + 0.1 * max(0.0, t8 - q8 - 0.125)
        return c / len(a.avg)

    best = [(cost(levels[0], o), [o]) for o in options[0]]
    for i in range(1, len(levels)):
        nxt = []
        for o in options[i]:
            c, path = min(((bc + step(bp[-1], o), bp) for bc, bp in best), key=lambda x: x[0])
            nxt.append((c + cost(levels[i], o), path + [o]))
        best = nxt
    return min(best, key=lambda x: x[0])[1]


def measure(content, levels, seeds):
    """Plays the given levels ((restaurant, level) pairs) at the three reaction times, one process
    per restaurant, level and reaction time, as many at once as the machine has cores."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    player = os.environ.get("BALANCE_PLAYER", os.path.join(ROOT, "build", "shortorder_balance"))

    def play(job):
        key, level, reaction = job
        out = subprocess.run(
            [player, "--content", content, "--restaurants", NAMES[key], "--levels", str(level), "--reactions",
             str(reaction), "--first-seed", str(seeds[0]), "--seeds", str(seeds[1]), "--styles", ",".join(STYLES)],
            stdout=subprocess.PIPE, text=True, env=env)
        if out.returncode:
            sys.exit("tune_levels.py: the balance player failed for %s level %d" % (key, level))
        return job, list(csv.DictReader(out.stdout.splitlines()))

    jobs = [(key, level, t) for key, level in sorted(levels, key=lambda kl: -kl[1]) for t in REACTIONS]
    runs = {}
    jobs_at_once = int(os.environ.get("BALANCE_JOBS", os.cpu_count() or 4))
    with concurrent.futures.ThreadPoolExecutor(jobs_at_once) as pool:
        for (key, level, t), rows in pool.map(play, jobs):
            runs.setdefault((key, level), {})[t] = rows
    return runs


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.exit("usage: python3 tools/tune_levels.py [CONTENT_DIR]")
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
    if not os.path.isdir(os.path.join(content, "scene")):
        sys.exit("tune_levels.py: %s holds no scene folder: not a content folder" % content)
    paths, choices = {}, {}
    tmp = tempfile.mkdtemp()
    try:
        for key in DESIGN:
            paths[key] = os.path.join(content, "scene", "kitchen_%s.json" % key)
            choices[key] = restaurant_of(json.load(open(paths[key])))["m_OrdersChoice"]["m_FoodItems"]

        def varied(key, pace):
            """The levels of a restaurant whose pace may vary, with `pace` on their gaps."""
            return {v["level"]: pace for v in design_levels(key, choices[key], {})
                    if v["level"] > 1 and v["m_LevelTask"] != "DontBurn"}

        # With TUNE_RUNS the measurements are kept, each with the open numbers of its level, and
        # only levels whose numbers changed since are played again.
        cache = os.environ.get("TUNE_RUNS")
        numbers = {}
        for pace in PACES:
            for key in DESIGN:
                paces = varied(key, pace)
                for v in design_levels(key, choices[key], {}, paces):
                    if pace == 1.0 or v["level"] in paces:
                        numbers[(key, v["level"], pace)] = json.dumps(dict(v, styles=STYLES), sort_keys=True)
        runs = {}
        if cache and os.path.exists(cache):
            for e in json.load(open(cache)):
                k = (e["key"], e["level"], e.get("pace", 1.0))
                if numbers.get(k) == e.get("numbers"):
                    runs[k] = {float(t): rows for t, rows in e["runs"].items()}
        for pace in PACES:
            todo = [(k, l) for (k, l, p) in numbers if p == pace and (k, l, p) not in runs]
            if not todo:
                continue
            for key in DESIGN:
                write(paths[key], design_levels(key, choices[key], {}, varied(key, pace)))
            dir = os.path.join(tmp, "content-%s" % pace)
            shutil.copytree(content, dir)
            for (k, l), v in measure(dir, todo, CALIBRATION_SEEDS).items():
                runs[(k, l, pace)] = v
        if cache:
            json.dump([{"key": k, "level": l, "pace": p, "numbers": numbers[(k, l, p)],
                        "runs": {str(t): rows for t, rows in v.items()}} for (k, l, p), v in runs.items()],
                      open(cache, "w"))
        for key in DESIGN:
            levels, options = [], []
            for v in design_levels(key, choices[key], {}):
                level = v["level"]
                if level == 1 or v["m_LevelTask"] == "DontBurn":
                    options.append([measured(v["m_LevelTask"], None, runs[(key, level, 1.0)], 1.0)])
                else:
                    opts = []
                    for pace in PACES:
                        if (key, level, pace) in runs:
                            paced = design_levels(key, choices[key], {}, {level: pace})[level - 1]
                            opts += candidates(level, paced, runs[(key, level, pace)], pace)
                    options.append(opts)
                levels.append(level)
            for level, opts in zip(levels, options):
                if not opts:
                    sys.exit("tune_levels.py: %s level %d cannot be set: the quick player loses it" % (key, level))
            path = choose(levels, options)
            knobs = {l: o.knob for l, o in zip(levels, path) if o.knob is not None}
            paces = {l: o.pace for l, o in zip(levels, path) if o.pace != 1.0}
            write(paths[key], design_levels(key, choices[key], knobs, paces))
            print(key, "(average player's report runs won, per style; slow player's)")
            for i, (l, o) in enumerate(zip(levels, path)):
                breaks = cliffs(path[i - 1], o) if i else []
                print("  %2d: %s%s  %s  %s%s" % (l, o.knob, "" if o.pace == 1.0 else " @%g" % o.pace,
                                                " ".join("%.2f" % r for r in o.avg8),
                                                " ".join("%.2f" % r for r in o.slow8),
                                                "  cliff: " + ", ".join(breaks) if breaks else ""))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
