"""Pieces for laying out hand-made levels as level files.

A `Scene` collects the pieces of one level (posts, walls, traps, gadgets, the
prize, a character with its wish bubble) in world units and writes the same
level file shape as the hand-made levels 1-40: nested prefabs where a prefab
exists, plain objects copied from `pieces.json` (taken from levels 17-40)
where it does not. The hint path is left to `level_gen solve --write`, or is
given by hand with `hint=[...]`.
"""
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PIECES = json.load(open(os.path.join(HERE, "pieces.json")))

BACKDROPS = {"home": "bg_home", "garden": "bg_garden", "night": "bg_night", "workshop": "bg_workshop"}
TARGET_PREFABS = {"gem": "Target_Gem", "cake": "Target_Cake", "key": "Target_Key"}
ICONS = {"gem": "Sprites/Objects/gem", "cake": "Sprites/Objects/cake", "key": "Sprites/Objects/key",
         "cookie": "Sprites/Levels/cookie", "cherry": "Sprites/Levels/cherry"}
# The character's own win and lose animations.
CHARACTERS = {"kid": ("kid", "win", "lose"), "cat": ("cat", "win", "lose"),
              "dog": ("dogchar", "happy", "angry"), "bird": ("bird", "fly", "sad")}
# How far each character's picture reaches from its origin (x half-width, below, above), scale 1.
CHARACTER_BOXES = {"kid": (0.7, 0.2, 2.2), "cat": (0.8, 0.3, 1.5), "dog": (1.4, 0.6, 0.9), "bird": (0.6, 0.6, 0.6)}


def r2(v):
    return [round(float(v[0]), 2), round(float(v[1]), 2)]


class Scene:
    def __init__(self, number, backdrop):
        self.number = number
        self.items = []
        self.lc = {"type": "LevelContent", "ObjHint": "/Hint", "ShowWin": ["/Cheer"], "ShowOver": ["/Oops"]}
        self.names = {}
        self.hand = (0.0, -6.5)
        self.anchor = None
        self.hint = None
        self.oops = (3.6, 5.6)
        self.items.append({"name": "Backdrop", "position": [0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Levels/" + BACKDROPS[backdrop], "orderInLayer": 0,
             "sortingLayer": "Background"}, {"type": "ScaleScreen"}]})
        self.items.append(copy.deepcopy(PIECES["sound"]))

    # ---- naming -------------------------------------------------------
    def name(self, base):
        n = self.names.get(base, 0) + 1
        self.names[base] = n
        return base if n == 1 else f"{base}{n}"

    def prefab(self, prefab, base, pos, rotation=None, scale=None, overrides=None):
        o = {"prefab": prefab, "name": self.name(base), "position": r2(pos)}
        if rotation:
            o["rotation"] = rotation
        if scale is not None:
            o["scale"] = scale
        if overrides:
            o["overrides"] = overrides
        self.items.append(o)
        return o["name"]

    def plain(self, key, base, pos, **fields):
        o = copy.deepcopy(PIECES[key])
        o["name"] = self.name(base)
        o["position"] = r2(pos)
        o.update(fields)
        self.items.append(o)
        return o

    # ---- solids ------------------------------------------------------
    def post(self, x, y):
        return self.prefab("Prefabs/Objects/Post", "Post", (x, y))

    def wall(self, x, y, rotation=None, scale=None):
        return self.prefab("Prefabs/Objects/Wall", "Wall", (x, y), rotation, scale)

    def block(self, x, y):
        return self.prefab("Prefabs/Objects/WallBlock", "Block", (x, y))

    # ---- still traps -------------------------------------------------
    def spikes(self, x, y, rotation=None):
        return self.prefab("Prefabs/Objects/Trap_Spikes", "Spikes", (x, y), rotation)

    def flame(self, x, y, speed=None):
        ov = {"": {"TrapGameEffect": {"speed": speed}}} if speed else None
        return self.prefab("Prefabs/Objects/Trap_Flame", "Flame", (x, y), overrides=ov)

    def saw(self, x, y):
        return self.prefab("Prefabs/Objects/Trap_SpinningSaw", "Saw", (x, y))

    def mousetrap(self, x, y):
        return self.prefab("Prefabs/Gadgets/MouseTrap", "MouseTrap", (x, y))

    def bombs(self, x, y, count, step=1.2, vertical=False):
        names = [self.name("Bomb") for _ in range(count)]
        for i, n in enumerate(names):
            near = [f"/{names[j]}" for j in (i - 1, i + 1) if 0 <= j < count]
            p = (x, y + i * step) if vertical else (x + i * step, y)
            self.items.append({"prefab": "Prefabs/Gadgets/Bomb", "name": n, "position": r2(p),
                               "overrides": {"": {"BoomLv9": {"bomTrum": near}}}})
        return names

    # ---- moving traps ------------------------------------------------
    def rail_saw(self, x, y, a, b, speed=1.8, delay=0.4):
        """A spinning saw running along a rail between x+a and x+b."""
        return self._rail("Trap_Saw", "RailSaw", x, y, a, b, speed, delay)

    def blade(self, x, y, a, b, speed=1.5, delay=0.3):
        """A toothed blade sliding between x+a and x+b, turning round at each end."""
        return self._rail("Trap_MovingBlade", "Blade", x, y, a, b, speed, delay)

    def _rail(self, prefab, base, x, y, a, b, speed, delay):
        # A copy of the prefab with its ends moved (a prefab's child positions cannot be overridden).
        o = copy.deepcopy(json.load(open(os.path.join(HERE, "..", "..", "content", "Prefabs", "Objects", prefab + ".json"))))
        o["name"] = self.name(base)
        o["position"] = r2((x, y))
        mt = o["components"][0]
        mt["speed"] = speed
        mt["timeDelay"] = delay
        for c in o["children"]:
            if c["name"] == "Rail":
                c["position"] = r2(((a + b) / 2, 0))
                c["scale"] = [round((b - a + (0.8 if base == "RailSaw" else 1.4)) / 4.0, 3), 1]
            elif c["name"] in ("Pos1", "Blade"):
                c["position"] = r2((a, 0))
            elif c["name"] == "Pos2":
                c["position"] = r2((b, 0))
            elif c["name"] == "Light":
                c["position"] = r2((a - 0.95, 0))
        self.items.append(o)
        return o["name"]

    def door(self, x, y, up=1.2, down=1.2, move=0.6):
        return self.prefab("Prefabs/Objects/Trap_Door", "Door", (x, y), overrides={
            "": {"TrapDoor": {"timeDelayUp": up, "timeDelayDown": down, "timeMove": move}}})

    def timed_spikes(self, x, y, delay=1.0, loop=2.0, rotation=None):
        return self.prefab("Prefabs/Objects/Trap_TimedSpikes", "TimedSpikes", (x, y), rotation,
                           overrides={"": {"TrapConTraiDongMo": {"delay": delay, "loopTime": loop}}})

    def cactus(self, x, y, speed=0.8):
        o = self.plain("spark", "Spark", (x, y))
        o["components"][0]["speed"] = speed
        return o["name"]

    # ---- gadgets -----------------------------------------------------
    def glove(self, x, y, flip=False):
        return self.prefab("Prefabs/Gadgets/Glove", "Glove", (x, y), scale=[-1, 1] if flip else None)

    def snow_gun(self, x, y, flip=False):
        return self.prefab("Prefabs/Gadgets/SnowGun", "SnowGun", (x, y), scale=[-1, 1] if flip else None)

    def hammer(self, x, y, speed=None, angle=None):
        f = {}
        if speed is not None:
            f["speed"] = speed
        if angle is not None:
            f["angle"] = angle
        return self.prefab("Prefabs/Gadgets/Hammer", "Hammer", (x, y),
                           overrides={"": {"RotateYoyo": f}} if f else None)

    def lamp(self, x, y, rotation=90, delay=None):
        ov = {"": {"LampOnOff": {"timeDelay": delay}}} if delay is not None else None
        return self.prefab("Prefabs/Gadgets/Lamp", "Lamp", (x, y), rotation, overrides=ov)

    def camera(self, x, y, flip=False):
        return self.prefab("Prefabs/Gadgets/SecurityCamera", "Camera", (x, y), scale=[-1, 1] if flip else None)

    def smoke(self, x, y, cameras, start=2.0, duration=3.0):
        n = self.name("Smoke")
        self.items.append({"prefab": "Prefabs/Gadgets/Smoke", "name": n, "position": r2((x, y)), "overrides": {
            "": {"SmokeLv18": {"DenBao": f"/{n}", "listBoxNvp": [f"/{c}/Sight" for c in cameras],
                               "timeOffStart": start, "duration": duration}}}})
        return n

    def road(self, y, car_start=-7.0, posx=None):
        self.plain("road", "Road", (0, y))
        ov = {"": {"Otolv4": {"posx": posx}}} if posx is not None else None
        return self.prefab("Prefabs/Gadgets/Car", "Car", (car_start, y + 0.1), overrides=ov)

    def pond(self, y, fish_xs, height=None, delays=None):
        names = []
        for i, fx in enumerate(fish_xs):
            f = {}
            if height is not None:
                f["y"] = height
            if delays:
                f["delaymove"] = delays[i]
            names.append(self.prefab("Prefabs/Gadgets/JumpingFish", "Fish", (fx, y - 0.1),
                                     overrides={"": {"CaLv2": f}} if f else None))
        self.plain("water", "Water", (0, y))
        return names

    def guard_dog(self, x, y):
        self.lc["ShowPosClose2"] = ["/Grr"]
        n = self.prefab("Prefabs/Gadgets/Dog", "GuardDog", (x, y), overrides={"": {"Cho162": {"hand": "/HandRig/Hand"}}})
        self.plain("grr", "Grr", (x, y + 1.9))
        return n

    def window(self, x, y):
        return self.prefab("Prefabs/Gadgets/Window", "Window", (x, y), overrides={
            "": {"Cuasobang67": {"hand": "/HandRig/Hand", "loa": "/Sound"}},
            "Broken": {"GoiAmThuaThree": {"amthanh": "/Sound"}}})

    def tripwire(self, x, y, scale=None):
        """The owl's laser: crossing it sets off the siren and wakes the owl."""
        if "Siren" not in self.names:
            raise ValueError("add the siren first")
        return self.prefab("Prefabs/Gadgets/Laser", "Tripwire", (x, y), scale=scale,
                           overrides={"Beam": {"Lazelv13": {"DenBao": "/Siren"}}})

    def siren_owl(self, siren, owl):
        self.prefab("Prefabs/Gadgets/Siren", "Siren", siren)
        self.prefab("Prefabs/Gadgets/Owl", "Owl", owl)
        self.plain("alarm", "Alarm", (0, 0))
        self.items[-1].pop("position")
        self.lc["ObjectShowClose"] = ["/Alarm"]

    def laser_button(self, laser_y, button, laser_x=0.0, width=9.2, emitters=True):
        """A laser across the scene and the button the hand presses to switch it off."""
        ln = self.name("Laser")
        las = copy.deepcopy(PIECES["laser"])
        las["name"] = ln
        las["position"] = r2((laser_x, laser_y))
        las["components"][0]["size"] = [width, 0.26, 1]
        las["children"][0]["scale"] = [round(2.3 * width / 9.2, 3), 1]
        self.items.append(las)
        if emitters:
            for sx in (-1, 1):
                e = copy.deepcopy(PIECES["emitter"])
                e["name"] = self.name("LaserEmitter")
                e["position"] = r2((laser_x + sx * (width / 2 + 0.3), laser_y))
                if sx > 0:
                    e["scale"] = [-0.8, 0.8]
                self.items.append(e)
        bn = self.name("Button")
        b = copy.deepcopy(PIECES["button"])
        b["name"] = bn
        b["position"] = r2(button)
        b["components"][1]["objectOff"] = [f"/{ln}", f"/{bn}/Up"]
        b["components"][1]["objectShow"] = [f"/{bn}/Down"]
        self.items.append(b)
        return ln, bn

    def fan(self, x, y):
        return self.prefab("Prefabs/Gadgets/Fan", "Fan", (x, y))

    def glow(self, x, y):
        return self.prefab("Prefabs/Gadgets/Glow", "Glow", (x, y))

    def table(self, x, y):
        self.plain("table", "Table", (x, y))

    def prop(self, sprite, x, y, scale=0.7):
        o = copy.deepcopy(PIECES["prop"])
        o["name"] = self.name("Prop")
        o["position"] = r2((x, y))
        o["scale"] = scale
        o["components"][0]["sprite"] = "Sprites/Levels/" + sprite
        self.items.append(o)

    # ---- the prize and who wants it ----------------------------------
    def target(self, kind, x, y):
        self.target_kind = kind
        self.target_pos = (x, y)
        if kind == "cookie":
            self.plain("refill", "Refill", (x, y))
            o = self.plain("cookie", "target", (x, y))
            o["name"] = "target"
        else:
            self.items.append({"prefab": "Prefabs/Objects/" + TARGET_PREFABS[kind], "position": r2((x, y))})

    def collector(self, x, y, cherries):
        """A basket to take back; the arm must sweep the cherries into it on the way home."""
        self.target_kind = "cherry"
        self.target_pos = (x, y)
        b = copy.deepcopy(PIECES["basket"])
        b["position"] = r2((x, y))
        for comp in b["components"]:
            if comp["type"] == "TargetEffect":
                comp["nbtargetWin"] = len(cherries)
        self.items.append(b)  # before the cherries, so "target" names the basket first
        c = {"name": "Cherries", "children": []}
        for (cx, cy) in cherries:
            t = copy.deepcopy(PIECES["cherries"]["children"][0])
            t["position"] = r2((cx, cy))
            c["children"].append(t)
        self.items.append(c)

    def character(self, who, x, y, facing_left=False, bubble_side=None, bubble=None, scale=0.9):
        key, win, lose = CHARACTERS[who]
        o = copy.deepcopy(PIECES[key])
        o["name"] = who.capitalize()
        o["position"] = r2((x, y))
        s = scale if who != "bird" else 1.3 * scale / 0.9
        o["scale"] = [-s, s] if facing_left else [s, s]
        self.items.append(o)
        self.lc.update({"nv1": "/" + o["name"], "nameAnim1win": win, "nameAnim1Close": lose,
                        "off": ["/Bubble", "/Bubble/Icon"]})
        if bubble is None:
            side = bubble_side if bubble_side is not None else (-1 if facing_left else 1)
            bubble = (x + 1.3 * side, y + 1.9)
        b = copy.deepcopy(PIECES["bubble"])
        b["name"] = "Bubble"
        b["position"] = r2(bubble)
        b["children"][0]["components"][0]["sprite"] = ICONS[self.target_kind]
        b["children"][0]["scale"] = 0.6 if self.target_kind == "cherry" else 0.55
        self.items.append(b)

    # ---- output -------------------------------------------------------
    def to_json(self):
        items = list(self.items)
        items.append({"prefab": "Prefabs/Hand/Hand", "name": "HandRig", "position": r2(self.hand),
                      "overrides": {"Hand": {"DragHand": {"Lvme": "/", "target": "/target"}}}})
        cheer = copy.deepcopy(PIECES["cheer"])
        cheer["position"] = [0, 5.0]
        items.append(cheer)
        oops = copy.deepcopy(PIECES["oops"])
        oops["position"] = r2(self.oops)
        items.append(oops)
        hint = self.hint or [(self.hand[0], self.hand[1] + 0.5), self.target_pos]
        items.append({"name": "Hint", "active": False, "components": [
            {"type": "LineRenderer", "startColor": "#4FA3E0", "endColor": "#4FA3E0"},
            {"type": "handHint", "CheckHint": True}],
            "children": [{"name": (p[2] if len(p) > 2 else f"P{i}"), "position": r2(p)} for i, p in enumerate(hint)]})
        if self.anchor:
            items.append({"prefab": "Prefabs/Gadgets/AnchorPointTarget", "position": r2(self.anchor)})
        return {"name": f"lv{self.number}", "components": [self.lc], "children": items}
