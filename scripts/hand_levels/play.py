"""Plays hand-made levels as a player would, through scenario scripts:

- follow-hint right after the level opens must win;
- a straight drag at the prize at once, at three speeds, must not;
- a straight drag after waiting must not, unless the level is listed as a timing level.

    python3 scripts/hand_levels/play.py 41-60 [--timing 47,52] [-j 4]

Prints one line per level and failing check; exit 1 on any failure.
"""
import argparse
import concurrent.futures as cf
import os
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
YOINK = os.path.join(ROOT, "build", "release", "yoink")

OPEN = """profile fresh
remote BonusLevels 0
pref FirstOpenKey 0
pref LastLevelKey {n}
pref CurrentLevelKey {n}
pref DailyRewardClaimedKey 1
boot
consent accept
await 3 screen Home
click PLAY
await 3 screen GamePlay
await 2 inactive FadeScreen
expect value GameController.currentLevelID {n}
"""
TRIES = {
    "hint": "follow-hint\nawait 25 screen WinPopup\n",
    "straight fast": "press-on Hand\nmove-to target 0.25\nrelease\nawait 12 screen WinPopup\n",
    "straight": "press-on Hand\nmove-to target 0.8\nrelease\nawait 12 screen WinPopup\n",
    "straight slow": "press-on Hand\nmove-to target 2.5\nrelease\nawait 12 screen WinPopup\n",
    "wait 2.5, straight": "wait 2.5\npress-on Hand\nmove-to target 0.5\nrelease\nawait 12 screen WinPopup\n",
    "wait 5, straight": "wait 5\npress-on Hand\nmove-to target 0.5\nrelease\nawait 12 screen WinPopup\n",
}


def won(n, how):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(OPEN.format(n=n) + TRIES[how])
        path = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    r = subprocess.run([YOINK, "--headless", "--script", path], capture_output=True, text=True, env=env, timeout=300)
    os.unlink(path)
    return r.returncode == 0, (r.stdout + r.stderr).strip().splitlines()[-1:] if r.returncode else []


def levels(ranges):
    out = []
    for part in ranges.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("levels")
    ap.add_argument("--timing", default="")
    ap.add_argument("-j", type=int, default=4)
    args = ap.parse_args()
    timing = set(levels(args.timing)) if args.timing else set()
    jobs = {}
    with cf.ThreadPoolExecutor(args.j) as ex:
        for n in levels(args.levels):
            for how in TRIES:
                if n in timing and how.startswith("wait"):
                    continue
                jobs[(n, how)] = ex.submit(won, n, how)
    failures = 0
    for n in levels(args.levels):
        bad = []
        for how in TRIES:
            if (n, how) not in jobs:
                continue
            ok, tail = jobs[(n, how)].result()
            if how == "hint" and not ok:
                bad.append(f"hint does not win ({' '.join(tail)})")
            elif how != "hint" and ok:
                bad.append(f"won by {how}")
        failures += bool(bad)
        print(f"lv{n}: " + ("ok" if not bad else "; ".join(bad)), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    raise SystemExit(main())
