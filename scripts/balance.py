#!/usr/bin/python3
"""The bot as playtester: plays bot runs over a range of levels at several skills and writes a
static HTML report with plots.

    scripts/dev balance [--levels 1-30] [--skills idle,0.3,0.7,1] [--runs 6] [--jobs N]
                        [--out build/balance] [--compare OLD/report.json]

Every run starts from a fresh saved state set to its level and plays that one level out (won, or
lost without a continue), or is cut at --seconds of game time ("timeout"). The skill "idle" is a
player who presses "start" and then does nothing. Everything in the report comes from the runs'
event logs (see the README's event log format), so a log from any other run can be read the same
way (`summarise_log`).
"""
import argparse
import concurrent.futures
import html
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
APPLICATION_ID = 0x504C4E4B  # the preference store's mark in the SQLite header ("PLNK")
SCHEMA_VERSION = 1
IDLE = "idle"


# ---------------------------------------------------------------------------------------------
# Reading one run's event log


def price_bands(path=ROOT / "content/data/price_bands.json"):
    with open(path) as f:
        return [(b["name"], b["priceMin"], b["priceMax"]) for b in json.load(f)["bands"]]


def band_of(price, bands):
    for name, lo, hi in bands:
        if lo <= price < hi:
            return name
    return bands[-1][0]


def summarise_log(lines, bands):
    """One level's run from its event log lines: what the report counts.

    outcome: "won", "lost" or "timeout" (the run ended with the level still in play);
    cause (lost only): "obstacle" (the last life went on an obstacle) or "camera" (a watching
    camera's sight, with lives left);
    seconds: from "start" to the finish or the fail (or the log's end);
    budgetSeconds: from "start" to the first moment the money spent reached the budget (None if
    never); failProgress: the level's progress when it was lost; money: (seconds, spent) points;
    items: landed items per price band; livesLost: obstacles touched; continues.
    """
    events = [json.loads(line) for line in lines if line.strip()]
    run = {"level": None, "outcome": "timeout", "cause": None, "seconds": 0.0, "budgetSeconds": None,
           "failProgress": None, "money": [], "items": {name: 0 for name, _, _ in bands},
           "livesLost": 0, "continues": 0, "budget": None}
    start = None
    spent = 0
    progress = 0.0
    last_life_lost = None  # (t, lives held before the loss)
    end_t = 0.0
    for e in events:
        kind, t = e["event"], e["t"]
        end_t = t
        if kind == "start" and start is None:
            start = t
            run["level"] = e["level"]
            run["budget"] = e["budget"]
        if start is None:
            continue
        if kind == "moneySpend":
            if e["spent"] > spent:
                run["items"][band_of(e["spent"] - spent, bands)] += 1
            spent = e["spent"]
            run["money"].append((round(t - start, 3), spent))
            if run["budgetSeconds"] is None and run["budget"] and spent >= run["budget"]:
                run["budgetSeconds"] = round(t - start, 3)
        elif kind == "progress":
            progress = e["progress"]
        elif kind == "lifeLost":
            run["livesLost"] += 1
            last_life_lost = (t, e["lives"])
        elif kind == "continue":
            run["continues"] += 1
            run["outcome"], run["cause"], run["failProgress"] = "timeout", None, None
        elif kind == "fail":
            run["outcome"] = "lost"
            run["failProgress"] = progress
            # The last life went on an obstacle in this very frame (or the one before: the fail may
            # come a step after the contact); otherwise a watching camera saw the hand.
            obstacle = last_life_lost and last_life_lost[1] <= 1 and t - last_life_lost[0] <= 2.5 / 60
            run["cause"] = "obstacle" if obstacle else "camera"
            run["seconds"] = round(t - start, 3)
        elif kind == "finish":
            run["outcome"], run["cause"], run["failProgress"] = "won", None, None
            run["seconds"] = round(t - start, 3)
            break
    if run["outcome"] == "timeout" and start is not None:
        run["seconds"] = round(end_t - start, 3)
    return run


# ---------------------------------------------------------------------------------------------
# Playing the runs


def seed_store(data_dir, level):
    """A fresh saved state whose next level is `level`, in the store's own format."""
    db = sqlite3.connect(data_dir / "prefs.db")
    db.execute(f"PRAGMA application_id = {APPLICATION_ID}")
    db.execute(f"PRAGMA user_version = {SCHEMA_VERSION}")
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID")
    db.execute("INSERT INTO preferences (key, value) VALUES ('gameplay.level', ?)", (level,))
    db.commit()
    db.close()


def play(game, level, skill, seed, seconds, bands):
    with tempfile.TemporaryDirectory(prefix="plinkora-balance-") as tmp:
        tmp = Path(tmp)
        data = tmp / "data"
        data.mkdir()
        seed_store(data, level)
        events = tmp / "events.jsonl"
        cmd = [str(game), "--headless", "--levels", "1", "--seconds", str(seconds), "--seed", str(seed),
               "--data-dir", str(data), "--events", str(events), "--log-level", "error"]
        if skill == IDLE:
            script = tmp / "idle.txt"
            script.write_text("# press start, then do nothing\n1.0 button start\n")
            cmd += ["--script", str(script)]
        else:
            cmd += ["--bot", str(skill)]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited {done.returncode}: {done.stderr.strip()}")
        with open(events) as f:
            run = summarise_log(f, bands)
    run.update(level=level, skill=str(skill), seed=seed)
    return run


def progress_bar(done, total, width=40):
    """A bar on standard error: redrawn in place on a terminal, a line per tenth otherwise."""
    if sys.stderr.isatty():
        filled = width * done // total
        sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} runs")
        if done == total:
            sys.stderr.write("\n")
    elif done == total or (10 * done // total) != (10 * (done - 1) // total):
        sys.stderr.write(f"{done}/{total} runs\n")
    sys.stderr.flush()


def play_all(game, levels, skills, runs, seconds, jobs):
    bands = price_bands()
    work = [(lv, sk, 1000 * lv + r) for lv in levels for sk in skills for r in range(runs)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play, game, lv, sk, seed, seconds, bands) for lv, sk, seed in work]
        progress_bar(0, len(work))
        for i, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            results.append(fut.result())
            progress_bar(i, len(work))
    results.sort(key=lambda r: (r["level"], r["skill"], r["seed"]))
    return results


# ---------------------------------------------------------------------------------------------
# Figures


def aggregate(runs):
    """Per skill, per level: the figures the page shows and a later report compares against."""
    table = {}
    for r in runs:
        cell = table.setdefault(r["skill"], {}).setdefault(str(r["level"]), {
            "runs": 0, "won": 0, "obstacle": 0, "camera": 0, "timeout": 0, "livesLost": 0,
            "wonSeconds": [], "budgetSeconds": [], "failProgress": []})
        cell["runs"] += 1
        cell["livesLost"] += r["livesLost"]
        if r["outcome"] == "won":
            cell["won"] += 1
            cell["wonSeconds"].append(r["seconds"])
        elif r["outcome"] == "lost":
            cell[r["cause"]] += 1
            cell["failProgress"].append(r["failProgress"])
        else:
            cell["timeout"] += 1
        if r["budgetSeconds"] is not None:
            cell["budgetSeconds"].append(r["budgetSeconds"])
    for levels in table.values():
        for cell in levels.values():
            cell["winRate"] = cell["won"] / cell["runs"]
            cell["meanWonSeconds"] = mean(cell["wonSeconds"])
            cell["meanBudgetSeconds"] = mean(cell["budgetSeconds"])
    return table


def mean(xs):
    return sum(xs) / len(xs) if xs else None


def skill_order(skills):
    return sorted(skills, key=lambda s: -1.0 if s == IDLE else float(s))


def plot_all(runs, table, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    skills = skill_order(table)
    levels = sorted({r["level"] for r in runs})
    figures = []

    def save(fig, name, caption):
        fig.tight_layout()
        fig.savefig(out / name, dpi=90)
        plt.close(fig)
        figures.append((name, caption))

    def per_level(key):
        return {s: [table[s].get(str(lv), {}).get(key) for lv in levels] for s in skills}

    def nan(xs):  # a level a skill did not play, or a figure it has none of, is a gap in the line
        return [x if x is not None else float("nan") for x in xs]

    fig, ax = plt.subplots(figsize=(9, 4))
    for s, rates in per_level("winRate").items():
        ax.plot(levels, nan(rates), marker="o", label=f"skill {s}")
    ax.set(xlabel="level", ylabel="win rate", ylim=(-0.05, 1.05), title="Levels won")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "win_rate.png", "Win rate per level and skill.")

    fig, ax = plt.subplots(figsize=(9, 4))
    for s, secs in per_level("meanBudgetSeconds").items():
        ax.plot(levels, nan(secs), marker="o", label=f"skill {s}")
    ax.axhspan(40, 80, color="green", alpha=0.08, label="aim: 40-80 s")
    ax.set(xlabel="level", ylabel="seconds", title="Seconds to spend the budget (runs that spent it)")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "budget_seconds.png", "Mean seconds from the start to the budget spent.")

    top = skills[-1]
    fig, ax = plt.subplots(figsize=(9, 4))
    cmap = plt.get_cmap("viridis")
    for r in runs:
        if r["skill"] == top and r["money"]:
            xs, ys = zip(*r["money"])
            ax.plot(xs, [y / r["budget"] for y in ys], color=cmap((r["level"] - levels[0]) / max(1, levels[-1] - levels[0])),
                    alpha=0.5, lw=1)
    ax.set(xlabel="seconds since start", ylabel="money spent / budget", title=f"Money over time (skill {top}; colour: level)")
    ax.grid(alpha=0.3)
    save(fig, "money_over_time.png", "Money spent over time, as a share of the budget.")

    fig, ax = plt.subplots(figsize=(9, 4))
    lost, played = per_level("livesLost"), per_level("runs")
    for s in skills:
        ax.plot(levels, nan([a / b if b else None for a, b in zip(lost[s], played[s])]), marker="o", label=f"skill {s}")
    ax.set(xlabel="level", ylabel="lives lost per run", title="Lives lost")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "lives_lost.png", "Obstacles touched per run.")

    fig, axes = plt.subplots(1, len(skills), figsize=(4 * len(skills), 3.6), sharey=True, squeeze=False)
    for ax, s in zip(axes[0], skills):
        bottom = [0] * len(levels)
        for cause, colour in (("obstacle", "#D55E00"), ("camera", "#0072B2"), ("timeout", "#999999")):
            vals = [table[s].get(str(lv), {}).get(cause, 0) for lv in levels]
            ax.bar(levels, vals, bottom=bottom, color=colour, label=cause)
            bottom = [b + v for b, v in zip(bottom, vals)]
        ax.set(title=f"skill {s}", xlabel="level")
    axes[0][0].set_ylabel("runs not won")
    axes[0][0].legend()
    save(fig, "fail_causes.png", "Runs not won, by cause.")

    bands = list(runs[0]["items"]) if runs else []  # the bands the logs were read with
    fig, ax = plt.subplots(figsize=(9, 4))
    bottom = [0] * len(levels)
    for band in bands:
        vals = []
        for lv in levels:
            rs = [r for r in runs if r["skill"] == top and r["level"] == lv]
            vals.append(sum(r["items"][band] for r in rs) / max(1, len(rs)))
        ax.bar(levels, vals, bottom=bottom, label=band)
        bottom = [b + v for b, v in zip(bottom, vals)]
    ax.set(xlabel="level", ylabel="items landed per run", title=f"Items knocked off by price band (skill {top})")
    ax.legend()
    save(fig, "items_by_band.png", "Landed items per run, by price band.")

    fig, ax = plt.subplots(figsize=(9, 4))
    for s in skills:
        pts = [(r["level"], r["failProgress"]) for r in runs if r["skill"] == s and r["outcome"] == "lost"]
        if pts:
            xs, ys = zip(*pts)
            ax.scatter(xs, ys, alpha=0.6, label=f"skill {s}")
    ax.set(xlabel="level", ylabel="progress at the fail", ylim=(-0.05, 1.05), title="Where on the track the fails happen")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "fail_places.png", "The level's progress (money spent over budget) when it was lost.")
    return figures


# ---------------------------------------------------------------------------------------------
# The page


def compare_summary(table, old):
    """One paragraph: what changed since the report `old` (its aggregated table)."""
    parts = []
    for s in skill_order(table):
        if s not in old:
            continue
        common = sorted(set(table[s]) & set(old[s]), key=int)
        if not common:
            continue
        now = sum(table[s][lv]["won"] for lv in common) / sum(table[s][lv]["runs"] for lv in common)
        was = sum(old[s][lv]["won"] for lv in common) / sum(old[s][lv]["runs"] for lv in common)
        moved = [(int(lv), old[s][lv]["winRate"], table[s][lv]["winRate"]) for lv in common
                 if abs(table[s][lv]["winRate"] - old[s][lv]["winRate"]) >= 0.34]
        text = f"at skill {s} the win rate over levels {common[0]}-{common[-1]} went from {was:.0%} to {now:.0%}"
        if moved:
            text += " (" + ", ".join(f"level {lv}: {a:.0%} to {b:.0%}" for lv, a, b in moved[:6]) + ")"
        parts.append(text)
    if not parts:
        return "The earlier report shares no skill and level with this one."
    return "Since the earlier report, " + "; ".join(parts) + "."


def overview(table):
    parts = []
    for s in skill_order(table):
        levels = sorted(table[s], key=int)
        won = sum(table[s][lv]["won"] for lv in levels)
        runs = sum(table[s][lv]["runs"] for lv in levels)
        first_loss = next((lv for lv in levels if table[s][lv]["winRate"] < 0.5), None)
        text = f"skill {s} won {won} of {runs} runs"
        if first_loss:
            text += f", first below half at level {first_loss}"
        parts.append(text)
    return "; ".join(parts) + "."


def write_page(out, table, figures, args, comparison):
    skills = skill_order(table)
    levels = sorted({int(lv) for s in table for lv in table[s]})
    rows = []
    for lv in levels:
        cells = []
        for s in skills:
            c = table[s].get(str(lv))
            if not c:
                cells.append("<td></td>")
                continue
            secs = f"{c['meanWonSeconds']:.0f} s" if c["meanWonSeconds"] is not None else "-"
            cells.append(f"<td>{c['won']}/{c['runs']} &middot; {secs}</td>")
        rows.append(f"<tr><th>{lv}</th>{''.join(cells)}</tr>")
    head = "".join(f"<th>skill {html.escape(s)}</th>" for s in skills)
    summary = html.escape(comparison) if comparison else "No earlier report was given to compare with."
    imgs = "\n".join(f'<figure><img src="{n}" alt="{html.escape(c)}"><figcaption>{html.escape(c)}</figcaption></figure>'
                     for n, c in figures)
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Plinkora balance report</title>
<style>body{{font-family:sans-serif;max-width:1000px;margin:2em auto;color:#222}}
table{{border-collapse:collapse}}td,th{{border:1px solid #ccc;padding:2px 8px;text-align:right}}
figure{{margin:1.5em 0}}img{{max-width:100%}}</style></head><body>
<h1>Balance report</h1>
<p>{summary}</p>
<p>{html.escape(overview(table))} Levels {levels[0]}-{levels[-1]}, {args.runs} runs per level and skill,
cut at {args.seconds:g} s of game time; "idle" presses start and does nothing else.</p>
<h2>Wins and mean seconds of the won runs</h2>
<table><tr><th>level</th>{head}</tr>{''.join(rows)}</table>
{imgs}
</body></html>
"""
    (out / "index.html").write_text(page)


def parse_levels(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--levels", default="1-30", help="a level or a range, e.g. 1-30")
    p.add_argument("--skills", default="idle,0.3,0.7,1", help="comma-separated skills (0..1, or idle)")
    p.add_argument("--runs", type=int, default=6, help="runs per level and skill")
    p.add_argument("--seconds", type=float, default=240.0, help="game seconds before a run is cut")
    p.add_argument("--jobs", type=int, default=os.cpu_count(), help="runs played at once")
    p.add_argument("--out", default=str(ROOT / "build/balance"), help="folder of the report")
    p.add_argument("--compare", help="an earlier report's report.json to summarise the changes against")
    p.add_argument("--game", default=str(ROOT / "build/default/app/plinkora"), help="the game executable")
    args = p.parse_args(argv)

    skills = [s.strip() for s in args.skills.split(",") if s.strip()]
    for s in skills:
        if s != IDLE and not 0.0 <= float(s) <= 1.0:
            p.error(f"skill {s} is not idle or within 0..1")
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    old = None
    if args.compare:  # read before anything is written: it may be this folder's own last report
        with open(args.compare) as f:
            old = json.load(f)["table"]
    runs = play_all(args.game, parse_levels(args.levels), skills, args.runs, args.seconds, args.jobs)
    table = aggregate(runs)
    figures = plot_all(runs, table, out)
    comparison = compare_summary(table, old) if old else None
    write_page(out, table, figures, args, comparison)
    with open(out / "report.json", "w") as f:
        json.dump({"table": table, "runs": runs}, f)
    print(f"report: {out / 'index.html'}")
    print(overview(table))
    if comparison:
        print(comparison)


if __name__ == "__main__":
    main()
