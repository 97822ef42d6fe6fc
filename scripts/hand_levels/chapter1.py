"""Levels 41-60, "Around the house": the gadgets of 21-40 met again two by two.

Opens gently (41), a breather at 45, 51 and 56, ends on the kid's rescue (60).
"""
from scene import Scene


def lv41():
    # Gentle start: the cookie jar stands low on the left, the hand waits on the right;
    # a flame on the floor asks for one swing round the post.
    s = Scene(41, "home")
    s.hand = (2.6, -6.5)
    s.table(-3.0, -2.6)
    s.target("cookie", -3.0, -2.0)
    s.flame(-0.6, -3.6)
    s.post(-0.6, -0.6)
    s.character("cat", 2.6, 1.4, facing_left=True, bubble=(1.2, 3.4))
    s.prop("flowerpot", -2.2, -7.6)
    s.anchor = (1.6, -3.2)
    return s


def lv42():
    # A tower of bombs guards the gem: the arm must lie round the post on the far side,
    # or the walk home runs it through the bottom bomb.
    s = Scene(42, "workshop")
    s.bombs(0.8, -3.4, 5, vertical=True)
    s.post(-2.4, -0.6)
    s.spikes(-4.6, 2.4, rotation=-90)
    s.target("gem", 3.0, 4.4)
    s.character("bird", -2.6, 3.6, bubble=(-1.2, 5.2))
    s.anchor = (-2.2, -4.0)
    s.hint = [(0, -6.0), (-3.4, -1.2), (-3.3, 0.5), (-1.8, 1.6), (3.0, 4.4)]
    return s


def lv43():
    # The guard dog dozes in the middle of the room: the arm winds left round one post
    # and right round the other, an S around the dog.
    s = Scene(43, "home")
    s.guard_dog(0.0, 0.4)
    s.post(-2.6, -2.2)
    s.post(2.6, 2.6)
    s.spikes(3.4, -2.2)
    s.spikes(-3.4, 2.4)
    s.target("cake", -0.6, 4.4)
    s.character("kid", 3.4, 3.6, facing_left=True, bubble=(2.0, 5.6))
    s.anchor = (-3.0, -4.2)
    return s


def lv44():
    # The key lies low behind an upright wall; a glove guards the way under its foot,
    # so the arm goes over the top and down behind it.
    s = Scene(44, "workshop")
    s.wall(-1.6, 0.95, rotation=90)
    s.glove(-4.6, -2.2, flip=True)
    s.post(2.2, 1.6)
    s.spikes(2.6, -1.6)
    s.target("key", -3.6, 0.4)
    s.character("cat", -1.6, 2.95, bubble=(-0.2, 4.7))
    s.anchor = (2.4, -3.6)
    return s


def lv45():
    # Breather: the snow gun covers the left; the long way round by the right.
    s = Scene(45, "garden")
    s.snow_gun(-4.8, 0.4)
    s.post(3.0, 2.2)
    s.target("gem", -1.6, 3.8)
    s.glow(-1.6, 3.8)
    s.character("bird", 3.6, 4.2, bubble=(2.3, 5.5))
    s.prop("flowerpot", 2.2, -7.6)
    s.anchor = (2.6, -3.0)
    return s


def lv46(delay=4.0, loop=2.0):
    # The button that switches the laser off sits in a nook whose mouth is a row of
    # spikes coming up and going down.
    s = Scene(46, "night")
    s.laser_button(2.2, (4.3, -1.6))
    s.wall(3.45, 0.0)
    s.wall(3.45, -3.2)
    s.timed_spikes(1.9, -1.6, delay=delay, loop=loop, rotation=90)
    s.post(-2.6, -1.6)
    s.target("gem", 0.0, 4.4)
    s.character("cat", -3.4, 3.4, bubble=(-2.1, 5.3))
    s.anchor = (-1.0, -4.2)
    return s


def lv47(speed=0.5, angle=30):
    # Timing: a slow hammer swings through the gap between two shelves; slip through
    # while it is away, and be home before it comes back across the arm.
    s = Scene(47, "home")
    s.wall(-3.45, 1.6)
    s.wall(3.45, 1.6)
    s.hammer(0.0, 5.6, speed=speed, angle=angle)
    s.target("cake", -3.6, 3.0)
    s.spikes(-2.4, -2.4)
    s.character("kid", 3.4, 1.95, facing_left=True, bubble=(2.1, 4.2))
    s.anchor = (2.8, -3.6)
    return s


def lv48():
    # A window in the middle of a wall: the arm must not break it. The right end is
    # burning, so round the left end.
    s = Scene(48, "home")
    s.wall(-2.7, 0.6, scale=[0.77, 1])
    s.window(0.0, 0.6)
    s.wall(2.7, 0.6, scale=[0.77, 1])
    s.flame(4.8, 0.6)
    s.target("key", 1.6, 3.6)
    s.character("dog", -2.6, 1.55)
    s.anchor = (-3.0, -3.2)
    s.hint = [(0, -6.0), (-4.8, -1.2), (-4.8, 1.8), (-3.6, 3.0), (1.6, 3.6)]
    return s


def lv49(delay=1.0):
    # The key lies in the lamp's light: wait for the dark, reach in round the post,
    # and be home before it lights again.
    s = Scene(49, "night")
    s.lamp(3.0, 5.0, rotation=0, delay=delay)
    s.spikes(2.0, -2.4)
    s.post(-0.2, -1.0)
    s.target("key", 3.0, 0.0)
    s.character("cat", -3.4, 2.6, bubble=(-2.1, 4.5))
    s.anchor = (-2.6, -3.6)
    return s


def lv50():
    # The owl keeps watch: two tripwires across the room, each with its post to wind round.
    s = Scene(50, "night")
    s.siren_owl((4.4, 5.2), (-4.0, 4.8))
    s.tripwire(-1.8, -1.8)
    s.tripwire(1.8, 1.2)
    s.post(2.4, -1.8)
    s.post(-2.4, 1.2)
    s.mousetrap(3.8, -4.2)
    s.target("gem", 0.4, 4.2)
    s.anchor = (-3.2, -3.6)
    return s


def lv51(d=0.8):
    # Breather: fish leap from the pond and spikes line the far bank; the post on the
    # bank gives the arm a way round.
    s = Scene(51, "garden")
    s.pond(-1.2, [-1.6, 0.4, 2.4], delays=[0.0, d, 2 * d])
    s.spikes(0.4, 1.3)
    s.post(4.4, 1.4)
    s.target("gem", 0.8, 3.6)
    s.glow(0.8, 3.6)
    s.character("bird", -3.4, 3.4, bubble=(-2.0, 5.0))
    s.anchor = (3.0, -3.6)
    s.hint = [(0, -6.0), (4.2, -2.6), (5.0, 1.4), (4.2, 2.6), (0.8, 3.6)]
    return s


def lv52(car=-7.0):
    # A road across the garden and bombs on its verge: cross behind the car,
    # round the post, never over the bombs.
    s = Scene(52, "garden")
    s.road(-0.6, car_start=car)
    s.bombs(-4.4, 2.0, 4)
    s.post(1.6, 2.0)
    s.target("cake", -2.6, 4.2)
    s.character("kid", 3.4, 3.0, facing_left=True, bubble=(2.1, 5.1))
    s.anchor = (-2.6, -3.8)
    return s


def lv53():
    # Collector: the basket waits at the top; the cherries lie between the two posts,
    # so the arm, wound left round one and right round the other, sweeps them home.
    s = Scene(53, "home")
    s.post(-2.4, -2.2)
    s.post(2.4, 1.6)
    s.spikes(-0.2, -3.0)
    s.collector(0.2, 4.2, [(-0.4, -0.6), (1.6, 2.8)])
    s.character("cat", -3.4, 2.2, bubble=(-2.1, 4.1))
    s.anchor = (2.6, -3.6)
    s.hint = [(0, -6.0), (-3.4, -2.6), (-3.0, -1.0), (0.0, 0.0), (3.4, 1.0), (3.3, 2.4), (1.6, 2.8), (0.2, 4.2)]
    return s


def lv54(start=3.0, duration=2.5):
    # The camera watches the gap in the wall; a puff of smoke blinds it now and then.
    # A glove waits on the far side of the gap.
    s = Scene(54, "workshop")
    s.camera(-4.9, 0.6)
    s.smoke(-1.2, 0.7, ["Camera"], start=start, duration=duration)
    s.wall(3.45, 0.6)
    s.glove(4.6, 3.2)
    s.post(-2.4, -2.6)
    s.target("gem", 0.4, 4.0)
    s.character("dog", -3.0, 2.9)
    s.anchor = (2.6, -3.6)
    return s


def lv55():
    # The cactus flickers beside the way home: the arm must lie round the post, away from it.
    s = Scene(55, "garden")
    s.cactus(0.2, -0.4, speed=0.9)
    s.post(-1.8, 1.2)
    s.spikes(1.6, 1.2)
    s.mousetrap(-3.6, -2.6)
    s.target("key", 1.6, 4.0)
    s.character("kid", -3.6, 3.4, bubble=(-2.3, 5.5))
    s.anchor = (2.6, -3.6)
    return s


def lv56():
    # Breather: the bird's key lies low under a shelf; the hand starts on the left.
    s = Scene(56, "home")
    s.hand = (-2.6, -6.5)
    s.wall(2.6, -0.6)
    s.flame(1.2, -3.4)
    s.target("key", 3.2, -1.8)
    s.character("bird", 3.0, 0.5, bubble=(1.6, 1.9))
    s.prop("flowerpot", 1.8, -7.6)
    s.anchor = (-1.0, -3.6)
    s.hint = [(-2.6, -6.0), (-0.4, -1.4), (0.3, 0.3), (4.95, 0.3), (4.95, -1.6), (3.2, -1.8)]
    return s


def lv57():
    # Snow gun below, hammer above: the way to the cake runs between the two.
    s = Scene(57, "garden")
    s.snow_gun(-4.8, -2.0)
    s.hammer(2.4, 6.2, speed=0.8, angle=30)
    s.post(2.8, -0.4)
    s.block(-3.2, 1.8)
    s.target("cake", -0.6, 3.2)
    s.anchor = (2.6, -3.6)
    return s


def lv58():
    # The laser's button lies past the sleeping guard dog.
    s = Scene(58, "night")
    s.laser_button(2.4, (-3.8, -0.6))
    s.guard_dog(-2.0, -2.4)
    s.post(1.6, -1.0)
    s.spikes(-3.8, 0.8)
    s.target("gem", 1.0, 4.4)
    s.character("cat", 3.6, 3.4, facing_left=True, bubble=(2.3, 5.3))
    s.anchor = (2.6, -3.8)
    return s


def lv59(up=2.5, down=1.0, saw=1.0):
    # Two doors, one above the other, on different clocks; a saw runs between them.
    s = Scene(59, "workshop")
    s.wall(-3.05, -2.6)
    s.door(0.0, -2.6, up=up, down=down)
    s.wall(3.05, -2.6)
    s.rail_saw(0.0, 2.8, -3.4, 3.4, speed=saw)
    s.post(-3.6, 0.6)
    s.target("key", 2.6, 4.6)
    s.anchor = (-2.6, -4.2)
    return s


def lv60():
    # Set piece: the kid is stuck on a shelf in the middle of the room, between a lamp,
    # a row of bombs and the glove; the owl's tripwire guards the top.
    s = Scene(60, "night")
    s.siren_owl((4.4, 5.0), (-4.2, 4.8))
    s.wall(0.0, 0.4, scale=[0.8, 1])
    s.bombs(-4.4, -2.2, 3)
    s.lamp(5.0, -2.4, rotation=-90, delay=2.0)
    s.post(-3.8, 0.4)
    s.post(3.8, 0.4)
    s.tripwire(0.4, 2.6)
    s.target("gem", 0.4, 4.2)
    s.anchor = (0.0, -4.0)
    return s


# Laid out, but not yet won both by the bot and by a player dragging the hint at once
# (their clocks start apart): 52 (car), 53 (collector), 54 (camera and smoke), 59 (doors),
# 60 (set piece). Those slots keep their generated levels until these are finished.
UNFINISHED = {52, 53, 54, 59, 60}
LEVELS = {n: globals()[f"lv{n}"] for n in range(41, 61) if f"lv{n}" in globals() and n not in UNFINISHED}
