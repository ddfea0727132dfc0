#!/usr/bin/env python3
"""Draws the balancing report from the runner's match records.

    plot.py --records records.jsonl --summary summary.json --out DIR

Writes DIR/index.html and the pictures it shows (PNG files beside it). Records
with an "error" key (matches that failed) are left out of every picture.
"""
import argparse
import html
import json
import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MODES = [("autopilot", "autopilot", "tab:blue"), ("no-input", "no input", "tab:orange")]
CAUSES = [("trail", "rival's trucks"), ("own-trail", "own trucks"), ("body", "body contact"),
          ("wall", "wall"), ("other", "other")]
PLACE_COLOURS = {1: "tab:olive", 2: "tab:gray", 3: "tab:brown"}
EARLY_DEATH_SECONDS = 5.0
SURVIVAL_TARGET_SECONDS = 60.0


class BadRecords(Exception):
    pass


def load_records(path):
    records = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip():
                continue
            try:
                records.append(json.loads(line))
            except json.JSONDecodeError as e:
                raise BadRecords(f"{path}:{number}: not a JSON record ({e.msg})") from None
    return records


def by_mode(records, mode):
    return [r for r in records if r.get("mode") == mode]


def round_time(records):
    times = [r.get("roundTime", 0.0) for r in records] + [r.get("endTime", 0.0) for r in records]
    return max(times + [1.0])


def survival_curve(records):
    """Kaplan-Meier fraction of users still alive: (times, fractions) as steps."""
    spans = []
    for r in records:
        death = r["user"].get("deathTime")
        spans.append((death, True) if death is not None else (r["endTime"], False))
    spans.sort()
    alive = len(spans)
    fraction = 1.0
    times, fractions = [0.0], [1.0]
    for t, died in spans:
        if died and alive > 0:
            fraction *= (alive - 1) / alive
            times.append(t)
            fractions.append(fraction)
        alive -= 1
    return times, fractions


def save(fig, out, name):
    fig.tight_layout()
    fig.savefig(os.path.join(out, name), dpi=100)
    plt.close(fig)
    return name


def plot_survival(records, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    end = round_time(records)
    for mode, label, colour in MODES:
        rs = by_mode(records, mode)
        if not rs:
            continue
        times, fractions = survival_curve(rs)
        times.append(end)
        fractions.append(fractions[-1])
        ax.step(times, fractions, where="post", color=colour, label=f"{label} ({len(rs)} matches)")
    ax.axvline(SURVIVAL_TARGET_SECONDS, color="gray", linestyle="--", linewidth=1)
    ax.axhline(0.5, color="gray", linestyle=":", linewidth=1)
    ax.set_xlim(0, end)
    ax.set_ylim(0, 1.02)
    ax.set_xlabel("match time (s)")
    ax.set_ylabel("fraction of users still alive")
    ax.set_title("The user's survival (dashed: 60 s, dotted: half)")
    ax.legend(loc="lower left")
    return save(fig, out, "survival.png")


def plot_first_death(records, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    end = round_time(records)
    width = 2.0
    bins = [i * width for i in range(int(math.ceil(end / width)) + 1)]
    data, labels, colours, calm = [], [], [], 0
    for mode, label, colour in MODES:
        firsts = []
        for r in by_mode(records, mode):
            times = [d["time"] for d in r["deaths"]]
            if times:
                firsts.append(min(times))
            else:
                calm += 1
        data.append(firsts)
        labels.append(f"{label} ({len(firsts)} matches)")
        colours.append(colour)
    ax.hist(data, bins=bins, stacked=True, color=colours, label=labels)
    ax.axvline(EARLY_DEATH_SECONDS, color="red", linestyle="--", linewidth=1, label="5 s")
    # First deaths crowd the opening: show up to a little past the latest one.
    latest = max([t for firsts in data for t in firsts] + [0.0])
    ax.set_xlim(0, min(end, max(30.0, latest * 1.1)))
    ax.set_xlabel("time of the first death in the match (s), any harvester")
    ax.set_ylabel("matches")
    ax.set_title(f"First death of a match ({calm} matches without any death)")
    ax.legend()
    return save(fig, out, "first-death.png")


def plot_places(records, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    most = max([r.get("players", 1) for r in records] + [1])
    places = list(range(1, most + 1))
    bar = 0.4
    for k, (mode, label, colour) in enumerate(MODES):
        rs = [r for r in by_mode(records, mode) if "place" in r["user"]]
        if not rs:
            continue
        shares = [sum(1 for r in rs if r["user"]["place"] == p) / len(rs) for p in places]
        ax.bar([p + (k - 0.5) * bar for p in places], shares, width=bar, color=colour,
               label=f"{label} ({len(rs)} matches)")
    ax.set_xticks(places)
    ax.set_xlabel("the user's place at the end")
    ax.set_ylabel("fraction of matches")
    ax.set_title("Where the user finishes")
    ax.legend()
    return save(fig, out, "places.png")


def quartiles(values):
    values = sorted(values)
    n = len(values)

    def at(q):
        x = q * (n - 1)
        lo = int(math.floor(x))
        hi = min(lo + 1, n - 1)
        return values[lo] + (values[hi] - values[lo]) * (x - lo)

    return at(0.25), at(0.5), at(0.75)


def plot_shares(records, out):
    fig, axes = plt.subplots(1, len(MODES), figsize=(11, 4.5), sharey=True)
    for ax, (mode, label, _) in zip(axes, MODES):
        rs = by_mode(records, mode)
        for place in (1, 2, 3):
            # Per whole second of match time, the share of whoever finished in this place.
            per_second = {}
            for r in rs:
                order = r.get("finalOrder", [])
                if len(order) < place:
                    continue
                slot = order[place - 1]
                for s in r["shareSamples"]:
                    if slot < len(s["shares"]):
                        per_second.setdefault(int(s["time"]), []).append(s["shares"][slot])
            if not per_second:
                continue
            seconds = sorted(per_second)
            q = [quartiles(per_second[t]) for t in seconds]
            colour = PLACE_COLOURS[place]
            ax.plot(seconds, [m for _, m, _ in q], color=colour, label=f"finished {place}.")
            ax.fill_between(seconds, [lo for lo, _, _ in q], [hi for _, _, hi in q], color=colour, alpha=0.2)
        ax.set_title(f"{label}: share of the field over time")
        ax.set_xlabel("match time (s)")
        ax.legend(loc="upper left")
    axes[0].set_ylabel("share (%) — median, band: middle half")
    return save(fig, out, "shares.png")


def plot_levels(records, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    end = round_time(records)
    bins = [i * 5.0 for i in range(int(math.ceil(end / 5.0)) + 1)]
    colours = {2: "tab:green", 3: "tab:purple", 4: "tab:red"}
    for level in (2, 3, 4):
        times = [e["time"] for r in records for e in r["levelUps"] if e["level"] == level]
        matches = sum(1 for r in records if any(e["level"] == level for e in r["levelUps"]))
        label = f"level {level}: {len(times)} times in {matches} of {len(records)} matches"
        if times:
            ax.hist(times, bins=bins, histtype="step", linewidth=2, color=colours[level], label=label)
        else:
            ax.plot([], [], color=colours[level], label=label)
    ax.set_xlim(0, end)
    ax.set_xlabel("match time (s)")
    ax.set_ylabel("harvesters reaching it (all matches)")
    ax.set_title("When harvesters reach levels 2, 3 and 4")
    ax.legend()
    return save(fig, out, "levels.png")


def plot_causes(records, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    names = [label for _, label in CAUSES]
    user = [sum(1 for r in records for d in r["deaths"] if d["isPlayer"] and d["cause"] == c) for c, _ in CAUSES]
    rivals = [sum(1 for r in records for d in r["deaths"] if not d["isPlayer"] and d["cause"] == c)
              for c, _ in CAUSES]
    ax.bar(names, rivals, color="tab:gray", label="rivals")
    ax.bar(names, user, bottom=rivals, color="tab:blue", label="the user")
    for i, (r, u) in enumerate(zip(rivals, user)):
        ax.text(i, r + u, str(r + u), ha="center", va="bottom")
    ax.set_ylabel("deaths (all matches)")
    ax.set_title("Deaths by cause")
    ax.legend()
    return save(fig, out, "causes.png")


PICTURES = [
    (plot_survival, "The user's survival: the fraction of users still alive against match time, "
                    "with the autopilot and with no input."),
    (plot_first_death, "When the first harvester of a match dies."),
    (plot_places, "The user's place at the end of the match."),
    (plot_shares, "Share of the field over time of the players who finished 1st, 2nd and 3rd "
                  "(only matches still running at that time)."),
    (plot_levels, "When harvesters reach levels 2, 3 and 4."),
    (plot_causes, "Deaths by cause. Walls only push back, so none should be a wall's."),
]


def summary_html(summary):
    rows = []
    for t in summary.get("targets", []):
        state = "met" if t["met"] else "not met"
        rows.append(f'<tr class="{"met" if t["met"] else "missed"}"><td>{html.escape(t["name"])}</td>'
                    f'<td>{html.escape(t["figure"])}</td><td>{html.escape(t["target"])}</td><td>{state}</td></tr>')
    failed = summary.get("failed", 0)
    note = f'<p class="missed">{failed} matches failed and are left out.</p>' if failed else ""
    return ('<table><tr><th>target</th><th>figure</th><th>wanted</th><th></th></tr>'
            + "".join(rows) + "</table>" + note)


def write_report(records, summary, out):
    good = [r for r in records if "error" not in r]
    if not good:
        raise BadRecords("no match record without an error: nothing to draw")
    figures = []
    for draw, caption in PICTURES:
        figures.append(f'<figure><img src="{draw(good, out)}" alt="{html.escape(caption)}">'
                       f"<figcaption>{html.escape(caption)}</figcaption></figure>")
    run = summary.get("run", {})
    levels = ", ".join(run.get("levels", []))
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Balancing report</title>
<style>
body {{ font-family: sans-serif; max-width: 1150px; margin: 1em auto; }}
table {{ border-collapse: collapse; }} td, th {{ padding: 2px 10px; text-align: left; }}
tr.met td:last-child {{ color: green; }} tr.missed td:last-child, p.missed {{ color: #b00; }}
figure {{ margin: 1.5em 0; }} figcaption {{ color: #444; }}
</style></head><body>
<h1>Balancing report</h1>
<p>{len(good)} matches: {run.get("matchesPerLevel", "?")} seeds from {run.get("firstSeed", "?")} per level and mode
on {html.escape(levels)}{"" if not run.get("duration") else f", {run['duration']} s each"}.</p>
{summary_html(summary)}
{"".join(figures)}
</body></html>
"""
    with open(os.path.join(out, "index.html.tmp"), "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(os.path.join(out, "index.html.tmp"), os.path.join(out, "index.html"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--records", required=True)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        records = load_records(args.records)
        with open(args.summary, encoding="utf-8") as f:
            summary = json.load(f)
        os.makedirs(args.out, exist_ok=True)
        write_report(records, summary, args.out)
    except (OSError, BadRecords, json.JSONDecodeError) as e:
        print(f"plot.py: {e}", file=sys.stderr)
        return 1
    except KeyError as e:
        print(f"plot.py: {args.records}: a record lacks the key {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
