#!/usr/bin/env python3
"""Writes the 120 levels' numbers into content/scene/kitchen_*.json from each restaurant's design
below, and sets each level's decisive number from measurements with the autoplay bot.

    python3 tools/tune_levels.py [CONTENT_DIR]      (default: the repository's content)

Each restaurant has its own character: its pace (gaps between customers), its order sizes, its
tasks and the order in which new food and toppings arrive (one item per level, through the
level's exclusions). The decisive number of a level — the time limit of a timed level, the
misses a don't-miss level allows, the spare customers of a customers level — is measured: the
bot plays the level with that number left open at 0.5, 1.5 and 3 s per tap on sixteen seeds
(the report plays the first eight of them), and the number is set so that the average player wins the design's
share of runs (all of levels 1–8, then fewer and fewer), while the quick player wins every
run, and on the last five levels has at most one miss to spare or uses over 60 % of the time,
and the slow player wins levels 1–3. Only the level values are rewritten, in place; tutorial
steps and everything else stay as they are.
"""
import csv
import json
import os
import re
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
        "tasks": "CBTCMTCTMTCTTMTCTTMTCTTMTTMTTT",
        "needed": (3, 15), "gap": (6.0, 3.2), "items": {1: 1, 4: 2, 12: 3}, "at": {1: 1, 2: 2, 7: 3},
    },
}


CALIBRATION_SEEDS = (1, 16)  # first seed, count


def average_wins(level):
    """The share of runs the average player (1.5 s per tap) should win."""
    return 1.0 if level <= 8 else max(0.1, 1.0 - 0.75 * (level - 8) / 17)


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


def design_levels(key, choices, knobs):
    d = DESIGN[key]
    arrived = set()
    out = []
    for level in range(1, 31):
        if level <= len(d["arrive"]):
            arrived.update(d["arrive"][level - 1])
        task = TASK[d["tasks"][level - 1]]
        needed = round(lerp(d["needed"], level))
        gap = round(lerp(d["gap"], level), 1)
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


def quantile(values, share):
    """The smallest value that at least `share` of the values do not exceed."""
    values = sorted(values)
    k = max(0, min(len(values) - 1, int(round(share * len(values) + 0.4999)) - 1))
    return values[k]


def knob_for(task, level, runs):
    """The decisive number of a level from its open runs."""
    quick, avg, slow = runs[(level, 0.5)], runs[(level, 1.5)], runs[(level, 3.0)]
    if task == "CompleteInTime":
        t = lambda rs: [float(r["played"]) if r["won"] == "1" else 3600.0 for r in rs]
        limit = quantile(t(avg), average_wins(level))
        limit = max(limit, max(t(quick)) * 1.1)
        if level <= 3:
            limit = max(limit, max(t(slow)) * 1.1)
        if level >= 26:
            limit = min(limit, max(t(quick)) * 1.2)
        return int(5 * round(limit / 5 + 0.5))
    # Misses decide the other tasks: a don't-miss level fails at its allowed number, a
    # customers level once more customers stormed off than it has to spare.
    m = lambda rs: [int(r["missed"]) for r in rs]
    if task == "DontMissCustomer":
        allowed = quantile(m(avg), average_wins(level)) + 1
        allowed = max(allowed, max(m(quick)) + 1)
        if level <= 3:
            allowed = max(allowed, max(m(slow)) + 1)
        if level >= 26:
            allowed = max(m(quick)) + 1
        return allowed
    spare = quantile(m(avg), average_wins(level))
    spare = max(spare, max(m(quick)))
    if level <= 3:
        spare = max(spare, max(m(slow)))
    if level >= 26:
        spare = max(m(quick))
    return max(spare, 1) if level < 26 else spare


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
    paths, choices, jobs = {}, {}, {}
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    tmp = tempfile.mkdtemp()
    try:
        for key in DESIGN:
            paths[key] = os.path.join(content, "scene", "kitchen_%s.json" % key)
            choices[key] = restaurant_of(json.load(open(paths[key])))["m_OrdersChoice"]["m_FoodItems"]
            write(paths[key], design_levels(key, choices[key], {}))
        shutil.copytree(content, os.path.join(tmp, "content"))
        # The four restaurants are measured side by side.
        for key in DESIGN:
            jobs[key] = subprocess.Popen(
                [os.path.join(ROOT, "build", "shortorder_balance"), "--content", os.path.join(tmp, "content"),
                 "--restaurants", NAMES[key], "--reactions", "0.5,1.5,3", "--first-seed",
                 str(CALIBRATION_SEEDS[0]), "--seeds", str(CALIBRATION_SEEDS[1])],
                stdout=subprocess.PIPE, text=True, env=env)
        for key in DESIGN:
            out, _ = jobs[key].communicate()
            if jobs[key].returncode:
                sys.exit("tune_levels.py: the balance player failed for " + key)
            runs = {}
            for r in csv.DictReader(out.splitlines()):
                runs.setdefault((int(r["level"]), float(r["reaction"])), []).append(r)
            knobs = {}
            for level in range(1, 31):
                task = TASK[DESIGN[key]["tasks"][level - 1]]
                if task != "DontBurn":
                    knobs[level] = knob_for(task, level, runs)
            write(paths[key], design_levels(key, choices[key], knobs))
            print(key, knobs)
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
