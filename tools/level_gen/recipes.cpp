#include "tools/level_gen/recipes.h"

#include "tools/level_gen/level_json.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace yoink::levelgen {

using nlohmann::json;

// Lays out one recipe. Coordinates are written for the unmirrored scene: x runs
// -5.4 (left edge) .. 5.4, the hand rests at y = -6.5 and the prize sits near
// y = 4; P() mirrors them when the roll says so.
class RecipeBuilder {
 public:
  RecipeBuilder(uint64_t seed, float difficulty, bool easier)
      : rng_(seed * 0xD1B54A32D192ED03ull + 101), diff(std::clamp(difficulty, 0.0f, 1.0f)), ease(easier) {
    m = Chance(0.5f) ? -1.0f : 1.0f;
    out.mirrored = m < 0;
    // The whole scene shifts and stretches a little from roll to roll, so that
    // two levels of one recipe do not stand on the same spots.
    dx_ = R(-0.3f, 0.3f);
    sy_ = R(0.95f, 1.04f);
    oy_ = R(-0.35f, 0.15f);
  }

  // ------------------------------------------------------------ dice
  float R(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  bool Chance(float p) { return R(0, 1) < p; }
  float Sign() { return Chance(0.5f) ? 1.0f : -1.0f; }
  float J(float v, float by = 0.3f) { return v + R(-by, by); }
  // A value that grows with the difficulty asked, held at its gentle end for an easier variant.
  float Hard(float gentle, float hard) { return ease ? gentle : gentle + (hard - gentle) * diff; }

  glm::vec2 P(float x, float y) const { return {m * (x + dx_), Y(y)}; }
  float Y(float y) const { return sy_ * y + oy_; }
  std::string Name(const std::string& base) { return base + std::to_string(++serial_); }
  void Kind(const std::string& k) {
    if (std::find(out.kinds.begin(), out.kinds.end(), k) == out.kinds.end()) out.kinds.push_back(k);
  }
  json& Add(json o) {
    out.children.push_back(std::move(o));
    return out.children.back();
  }
  // Rotation in degrees for the unmirrored scene.
  void Turn(json& o, float degrees) {
    if (degrees != 0) o["rotation"] = R2(m * degrees);
  }

  // ------------------------------------------------------------ the prize and the hand
  void Target(float x, float y) { out.target = P(x, y); }
  void Hand(float x) { out.handX = m * x; }
  void Pickup(float x, float y) {
    out.pickups.push_back(P(x, y));
    Kind("collector");
  }

  // ------------------------------------------------------------ solids
  void Post(float x, float y) { Add(Prefab("Post", Name("Post"), P(x, y))); }
  void Block(float x, float y) {
    Add(Prefab("WallBlock", Name("Block"), P(x, y)));
    Kind("block");
  }
  void Wall(float x, float y, float degrees = 0) {
    Turn(Add(Prefab("Wall", Name("Wall"), P(x, y))), degrees);
    Kind("wall");
  }
  // A wall standing upright, its middle at (x, y): 3.9 tall.
  void WallUp(float x, float y) { Wall(x, y, 90); }
  // Wall from the screen's edge on `side` (-1 left, 1 right) in to x = inner.
  void WallTo(float inner, float side, float y) {
    const float outer = side * 5.8f, len = std::abs(outer - inner);
    Wall(inner + side * 1.96f, y);
    if (len > 3.92f) Wall(outer - side * 1.96f, y);
  }

  // ------------------------------------------------------------ traps that stay put
  void Spikes(float x, float y, float degrees = 0) {
    Turn(Add(Prefab("Trap_Spikes", Name("Spikes"), P(x, y))), degrees);
    Kind("spikes");
  }
  void Flame(float x, float y) {
    Add(Prefab("Trap_Flame", Name("Flame"), P(x, y)));
    Kind("flame");
  }
  void SpinSaw(float x, float y) {
    json& t = Add(Prefab("Trap_SpinningSaw", Name("Saw"), P(x, y)));
    t["overrides"] = {{"", {{"MoveTrap", {{"speed", R2(Hard(1.0f, 2.0f))}}}}}};
    Kind("spinning_saw");
  }
  void Puffer(float x, float y) {
    json& o = Add(Obj(Name("Puffer"), P(x, y),
                      json::array({Sprite("Sprites/Levels/cactus", 2), {{"type", "CircleCollider"}, {"radius", 0.58}},
                                   {{"type", "TrapGameEffect"}, {"trap", "TRAPSCALE"}, {"ScaleToTrap", R2(Hard(1.1f, 1.35f))},
                                    {"speed", R2(Hard(2.2f, 1.4f))}}})));
    o["tag"] = "Player";
    o["layer"] = 9;
    Kind("puffer");
  }
  // Bombs in a row that set each other off.
  void Bombs(const std::vector<glm::vec2>& at) {
    std::vector<std::string> names;
    for (size_t i = 0; i < at.size(); ++i) names.push_back(Name("Bomb"));
    for (size_t i = 0; i < at.size(); ++i) {
      json& b = Add(Gadget("Bomb", names[i], P(at[i].x, at[i].y)));
      json chain = json::array();
      if (i > 0) chain.push_back("/" + names[i - 1]);
      if (i + 1 < at.size()) chain.push_back("/" + names[i + 1]);
      if (!chain.empty()) b["overrides"] = {{"", {{"BoomLv9", {{"bomTrum", chain}}}}}};
    }
    Kind("bomb");
  }
  void MouseTrap(float x, float y) {
    Add(Gadget("MouseTrap", Name("MouseTrap"), P(x, y)));
    Kind("mousetrap");
  }
  // A guard dog: touching it ends the level.
  void Dog(float x, float y) {
    json& d = Add(Gadget("Dog", Name("GuardDog"), P(x, y)));
    d["overrides"] = {{"", {{"Cho162", {{"hand", "/HandRig/Hand"}}}}}};
    Kind("guard_dog");
  }
  // A window pane: the hand breaks it and the level is lost.
  void Window(float x, float y) {
    json& w = Add(Gadget("Window", Name("Window"), P(x, y)));
    w["overrides"] = {{"", {{"Cuasobang67", {{"hand", "/HandRig/Hand"}, {"loa", "/Sound"}}}}},
                      {"Broken", {{"GoiAmThuaThree", {{"amthanh", "/Sound"}}}}}};
    Kind("window");
  }
  // A laser between two posts 6.2 apart, always on; with the siren and the owl on watch.
  void LaserGadget(float x, float y) {
    Add(Gadget("Laser", Name("LaserGate"), P(x, y)));
    out.laserAlarm = true;
    Kind("laser_gate");
  }

  // ------------------------------------------------------------ traps with a clock
  // A glove in its box at (x, y) punching `toward` (-1 left, 1 right) 2.4 units
  // out, half a second after the hand comes in front of it.
  void Glove(float x, float y, float toward) {
    json& g = Add(Gadget("Glove", Name("Glove"), P(x, y)));
    if (m * toward > 0) g["rotation"] = 180;
    Kind("glove");
  }
  // A hammer hanging from (x, y), its head swinging 3.55 below.
  void Hammer(float x, float y) {
    json& h = Add(Gadget("Hammer", Name("Hammer"), P(x, y)));
    h["overrides"] = {{"", {{"RotateYoyo", {{"speed", R2(Hard(1.2f, 2.0f))}, {"angle", R2(J(40, 5))}}}}}};
    Kind("hammer");
  }
  // A snow gun at (x, y) that fills the 4.6 units in front of it (`toward`) the
  // moment the hand comes in.
  void SnowGun(float x, float y, float toward) {
    json& g = Add(Gadget("SnowGun", Name("SnowGun"), P(x, y)));
    if (m * toward < 0) g["rotation"] = 180;
    Kind("snow_gun");
  }
  // A saw on its 3.2-long rail.
  void RailSaw(float x, float y) {
    json& t = Add(Prefab("Trap_Saw", Name("RailSaw"), P(x, y)));
    t["overrides"] = {{"", {{"MoveTrap", {{"speed", R2(Hard(1.2f, 2.4f))}, {"timeDelay", R2(R(0.3f, 0.8f))}}}}}};
    Kind("rail_saw");
  }
  void Blade(float x, float y) {
    json& t = Add(Prefab("Trap_MovingBlade", Name("Blade"), P(x, y)));
    t["overrides"] = {{"", {{"MoveTrap", {{"speed", R2(Hard(1.5f, 2.8f))}, {"timeDelay", R2(R(0.4f, 0.9f))}}}}}};
    Kind("blade");
  }
  void TimedSpikes(float x, float y) {
    json& t = Add(Prefab("Trap_TimedSpikes", Name("TimedSpikes"), P(x, y)));
    t["overrides"] = {{"", {{"TrapConTraiDongMo", {{"delay", R2(R(0.4f, 1.4f))}, {"loopTime", R2(Hard(3.2f, 2.0f))}}}}}};
    Kind("timed_spikes");
  }
  // Walls across at y with a gap at x that timed spikes close now and then.
  void SpikeGate(float x, float y) {
    WallTo(x - 1.15f, -1, y);
    WallTo(x + 1.15f, 1, y);
    TimedSpikes(x, y + 0.05f);
  }
  // Walls across at y with a door in the gap at x that shuts on a timer; its
  // housing stands 3.05 above.
  void DoorGate(float x, float y) {
    WallTo(x - 0.77f, -1, y);
    WallTo(x + 0.77f, 1, y);
    json& t = Add(Prefab("Trap_Door", Name("Door"), P(x, y)));
    t["overrides"] = {{"", {{"TrapDoor", {{"timeDelayUp", R2(Hard(2.2f, 1.5f))}, {"timeDelayDown", R2(Hard(1.0f, 1.8f))}, {"timeMove", 0.6}}}}}};
    Kind("door");
  }
  // A laser right across at y that a button at (bx, by) switches off.
  void SwitchLaser(float y, float bx, float by) {
    std::string laser = Name("Laser");
    json l = Obj(laser, {0, Y(y)}, json::array({{{"type", "BoxCollider"}, {"size", {9.2, 0.26, 1}}, {"isTrigger", true}}}));
    l["tag"] = "Player";
    l["layer"] = 9;
    json glow = Obj("Glow", {0, 0}, json::array({Sprite("Sprites/Levels/laser_beam", 1)}));
    glow["scale"] = json::array({2.3, 1});
    l["children"] = json::array({glow});
    Add(l);
    for (float side : {-1.0f, 1.0f}) {
      json e = Obj(Name("LaserEmitter"), {side * 4.9f, Y(y)}, json::array({Sprite("Sprites/Levels/laser_emitter", 2)}));
      e["scale"] = 0.8;
      Add(e);
    }
    std::string button = Name("Button");
    json btn = Obj(button, P(bx, by),
                   json::array({{{"type", "CircleCollider"}, {"radius", 0.45}, {"isTrigger", true}},
                                {{"type", "TrapGameEffect"}, {"trap", "ACTIVE"}, {"objectOff", {"/" + laser, "/" + button + "/Up"}},
                                 {"objectShow", {"/" + button + "/Down"}}, {"delayOffObj", 0.1}}}));
    btn["children"] = json::array({Obj("Up", {0, 0}, json::array({Sprite("Sprites/Levels/button_up", 1)})),
                                   Obj("Down", {0, 0}, json::array({Sprite("Sprites/Levels/button_down", 1)}))});
    btn["children"][1]["active"] = false;
    Add(btn);
    Kind("laser_button");
  }
  // A lamp on `side` at height y shining 6.3 units across; it goes dark now and then.
  void Lamp(float side, float y) {
    json& lamp = Add(Gadget("Lamp", Name("Lamp"), P(side * 5.0f, y)));
    lamp["rotation"] = m * side < 0 ? 90 : -90;
    lamp["overrides"] = {{"", {{"LampOnOff", {{"timeDelay", 1.0}}}}}};
    Kind("lamp");
  }
  // A camera on the left edge (never mirrored: it looks right) watching along y
  // as far as x = 1.4, and a smoke cloud at smokeX that blinds it now and then.
  void CameraSmoke(float y, float smokeX) {
    std::string camera = Name("Camera");
    Add(Gadget("SecurityCamera", camera, {-4.9f, Y(y)}));
    std::string smoke = Name("Smoke");
    json& cloud = Add(Gadget("Smoke", smoke, {smokeX, Y(y) + 0.1f}));
    cloud["overrides"] = {{"", {{"SmokeLv18", {{"DenBao", "/" + smoke}, {"listBoxNvp", {"/" + camera + "/Sight"}},
                                              {"timeOffStart", R2(R(0.8f, 1.6f))}, {"duration", R2(Hard(4.5f, 2.8f))}}}}}};
    Kind("camera_smoke");
  }
  // A road across at y and a car driving it every five seconds. The car always
  // drives left to right (to x = 7, where its prefab ends the drive), mirrored or not.
  void Car(float y) {
    Add(Obj(Name("Road"), {0, Y(y)}, json::array({Sprite("Sprites/Gadgets/road", 0)})));
    Add(Gadget("Car", Name("Car"), {ease ? -7.0f : R(-9.0f, -7.0f), Y(y) + 0.1f}));
    Kind("car");
  }
  // A pond across at y with fish at xs jumping `jump` high in turn.
  void Fish(const std::vector<float>& xs, float y) {
    Add(Obj(Name("Water"), {0, Y(y) + 0.1f}, json::array({Sprite("Sprites/Gadgets/water", 5)})));
    for (float x : xs) {
      json& f = Add(Gadget("JumpingFish", Name("Fish"), P(x, y)));
      f["overrides"] = {{"", {{"CaLv2", {{"y", R2(Y(y) + Hard(1.4f, 2.0f))}, {"delaymove", R2(R(0.0f, 1.5f))}}}}}};
    }
    Kind("fish");
  }

  // ------------------------------------------------------------ added for the later recipes
  // Lays the rest of the recipe unmirrored: for a scene whose way must meet the
  // camera's side (the camera always looks in from the left).
  void Unmirrored() {
    m = 1;
    out.mirrored = false;
  }

  // A road across at y and a car driving it left to right every five seconds
  // from x = startX, off screen (the further left, the faster it drives and the
  // later it passes a spot): from about -12.5 it passes the road's left half a
  // little under three seconds in and again five seconds later, so a crossing
  // there between those passes suits a drag begun the moment the level opens
  // and one begun after the bot's wait alike.
  void CarFrom(float y, float startX) {
    Add(Obj(Name("Road"), {0, Y(y)}, json::array({Sprite("Sprites/Gadgets/road", 0)})));
    Add(Gadget("Car", Name("Car"), {R2(startX), Y(y) + 0.1f}));
    Kind("car");
  }

  // The field overrides of the gadget last laid from `prefab` ("Smoke", "Lamp"),
  // to retime it; null when none has been laid.
  json* LastGadgetOverrides(const std::string& prefab) {
    for (auto it = out.children.rbegin(); it != out.children.rend(); ++it)
      if (it->value("prefab", "") == "Prefabs/Gadgets/" + prefab) return &(*it)["overrides"][""];
    return nullptr;
  }

  // Sets when the smoke last laid (CameraSmoke) first blinds its camera and how
  // long each blind spell lasts: long enough to cross, grab and walk back past the camera.
  void SmokeTimes(float firstAfter, float blindFor) {
    if (json* o = LastGadgetOverrides("Smoke")) {
      (*o)["SmokeLv18"]["timeOffStart"] = R2(firstAfter);
      (*o)["SmokeLv18"]["duration"] = R2(blindFor);
    }
  }

  // Sets when the lamp last laid first switches (it then switches every 3.2 s),
  // so that its dark spell can meet another gadget's.
  void LampFirstSwitch(float after) {
    if (json* o = LastGadgetOverrides("Lamp")) (*o)["LampOnOff"]["timeDelay"] = R2(after);
  }

  // A door in a gap a little wider than its panel: the walls stand 0.23 clear of
  // it on each side, so the arm lying against a wall's end is never caught by
  // the panel coming down, and only the hand must pass while the door is up.
  // The door opens as the level starts and stays up `open` seconds (long enough
  // for a drag begun at once or after a short wait to pass it), then down `shut`
  // seconds, up `open` again, and so on.
  void DoorGateWide(float x, float y, float open, float shut) {
    WallTo(x - 1.0f, -1, y);
    WallTo(x + 1.0f, 1, y);
    json& t = Add(Prefab("Trap_Door", Name("Door"), P(x, y)));
    t["overrides"] = {{"", {{"TrapDoor", {{"timeDelayUp", R2(open)}, {"timeDelayDown", R2(shut)}, {"timeMove", 0.6}}}}}};
    Kind("door");
  }

  // A pond across at y with fish at xs jumping in turn, each fish dangerous
  // whenever it is out of the water (the prefab's own heights suit a pond at
  // mid-screen only: lower down its fish would never bite).
  void FishPond(const std::vector<float>& xs, float y) {
    const size_t first = out.children.size();
    Fish(xs, y);
    for (size_t i = first; i < out.children.size(); ++i) {
      json& f = out.children[i];
      if (f.value("prefab", "") != "Prefabs/Gadgets/JumpingFish") continue;
      json& fish = f["overrides"][""]["CaLv2"];
      fish["mocShowUp"] = json::array({R2(Y(y) + 0.3f)});
      fish["mocShowDow"] = json::array({R2(Y(y) + 0.3f)});
    }
  }

  // ------------------------------------------------------------ a door the wide arm can wait for
  // A door low in the scene has the arm across it from the drag until the hand has walked
  // home, so this one stays open for all of that (DoorGate's shuts too soon), and its gap
  // leaves room for the hand beside the walls' rounded ends. Walls across at y with the door
  // in the gap at x; its housing stands 3.05 above.
  void LongDoorGate(float x, float y) {
    WallTo(x - 1.0f, -1, y);
    WallTo(x + 1.0f, 1, y);
    json& t = Add(Prefab("Trap_Door", Name("Door"), P(x, y)));
    t["overrides"] = {{"", {{"TrapDoor", {{"timeDelayUp", R2(Hard(7.5f, 7.0f))}, {"timeDelayDown", R2(Hard(1.2f, 2.0f))}, {"timeMove", 0.6}}}}}};
    Kind("door");
  }

  // ------------------------------------------------------------ a narrow block
  // A block squeezed to 0.9 wide (1.5 tall): a tooth in a row of them. The solver reads a
  // square block as a row of circles half again as wide as it is, which shuts the gaps
  // between square blocks; a tall narrow one it reads close to its real width.
  void Tooth(float x, float y) {
    json& t = Add(Prefab("WallBlock", Name("Block"), P(x, y)));
    t["scale"] = json::array({0.6, 1});
    Kind("block");
  }

  RecipeLayout out;
  float m = 1;
  const float diff;
  const bool ease;

 private:
  std::mt19937_64 rng_;
  int serial_ = 0;
  float dx_ = 0, sy_ = 1, oy_ = 0;
};

namespace {

using B = RecipeBuilder;

// Each recipe's comment says the idea: what the player must see to win.
const std::vector<Recipe>& Table() {
  static const std::vector<Recipe> recipes = {
      // ---------------------------------------------------------------- winding round posts
      // Two posts on opposite sides, each beside a trap on the straight line: an S, wound one way then the other.
      {"s_bend", 101, 2, [](B& b) {
         b.Spikes(b.J(-0.4f), -2.6f); b.Post(b.J(2.3f), -2.4f);
         b.Spikes(b.J(0.4f), 1.0f); b.Post(b.J(-2.3f), 1.2f);
         b.Target(b.J(0.2f), 4.0f); }},
      // Two posts stacked on one side, flames across the middle and beside the low post: the
      // arm wraps both the same way, a C round their outsides.
      {"c_curve", 101, 2, [](B& b) {
         b.Post(2.4f, -2.6f); b.Flame(1.2f, -2.7f); b.Post(b.J(1.2f, 0.15f), 1.4f);
         b.Flame(0.0f, -0.1f); b.Flame(-1.3f, -0.1f); b.Target(b.J(-1.5f, 0.2f), 4.3f); }},
      // The prize low under a shelf, spikes below it: round the low post past the spikes, up round
      // the high post and back down under the shelf's end to it.
      {"under_shelf", 101, 3, [](B& b) {
         b.WallTo(1.0f, 1, 1.4f); b.Target(b.J(3.0f, 0.15f), 0.0f); b.Spikes(2.4f, -1.4f); b.WallTo(3.6f, 1, -1.4f);
         b.WallTo(-2.0f, -1, -3.8f); b.Spikes(-0.9f, -3.8f); b.Post(0.9f, -3.8f); b.Post(b.J(-1.8f, 0.2f), 2.6f); }},
      // A lone saw spinning on the line, posts left low and right high: wound round both.
      {"saw_between_posts", 101, 2, [](B& b) {
         b.SpinSaw(b.J(0.8f, 0.1f), -0.8f); b.Spikes(2.6f, -1.0f); b.Post(b.J(-0.8f, 0.05f), -0.9f);
         b.Spikes(0.0f, 2.4f); b.Post(b.J(1.9f, 0.05f), 2.3f); b.Target(b.J(-0.4f), 4.4f); }},
      // A wall with a gap at one side, spikes over the gap and a post across: through, then right
      // round the post and back over the spikes to the prize (the flame bars the way straight up).
      {"gap_then_post", 101, 2, [](B& b) {
         b.WallTo(-2.7f, 1, -2.0f); b.Wall(1.55f, -2.0f); b.Spikes(-3.6f, 0.2f); b.Post(b.J(1.4f), 0.2f);
         b.Flame(-2.3f, 1.8f); b.Target(b.J(-1.8f), 4.3f); }},
      // Two walls, gaps on opposite sides, a flame at the far edge of the second gap.
      {"zigzag_walls", 101, 2, [](B& b) {
         // WallTo leaves a hole in a wall longer than two pieces; a third piece fills it.
         b.WallTo(-2.8f, 1, -2.6f); b.Wall(1.55f, -2.6f); b.WallTo(2.8f, -1, 0.9f); b.Wall(-1.55f, 0.9f);
         b.Flame(4.8f, 1.0f); b.Spikes(-2.2f, 2.8f);
         b.Target(b.J(0.4f), 4.2f); }},
      // Spikes on three sides of the prize, its open side facing across the scene: round the low
      // post at the end of the wall, back round the high post and in at the open side.
      {"open_side", 121, 3, [](B& b) {
         const float cx = b.J(2.0f, 0.15f), cy = b.J(1.6f, 0.2f);
         b.Target(cx, cy); b.Spikes(cx, cy - 1.5f); b.Spikes(cx, cy + 1.5f); b.Spikes(cx + 1.6f, cy, 90);
         b.WallTo(-0.3f, -1, -2.0f); b.Post(0.3f, -2.0f); b.Post(b.J(-2.6f, 0.15f), 2.2f); }},
      // The hand far to one side, a wall reaching from its side: out round the post at the wall's
      // end, back round the post at the end of the spikes above, and in to the prize.
      {"hand_aside", 101, 2, [](B& b) {
         b.Hand(-1.6f); b.WallTo(0.9f, -1, -1.8f); b.Post(1.75f, -1.8f); b.Spikes(1.9f, 1.8f);
         b.Post(0.1f, 1.4f); b.Target(b.J(1.2f, 0.2f), 4.3f); }},
      // Blocks staggered like teeth, a flame in each gap but one: the open gaps lie at opposite
      // ends of the two rows, so the arm winds round a tooth of each.
      {"block_teeth", 121, 3, [](B& b) {
         b.Tooth(-3.6f, -2.2f); b.Flame(-2.4f, -2.2f); b.Tooth(-1.2f, -2.2f); b.Flame(0.0f, -2.2f); b.Tooth(1.2f, -2.2f);
         b.Tooth(3.6f, -2.2f); b.Flame(-3.9f, 1.2f); b.Tooth(-2.4f, 1.2f); b.Tooth(0.0f, 1.2f); b.Flame(1.2f, 1.2f);
         b.Tooth(2.4f, 1.2f); b.Flame(3.9f, 1.2f); b.Target(b.J(0.6f), 4.3f); }},
      // Two cacti that swell, each with a post close beside it: pass them wide, wound round both posts.
      {"puffer_squeeze", 101, 2, [](B& b) {
         b.Puffer(0.0f, -1.0f); b.Spikes(2.0f, -1.2f); b.Post(-1.5f, -1.0f); b.Puffer(-0.6f, 2.4f); b.Spikes(-2.6f, 2.4f);
         b.Post(0.85f, 2.4f); b.Target(b.J(-0.4f), 4.4f); }},
      // Spikes tilted into a funnel that narrows upward, a post just over its mouth: up through
      // the mouth, round the post under the spikes above, and round the far post over them.
      {"funnel", 141, 3, [](B& b) {
         b.Spikes(-2.4f, -2.0f, 35); b.Spikes(2.4f, -2.0f, -35); b.Post(0.0f, 0.4f); b.Spikes(0.0f, 2.7f);
         b.WallTo(1.2f, 1, 2.7f); b.Post(b.J(-2.6f, 0.1f), 2.9f); b.Target(b.J(1.8f, 0.2f), 4.7f); }},
      // A corridor of two standing walls shut at its top by spikes: past it round the post beside it
      // and back round the post at the end of the spikes above.
      {"corridor", 141, 3, [](B& b) {
         b.WallUp(-1.3f, -3.1f); b.WallUp(1.3f, -3.1f); b.WallTo(-1.65f, -1, -1.6f); b.Spikes(0.0f, -0.3f);
         b.Post(b.J(2.8f, 0.2f), -0.5f); b.Spikes(2.0f, 2.4f); b.Post(0.2f, 1.9f); b.Target(b.J(0.8f), 4.6f); }},

      // ---------------------------------------------------------------- gadgets that stay put
      // A chain of bombs across, open at one edge, and a post there to keep the arm off them on the
      // way back; spikes above send it back round a second post to the prize.
      {"bomb_chain", 121, 2, [](B& b) {
         b.Bombs({{-3.0f, -1.2f}, {-1.8f, -1.2f}, {-0.6f, -1.2f}, {0.6f, -1.2f}, {1.8f, -1.2f}});
         b.Post(b.J(2.9f, 0.05f), -1.2f); b.Spikes(b.J(1.9f, 0.1f), 2.6f); b.Post(0.1f, 2.2f); b.Target(b.J(1.2f), 4.5f); }},
      // A bomb on each side of the line, spikes beyond each and a post close beside each: an S whose
      // posts shield the walk back past both bombs.
      {"bomb_pair", 101, 2, [](B& b) {
         b.Bombs({{-0.6f, -2.4f}}); b.Spikes(-2.2f, -2.5f); b.Post(0.6f, -2.4f);
         b.Bombs({{0.8f, 1.0f}}); b.Spikes(2.5f, 1.0f); b.Post(-0.4f, 1.0f); b.Target(b.J(0.4f), 4.3f); }},
      // Mousetraps scattered over the floor, two posts: a winding way between them.
      {"mouse_field", 121, 3, [](B& b) {
         b.MouseTrap(-2.4f, -2.4f); b.MouseTrap(-0.8f, -2.4f); b.Post(0.6f, -2.4f); b.MouseTrap(3.4f, -3.6f);
         b.MouseTrap(1.0f, 1.2f); b.MouseTrap(2.6f, 1.2f); b.Post(-0.6f, 1.2f); b.MouseTrap(-3.2f, 2.8f);
         b.Target(b.J(0.8f), 4.2f); }},
      // A guard dog asleep right under the prize: come in from the side round a post so the arm never lies over him.
      {"dog_below_prize", 101, 2, [](B& b) {
         b.Dog(b.J(0.0f, 0.1f), 1.4f); b.Post(1.9f, 1.2f); b.Spikes(1.4f, -1.6f);
         b.Post(-0.4f, -1.6f); b.Target(b.J(0.0f, 0.2f), 4.3f); }},
      // A wall with a gap and a dog beyond it: through the gap and round the post past the dog.
      {"dog_past_gap", 141, 3, [](B& b) {
         b.WallTo(1.6f, -1, -2.2f); b.Dog(3.0f, 0.0f); b.Post(b.J(0.6f), 0.6f); b.Spikes(-2.6f, 1.6f);
         b.Target(b.J(-1.2f), 4.2f); }},
      // A window between a wall and a post: round the post, never through the pane. A row of
      // spikes below, open at the wall's side, sends the arm up round a low post first.
      {"window_wall", 101, 2, [](B& b) {
         b.WallTo(-1.0f, -1, 1.2f); b.Window(b.J(0.1f, 0.1f), 1.2f); b.Post(b.J(3.2f, 0.2f), 1.2f);
         b.Spikes(0.5f, -2.8f); b.Spikes(2.8f, -2.8f); b.Post(b.J(-1.9f, 0.2f), -2.8f);
         b.Target(b.J(0.0f), 4.4f); }},
      // Two windows stacked with an offset, a post beside each: an S between the panes.
      {"window_steps", 141, 3, [](B& b) {
         b.Window(b.J(-0.8f, 0.15f), -3.2f); b.Post(b.J(1.3f, 0.1f), -3.2f); b.Window(b.J(1.4f, 0.15f), 2.0f);
         b.Post(b.J(-0.7f, 0.1f), 2.0f); b.Target(b.J(-0.3f, 0.2f), 4.6f); }},
      // Two always-on laser gates, each open at a different end, with posts there: the alarm's S.
      {"laser_gates", 121, 3, [](B& b) {
         b.LaserGadget(b.J(-1.6f, 0.15f), -2.0f); b.Post(b.J(2.5f, 0.1f), -1.9f); b.LaserGadget(b.J(1.6f, 0.15f), 1.8f);
         b.Post(b.J(-2.5f, 0.1f), 1.9f); b.Target(b.J(0.0f), 4.4f); }},
      // A laser gate and spikes beyond its open end: round the post at the gate's end, then
      // back over the gate round a second post to come at the prize past the spikes.
      {"laser_gate_post", 101, 2, [](B& b) {
         b.LaserGadget(-1.4f, -2.0f); b.Post(b.J(2.55f, 0.1f), -1.9f); b.Spikes(b.J(2.8f, 0.2f), 1.0f);
         b.Post(b.J(-1.9f, 0.2f), 1.6f); b.Target(b.J(1.0f), 4.4f); }},

      // ---------------------------------------------------------------- timing
      // An S round two posts, then a saw running its rail across the way just under the prize:
      // wind, then wait for it.
      {"rail_saw_post", 101, 2, [](B& b) {
         b.WallTo(-1.75f, -1, -2.6f); b.Spikes(-0.6f, -2.6f); b.Post(1.1f, -2.6f);
         b.WallTo(2.1f, 1, 0.4f); b.Spikes(0.9f, 0.4f); b.Post(-0.8f, 0.4f);
         b.RailSaw(b.J(-0.45f, 0.2f), 2.2f); b.Target(-0.45f + b.J(0.6f, 0.2f), 4.7f); }},
      // Two saws on rails, one over the other, out of step: round the post beyond the low one's
      // reach and the post at the end of the spikes, then time the high one under the prize.
      {"rail_saw_pair", 141, 3, [](B& b) {
         b.RailSaw(b.J(-1.2f, 0.1f), -3.0f); b.Post(2.1f, -3.0f);
         b.WallTo(2.1f, 1, 0.2f); b.Spikes(0.9f, 0.2f); b.Post(-0.8f, 0.2f);
         b.RailSaw(b.J(-0.45f, 0.2f), 2.2f); b.Target(-0.45f + b.J(0.6f, 0.2f), 4.7f); }},
      // Round two posts in an S, then through a gap in a wall just under the prize while the
      // blade sliding across it is away.
      {"blade_gap", 101, 2, [](B& b) {
         b.WallTo(-1.75f, -1, -2.8f); b.Spikes(-0.6f, -2.8f); b.Post(1.1f, -2.8f);
         b.WallTo(2.1f, 1, 0.2f); b.Spikes(0.9f, 0.2f); b.Post(-0.8f, 0.2f);
         b.WallTo(-2.45f, -1, 2.4f); b.WallTo(1.25f, 1, 2.4f); b.Blade(-1.9f, 3.1f); b.Target(b.J(0.15f, 0.2f), 4.6f); }},
      // Two blades out of step on the way up, each with a post close beside the end of its
      // slide: an S clear of both.
      {"blade_pair", 161, 3, [](B& b) {
         b.Blade(b.J(-1.0f, 0.1f), -2.6f); b.Post(1.9f, -2.6f); b.Blade(b.J(1.0f, 0.1f), 0.8f); b.Post(-1.9f, 0.8f);
         b.Target(b.J(0.6f), 4.4f); }},
      // Round two posts in an S, then time the spike gate just under the prize: the arm lies
      // across the gate only for the last reach and the first steps home.
      {"spike_gate_post", 101, 2, [](B& b) {
         b.WallTo(-1.75f, -1, -2.6f); b.Spikes(-0.6f, -2.6f); b.Post(1.1f, -2.6f);
         b.WallTo(2.1f, 1, 0.2f); b.Spikes(0.9f, 0.2f); b.Post(-0.8f, 0.2f);
         b.SpikeGate(-0.45f, 2.3f); b.Target(-0.45f + b.J(0.6f, 0.2f), 4.7f); }},
      // Two spike gates, the second offset: time both.
      {"spike_gates_two", 161, 4, [](B& b) {
         b.SpikeGate(-1.5f, -2.6f); b.SpikeGate(1.5f, 0.6f); b.Post(-1.0f, 2.6f);
         b.Target(b.J(1.8f), 4.2f); }},
      // A door low in a wall that stays open a good while, then an S round two posts past
      // spikes: through before it shuts, and the way round.
      {"door_post", 101, 2, [](B& b) {
         b.LongDoorGate(b.J(1.3f, 0.2f), -4.5f); b.WallTo(-0.95f, -1, 0.8f); b.Spikes(0.2f, 0.8f); b.Post(1.9f, 0.8f);
         b.Spikes(1.3f, 3.7f); b.Post(-0.45f, 3.2f); b.Target(b.J(0.9f), 4.9f); }},
      // A door and a spike gate one over the other, at opposite sides: through the door while it
      // stays open, round the post at the end of the spikes between, and time the gate under the prize.
      {"door_and_spikes", 181, 4, [](B& b) {
         b.LongDoorGate(-1.5f, -3.8f); b.WallTo(-0.9f, -1, 1.6f); b.Spikes(0.2f, 1.6f); b.Post(1.9f, 1.6f);
         b.SpikeGate(1.5f, 3.4f); b.Target(b.J(0.8f, 0.2f), 4.8f); }},
      // A glove punching across the top of a corridor through a wall: through beside the post
      // at the corridor's side, up the far side clear of the punch and round the high post.
      {"glove_corridor", 101, 2, [](B& b) {
         b.WallTo(-1.8f, -1, -1.0f); b.WallTo(1.2f, 1, -1.0f); b.Post(0.45f, -1.0f); b.Glove(-2.6f, 1.8f, 1);
         b.Spikes(-0.8f, 3.0f); b.Post(b.J(2.6f, 0.2f), 2.8f); b.Target(b.J(-0.4f, 0.2f), 4.6f); }},
      // Two gloves punching from opposite sides at different heights, spikes under the low
      // punch and over the high one: an S round the posts at the ends of their reach.
      {"glove_pair", 161, 3, [](B& b) {
         b.Glove(3.3f, -2.7f, -1); b.Glove(-3.3f, 1.5f, 1); b.Post(b.J(-1.0f, 0.1f), -2.7f); b.Post(b.J(1.0f, 0.1f), 1.5f);
         b.Spikes(0.9f, -3.9f); b.Spikes(-0.9f, 2.9f); b.Target(b.J(0.0f), 4.6f); }},
      // A hammer swinging over the way: round the low post past the spikes, then up the far side
      // beyond the end of its swing, round the high post and in to the prize above the swing.
      {"hammer_swing", 101, 2, [](B& b) {
         b.WallTo(-1.9f, -1, -2.4f); b.Spikes(-0.8f, -2.4f); b.Post(b.J(1.5f, 0.1f), -2.3f);
         b.Hammer(b.J(0.6f, 0.2f), 6.3f); b.Post(b.J(-2.9f, 0.15f), 3.2f); b.Target(b.J(-1.8f, 0.15f), 4.7f); }},
      // Two hammers swinging, one low on one side and one high on the other: an S round the
      // posts at the ends of their swings.
      {"hammer_pair", 181, 4, [](B& b) {
         b.Hammer(b.J(-1.8f, 0.15f), 2.6f); b.Post(b.J(1.7f, 0.1f), -0.3f); b.Hammer(b.J(2.0f, 0.15f), 6.6f);
         b.Post(b.J(-1.5f, 0.1f), 3.6f); b.Target(b.J(-0.9f, 0.1f), 4.9f); }},
      // A snow gun on the side filling the lower way: up the other side round the post at the end of
      // its reach, then back round the post at the end of the spikes above.
      {"snow_side", 101, 2, [](B& b) {
         b.SnowGun(-4.6f, -2.0f, 1); b.Post(2.1f, -2.0f); b.Spikes(1.9f, 2.2f); b.Post(0.1f, 2.0f);
         b.Target(b.J(1.0f), 4.5f); }},
      // A snow gun under a shelf fills the way beneath it: round the post at the end of its reach,
      // back over the shelf round the post at the end of the spikes above.
      {"snow_under_wall", 141, 3, [](B& b) {
         b.SnowGun(-4.6f, -0.6f, 1); b.WallTo(1.5f, -1, 0.9f); b.Post(2.1f, -0.6f);
         b.Spikes(1.6f, 3.0f); b.WallTo(2.8f, 1, 3.0f); b.Post(-0.2f, 2.9f); b.Target(b.J(1.2f), 4.6f); }},

      // ---------------------------------------------------------------- order: buttons and pickups
      // A laser across, its button low on one side, a post above the laser on the other: press, cross, wind.
      {"button_then_post", 101, 2, [](B& b) {
         b.SwitchLaser(-0.6f, b.J(3.4f, 0.3f), -2.6f); b.Post(b.J(-2.4f), 1.4f); b.Spikes(0.2f, 1.6f);
         b.Target(b.J(-0.4f), 4.2f); }},
      // Two lasers stacked, each with its own button beside the way: in order.
      {"two_buttons", 141, 4, [](B& b) {
         b.SwitchLaser(-1.8f, b.J(3.3f, 0.3f), -3.6f); b.SwitchLaser(1.6f, b.J(-3.3f, 0.3f), 0.0f); b.Post(0.0f, 0.0f);
         b.Target(b.J(0.0f), 4.2f); }},
      // The button lies behind a post, upright spikes under it: the arm swept straight at the button crosses
      // them, so up the middle, over the post and down behind it to press, then back out and up.
      {"button_behind_post", 161, 3, [](B& b) {
         b.SwitchLaser(0.8f, -3.7f, -0.9f); b.Post(-2.2f, -2.0f); b.Spikes(-2.0f, -4.0f, 90); b.Flame(2.6f, 2.6f);
         b.Target(b.J(-0.6f), 4.4f); }},
      // A basket to fill: cherries lie where the arm runs on an S through two posts, one between the posts
      // and one on the way up, so the walk home sweeps them up only if the arm was wound round both.
      {"cherries_s", 101, 2, [](B& b) {
         b.WallTo(-3.1f, -1, -3.2f); b.Spikes(-2.0f, -3.2f); b.Spikes(0.2f, -3.2f); b.Post(b.J(2.7f, 0.1f), -3.0f);
         b.Spikes(1.2f, 0.4f); b.WallTo(2.4f, 1, 0.4f); b.Post(b.J(-2.3f, 0.1f), 0.4f);
         b.Pickup(0.2f, -1.3f); b.Pickup(-1.75f, 2.4f); b.Target(-0.6f, 4.6f); }},
      // Cherries either side of a wall's gap.
      {"cherries_gap", 121, 3, [](B& b) {
         b.WallTo(-2.8f, 1, -0.8f); b.Pickup(-1.2f, -2.4f); b.Pickup(-4.0f, 0.6f); b.Post(b.J(-1.6f), 1.6f);
         b.Flame(0.6f, 0.8f); b.Target(b.J(1.6f), 4.2f); }},
      // Cherries beside traps: the arm sweeps them up only if wound the right way.
      {"cherries_traps", 161, 4, [](B& b) {
         b.Spikes(0.0f, -2.0f); b.Post(2.4f, -1.8f); b.Pickup(3.4f, -0.4f); b.Flame(-0.2f, 1.2f); b.Post(-2.4f, 1.4f);
         b.Pickup(-3.4f, 2.8f); b.Target(b.J(0.6f), 4.4f); }},

      // ---------------------------------------------------------------- gadgets with a clock of their own
      // A lamp high across the way to the prize, a wall closing the far side: wind the S round the two posts
      // below, then cross the beam while it is dark.
      {"lamp_slot", 101, 2, [](B& b) {
         b.WallTo(3.0f, 1, -2.2f); b.Spikes(1.9f, -2.2f); b.Spikes(-0.3f, -2.2f); b.Post(b.J(-2.3f, 0.2f), -2.0f);
         b.WallTo(-2.5f, -1, 1.0f); b.Spikes(-1.4f, 1.0f); b.Post(b.J(2.3f, 0.2f), 1.0f);
         b.Lamp(1, 3.0f); b.LampFirstSwitch(b.R(3.2f, 3.6f)); b.WallTo(-1.7f, -1, 3.0f);
         b.Target(b.J(-2.6f, 0.2f), 4.9f); }},
      // Two lamps from opposite sides at different heights over the last stretch, dark at the same time now
      // and then: wind the S round the posts below, then cross both beams in one dark spell.
      {"lamp_pair", 161, 4, [](B& b) {
         b.WallTo(-3.0f, -1, -3.6f); b.Spikes(-1.9f, -3.6f); b.Spikes(0.3f, -3.6f); b.Post(b.J(2.3f, 0.15f), -3.4f);
         b.Spikes(1.4f, -0.3f); b.WallTo(2.5f, 1, -0.3f); b.Post(b.J(-2.3f, 0.15f), -0.3f);
         const float dark = b.R(3.2f, 3.6f);
         b.Lamp(1, 1.9f); b.LampFirstSwitch(dark); b.Lamp(-1, 3.5f); b.LampFirstSwitch(dark);
         b.Target(b.J(2.6f, 0.2f), 4.9f); }},
      // A camera watching the only gap, high under the prize, smoke that blinds it now and then: wind the S
      // round the two posts below, then slip through the gap while the camera is blind.
      {"camera_gap", 101, 2, [](B& b) {
         b.Unmirrored();
         const float s = b.Sign();  // which way the S below winds, from roll to roll (the camera stays left)
         b.Spikes(s * -1.9f, -3.2f); b.Spikes(s * 0.3f, -3.2f); b.Post(s * b.J(2.3f, 0.2f), -3.0f);
         b.Spikes(s * 1.4f, 0.4f); b.Post(s * b.J(-2.3f, 0.2f), 0.4f);
         b.CameraSmoke(2.0f, b.R(-3.2f, -1.6f)); b.SmokeTimes(b.R(1.2f, 2.0f), b.Hard(6.0f, 5.0f));
         b.Wall(b.m * 3.44f, 2.0f);
         b.Target(b.J(-0.6f), 4.6f); }},
      // A camera and a lamp, both to outwait: an S round two posts below, then past the camera while the
      // smoke blinds it and through the lamp's beam while it is dark, up to the prize.
      {"camera_lamp", 181, 4, [](B& b) {
         b.Unmirrored();
         const float s = b.Sign();  // which way the S below winds, from roll to roll (the camera stays left)
         b.Spikes(s * -1.9f, -3.7f); b.Spikes(s * 0.3f, -3.7f); b.Post(s * b.J(2.3f, 0.2f), -3.5f);
         b.Spikes(s * 1.4f, -0.7f); b.Post(s * b.J(-2.3f, 0.2f), -0.7f);
         b.CameraSmoke(1.0f, b.R(-3.2f, -1.6f)); b.SmokeTimes(b.R(1.2f, 2.0f), b.Hard(6.0f, 5.0f)); b.Wall(3.44f, 1.0f);
         b.Lamp(-1, 3.2f); b.LampFirstSwitch(b.R(3.2f, 3.6f)); b.Target(b.J(2.6f, 0.2f), 4.9f); }},
      // A road with a car, a post over it and spikes on the line.
      {"car_post", 101, 2, [](B& b) {
         b.Car(b.J(-1.8f, 0.2f)); b.Post(b.J(2.2f), 0.8f); b.Spikes(0.0f, 1.0f);
         b.Target(b.J(-0.8f), 4.2f); }},
      // Two roads high under the prize, two cars out of step: wind the S round the posts below, then
      // cross both roads between the cars.
      {"two_roads", 161, 3, [](B& b) {
         b.Unmirrored(); b.WallTo(-3.0f, -1, -3.4f); b.Spikes(-1.9f, -3.4f); b.Spikes(0.3f, -3.4f); b.Post(b.J(2.3f, 0.2f), -3.2f);
         b.Spikes(1.4f, -0.9f); b.WallTo(2.5f, 1, -0.9f); b.Post(b.J(-2.3f, 0.2f), -0.9f);
         b.CarFrom(0.9f, b.R(-13.0f, -12.0f)); b.CarFrom(2.6f, b.R(-13.0f, -12.0f)); b.Target(b.J(-0.4f), 4.8f); }},
      // A pond with fish jumping in all but its far lane, a post to wind round above that lane: spikes bar
      // the low way but past one post, then up through the open lane round the high post.
      {"pond_post", 101, 2, [](B& b) {
         b.WallTo(-3.0f, -1, -3.2f); b.Spikes(-1.9f, -3.2f); b.Spikes(0.3f, -3.2f); b.Post(b.J(2.3f, 0.2f), -3.0f);
         b.Fish({1.4f, 3.0f}, 0.4f); b.WallTo(3.4f, 1, 0.4f); b.Post(b.J(-2.3f, 0.2f), 2.6f);
         b.Target(b.J(-0.6f), 4.8f); }},
      // A pond and a wall's gap above it: time the fish, then through.
      {"pond_gap", 141, 3, [](B& b) {
         b.Fish({-1.4f, 1.4f}, -2.8f); b.WallTo(-2.6f, 1, 0.6f); b.Post(-1.2f, 2.4f); b.Flame(1.8f, 2.2f);
         b.Target(b.J(0.4f), 4.4f); }},

      // ---------------------------------------------------------------- gadgets in company
      // A guard dog and a window, a post for each: one bars the low way but past one post, the other the high
      // way but under the other post (which is which changes from roll to roll). Round the low post, under
      // the high one, up to the prize.
      {"dog_and_window", 161, 3, [](B& b) {
         if (b.Chance(0.5f)) {
           b.WallTo(-2.7f, -1, -3.2f); b.Dog(-1.6f, -3.1f); b.Spikes(0.55f, -3.2f); b.Post(b.J(2.4f, 0.15f), -3.0f);
           b.Window(b.J(1.4f, 0.1f), 1.3f); b.WallTo(2.6f, 1, 1.3f); b.Post(b.J(-2.3f, 0.2f), 0.4f);
         } else {
           b.WallTo(-2.8f, -1, -3.1f); b.Window(-1.4f, -3.4f); b.Spikes(0.7f, -3.2f); b.Post(b.J(2.6f, 0.1f), -3.0f);
           b.Dog(1.3f, 0.5f); b.WallTo(2.4f, 1, 0.4f); b.Post(b.J(-2.3f, 0.2f), 0.4f);
         }
         b.Target(b.J(-0.6f), 4.6f); }},
      // A saw spinning by a bomb chain, barring the low way but past one post; spikes and a wall bar the
      // high way but under the other: round both posts, clear of the saw and the bombs.
      {"saw_and_bombs", 161, 3, [](B& b) {
         b.WallTo(-2.5f, -1, -3.2f); b.SpinSaw(-1.6f, -3.2f); b.Bombs({{0.0f, -3.2f}, {1.2f, -3.2f}});
         b.Post(b.J(2.6f, 0.1f), -3.0f);
         b.Spikes(1.3f, 0.3f); b.WallTo(2.5f, 1, 0.3f); b.Post(b.J(-2.3f, 0.2f), 0.3f);
         b.Target(b.J(-0.6f), 4.6f); }},
      // Flames at both ends of a wall, so neither end holds the arm: out round the post beyond one flame, back
      // over the wall's middle under the high post, clear of both flames.
      {"flame_ends", 121, 2, [](B& b) {
         b.WallTo(-3.8f, -1, -1.6f); b.Flame(-3.3f, -1.5f); b.Wall(-0.9f, -1.6f); b.Flame(1.5f, -1.5f);
         b.Post(b.J(3.2f, 0.1f), -1.4f);
         b.Spikes(1.2f, 1.6f); b.WallTo(2.4f, 1, 1.6f); b.Post(b.J(-1.0f, 0.2f), 1.6f);
         b.Target(b.J(0.4f), 4.6f); }},
      // Two spinning saws, two posts, an S between them.
      {"saw_s", 141, 3, [](B& b) {
         b.SpinSaw(-0.6f, -2.4f); b.Post(2.0f, -2.6f); b.SpinSaw(0.6f, 1.0f); b.Post(-2.0f, 1.0f);
         b.Target(b.J(0.0f), 4.4f); }},
      // A laser low across with its button beside the hand, a wall and spikes over it barring the way but
      // past a post, and a door at the top: press, cross, wind round the post, and through the door while
      // it is up.
      {"door_and_button", 181, 4, [](B& b) {
         b.SwitchLaser(-3.0f, b.J(3.4f, 0.2f), -4.6f); b.WallTo(-1.1f, -1, -0.8f); b.Spikes(0.0f, -0.8f);
         b.Post(b.J(2.7f, 0.1f), -0.8f);
         b.DoorGateWide(b.J(0.0f, 0.2f), 1.6f, b.Hard(6.5f, 5.5f), b.Hard(1.2f, 1.8f)); b.Target(b.J(2.6f, 0.2f), 4.8f); }},
      // A pond and a lamp: the fish below, the light above.
      {"pond_and_lamp", 201, 4, [](B& b) {
         b.Fish({-2.2f, 0.6f}, -3.0f); b.Lamp(-1, 0.8f); b.Post(3.0f, 2.4f); b.Post(2.6f, -1.0f);
         b.Target(b.J(-0.8f), 4.4f); }},
      // A laser low across, its button beside the hand, a road high under the prize: press, cross, wind
      // round the post past the spikes, and cross the road's left half between two cars.
      {"car_and_button", 201, 4, [](B& b) {
         b.Unmirrored(); b.SwitchLaser(-1.6f, b.J(3.4f, 0.3f), -3.7f); b.Post(b.J(-2.4f, 0.2f), 0.5f); b.Spikes(-0.2f, 0.7f);
         b.CarFrom(2.5f, b.R(-13.0f, -12.0f)); b.Target(b.J(0.8f), 4.8f); }},
      // A hammer and a glove: a wall and spikes bar the low way but past one post, the hammer swings over the
      // high wall that bars the way but past the other, and the glove guards the high side from the edge.
      {"hammer_and_glove", 201, 4, [](B& b) {
         b.WallTo(-1.0f, -1, -2.6f); b.Spikes(0.9f, -2.6f); b.Post(b.J(3.2f, 0.1f), -2.4f);
         b.Hammer(1.4f, 3.8f); b.WallTo(-0.6f, 1, 0.8f); b.Post(b.J(-2.15f, 0.05f), 0.8f);
         b.Glove(4.4f, 2.6f, -1); b.Target(b.J(0.8f, 0.2f), 4.9f); }},
      // A snow gun and a guard dog across the way from it: the gun at the edge and spikes bar the low way but
      // past one post, the dog and a wall the high way but under the other.
      {"snow_and_dog", 181, 3, [](B& b) {
         b.WallTo(-3.0f, -1, -4.2f); b.SnowGun(-4.6f, -3.2f, 1); b.Spikes(-1.6f, -3.2f); b.Spikes(0.6f, -3.2f);
         b.Post(b.J(2.5f, 0.1f), -3.0f);
         b.Dog(1.3f, 0.5f); b.WallTo(2.4f, 1, 0.4f); b.Post(b.J(-2.3f, 0.2f), 0.4f);
         b.Target(b.J(-0.6f), 4.6f); }},
      // Two walls, each leaving a gap at one side past a post, and a cactus swelling in each gap: the arm
      // winds an S round the posts, the hand slips past each cactus, its swell clear of the arm.
      {"puffer_walls", 141, 3, [](B& b) {
         b.WallTo(1.5f, -1, -2.8f); b.Post(b.J(2.3f, 0.05f), -2.6f); b.Puffer(4.6f, -2.8f);
         b.WallTo(-1.5f, 1, 0.8f); b.Post(b.J(-2.3f, 0.05f), 0.8f); b.Puffer(-4.6f, 0.8f);
         b.Target(b.J(0.6f), 4.6f); }},
      // A window low on the way and mousetraps above it: an S round two posts keeps the hand off the pane
      // and the arm off the traps.
      {"mice_and_window", 181, 3, [](B& b) {
         b.WallTo(-2.8f, -1, -3.1f); b.MouseTrap(-2.1f, -3.1f); b.Window(-0.4f, -3.4f); b.MouseTrap(1.3f, -3.1f);
         b.Post(b.J(2.6f, 0.1f), -3.0f);
         b.MouseTrap(0.9f, 0.5f); b.MouseTrap(2.4f, 0.5f); b.WallTo(3.1f, 1, 0.5f); b.Post(b.J(-2.3f, 0.2f), 0.4f);
         b.Target(b.J(-0.6f), 4.6f); }},
      // A laser gate over a guard dog.
      {"laser_and_dog", 201, 4, [](B& b) {
         b.Dog(b.J(0.0f), -2.4f); b.LaserGadget(1.4f, 0.8f); b.Post(-2.4f, -1.0f); b.Post(-2.2f, 2.6f);
         b.Target(b.J(1.2f), 4.4f); }},
      // Set piece: a wall's gap, a laser with its button and a door at the top: through the gap at one side,
      // over to the button at the other, across the laser and through the door while it is up.
      {"set_gap_button_door", 241, 5, [](B& b) {
         b.WallTo(-2.6f, 1, -3.6f); b.Wall(1.6f, -3.6f); b.SwitchLaser(-1.0f, b.J(3.6f, 0.2f), -2.2f);
         b.DoorGateWide(b.J(0.0f, 0.2f), 1.4f, b.Hard(8.5f, 7.5f), b.Hard(1.2f, 1.8f));
         b.Target(b.J(2.6f, 0.2f), 4.8f); }},
      // Set piece: a basket, a lamp and two posts.
      {"set_cherries_lamp", 241, 5, [](B& b) {
         b.Lamp(1, -1.0f); b.Post(-2.4f, -2.0f); b.Post(2.4f, 1.4f); b.Pickup(-3.4f, -0.6f); b.Pickup(3.2f, 2.6f);
         b.Target(b.J(0.0f), 4.4f); }},
      // Set piece: saws on rails and a hammer. A saw runs along the low wall that bars the way but past one
      // post, the hammer swings over the high wall that bars it but past the other: an S clear of the run
      // and the swing, and a second saw running high by the way up.
      {"set_saws_hammer", 241, 5, [](B& b) {
         b.WallTo(-3.4f, -1, -3.0f); b.Wall(-1.0f, -3.0f); b.RailSaw(-1.0f, -3.0f); b.Post(b.J(2.15f, 0.05f), -2.8f);
         b.Hammer(1.4f, 3.6f); b.WallTo(-0.6f, 1, 0.6f); b.Post(b.J(-2.15f, 0.05f), 0.6f);
         b.RailSaw(-3.5f, 4.3f); b.Target(b.J(1.0f, 0.2f), 4.8f); }},
      // Set piece: a camera and a road, high under the prize, and an S round two posts below: wind, then
      // slip past the camera while the smoke blinds it and over the road between two cars.
      {"set_camera_car", 261, 5, [](B& b) {
         b.Unmirrored();
         const float s = b.Sign();  // which way the S below winds, from roll to roll (the camera stays left)
         b.Spikes(s * -1.9f, -3.6f); b.Spikes(s * 0.3f, -3.6f); b.Post(s * b.J(2.3f, 0.2f), -3.4f);
         b.Spikes(s * 1.4f, -1.0f); b.Post(s * b.J(-2.3f, 0.2f), -1.0f);
         b.CameraSmoke(1.1f, b.R(-3.2f, -1.6f)); b.SmokeTimes(b.R(1.2f, 2.0f), b.Hard(6.0f, 5.0f)); b.Wall(3.44f, 1.1f);
         b.Car(2.6f); b.Target(b.J(-0.6f), 4.8f); }},
      // Set piece: two gloves and a window between them. A wall and spikes bar the way but past one post (the
      // low glove punches along the floor under the wall), the pane and the high glove but under the other:
      // an S clear of the fists and the glass.
      {"set_gloves_window", 261, 5, [](B& b) {
         b.Glove(-4.4f, -4.7f, 1); b.WallTo(-1.0f, -1, -3.2f); b.Spikes(0.9f, -3.2f); b.Post(b.J(3.2f, 0.1f), -3.0f);
         b.Window(b.J(1.0f, 0.1f), 1.0f); b.Glove(4.4f, 1.1f, -1); b.Post(b.J(-2.3f, 0.2f), 0.4f);
         b.Target(b.J(-0.6f), 4.6f); }},
      // Set piece: a snow gun and a pond. Fish jump in all but the pond's far lane, a post stands over it;
      // spikes and the gun at the edge bar the high way but under the other post: up the open lane, round
      // both posts, never in front of the gun.
      {"set_snow_pond", 261, 5, [](B& b) {
         b.WallTo(-2.8f, -1, -3.7f); b.FishPond({-2.4f, -1.3f, -0.2f, 0.9f}, -3.7f); b.Post(b.J(2.7f, 0.1f), -1.3f);
         b.Spikes(-0.4f, 1.2f); b.Spikes(1.8f, 1.2f); b.SnowGun(4.6f, 1.3f, -1); b.Post(b.J(-2.5f, 0.1f), 1.2f);
         b.Target(b.J(-0.6f), 4.7f); }},
      // The prize in a cup of walls open at the top: over, round the post above and down in.
      {"prize_in_cup", 201, 4, [](B& b) {
         b.Target(b.J(0.0f, 0.2f), 1.6f); b.Wall(0.0f, 0.2f); b.WallUp(-1.8f, 1.6f); b.WallUp(1.8f, 1.6f);
         b.Post(b.J(0.0f), 4.6f); b.Flame(-3.6f, -1.6f); }},
      // The prize low beside the hand behind upright spikes, spikes and a flame across the way up: out round
      // the low post, up round the high one and back down to the prize from above.
      {"prize_low", 181, 3, [](B& b) {
         b.Target(b.J(3.4f, 0.15f), -3.4f); b.Spikes(1.9f, -3.6f, 90); b.Hand(-0.6f);
         b.Post(b.J(-2.8f, 0.15f), -2.4f); b.Spikes(-0.7f, -2.6f); b.Flame(0.9f, -2.5f); b.Post(b.J(0.9f, 0.2f), 0.8f); }},

      // ---------------------------------------------------------------- more gadgets in company
      // An always-on laser gate bars the low way but past one post, a window and a wall the high way but
      // under the other: an S clear of the beam and the pane, the owl and the siren keeping watch.
      {"gate_and_pane", 201, 3, [](B& b) {
         b.WallTo(-4.2f, -1, -3.0f); b.LaserGadget(-1.4f, -3.0f); b.Post(b.J(2.75f, 0.05f), -2.8f);
         b.Window(b.J(1.4f, 0.1f), 1.3f); b.WallTo(2.6f, 1, 1.3f); b.Post(b.J(-2.3f, 0.2f), 0.6f);
         b.Target(b.J(-0.6f), 4.6f); }},
  };
  return recipes;
}

}  // namespace

const std::vector<Recipe>& Recipes() { return Table(); }

std::string RecipeOf(const json& level) {
  const std::string marker = kRecipeMarker;
  for (const json& c : level.value("children", json::array())) {
    std::string n = c.is_object() ? c.value("name", "") : "";
    if (n.rfind(marker, 0) == 0) return n.substr(marker.size());
  }
  return "";
}

const Recipe* FindRecipe(const std::string& name) {
  for (const Recipe& r : Table())
    if (r.name == name) return &r;
  return nullptr;
}

RecipeLayout LayRecipe(const Recipe& r, uint64_t seed, float difficulty, bool ease) {
  RecipeBuilder b(seed, difficulty, ease);
  r.lay(b);
  return std::move(b.out);
}

}  // namespace yoink::levelgen
