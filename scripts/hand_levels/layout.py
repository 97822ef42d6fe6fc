"""Checks the pictures of level files: no piece's picture on another's, none
under the in-level HUD (title, buttons, bonus bar), none in the title's row.

    python3 scripts/hand_levels/layout.py content/Level/lv41.json ...

Boxes come from each sprite's SVG size (100 px a unit), pivot, and the
object's position, rotation and scale, through nested prefabs. Boxes are
shrunk a little before comparing, since most pictures are round.
"""
import copy
import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

# Backgrounds, beams and effects that are meant to lie under or over other pictures.
NOT_PIECES = {"bg_home", "bg_garden", "bg_night", "bg_workshop", "water", "road", "light_beam", "sight_beam",
              "laser_beam", "glow", "smoke", "snow", "confetti", "oops", "sparkle", "blast", "anchor_spot", "rail"}
# HUD rectangles in world units (x0, y0, x1, y1); the hint and skip buttons rise on tall screens.
HUD = {"title": (-3.2, 7.85, 3.2, 9.6), "back button": (-5.4, 7.7, -3.5, 9.6), "shop button": (3.5, 7.7, 5.4, 9.6),
       "bonus bar": (-2.6, 6.65, 2.6, 7.55), "daily reward button": (3.6, 5.9, 5.0, 7.3),
       "hint button": (-5.4, -9.6, -3.2, -5.85), "skip button": (3.2, -9.6, 5.4, -5.85),
       "anchor button": (-0.9, -9.6, 0.9, -7.2)}
_svg_cache = {}


def svg_box(sprite):
    if sprite not in _svg_cache:
        txt = open(os.path.join(CONTENT, sprite + ".svg")).read(600)
        w = float(re.search(r'width="([\d.]+)"', txt).group(1)) / 100
        h = float(re.search(r'height="([\d.]+)"', txt).group(1)) / 100
        m = re.search(r'data-pivot="([\d.]+) ([\d.]+)"', txt)
        px, py = (float(m.group(1)), float(m.group(2))) if m else (0.5, 0.5)
        _svg_cache[sprite] = (w, h, px, py)
    return _svg_cache[sprite]


def load_prefab(path):
    return json.load(open(os.path.join(CONTENT, path + ".json")))


def apply_overrides(obj, overrides):
    for path, comps in (overrides or {}).items():
        node = obj
        for part in [p for p in path.split("/") if p]:
            node = next((c for c in node.get("children", []) if c.get("name") == part), None)
            if node is None:
                break
        if node is None:
            continue
        for ctype, fields in comps.items():
            for c in node.get("components", []):
                if c.get("type") == ctype:
                    c.update(fields)


def expand(o):
    if "prefab" in o:
        p = copy.deepcopy(load_prefab(o["prefab"]))
        apply_overrides(p, o.get("overrides"))
        for k in ("name", "position", "rotation", "scale", "active"):
            if k in o:
                p[k] = o[k]
        o = p
    o = dict(o)
    o["children"] = [expand(c) for c in o.get("children", [])]
    return o


def compose(parent, o):
    px, py, prot, psx, psy = parent
    x, y = (o.get("position") or [0, 0])[:2]
    s = o.get("scale", 1)
    sx, sy = (s, s) if isinstance(s, (int, float)) else (s[0], s[1])
    r = math.radians(prot)
    wx = px + (x * psx) * math.cos(r) - (y * psy) * math.sin(r)
    wy = py + (x * psx) * math.sin(r) + (y * psy) * math.cos(r)
    return (wx, wy, prot + o.get("rotation", 0), psx * sx, psy * sy)


def sprites(o, t=(0, 0, 0, 1, 1), out=None, top=None):
    out = [] if out is None else out
    if o.get("active", True) is False:
        return out
    t = compose(t, o)
    top = top or o.get("name")
    for c in o.get("components", []):
        if c.get("type") == "SpriteRenderer" and c.get("sprite") and t[3] != 0 and t[4] != 0:
            w, h, pvx, pvy = svg_box(c["sprite"])
            corners = []
            for ux, uy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                lx, ly = (ux - pvx) * w * t[3], (uy - pvy) * h * t[4]
                r = math.radians(t[2])
                corners.append((t[0] + lx * math.cos(r) - ly * math.sin(r), t[1] + lx * math.sin(r) + ly * math.cos(r)))
            xs, ys = [p[0] for p in corners], [p[1] for p in corners]
            out.append((top, os.path.basename(c["sprite"]), (min(xs), min(ys), max(xs), max(ys))))
    for ch in o.get("children", []):
        sprites(ch, t, out, top)
    return out


def shrink(b, f=0.14):
    dx, dy = (b[2] - b[0]) * f, (b[3] - b[1]) * f
    return (b[0] + dx, b[1] + dy, b[2] - dx, b[3] - dy)


def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check(path):
    level = json.load(open(path))
    pics = []
    for child in level["children"]:
        if child.get("name") in ("Backdrop", "Cheer", "Oops", "Grr", "Hint"):
            continue
        pics += sprites(expand(child))
    problems = []
    pieces = [p for p in pics if p[1] not in NOT_PIECES]
    for i, a in enumerate(pieces):
        for b in pieces[i + 1:]:
            if a[0] == b[0]:
                continue
            pair = {a[1], b[1]}
            if "table" in pair and a[0] == "target" or b[0] == "target" and "table" in pair:
                continue  # the prize stands on its table
            if meets(shrink(a[2]), shrink(b[2])):
                problems.append(f"{a[0]} ({a[1]}) overlaps {b[0]} ({b[1]})")
    for p in pics:
        if p[1] in ("bg_home", "bg_garden", "bg_night", "bg_workshop"):
            continue
        if p[0] == "HandRig":
            continue
        for hud, r in HUD.items():
            if meets(shrink(p[2], 0.05), r):
                problems.append(f"{p[0]} ({p[1]}) under the HUD's {hud}")
    return problems


def hint_loops(path):
    """Posts the hint path goes fully round (turning 360 degrees or more about the post)."""
    level = json.load(open(path))
    hint = next(c for c in level["children"] if c.get("name") == "Hint")
    pts = [tuple(p["position"][:2]) for p in hint["children"]]
    out = []
    for child in level["children"]:
        if child.get("prefab") != "Prefabs/Objects/Post":
            continue
        cx, cy = child["position"][:2]
        total = 0.0
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            a1 = math.atan2(ay - cy, ax - cx)
            a2 = math.atan2(by - cy, bx - cx)
            d = (a2 - a1 + math.pi) % (2 * math.pi) - math.pi
            total += d
        if abs(total) >= 2 * math.pi - 0.2:
            out.append(f"hint path goes round {child['name']} ({math.degrees(total):.0f} degrees)")
    return out


if __name__ == "__main__":
    bad = 0
    for f in sys.argv[1:]:
        for p in check(f):
            print(f"{os.path.basename(f)}: {p}")
            bad += 1
        for p in hint_loops(f):
            print(f"{os.path.basename(f)}: {p}")
            bad += 1
    sys.exit(1 if bad else 0)

