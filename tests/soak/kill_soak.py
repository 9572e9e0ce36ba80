#!/usr/bin/env python3
"""Crash safety of the prefs store: the real game plays replayed levels and is killed with
SIGKILL at a random instant. After every kill the database must open (in SQLite and in the
game), pass SQLite's integrity check, and keep everything saved before the kill: the book
balance never drops below what the database held before that run, unlocked levels stay
unlocked, and every record still parses.

  tests/soak/kill_soak.py --zolbar build/zolbar --kills 50
Prints each failure with the kill that caused it; exits non-zero when there is one.
Independent chains of runs (each with its own database) share the kills across --jobs."""

import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# What a run plays: the scene (None: the game's first screen), its replay and enough frames to
# finish it. The fresh-install run walks the menus into level 1; the others play levels.
RUNS = [
    (None, "tests/replays/fresh-install-to-level1.jsonl", 1500),
    ("1", "tests/replays/level1-finish.jsonl", 2600),
    ("1", "tests/replays/level1-pit.jsonl", 900),
    ("2", "tests/replays/level2-finish.jsonl", 2600),
    ("3", "tests/replays/level3-finish.jsonl", 2600),
    ("4", "tests/replays/level4-finish.jsonl", 2600),
    ("5", "tests/replays/level5-finish.jsonl", 2600),
    ("6", "tests/replays/level6-hazards.jsonl", 2600),
    ("7", "tests/replays/level7-finish.jsonl", 2600),
    ("8", "tests/replays/level8-finish.jsonl", 2600),
]
RECORD_KEYS = re.compile(r"^(StoreData|GameSettings|EndlessData|Mission\d+)$")
UNLOCK_KEYS = re.compile(r"^Level\d+$")


def game_command(zolbar, db, run, seed):
    scene, replay, frames = run
    command = [zolbar, "--headless", "--frames", str(frames), "--prefs", db, "--seed", str(seed),
               "--input", os.path.join(ROOT, replay)]
    return command + (["--scene", scene] if scene else [])


def check_database(zolbar, db):
    """The store's values as the game reads them, or raises with what is wrong."""
    con = sqlite3.connect(db, timeout=5)
    try:
        result = con.execute("PRAGMA integrity_check").fetchall()
    finally:
        con.close()
    if result != [("ok",)]:
        raise AssertionError(f"integrity check: {result}")
    dump = subprocess.run([zolbar, "--prefs", db, "prefs", "dump"], capture_output=True,
                          text=True, timeout=30)
    if dump.returncode != 0:
        raise AssertionError(f"prefs dump exits {dump.returncode}: {dump.stderr.strip()}")
    values = json.loads(dump.stdout)
    for key, value in values.items():
        if RECORD_KEYS.match(key):
            if not isinstance(value, str):
                raise AssertionError(f"record {key} is not text: {value!r}")
            json.loads(value)  # raises on a torn record
    return values


def chain(zolbar, kills, seed, duration):
    """One database, `kills` runs each killed at a random instant; returns failure lines."""
    rng = random.Random(seed)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zolbar-soak-") as tmp:
        db = os.path.join(tmp, "prefs.sqlite")
        books, unlocked = 0, set()
        for k in range(kills):
            run = RUNS[k % len(RUNS)]
            # Up to a little past the run's end: most kills land mid-run, some runs finish.
            delay = rng.uniform(0, duration[run] * 1.2)
            game = subprocess.Popen(game_command(zolbar, db, run, rng.randrange(1 << 30)),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(delay)
            game.send_signal(signal.SIGKILL)
            game.wait()
            what = f"chain {seed} kill {k} ({os.path.basename(run[1])} after {delay * 1000:.0f} ms)"
            try:
                values = check_database(zolbar, db)
            except (AssertionError, json.JSONDecodeError, sqlite3.Error,
                    subprocess.TimeoutExpired) as e:
                failures.append(f"{what}: {e}")
                # Start over so that one damaged file does not repeat as every later failure.
                for f in (db, db + "-wal", db + "-shm"):
                    if os.path.exists(f):
                        os.remove(f)
                books, unlocked = 0, set()
                continue
            now = values.get("TotalBooks", 0)
            if not isinstance(now, int) or now < books:
                failures.append(f"{what}: TotalBooks {now!r} after {books}")
            lost = sorted(k for k in unlocked if values.get(k) != 1)
            if lost:
                failures.append(f"{what}: unlocks reverted: {', '.join(lost)}")
            # What this database holds now is the next run's floor: a loss counts once.
            books = now if isinstance(now, int) else 0
            unlocked = {k for k, v in values.items() if UNLOCK_KEYS.match(k) and v == 1}
    return failures


def run_durations(zolbar):
    """How long each run takes here when nobody kills it."""
    out = {}
    with tempfile.TemporaryDirectory(prefix="zolbar-soak-") as tmp:
        for run in RUNS:
            t0 = time.monotonic()
            subprocess.run(game_command(zolbar, os.path.join(tmp, "p.sqlite"), run, 3),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            out[run] = time.monotonic() - t0
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--zolbar", default=os.path.join(ROOT, "build", "zolbar"))
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--jobs", type=int, default=min(5, os.cpu_count() or 1))
    ap.add_argument("--seed", type=int, default=int(time.time()))
    args = ap.parse_args()
    os.chdir(ROOT)
    duration = run_durations(args.zolbar)
    jobs = max(1, min(args.jobs, args.kills))
    shares = [args.kills // jobs + (1 if i < args.kills % jobs else 0) for i in range(jobs)]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda i: chain(args.zolbar, shares[i], args.seed + i, duration),
                           range(jobs))
        failures = [f for r in results for f in r]
    for f in failures:
        print("FAILED", f)
    print(f"{args.kills} kills (seed {args.seed}): {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
