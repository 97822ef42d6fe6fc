"""Levels 81-100, "Night shift": three gadgets on one way, routes that wind both ways.

Opens gently (81), breathers at 85, 91 and 95, ends on the great rescue (100).
"""
from scene import Scene


def lv81():
    # Gentle start: the bird sits on a block in the middle of the room; its gem lies
    # low on the left, past a flame, round a post.
    s = Scene(81, "night")
    s.block(0.6, 0.0)
    s.flame(-1.6, -4.0)
    s.post(-1.6, 0.6)
    s.target("gem", -3.6, -1.8)
    s.character("bird", 0.6, 1.35, bubble=(2.0, 2.7))
    s.anchor = (2.4, -3.6)
    return s


def lv82():
    # Three posts in a triangle round a bed of spikes: right round the first, left round
    # the second, and the cake sits by the third.
    s = Scene(82, "home")
    s.post(1.8, -2.6)
    s.post(-2.2, 0.4)
    s.post(2.0, 2.8)
    s.spikes(-0.2, -0.8)
    s.spikes(-3.4, -2.6)
    s.target("cake", -1.0, 4.4)
    s.anchor = (3.0, -4.2)
    return s


def lv83():
    # A glove low on the right and a snow gun high on the left: the way up runs left of
    # the one and right of the other.
    s = Scene(83, "workshop")
    s.glove(4.6, -2.0)
    s.snow_gun(-4.6, 1.6)
    s.post(-1.6, -2.0)
    s.post(3.0, 1.6)
    s.target("key", -1.2, 4.4)
    s.character("cat", -3.6, 3.4, bubble=(-2.9, 5.6))
    s.anchor = (-3.0, -4.2)
    s.hint = [(0, -6.0), (-2.4, -3.0), (-2.5, -1.2), (-1.0, -0.8), (2.2, 0.6), (4.0, 1.3), (3.6, 2.6), (-1.2, 4.4)]
    return s


def lv84():
    # The guard dog sleeps by the laser's button: press it from the far side.
    s = Scene(84, "night")
    s.laser_button(2.0, (-3.6, -1.0))
    s.guard_dog(-1.4, -2.4)
    s.post(-4.0, -3.2)
    s.post(2.4, -0.6)
    s.target("gem", 1.6, 4.4)
    s.character("cat", -3.6, 3.6, bubble=(-2.3, 5.5))
    s.anchor = (2.8, -4.2)
    return s


def lv85():
    # Breather: two flames and a post; a turn round the post and the way is clear.
    s = Scene(85, "home")
    s.flame(-0.8, -1.4)
    s.flame(0.0, 1.4)
    s.post(2.6, -1.4)
    s.target("key", -0.1, 4.3)
    s.character("dog", -3.2, 3.15)
    s.anchor = (-2.8, -3.8)
    s.hint = [(0, -6.0), (2.0, -3.0), (3.4, -1.6), (2.8, -0.4), (2.2, 2.6), (-0.1, 4.3)]
    return s


def lv86():
    # Collector among bombs: the cherries lie along the only safe line, round two posts.
    s = Scene(86, "workshop")
    s.bombs(-2.0, -2.6, 3)
    s.bombs(-3.8, 1.4, 3)
    s.post(2.6, -1.4)
    s.post(-0.4, 3.0)
    s.collector(-3.0, 4.4, [(2.0, 0.3), (1.0, 1.8)])
    s.character("kid", 3.6, 2.6, facing_left=True, bubble=(2.3, 4.7))
    s.anchor = (-3.0, -4.2)
    s.hint = [(0, -6.0), (2.4, -3.4), (3.6, -1.6), (3.2, -0.4), (1.8, 0.9), (0.8, 2.6), (0.2, 3.9), (-1.6, 4.0),
              (-3.0, 4.4)]
    return s


def lv87():
    # The camera watches the top of the room until the smoke blinds it; a saw runs the
    # rail below. Go round the post beyond the rail's end, under the wall, and up
    # through the camera's sight while it is blind.
    s = Scene(87, "night")
    s.camera(-4.9, 2.8)
    s.smoke(-1.6, 2.9, ["Camera"], start=1.5, duration=4.0)
    s.wall(3.45, 2.8)
    s.rail_saw(0.0, -0.8, -2.4, 2.4, speed=1.0)
    s.post(3.6, -0.8)
    s.post(-3.8, -0.8)
    s.spikes(0.0, 1.2)
    s.target("gem", 0.0, 4.6)
    s.anchor = (-3.0, -4.2)
    s.hint = [(0, -6.0), (4.8, -2.0), (4.8, 0.5), (2.0, 1.9), (1.0, 2.8), (0.0, 4.6)]
    return s


def lv88():
    # Night light: the lamp on the right wall lays a band of light across the room, a
    # spinning saw guards the left wall, and the mousetrap lies on the straight way.
    # Up the dark gap between the saw and the light's tip, round the post and back
    # over the light to the key.
    s = Scene(88, "night")
    s.mousetrap(0.4, -3.4)
    s.lamp(5.0, 0.2, rotation=-90, delay=6.0)
    s.saw(-4.45, 0.2)
    s.post(-3.0, 2.6)
    s.target("key", 0.4, 4.6)
    s.character("cat", 3.6, 2.4, facing_left=True, bubble=(2.4, 4.4))
    s.anchor = (-3.0, -4.2)
    return s


def lv89():
    # A slow hammer over the window: the arm must pass neither.
    s = Scene(89, "home")
    s.hammer(1.6, 6.2, speed=0.5, angle=30)
    s.window(1.6, -0.4)
    s.wall(-1.4, -0.4, scale=[0.8, 1])
    s.post(-3.8, 1.6)
    s.target("cake", 0.0, 3.4)
    s.character("kid", -3.6, 3.0, bubble=(-2.3, 5.1))
    s.anchor = (3.0, -4.0)
    return s


def lv90():
    # Mid-chapter breather: the gem lies in the middle of the room just over a
    # mousetrap, the window on the left wall. Up the right, over the post and down
    # onto the gem: the arm hooks over the post, clear of both.
    s = Scene(90, "night")
    s.mousetrap(-0.6, -1.2)
    s.window(-3.9, 0.6)
    s.post(1.6, 1.8)
    s.target("gem", -0.6, 0.2)
    s.character("dog", -2.8, 3.6, bubble=(-0.5, 4.9))
    s.anchor = (2.8, -4.2)
    return s


def lv91():
    # Breather: fish leap from the pond and spikes stand on the far bank; the post on
    # the near bank, right of the pond, gives the arm its way round.
    s = Scene(91, "garden")
    s.pond(0.0, [-1.8, 0.6], delays=[0.0, 1.0])
    s.post(3.6, -1.6)
    s.spikes(0.0, 2.0)
    s.target("gem", 1.0, 3.6)
    s.glow(-3.6, 3.6)
    s.character("bird", -3.6, 3.6, bubble=(-2.2, 5.0))
    s.anchor = (-2.6, -3.6)
    s.hint = [(0, -6.0), (3.0, -3.4), (4.6, -1.6), (3.4, 0.6), (1.0, 3.6)]
    return s


def lv92(hold=0.0):
    # A road under the cake and a glove on the verge below it: round the post on the
    # left, and across the road behind the fast car.
    s = Scene(92, "garden")
    s.road(2.8, car_start=-12.0, posx=12.0)
    s.glove(4.6, 1.0)
    s.post(-2.2, 1.0)
    s.spikes(-0.2, 1.0)
    s.target("cake", -1.0, 4.9)
    s.character("kid", 3.8, -2.4, facing_left=True, bubble=(2.4, -0.6))
    s.anchor = (2.6, -4.2)
    s.hint = [(0, -6.0), (-2.6, -2.0), (-3.4, 0.4, f"P2 wait {hold}" if hold else "P2"), (-3.0, 2.0), (-1.0, 4.9)]
    return s


def lv93():
    # Two lasers, two buttons: the lower button opens the way to the upper one.
    s = Scene(93, "night")
    s.laser_button(-1.0, (3.8, -3.0))
    s.laser_button(2.4, (-3.8, 0.6), emitters=True)
    s.post(0.0, -3.0)
    s.target("key", 0.4, 4.4)
    s.character("cat", 3.6, 3.4, facing_left=True, bubble=(2.3, 5.3))
    s.anchor = (-2.8, -4.4)
    return s


def lv94():
    # A door that stays open a good while, and beyond it a snow gun covering the room:
    # through the door, round the post clear of the gun's reach, and back before the
    # door drops.
    s = Scene(94, "workshop")
    s.wall(-2.95, -2.4)
    s.door(0.0, -2.4, up=8.0, down=1.2)
    s.wall(2.95, -2.4)
    s.snow_gun(-4.6, 0.2)
    s.post(3.6, 0.2)
    s.target("gem", -1.6, 4.4)
    s.anchor = (2.8, -4.6)
    s.hint = [(0, -6.0), (0.2, -3.6), (0.3, -1.4), (2.8, -0.9), (4.6, 0.2), (4.0, 1.4), (-1.6, 4.4)]
    return s

def lv95():
    # Breather: the cookie jar stands on a table, a flickering cactus above the way;
    # round the post and along under the cactus.
    s = Scene(95, "home")
    s.table(2.6, 1.0)
    s.target("cookie", 2.6, 1.6)
    s.cactus(0.6, 2.6, speed=0.9)
    s.post(-1.6, 0.2)
    s.spikes(1.6, -2.2)
    s.character("cat", -3.4, 2.6, bubble=(-2.1, 4.5))
    s.anchor = (-2.6, -3.8)
    s.hint = [(0, -6.0), (-1.4, -3.0), (-2.6, -0.4), (-2.3, 1.1), (-1.0, 1.3), (2.6, 1.6)]
    return s


def lv96():
    # The cup: the gem sits in a cup of three walls just above the hand, open at the
    # top. A spinning saw stands close by its left side, the glove waits high on the
    # right: up the lane right of the cup, under the glove's reach, over the rim and
    # down in, the arm hooked over the rim.
    s = Scene(96, "workshop")
    s.wall(0.0, -1.8, scale=[0.85, 1])
    s.wall(-1.3, -0.6, rotation=90, scale=[0.5, 1])
    s.wall(1.3, -0.6, rotation=90, scale=[0.5, 1])
    s.saw(-2.7, -0.9)
    s.glove(4.6, 2.8)
    s.target("gem", 0.0, -0.9)
    s.character("bird", -2.8, 3.4, bubble=(-1.2, 4.6))
    s.anchor = (-3.0, -4.4)
    s.hint = [(0, -6.0), (2.6, -3.0), (2.6, 0.4), (1.5, 1.1), (0.2, 0.5), (0.0, -0.9)]
    return s


def lv97():
    # Three floors of the night, each open at the other end: a row of bombs, the owl's
    # tripwire, the snow gun's reach. The arm snakes up round the post at each open
    # end: right, left, right, and over to the gem.
    s = Scene(97, "night")
    s.siren_owl((4.5, 4.9), (-4.0, -4.75))
    s.bombs(-4.6, -3.2, 6)
    s.post(3.0, -2.8)
    s.tripwire(2.05, -0.6, scale=[0.95, 1])
    s.post(-2.6, -0.6)
    s.snow_gun(-4.6, 2.8)
    s.post(3.6, 2.8)
    s.target("gem", -2.6, 5.4)
    s.anchor = (3.0, -4.6)
    s.hint = [(0, -6.0), (4.4, -3.6), (4.0, -1.8), (-1.4, -1.6), (-3.8, -1.0), (-3.4, 0.8), (0.8, 1.2), (4.6, 2.0),
              (4.4, 3.8), (3.0, 4.4), (-2.6, 5.4)]
    return s


def lv98():
    # Collector and glove: three cherries on a winding line round two posts; the glove
    # waits where the short way would go.
    s = Scene(98, "garden")
    s.post(-2.6, -2.4)
    s.post(2.6, 1.2)
    s.glove(4.6, -1.8)
    s.spikes(0.6, -2.0)
    s.collector(-1.2, 4.4, [(-1.4, -1.1), (0.7, 0.15), (1.27, 2.66)])
    s.character("bird", -3.8, 2.4, bubble=(-3.6, 4.0))
    s.anchor = (2.6, -4.2)
    s.hint = [(0, -6.0), (-2.0, -4.0), (-3.6, -2.8), (-3.4, -1.2), (-1.4, -1.1), (0.7, 0.15), (3.4, 0.6),
              (3.3, 2.0), (1.27, 2.66), (-1.2, 4.4)]
    return s

def lv99():
    # The lamp, the window and the owl's tripwire watch three sides of the room: in
    # past the end of the shelf beside the lamp's light, up the narrow way right of
    # the window, round the high post and back over the tripwire to the cat's key.
    s = Scene(99, "night")
    s.siren_owl((4.6, 5.0), (-4.2, -4.4))
    s.lamp(-5.0, -1.6, rotation=90)
    s.wall(3.6, -1.6, scale=[0.5, 1])
    s.tripwire(-2.4, 2.0)
    s.window(2.0, 2.0)
    s.post(3.8, 3.6)
    s.target("key", -1.0, 5.0)
    s.character("cat", -4.0, 3.2, bubble=(-2.7, 5.1))
    s.anchor = (-3.0, -4.4)
    s.hand = (1.6, -6.5)
    s.hint = [(1.6, -6.0), (2.0, -3.0), (2.0, -0.9), (3.4, 0.4), (3.9, 1.4), (4.8, 3.4), (4.0, 4.5), (-1.0, 5.0)]
    return s


def lv100():
    # Set piece: the great rescue. The kid is stuck on the middle shelf; fetch the cake
    # from above the laser: left round the post between the bombs and the glove, under
    # the shelf, press the button on the far side, then up past the owl's tripwire.
    s = Scene(100, "night")
    s.siren_owl((4.4, 5.2), (-4.2, -4.4))
    s.wall(0.8, 0.0, scale=[0.8, 1])
    s.laser_button(2.8, (4.2, 0.4))
    s.bombs(-4.8, -2.4, 3)
    s.post(-0.2, -2.4)
    s.glove(4.6, -2.6)
    s.tripwire(-2.9, 1.2, scale=[0.8, 1])
    s.target("cake", 2.4, 4.6)
    s.character("kid", 0.8, 0.35, bubble=(2.0, 2.0))
    s.anchor = (2.0, -4.4)
    s.hint = [(0, -6.0), (-1.3, -3.6), (-1.3, -1.6), (-0.2, -1.0), (2.9, -1.0), (3.4, 0.2), (4.2, 0.4),
              (3.4, 1.8), (2.4, 4.6)]
    return s

# Laid out but not yet won both by the bot and by a player dragging the hint at once,
# or won by a straight drag: their slots keep the generated levels until they are.
UNFINISHED = set()
LEVELS = {n: globals()[f"lv{n}"] for n in range(81, 101) if n not in UNFINISHED}
