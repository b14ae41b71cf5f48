"""Prints each benchmark figure beside its baseline from the same run, with the ratio and goal.

A figure's baseline is the benchmark of the same name with "_baseline" added to its first part
("houselist/1000" and "houselist_baseline/1000"). Times are medians of the repetitions: CPU time,
or wall time for benchmarks that measure it (real_time, manual_time). Figures that are sizes
compare a counter instead, and their goal is a growth over the baseline rather than a ratio.
"""
import json
import os
import sys

# figure name -> greatest ratio to its baseline
RATIO_GOALS = {
    "houselist/1000": 1.5,
    "houselist/10": 1.5,
    "BM_HouselistRoundTrip/real_time": 1.2,
    "diskHit": 1.2,
    "plainQr": 3.0,
    "startUpFirstLaunch/manual_time": 1.15,
    "startUpLaterLaunch/manual_time": 1.15,
    "startUpGuideReady/manual_time": 1.2,
}
# figure name -> (counter, greatest growth over the baseline in that counter's unit)
GROWTH_GOALS = {
    "BM_TableMemory": ("table_kB", 1024.0),
}
# figures that share one baseline benchmark: figure's first part -> the baseline's first part
SHARED_BASELINES = {
    "startUpFirstLaunch": "startUp_baseline",
    "startUpLaterLaunch": "startUp_baseline",
    "startUpBareWindow": "startUp_baseline",
}
# what a baseline is, where the figure's name does not say it: the baseline's first part -> words
BASELINE_LABELS = {
    "startUp_baseline": "text window",
    "startUpGuideReady_baseline": "web view",
}


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median":
            continue
        # "/iterations:N" says how the run was set up, not what it measured
        name = "/".join(p for p in b["run_name"].split("/") if not p.startswith("iterations:"))
        out[name] = b
    return out


def seconds(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
    wall = "real_time" in b["run_name"] or "manual_time" in b["run_name"]
    return (b["real_time"] if wall else b["cpu_time"]) * scale


def show_time(s):
    if s >= 1:
        return f"{s:.3f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.3f} ms"
    return f"{s * 1e6:.1f} us"


def baseline_name(name):
    head, sep, tail = name.partition("/")
    return SHARED_BASELINES.get(head, head + "_baseline") + sep + tail


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    missing = 0
    for n in names:
        path = os.path.join(folder, n + ".json")
        if not os.path.exists(path):
            print(f"{n}: no results")
            missing += 1
            continue
        runs = medians(path)
        print(f"{n}:")
        for name, b in runs.items():
            if name.partition("/")[0].endswith("_baseline"):
                continue
            base = runs.get(baseline_name(name))
            if name in GROWTH_GOALS and base:
                counter, goal = GROWTH_GOALS[name]
                grown = b[counter] - base[counter]
                verdict = "at goal" if grown <= goal else "ABOVE goal"
                print(f"  {name:44} {b[counter]:10.0f} {counter} vs {base[counter]:.0f} "
                      f"-> grows {grown:.0f} (goal <= {goal:.0f}, {verdict})")
            elif base:
                ratio = seconds(b) / seconds(base)
                goal = RATIO_GOALS.get(name)
                verdict = "" if goal is None else f" (goal <= {goal:g}x, {'at goal' if ratio <= goal else 'ABOVE goal'})"
                label = BASELINE_LABELS.get(baseline_name(name).partition("/")[0], "baseline")
                print(f"  {name:44} {show_time(seconds(b)):>12} vs {label} {show_time(seconds(base)):>12}"
                      f" -> {ratio:5.2f}x{verdict}")
            else:
                print(f"  {name:44} {show_time(seconds(b)):>12}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
