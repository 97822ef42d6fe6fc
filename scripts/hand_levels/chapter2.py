"""Levels 61-80, "Garden and workshop": longer routes, two gadgets working together.

Opens gently (61), breathers at 65, 71 and 75, ends on the workshop alarm (80).
"""
from scene import Scene


def lv61():
    # Gentle start: the gem hides low behind a block; the hand starts on the left.
    s = Scene(61, "garden")
    s.hand = (-1.6, -6.5)
    s.block(1.8, -1.6)
    s.flame(0.6, -4.0)
    s.target("gem", 3.4, -2.2)
    s.post(-1.6, 0.4)
    s.glow(3.4, 0.6)
    s.character("bird", 3.4, 0.6, bubble=(2.0, 2.2))
    s.prop("flowerpot", 2.2, -7.6)
    s.anchor = (-3.2, -3.4)
    s.hint = [(-1.6, -6.0), (-2.6, -1.0), (-2.3, 1.2), (-0.8, 1.3), (3.3, -0.3), (3.45, -2.2)]
    return s


def lv62():
    # The way up runs between the window and the glove: too far left breaks the glass,
    # too far right wakes the fist.
    s = Scene(62, "home")
    s.window(-2.6, 0.2)
    s.wall(-4.6, 0.2, scale=[0.4, 1])
    s.glove(4.6, 0.4)
    s.post(0.2, 2.6)
    s.spikes(2.8, 3.0)
    s.target("key", 2.6, 4.6)
    s.character("cat", -3.4, 2.6, bubble=(-2.1, 4.5))
    s.anchor = (2.6, -3.8)
    return s


def lv63():
    # Two spinning saws beside two posts: left round the low one, right round the high one.
    s = Scene(63, "workshop")
    s.post(-1.6, -2.0)
    s.saw(0.6, -2.0)
    s.post(1.6, 1.6)
    s.saw(-0.6, 1.6)
    s.spikes(-3.8, 1.6)
    s.target("gem", -1.8, 4.4)
    s.character("dog", 2.8, 3.55, bubble=(1.4, 5.4))
    s.anchor = (-3.0, -4.0)
    return s


def lv64():
    # Two snow guns cover the room from either side at different heights; a post
    # between them lets the arm zig-zag through.
    s = Scene(64, "garden")
    s.snow_gun(-4.6, -1.8)
    s.snow_gun(4.6, 1.6, flip=True)
    s.post(2.6, -1.6)
    s.post(-2.6, 1.6)
    s.target("cake", 0.6, 4.4)
    s.character("kid", -3.6, 3.2, bubble=(-2.3, 5.3))
    s.anchor = (2.8, -4.0)
    return s


def lv65():
    # Breather: a ring of bombs round the gem, open on the far side.
    s = Scene(65, "night")
    for (x, y) in ((-1.2, 1.6), (0.0, 1.2), (1.2, 1.6), (-1.7, 2.8), (1.7, 2.8)):
        s.bombs(x, y, 1)
    s.post(3.6, 3.6)
    s.target("gem", 0.0, 2.8)
    s.character("cat", -3.6, 3.2, bubble=(-2.3, 5.1))
    s.anchor = (2.8, -3.6)
    return s


def lv66():
    # The button first: the laser shuts off the top, and its button sits low on the right,
    # behind a shelf the arm must go round.
    s = Scene(66, "night")
    s.laser_button(1.8, (4.0, -2.8))
    s.wall(3.45, -1.6)
    s.post(0.6, -3.2)
    s.spikes(-2.6, -1.2)
    s.target("key", -1.4, 4.4)
    s.character("bird", 3.4, 3.8, bubble=(2.0, 5.2))
    s.anchor = (-2.8, -4.2)
    return s


def lv67():
    # The guard dog sleeps between two rows of bombs: the arm threads the gap at one end.
    s = Scene(67, "home")
    s.guard_dog(-1.2, 0.2)
    s.bombs(-4.4, -1.6, 4)
    s.bombs(0.8, 3.2, 4)
    s.post(3.8, -1.6)
    s.post(-0.6, 3.4)
    s.target("cake", 2.6, 4.8)
    s.character("kid", -3.6, 2.4, bubble=(-2.3, 4.5))
    s.anchor = (-2.6, -4.0)
    s.hint = [(0, -6.0), (3.4, -3.0), (4.7, -1.6), (3.8, -0.4), (0.4, 2.2), (-1.5, 3.0), (-1.0, 4.4), (2.6, 4.8)]
    return s


def lv68():
    # The only way through the wall is a row of spikes that is down for now: go through,
    # round the post, and be back before it comes up.
    s = Scene(68, "workshop")
    s.wall(-2.6, -1.8)
    s.timed_spikes(1.2, -1.8, delay=7.0, loop=2.0)
    s.wall(3.8, -1.8, scale=[0.5, 1])
    s.post(3.6, 1.4)
    s.spikes(-1.0, 1.4)
    s.target("gem", -2.4, 4.2)
    s.character("cat", 3.4, 3.4, facing_left=True, bubble=(2.1, 5.3))
    s.anchor = (-3.0, -4.0)
    s.hint = [(0, -6.0), (1.2, -3.0), (1.2, -0.6), (3.0, 0.4), (4.6, 1.4), (3.9, 2.6), (-2.4, 4.2)]
    return s


def lv69():
    # The lamp lights the middle of the room as a cone; the slot beside its tip leads up
    # under a window. Round the post at the cone's tip so the arm stays out of the light.
    s = Scene(69, "night")
    s.lamp(-5.0, 0.8)
    s.wall(4.3, 0.8, scale=[0.55, 1])
    s.post(1.6, 2.2)
    s.window(4.2, 3.6)
    s.spikes(-1.8, 2.6)
    s.target("key", -2.4, 4.6)
    s.anchor = (-2.6, -3.8)
    s.hint = [(0, -6.0), (2.2, -1.6), (2.4, 0.8), (2.6, 1.8), (2.4, 3.2), (-2.4, 4.6)]
    return s


def lv70():
    # Mid-chapter: the owl's tripwires and a laser whose button lies between them.
    s = Scene(70, "night")
    s.siren_owl((4.4, 5.0), (-4.2, 4.6))
    s.tripwire(-1.9, -2.2)
    s.laser_button(0.6, (-3.8, -0.8))
    s.post(2.4, -2.2)
    s.post(3.2, 2.6)
    s.target("gem", -0.6, 4.2)
    s.anchor = (-2.8, -4.4)
    return s


def lv71():
    # Breather: fish leap from the pond, spikes and a glove guard the far bank;
    # wind round the post on the left bank.
    s = Scene(71, "garden")
    s.pond(-0.8, [0.2, 2.2], delays=[0.0, 1.0])
    s.post(-3.6, 1.8)
    s.spikes(0.4, 2.0)
    s.glove(4.7, 2.4)
    s.target("gem", 0.6, 4.2)
    s.glow(-3.8, 4.4)
    s.character("bird", -3.8, 4.4, bubble=(-2.4, 5.6))
    s.anchor = (-2.8, -3.8)
    s.hint = [(0, -6.0), (-3.0, -2.0), (-4.4, 1.8), (-3.6, 2.8), (0.6, 4.2)]
    return s


def lv72():
    # Collector: three cherries on a long zig-zag round three posts; the arm, wound
    # left, right and left again, sweeps them into the basket.
    s = Scene(72, "home")
    s.post(-2.6, -3.4)
    s.post(2.6, -0.4)
    s.post(-2.6, 2.6)
    s.spikes(1.2, -3.6)
    s.collector(2.2, 4.4, [(0.0, -1.9), (0.0, 1.3), (-0.2, 3.75)])
    s.character("cat", -4.0, 4.0, bubble=(-2.7, 5.6))
    s.anchor = (3.0, -4.0)
    s.hint = [(0, -6.0), (-3.6, -4.2), (-3.4, -2.6), (0.0, -1.9), (3.5, -1.0), (3.4, 0.4), (0.0, 1.3),
              (-3.5, 2.2), (-3.3, 3.4), (-0.2, 3.9), (2.2, 4.4)]
    return s


def lv73(hold=1.5):
    # A road and a snow gun: the gun covers the near verge, the fast car the road.
    s = Scene(73, "garden")
    s.road(1.6, car_start=-12.0, posx=12.0)
    s.snow_gun(-4.6, -0.8)
    s.post(3.0, -0.8)
    s.spikes(-3.0, 3.6)
    s.target("key", 0.6, 4.4)
    s.character("bird", 3.6, 4.0, bubble=(2.3, 5.4))
    s.anchor = (2.6, -4.0)
    s.hint = [(0, -6.0), (2.0, -3.0), (4.0, -1.4), (3.8, 0.2, f"P3 wait {hold}" if hold else "P3"), (2.4, 3.0), (0.6, 4.4)]
    return s


def lv74():
    # A door that stays open a while, and above it a camera whose sight the smoke blinds
    # for a while: the key is round the wall's end, past both, before either wakes.
    s = Scene(74, "workshop")
    s.wall(-2.95, -1.4)
    s.door(0.0, -1.4, up=5.0, down=1.2)
    s.wall(2.95, -1.4)
    s.camera(4.9, 4.0, flip=True)
    s.smoke(1.2, 4.1, ["Camera"], start=1.5, duration=4.0)
    s.post(-3.6, -3.0)
    s.target("key", 3.2, 5.2)
    s.anchor = (-2.6, -4.2)
    return s


def lv75():
    # Breather: the cookie jar stands under a shelf low on the left; the hand is right,
    # a mousetrap in the way, a post to turn on.
    s = Scene(75, "home")
    s.hand = (1.6, -6.5)
    s.wall(-3.2, 0.0)
    s.table(-3.4, -2.6)
    s.target("cookie", -3.4, -2.0)
    s.mousetrap(-0.8, -3.4)
    s.post(0.6, -2.0)
    s.character("kid", -3.4, 0.35, bubble=(-2.0, 2.4))
    s.anchor = (1.8, -3.4)
    s.hint = [(1.6, -6.0), (1.6, -3.0), (1.4, -1.4), (0.2, -1.1), (-3.4, -2.0)]
    return s


def lv76(h1=1.6, h2=0.0, saw=1.4, blade=1.2):
    # Two shelves, each open at one end, and a shuttle in each opening: a saw at the
    # lower left, a blade at the upper right. Slip through each while it is away.
    s = Scene(76, "workshop")
    s.wall(0.05, -2.0)
    s.wall(3.95, -2.0)
    s.rail_saw(0.0, -2.0, -5.2, -3.4, speed=saw)
    s.wall(-3.95, 1.8)
    s.wall(-0.05, 1.8)
    s.blade(0.0, 1.8, 3.6, 5.2, speed=blade)
    s.target("cake", 0.4, 4.6)
    s.character("kid", -3.6, 2.15, bubble=(-2.3, 4.2))
    s.anchor = (2.6, -4.2)
    s.hint = [(0, -6.0), (-2.0, -4.0, f"P1 wait {h1}" if h1 else "P1"), (-3.0, -2.0), (-1.6, -0.4),
              (2.4, 0.6, f"P4 wait {h2}" if h2 else "P4"), (3.0, 1.8), (2.4, 3.2), (0.4, 4.6)]
    return s


def lv77():
    # The hammer swings over a row of bombs: the short way runs under its head. Go round
    # the low post and the high one, and the arm stays clear of the swing.
    s = Scene(77, "home")
    s.hammer(-1.2, 6.2, speed=0.5, angle=30)
    s.bombs(-3.6, 1.2, 4)
    s.post(2.6, 1.2)
    s.post(1.6, 4.0)
    s.target("key", -3.0, 4.4)
    s.character("cat", -4.0, -3.2, bubble=(-2.7, -1.3))
    s.anchor = (-2.6, -4.6)
    s.hint = [(0, -6.0), (1.8, -1.8), (3.6, 0.4), (3.5, 2.0), (2.8, 4.0), (2.2, 5.1), (-3.0, 4.4)]
    return s


def lv78():
    # Guard dog, window and the owl's tripwire: three ways to wake the house. Up the
    # middle between the dog and the window, round the high post over the tripwire's end.
    s = Scene(78, "night")
    s.siren_owl((4.4, 5.0), (4.2, -3.8))
    s.guard_dog(-2.6, -1.4)
    s.window(4.2, -0.4)
    s.tripwire(-2.0, 2.6)
    s.post(0.4, -1.4)
    s.post(2.2, 3.2)
    s.target("cake", -2.4, 4.4)
    s.anchor = (2.0, -4.6)
    s.hint = [(0, -6.0), (1.3, -3.0), (1.5, -0.6), (1.8, 1.2), (3.2, 2.9), (2.8, 4.2), (-2.4, 4.4)]
    return s


def lv79():
    # Two gloves face each other across the room at two heights; a line up the middle
    # wakes neither, if the arm lies where their fists cannot reach.
    s = Scene(79, "workshop")
    s.glove(-4.6, 1.6, flip=True)
    s.glove(4.6, -1.6)
    s.post(-1.6, -3.2)
    s.spikes(0.6, -3.4)
    s.post(0.6, 2.8)
    s.target("gem", -2.6, 4.4)
    s.anchor = (2.8, -4.6)
    s.hint = [(0, -6.0), (-1.8, -4.8), (-2.8, -3.4), (-1.6, -1.8), (-0.3, 0.8), (1.6, 2.2), (1.5, 3.6), (-2.6, 4.4)]
    return s


def lv80():
    # Set piece: the workshop alarm. The key hangs above a laser whose button lies on a
    # shelf; under the shelf a snow gun, beside it the owl's tripwire. Round the low post,
    # through the gap between shelf and tripwire, press the button, up to the key.
    s = Scene(80, "workshop")
    s.siren_owl((4.4, 5.2), (-2.2, -4.7))
    s.laser_button(3.2, (-4.2, 0.3))
    s.wall(-3.45, -0.4)
    s.snow_gun(-4.6, -2.8)
    s.tripwire(3.2, 0.6, scale=[0.65, 1])
    s.post(1.6, -1.6)
    s.target("key", -2.8, 4.6)
    s.anchor = (3.2, -4.4)
    s.hint = [(0, -6.0), (2.8, -3.6), (3.0, -1.4), (1.8, -0.5), (-0.8, -0.2), (-0.8, 1.4), (-2.0, 1.2),
              (-4.2, 0.4), (-2.8, 4.6)]
    return s


# Laid out but not yet won both by the bot and by a player: their slots keep the
# generated levels until they are.
UNFINISHED = set()
LEVELS = {n: globals()[f"lv{n}"] for n in range(61, 81) if n not in UNFINISHED}
