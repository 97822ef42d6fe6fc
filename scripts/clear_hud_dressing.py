#!/usr/bin/env python3
"""Moves a level's dressing out from under the in-level HUD.

The band levels of the first series put their character and its wish bubble
high up (the bubble at y 6.3 and more, under the bonus bar) and some of their
kits' shelves along the top edge (behind the "LEVEL n" title). This lays the
dressing out the way the recipe levels do: the character at the side (x 3.5), y 2.8
to 3.8, its bubble beside its head towards the middle or over it, the "oops" effect over it, and
no prop above y 6. When the pieces of the level stand in the way, the other
side and a few heights are tried, and a table that a piece is drawn over is
taken away. Only dressing moves; the play is the same.

Each candidate is checked with `level_gen check` (layout and play rules), and
the first one with no layout fault is written; a level where none is clear
keeps the candidate with the fewest faults, and is reported.

    python3 scripts/clear_hud_dressing.py 123,129,200-220 [--jobs 8] [--dry-run]
"""
import argparse
import concurrent.futures
import copy
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHARACTERS = ("Kid", "Cat", "Dog", "Bird")
TOP_PROP_Y = 6.0  # props above this stand behind the level title


def resource_of(level):
    """The level file the old numbering plays for a level number."""
    return level if level <= 400 else level + 19


def parse_levels(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def layout_faults(level_gen, content, doc, level):
    """Runs the validator's checks on a candidate; returns (layout, other) fault lines."""
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, dir=os.environ.get("TMPDIR")) as f:
        json.dump(doc, f, indent=2)
        path = f.name
    try:
        run = subprocess.run([level_gen, "--content", content, "check", path, "--level", str(level)],
                             capture_output=True, text=True, timeout=300)
    finally:
        os.unlink(path)
    lines = [l for l in run.stdout.splitlines() if ":" in l and not l.endswith("faults")]
    layout = [l for l in lines if l.startswith("layout-")]
    return layout, [l for l in lines if not l.startswith("layout-")]


def without_table(doc):
    """The level without the table under its prize (a picture only: it has no collider)."""
    d = copy.deepcopy(doc)
    d["children"] = [c for c in d.get("children", []) if c.get("name") != "Table"]
    return d


def candidates(doc):
    """The level with its dressing laid out each way worth trying, best first."""
    children = doc.get("children", [])
    if not any(c.get("name") in CHARACTERS for c in children):
        return [without_table(doc)]
    hero = next((c for c in children if c.get("name") in CHARACTERS), None)
    if hero is None or "position" not in hero:
        return []
    side = 1.0 if hero["position"][0] >= 0 else -1.0
    out = []
    # The bubble beside the character's head towards the middle first (as the
    # hand-made levels hold it), then straight over it.
    spots = [(y, bubble) for y in (3.6, 3.4, 3.8, 3.1, 2.8) for bubble in ((2.2, 1.9), (3.3, 2.1))]
    for s in (side, -side):
        for y, (bubble_x, bubble_up) in spots:
            d = copy.deepcopy(doc)
            kids = d["children"]
            kids[:] = [c for c in kids
                       if not (c.get("name", "").startswith("Prop") and c.get("position", [0, 0])[1] > TOP_PROP_Y)]
            for c in kids:
                name = c.get("name")
                if name in CHARACTERS:
                    c["position"] = [round(s * 3.5, 2), y]
                    scale = c.get("scale")
                    if isinstance(scale, list) and scale:
                        # The character faces the middle of the scene.
                        scale[0] = -abs(scale[0]) if s > 0 else abs(scale[0])
                elif name == "Bubble":
                    c["position"] = [round(s * bubble_x, 2), round(y + bubble_up, 2)]
                elif name == "Oops":
                    c["position"] = [round(s * 3.5, 2), round(y + 2.0, 2)]
            out.append(d)
    return out


def redress(args, level):
    path = os.path.join(args.content, "Level", f"lv{resource_of(level)}.json")
    with open(path) as f:
        doc = json.load(f)
    before, play_before = layout_faults(args.level_gen, args.content, doc, level)
    if not before:
        return level, "clear already", 0
    best = None
    tries = candidates(doc)
    # A piece drawn over the table: the table goes, the pieces stay.
    if any("table Table" in f for f in before):
        tries = [without_table(c) for c in tries] + tries
    for cand in tries:
        layout, play = layout_faults(args.level_gen, args.content, cand, level)
        if len(play) > len(play_before):
            continue  # dressing must not change how the level plays
        if best is None or len(layout) < len(best[1]):
            best = (cand, layout)
        if not layout:
            break
    if best is None or len(best[1]) >= len(before):
        return level, f"kept: {len(before)} layout faults, no better dressing", len(before)
    if not args.dry_run:
        with open(path, "w") as f:
            f.write(json.dumps(best[0], indent=1, sort_keys=True) + "\n")
    return level, f"{len(before)} -> {len(best[1])} layout faults" + ("" if not best[1] else ": " + "; ".join(best[1])), len(best[1])


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("levels", help="level numbers, e.g. 101-120,130")
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--level-gen", default=os.path.join(ROOT, "build", "release", "level_gen"))
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--dry-run", action="store_true")
    args = p.parse_args()
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    left = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for level, what, faults in pool.map(lambda n: redress(args, n), parse_levels(args.levels)):
            print(f"level {level}: {what}", flush=True)
            left += faults
    print(f"{left} layout faults left")
    return 0 if left == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
