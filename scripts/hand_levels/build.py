"""Writes the hand-made levels laid out in chapter*.py into content/Level/,
gives each a hint path with the level solver (unless the layout gives one),
and checks its pictures.

    python3 scripts/hand_levels/build.py 41-60 [--no-solve]

The level files are the source of truth once written: edit them like any
hand-made level. This script is how they were first laid out; rerunning it
overwrites the file with the layout here.
"""
import argparse
import importlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
import layout  # noqa: E402
from play import levels  # noqa: E402

CHAPTERS = ["chapter1", "chapter2", "chapter3"]


def layouts():
    out = {}
    for c in CHAPTERS:
        try:
            m = importlib.import_module(c)
        except ModuleNotFoundError:
            continue
        out.update(m.LEVELS)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("levels")
    ap.add_argument("--no-solve", action="store_true")
    args = ap.parse_args()
    all_layouts = layouts()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    rc = 0
    for n in levels(args.levels):
        if n not in all_layouts:
            continue
        scene = all_layouts[n]()
        path = os.path.join(ROOT, "content", "Level", f"lv{n}.json")
        with open(path, "w") as f:
            json.dump(scene.to_json(), f, indent=1)
            f.write("\n")
        note = "hint by hand"
        if scene.hint is None and not args.no_solve:
            r = subprocess.run([os.path.join(ROOT, "build", "release", "level_gen"), "solve", path, "--write"],
                               capture_output=True, text=True, env=env)
            note = (r.stdout.strip().splitlines() or ["?"])[-1] if r.returncode == 0 else "NOT SOLVED " + (r.stdout + r.stderr).strip()[-200:]
            if r.returncode:
                rc = 1
        problems = layout.check(path) + layout.hint_loops(path)
        print(f"lv{n}: {note}" + "".join(f"\n    {p}" for p in problems), flush=True)
    return rc


if __name__ == "__main__":
    raise SystemExit(main())
