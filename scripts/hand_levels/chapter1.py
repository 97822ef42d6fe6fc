"""Levels 41-60, "Around the house": the gadgets of 21-40 met again two by two.

Opens gently (41), a breather at 45, 51 and 56, ends on the kid's rescue (60).
"""
from scene import Scene


def lv41():
    # Gentle start: the cookie jar stands low on the left, the hand waits on the right;
    # a flame on the floor asks for one swing round the post.
    s = Scene(41, "home")
    s.hand = (1.6, -6.5)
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
    s.glow(3.6, 4.2)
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
    # The key lies just under the lamp's light: round the post and under the cone,
    # or wait for the dark.
    s = Scene(49, "night")
    s.lamp(3.0, 5.0, rotation=0, delay=delay)
    s.spikes(1.4, -4.4)
    s.post(-0.6, -1.8)
    s.target("key", 3.4, -3.0)
    s.character("cat", -3.4, 2.6, bubble=(-2.1, 4.5))
    s.anchor = (-2.6, -3.6)
    s.hint = [(0, -6.0), (-1.4, -2.4), (-1.3, -0.9), (0.0, -0.8), (1.6, -2.3), (3.4, -3.0)]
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
    s.glow(-3.4, 3.4)
    s.character("bird", -3.4, 3.4, bubble=(-2.0, 5.0))
    s.anchor = (3.0, -3.6)
    s.hint = [(0, -6.0), (4.2, -2.6), (5.0, 1.4), (4.2, 2.6), (0.8, 3.6)]
    return s


def lv52(car=-12.0, posx=12.0, hold=1.5):
    # A road runs just under the cake, bombs line the verge below it: go up beside the
    # post, cross behind the fast car, and be home before it comes round again.
    s = Scene(52, "garden")
    s.road(2.6, car_start=car, posx=posx)
    s.bombs(-4.4, 1.0, 4)
    s.post(1.6, 1.0)
    s.spikes(3.6, -1.6)
    s.target("cake", -2.6, 4.6)
    s.anchor = (-2.6, -3.8)
    s.hint = [(0, -6.0), (1.7, -1.3, f"P1 wait {hold}" if hold else "P1"), (2.75, 1.0), (1.9, 2.1), (-2.6, 4.6)]
    return s


def lv53():
    # Collector: the basket waits at the top; the cherries lie between the two posts,
    # so the arm, wound left round one and right round the other, sweeps them home.
    s = Scene(53, "home")
    s.post(-2.4, -2.2)
    s.post(2.4, 1.6)
    s.spikes(0.6, -3.0)
    s.collector(0.2, 4.2, [(-1.1, -0.85), (1.2, 0.5)])
    s.character("cat", -3.4, 2.2, bubble=(-2.1, 4.1))
    s.anchor = (2.6, -3.6)
    s.hint = [(0, -6.0), (-3.4, -2.6), (-3.0, -1.0), (0.0, -0.2), (3.4, 1.0), (3.3, 2.4), (1.6, 3.2), (0.2, 4.2)]
    return s


def lv54(start=1.5, duration=4.0):
    # The camera watches the top of the room; a puff of smoke blinds it for a while.
    # Below, spikes bar the straight way and a post gives the arm its turn.
    s = Scene(54, "workshop")
    s.camera(-4.9, 3.0)
    s.smoke(-1.6, 3.1, ["Camera"], start=start, duration=duration)
    s.wall(3.45, 3.0)
    s.post(-2.2, -1.6)
    s.spikes(0.4, -1.6)
    s.target("gem", 0.4, 4.6)
    s.character("dog", 3.6, 3.65, bubble=(2.2, 5.3))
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
    s.hand = (-1.6, -6.5)
    s.wall(2.6, -0.6)
    s.flame(1.2, -3.4)
    s.target("key", 3.2, -1.8)
    s.character("bird", 3.0, 0.5, bubble=(1.6, 1.9))
    s.prop("flowerpot", 1.8, -7.6)
    s.anchor = (-1.0, -3.6)
    s.hint = [(-1.6, -6.0), (-0.4, -1.4), (0.3, 0.3), (4.95, 0.3), (4.95, -1.6), (3.2, -1.8)]
    return s


def lv57():
    # Snow gun below, hammer above: the way to the cake runs between the two.
    s = Scene(57, "garden")
    s.snow_gun(-4.8, -2.0)
    s.hammer(2.4, 6.2, speed=0.8, angle=30)
    s.post(2.8, -0.4)
    s.block(-3.2, 1.8)
    s.target("cake", -0.6, 3.2)
    s.character("kid", -3.2, 2.55, bubble=(-1.8, 5.3))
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
    s.character("cat", 3.6, 3.4, facing_left=True, bubble=(2.3, 5.6))
    s.anchor = (2.6, -3.8)
    return s


def lv59(up=5.0, down=1.2, up2=1.2, down2=1.2):
    # Two doors in one wall, on two clocks: the left stays open long, the right
    # snaps open and shut. The middle of the wall bars the straight way.
    s = Scene(59, "workshop")
    s.wall(-4.1, 1.4, scale=[0.67, 1])
    s.door(-2.0, 1.4, up=up, down=down)
    s.wall(0.0, 1.4, scale=[0.62, 1])
    s.door(2.0, 1.4, up=up2, down=down2)
    s.wall(4.1, 1.4, scale=[0.67, 1])
    s.post(-3.4, -2.0)
    s.target("key", 0.0, 4.0)
    s.anchor = (2.6, -4.2)
    return s


def lv60():
    # Set piece: the kid is stuck on a shelf in the middle of the room. Bring the cake
    # down from the top left: past the bombs, the glove, round the post and over the
    # end of the owl's tripwire.
    s = Scene(60, "night")
    s.siren_owl((4.4, 5.0), (4.2, -3.8))
    s.wall(0.6, 0.2, scale=[0.8, 1])
    s.bombs(-4.4, -2.6, 3)
    s.post(-0.6, -2.6)
    s.post(3.8, 2.0)
    s.tripwire(-2.4, 2.9, scale=[0.85, 1])
    s.glove(4.6, -1.0)
    s.target("cake", -3.0, 5.0)
    s.character("kid", 0.6, 0.55, bubble=(2.1, 2.2))
    s.anchor = (2.0, -4.0)
    s.hint = [(0, -6.0), (0.4, -4.0), (0.4, -1.6), (-1.6, -1.0), (-1.6, 1.2), (3.0, 1.2), (4.5, 1.3),
              (4.7, 2.6), (3.6, 3.3), (-3.0, 5.0)]
    return s


LEVELS = {n: globals()[f"lv{n}"] for n in range(41, 61)}
