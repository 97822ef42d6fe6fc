#include "tools/level_gen/generator.h"

#include "tools/level_gen/level_json.h"
#include "tools/level_gen/recipes.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace yoink::levelgen {

using nlohmann::json;

namespace {

// Where the hand rests, as in every hand-made level (the camera shows 10.8 x 19.2 world units).
constexpr float kHandY = -6.5f;

const std::array<const char*, static_cast<size_t>(Mechanic::Count)> kMechanicNames = {
    "wall", "post_spikes", "post_flame", "post_saw", "puffer", "rail_saw",
    "blade", "timed_spikes", "door", "laser_button", "collector", "post_bomb", "mousetrap",
    "lamp", "camera_smoke", "car", "fish"};

// ---------------------------------------------------------------- random

class Dice {
 public:
  explicit Dice(uint64_t seed) : rng_(seed) {}
  float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  bool Chance(float p) { return Range(0, 1) < p; }
  float Sign() { return Chance(0.5f) ? 1.0f : -1.0f; }
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

 private:
  std::mt19937_64 rng_;
};

// ---------------------------------------------------------------- kits

struct Prop {
  std::string sprite;
  glm::vec2 at;
  float scale;
};

// A dressing kit: a backdrop and the props that belong in it, placed clear of
// the play area (along the top edge and beside the hand).
struct Kit {
  std::string name;
  std::string backdrop;
  std::vector<std::vector<Prop>> propSets;
};

const std::vector<Kit>& Kits() {
  static const std::vector<Kit> kits = {
      {"kitchen", "Sprites/Levels/bg_home",
       {{{"shelf", {2.9f, 7.9f}, 1.0f}, {"jar", {3.4f, 8.75f}, 0.6f}, {"flowerpot", {-4.3f, -8.4f}, 0.9f}},
        {{"stove", {-3.5f, -8.1f}, 0.7f}, {"jar", {4.2f, -8.3f}, 0.7f}},
        {{"shelf", {-2.9f, 7.9f}, 1.0f}, {"basket", {-2.5f, 8.7f}, 0.6f}, {"jar", {4.3f, -8.4f}, 0.6f}}}},
      {"garden", "Sprites/Levels/bg_garden",
       {{{"flowerpot", {-4.3f, -8.3f}, 1.0f}, {"flowerpot", {4.3f, -8.3f}, 0.8f}},
        {{"basket", {3.8f, -8.4f}, 0.8f}, {"flowerpot", {-4.2f, -8.2f}, 0.9f}},
        {{"flowerpot", {4.2f, -8.2f}, 0.9f}, {"flowerpot", {3.2f, -8.5f}, 0.6f}},
        {{"basket", {-3.9f, -8.4f}, 0.7f}}}},
      {"night", "Sprites/Levels/bg_night",
       {{{"flowerpot", {4.3f, -8.3f}, 0.8f}},
        {{"jar", {-4.2f, -8.3f}, 0.7f}, {"basket", {4.1f, -8.4f}, 0.7f}},
        {{"flowerpot", {-4.3f, -8.3f}, 0.8f}, {"flowerpot", {-3.4f, -8.5f}, 0.6f}}}},
      {"workshop", "Sprites/Levels/bg_workshop",
       {{{"stove", {3.5f, -8.1f}, 0.7f}, {"shelf", {-3.0f, 8.0f}, 0.8f}},
        {{"shelf", {-3.0f, 8.0f}, 1.0f}, {"jar", {-2.4f, 8.8f}, 0.6f}, {"basket", {4.2f, -8.4f}, 0.7f}},
        {{"stove", {-3.5f, -8.1f}, 0.7f}, {"flowerpot", {4.3f, -8.3f}, 0.8f}}}},
  };
  return kits;
}

// A character of the ending: the rig, its idle, win and lose animations.
struct Character {
  std::string name;
  std::string idle, win, lose;
};

const std::vector<Character>& Characters() {
  static const std::vector<Character> c = {
      {"Kid", "idle", "win", "lose"}, {"Cat", "idle", "win", "lose"},
      {"Dog", "sleep", "happy", "angry"}, {"Bird", "flap", "fly", "sad"}};
  return c;
}

json Rig(const Character& c, glm::vec2 at, float facing) {
  auto part = [](const std::string& name, glm::vec2 p, const std::string& sprite, int order, json children = nullptr,
                 float rotation = 0) {
    json o = Obj(name, p, json::array({Sprite("Sprites/Levels/" + sprite, order)}));
    if (rotation != 0) o["rotation"] = rotation;
    if (!children.is_null()) o["children"] = std::move(children);
    return o;
  };
  json rig;
  float s = 0.9f;
  if (c.name == "Kid") {
    rig = part("Body", {0, 0}, "kid_body", 2,
               json::array({part("ArmL", {-0.55f, 0.95f}, "kid_arm", 1, nullptr, -15),
                            part("ArmR", {0.55f, 0.95f}, "kid_arm", 1, nullptr, 15),
                            part("Head", {0, 1.15f}, "kid_head", 3,
                                 json::array({part("Face", {0, 0.45f}, "kid_face_idle", 4)}))}));
  } else if (c.name == "Cat") {
    rig = part("Body", {0, 0}, "cat_body", 2,
               json::array({part("Tail", {-0.62f, 0.15f}, "cat_tail", 1),
                            part("Head", {0.05f, 0.8f}, "cat_head", 3,
                                 json::array({part("Face", {0, 0.42f}, "cat_face_idle", 4)}))}));
  } else if (c.name == "Dog") {
    rig = part("Body", {0, 0}, "dog_body", 2, json::array({part("Head", {0.95f, 0.35f}, "dog_head_sleep", 3)}));
    s = 1.0f;
  } else {
    rig = part("Body", {0, 0}, "bird_body", 5, json::array({part("Wing", {-0.15f, 0.1f}, "bird_wing", 6)}));
    s = 1.3f;
  }
  json children = json::array({rig});
  if (c.name == "Dog") children.push_back(part("Zzz", {1.3f, 1.1f}, "zzz", 4));
  json o = Obj(c.name, at,
               json::array({{{"type", "SkeletonAnimation"}, {"skeletonData", "Characters/" + std::string(c.name == "Kid" ? "kid" : c.name == "Cat" ? "cat" : c.name == "Dog" ? "dog" : "bird")},
                             {"startingAnimation", c.idle}, {"loop", true}}}));
  o["scale"] = json::array({R2(s * facing), R2(s)});
  o["children"] = std::move(children);
  return o;
}

// ---------------------------------------------------------------- targets

struct TargetKind {
  std::string prefab;  // a shared target prefab, or "" for a plain picture
  std::string sprite;  // the picture (and the bubble's icon)
  std::string effect;  // "" | "DOIANH" | "INSTARGET"
};

const std::vector<TargetKind>& Targets() {
  static const std::vector<TargetKind> t = {
      {"Target_Cake", "Sprites/Objects/cake", ""},      {"Target_Gem", "Sprites/Objects/gem", ""},
      {"Target_Key", "Sprites/Objects/key", ""},        {"", "Sprites/Levels/cookie", "INSTARGET"},
      {"", "Sprites/Levels/ball", ""},                  {"", "Sprites/Levels/gift_closed", "DOIANH"},
      {"", "Sprites/Levels/heart", "INSTARGET"},        {"Target_Gem", "Sprites/Objects/gem", "INSTARGET"}};
  return t;
}

json Refill(glm::vec2 at) {
  return Obj("Refill", at,
             json::array({{{"type", "ParticleEffect"}, {"sprite", "Sprites/Objects/sparkle"}, {"sortingLayer", "Effects"},
                           {"playOnAwake", true}, {"burstCount", 10}, {"ratePerSecond", 0}, {"duration", 0.6},
                           {"angle", 90}, {"spread", 360}, {"speed", {0.6, 1.4}}, {"gravity", 0},
                           {"lifetime", {0.5, 0.9}}, {"startSize", {0.25, 0.4}}, {"endSize", {0.0, 0.05}},
                           {"fadeOut", 0.5}, {"colors", {"#FFFFFF", "#FFC93C"}}, {"maxParticles", 12}}}));
}

// ---------------------------------------------------------------- bands

// What is being built: the level's children and the arm the designer has in mind
// (root, then the posts it winds round), which later bands put their traps across.
struct Build {
  json children = json::array();
  std::vector<glm::vec2> arm;       // wrap points so far, from the hand's start
  glm::vec2 target{0.0f};
  std::vector<Mechanic> used;
  int serial = 0;
  std::string Name(const std::string& base) { return base + std::to_string(++serial); }
  // Where the designer's arm crosses height y on its way to the target.
  float ArmX(float y) const {
    glm::vec2 a = arm.back();
    if (target.y - a.y < 0.01f) return a.x;
    return a.x + (target.x - a.x) * (y - a.y) / (target.y - a.y);
  }
};

float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

// A wall across the scene at height y with a gap on side s.
void WallBand(Build& b, Dice& d, float y, float diff, bool ease) {
  float s = d.Sign();
  float tilt = d.Chance(0.4f) ? d.Range(-8, 8) : 0;
  json w1 = Prefab("Wall", b.Name("Wall"), {-s * 3.44f, y});
  json w2 = Prefab("Wall", b.Name("Wall"), {s * 0.48f, y});
  if (tilt != 0) w1["rotation"] = w2["rotation"] = R2(tilt);
  b.children.push_back(w1);
  b.children.push_back(w2);
  if (diff > 0.45f && !ease) {
    // A flame guards the outer edge of the gap: the way round is narrower.
    b.children.push_back(Prefab("Trap_Flame", b.Name("Flame"), {s * 4.75f, y + 0.1f}));
  } else if (d.Chance(0.5f)) {
    b.children.push_back(Prefab("WallBlock", b.Name("Block"), {-s * d.Range(0.5f, 2.5f), y + d.Range(1.5f, 1.9f)}));
  }
  b.arm.push_back({s * 2.6f, y + 0.5f});
  b.used.push_back(Mechanic::Wall);
}

// A trap on the way with a post beside it: the arm has to wind round the post.
void PostBand(Build& b, Dice& d, float y, Mechanic m, float diff, bool ease) {
  float x = Clamp(b.ArmX(y), -2.6f, 2.6f);
  float s = x > 1.2f ? -1.0f : x < -1.2f ? 1.0f : d.Sign();
  float gap = ease ? 2.9f : 2.7f - 0.5f * diff;
  glm::vec2 post{Clamp(x + s * gap, -4.0f, 4.0f), y + d.Range(-0.3f, 0.3f)};
  switch (m) {
    case Mechanic::PostSpikes: {
      json t = Prefab("Trap_Spikes", b.Name("Spikes"), {x, y});
      if (d.Chance(0.3f)) t["rotation"] = R2(d.Range(-20, 20));
      b.children.push_back(t);
      break;
    }
    case Mechanic::PostFlame:
      b.children.push_back(Prefab("Trap_Flame", b.Name("Flame"), {x, y}));
      if (diff > 0.5f && !ease) b.children.push_back(Prefab("Trap_Flame", b.Name("Flame"), {x - s * 1.0f, y + 0.2f}));
      break;
    case Mechanic::PostSaw: {
      json t = Prefab("Trap_SpinningSaw", b.Name("Saw"), {x, y});
      t["overrides"] = {{"", {{"MoveTrap", {{"speed", R2(1.0f + diff)}}}}}};
      b.children.push_back(t);
      break;
    }
    case Mechanic::PostBomb:
      b.children.push_back({{"prefab", "Prefabs/Gadgets/Bomb"}, {"name", b.Name("Bomb")}, {"position", Pos(x, y)}});
      break;
    case Mechanic::MouseTrap:
      for (float dx : {-0.75f, 0.75f})
        b.children.push_back({{"prefab", "Prefabs/Gadgets/MouseTrap"}, {"name", b.Name("MouseTrap")}, {"position", Pos(x + dx, y)}});
      break;
    default: {  // Puffer
      b.children.push_back(Obj(b.Name("Puffer"), {x, y},
                               json::array({Sprite("Sprites/Levels/cactus", 2),
                                            {{"type", "CircleCollider"}, {"radius", 0.58}},
                                            {{"type", "TrapGameEffect"}, {"trap", "TRAPSCALE"},
                                             {"ScaleToTrap", R2(ease ? 1.1f : 1.15f + 0.25f * diff)},
                                             {"speed", R2(2.2f - diff)}}})));
      MarkAsTrap(b.children.back());
      break;
    }
  }
  b.children.push_back(Prefab("Post", b.Name("Post"), post));
  b.arm.push_back(post + glm::vec2(s * 0.6f, 0));
  b.used.push_back(m);
}

// A saw running to and fro on a rail across the way.
void RailBand(Build& b, Dice& d, float y, float diff, bool ease) {
  float x = Clamp(b.ArmX(y), -2.0f, 2.0f);
  float half = d.Range(1.8f, 2.4f);
  float a = Clamp(x - half, -4.3f, 4.3f), c = Clamp(x + half, -4.3f, 4.3f);
  if (d.Chance(0.5f)) std::swap(a, c);
  float speed = ease ? 1.4f : 1.6f + 1.6f * diff;
  float mid = (a + c) / 2, len = std::abs(c - a);
  json rail = Obj("Rail", {mid, 0}, json::array({Sprite("Sprites/Objects/rail", 0)}));
  rail["scale"] = json::array({R2(len / 2.6f), 1});
  json blade = Obj("Blade", {a, 0}, json::array({Sprite("Sprites/Objects/saw", 2), {{"type", "CircleCollider"}, {"radius", 0.8}}}));
  MarkAsTrap(blade);
  json saw = Obj(b.Name("Saw"), {0, y},
                 json::array({{{"type", "MoveTrap"}, {"pos1", "./Pos1"}, {"pos2", "./Pos2"}, {"trapMove", "./Blade"},
                               {"contacRotate", true}, {"speed", R2(speed)}, {"timeDelay", R2(d.Range(0.3f, 0.7f))}}}));
  saw["children"] = json::array({rail, Obj("Pos1", {a, 0}), Obj("Pos2", {c, 0}), blade});
  b.children.push_back(saw);
  b.used.push_back(Mechanic::RailSaw);
}

// A toothed blade sliding on a short rail right across the way.
void BladeBand(Build& b, Dice& d, float y, float diff, bool ease) {
  float x = Clamp(b.ArmX(y), -2.8f, 2.8f) + d.Range(-0.4f, 0.4f);
  json t = Prefab("Trap_MovingBlade", b.Name("Blade"), {x, y});
  t["overrides"] = {{"", {{"MoveTrap", {{"speed", R2(ease ? 1.5f : 1.6f + 1.4f * diff)}, {"timeDelay", R2(d.Range(0.4f, 0.9f))}}}}}};
  b.children.push_back(t);
  if (!ease && diff > 0.55f) {
    float s = x > 0 ? -1.0f : 1.0f;
    b.children.push_back(Prefab("Post", b.Name("Post"), {Clamp(x + s * 3.0f, -4.1f, 4.1f), y + 1.3f}));
  }
  b.used.push_back(Mechanic::Blade);
}

// Walls with a gap in the middle that closes on a timer: spikes or a door.
void GateBand(Build& b, Dice& d, float y, Mechanic m, float diff, bool ease) {
  if (m == Mechanic::TimedSpikes) {
    b.children.push_back(Prefab("Wall", b.Name("Wall"), {-3.11f, y}));
    b.children.push_back(Prefab("Wall", b.Name("Wall"), {3.11f, y}));
    json t = Prefab("Trap_TimedSpikes", b.Name("TimedSpikes"), {0, y + 0.05f});
    float loop = ease ? 3.2f : 3.0f - 1.1f * diff;
    t["overrides"] = {{"", {{"TrapConTraiDongMo", {{"delay", R2(d.Range(0.4f, 1.6f))}, {"loopTime", R2(loop)}}}}}};
    b.children.push_back(t);
  } else {
    b.children.push_back(Prefab("Wall", b.Name("Wall"), {-2.76f, y}));
    b.children.push_back(Prefab("Wall", b.Name("Wall"), {2.76f, y}));
    json t = Prefab("Trap_Door", b.Name("Door"), {0, y - 0.0f});
    float shut = ease ? 1.0f : 1.0f + 1.0f * diff;
    float open = ease ? 2.2f : 2.0f - 0.6f * diff;
    t["overrides"] = {{"", {{"TrapDoor", {{"timeDelayUp", R2(open)}, {"timeDelayDown", R2(shut)}, {"timeMove", 0.6}}}}}};
    // The door's panel hangs below its housing: the wall line is its middle.
    t["position"] = Pos(0, y);
    b.children.push_back(t);
  }
  b.arm.push_back({0, y});
  b.used.push_back(m);
}

// A laser across the scene and the button beside the way that switches it off.
void LaserBand(Build& b, Dice& d, float y, float, bool) {
  float s = d.Sign();
  json laser = Obj("Laser", {0, y}, json::array({{{"type", "BoxCollider"}, {"size", {9.2, 0.26, 1}}, {"isTrigger", true}}}));
  laser["name"] = b.Name("Laser");
  MarkAsTrap(laser);
  laser["active"] = true;
  json glow = Obj("Glow", {0, 0}, json::array({Sprite("Sprites/Levels/laser_beam", 1)}));
  glow["scale"] = json::array({2.3, 1});
  laser["children"] = json::array({glow});
  std::string laserName = laser["name"];
  b.children.push_back(laser);
  for (float side : {-1.0f, 1.0f}) {
    json e = Obj(b.Name("LaserEmitter"), {side * 4.9f, y}, json::array({Sprite("Sprites/Levels/laser_emitter", 2)}));
    e["scale"] = 0.8;
    b.children.push_back(e);
  }
  std::string button = b.Name("Button");
  glm::vec2 at{s * d.Range(3.0f, 3.8f), y - d.Range(1.6f, 2.2f)};
  json btn = Obj(button, at,
                 json::array({{{"type", "CircleCollider"}, {"radius", 0.45}, {"isTrigger", true}},
                              {{"type", "TrapGameEffect"}, {"trap", "ACTIVE"},
                               {"objectOff", {"/" + laserName, "/" + button + "/Up"}},
                               {"objectShow", {"/" + button + "/Down"}}, {"delayOffObj", 0.1}}}));
  btn["children"] = json::array({Obj("Up", {0, 0}, json::array({Sprite("Sprites/Levels/button_up", 1)})),
                                 Obj("Down", {0, 0}, json::array({Sprite("Sprites/Levels/button_down", 1)}))});
  btn["children"][1]["active"] = false;
  b.children.push_back(btn);
  b.used.push_back(Mechanic::LaserButton);
}


// A lamp on one side shining across the way (its beam reaches 1.3 past the
// middle) and a wall from the other side, leaving a narrow slot beside the
// beam's end with a post over it: through the slot and round the post, or
// across the beam while the lamp is dark and back before it lights again. The lamp waits a second before its
// first switch, as it does with balanced levels on, so both settings play alike.
void LampBand(Build& b, Dice& d, float y, float diff, bool ease) {
  float s = d.Sign();  // the lamp's side
  json lamp = Gadget("Lamp", b.Name("Lamp"), {s * 5.0f, y});
  lamp["rotation"] = s < 0 ? 90 : -90;
  lamp["overrides"] = {{"", {{"LampOnOff", {{"timeDelay", 1.0}}}}}};
  b.children.push_back(lamp);
  float slot = ease ? 1.7f : 1.6f - 0.15f * diff;
  b.children.push_back(Prefab("Wall", b.Name("Wall"), {-s * (1.3f + slot + 1.96f), y}));
  // A post over the slot to wind the arm round, so that it stays out of the
  // beam while the hand goes on to the target.
  glm::vec2 post{-s * (1.3f + 0.55f * slot), y + d.Range(1.5f, 1.9f)};
  b.children.push_back(Prefab("Post", b.Name("Post"), post));
  b.arm.push_back(post + glm::vec2(-s * 0.6f, 0));
  b.used.push_back(Mechanic::Lamp);
}

// A security camera on the left watching along a wall's gap, and the smoke
// cloud that hides it now and then (the camera's sight is off while it shows).
void CameraBand(Build& b, Dice& d, float y, float diff, bool ease) {
  std::string camera = b.Name("Camera");
  b.children.push_back(Gadget("SecurityCamera", camera, {-4.9f, y}));
  b.children.push_back(Prefab("Wall", b.Name("Wall"), {3.44f, y}));
  std::string smoke = b.Name("Smoke");
  json cloud = Gadget("Smoke", smoke, {d.Range(-2.0f, -0.8f), y + 0.1f});
  float shows = ease ? 4.5f : 4.0f - 1.2f * diff;
  cloud["overrides"] = {{"", {{"SmokeLv18", {{"DenBao", "/" + smoke}, {"listBoxNvp", {"/" + camera + "/Sight"}},
                                            {"timeOffStart", R2(d.Range(0.8f, 1.6f))}, {"duration", R2(shows)}}}}}};
  b.children.push_back(cloud);
  b.arm.push_back({0.6f, y + 0.6f});
  b.used.push_back(Mechanic::CameraSmoke);
}

// A road across the scene and a car that drives it from the left every five seconds.
void CarBand(Build& b, Dice& d, float y, float, bool ease) {
  b.children.push_back(Obj(b.Name("Road"), {0, y}, json::array({Sprite("Sprites/Gadgets/road", 0)})));
  // Starting further off the left edge, the car comes later and drives faster.
  float start = ease ? -7.0f : d.Range(-9.0f, -7.0f);
  b.children.push_back(Gadget("Car", b.Name("Car"), {start, y + 0.1f}));
  b.used.push_back(Mechanic::Car);
}

// A pond across the scene with two or three fish jumping out of it in turn;
// one of them right where the straight arm would cross.
void FishBand(Build& b, Dice& d, float y, float diff, bool ease) {
  b.children.push_back(Obj(b.Name("Water"), {0, y + 0.1f}, json::array({Sprite("Sprites/Gadgets/water", 5)})));
  float x = Clamp(b.ArmX(y), -3.6f, 3.6f);
  std::vector<float> xs = {x};
  for (float dx : {-2.6f, 2.6f})
    if (std::abs(x + dx) < 4.4f && (!ease || xs.size() < 2)) xs.push_back(x + dx);
  if (!ease && diff > 0.5f && xs.size() < 3) xs.push_back(Clamp(x + d.Sign() * 1.3f, -4.4f, 4.4f));
  float jump = 1.4f + 0.6f * diff;
  for (size_t i = 0; i < xs.size(); ++i) {
    json fish = Gadget("JumpingFish", b.Name("Fish"), {xs[i], y});
    fish["overrides"] = {{"", {{"CaLv2", {{"y", R2(y + jump)}, {"delaymove", R2(d.Range(0.0f, 1.5f))}}}}}};
    b.children.push_back(fish);
  }
  b.used.push_back(Mechanic::Fish);
}

void AddBand(Build& b, Dice& d, Mechanic m, float y, float diff, bool ease) {
  switch (m) {
    case Mechanic::Wall: WallBand(b, d, y, diff, ease); break;
    case Mechanic::PostSpikes:
    case Mechanic::PostFlame:
    case Mechanic::PostSaw:
    case Mechanic::Puffer:
    case Mechanic::PostBomb:
    case Mechanic::MouseTrap: PostBand(b, d, y, m, diff, ease); break;
    case Mechanic::RailSaw: RailBand(b, d, y, diff, ease); break;
    case Mechanic::Blade: BladeBand(b, d, y, diff, ease); break;
    case Mechanic::TimedSpikes:
    case Mechanic::Door: GateBand(b, d, y, m, diff, ease); break;
    case Mechanic::LaserButton: LaserBand(b, d, y, diff, ease); break;
    case Mechanic::Lamp: LampBand(b, d, y, diff, ease); break;
    case Mechanic::CameraSmoke: CameraBand(b, d, y, diff, ease); break;
    case Mechanic::Car: CarBand(b, d, y, diff, ease); break;
    case Mechanic::Fish: FishBand(b, d, y, diff, ease); break;
    default: break;
  }
}

// The table picture (3.6 x 2.0) at `at` and the housing of every door among
// `children` (2.0 x 3.4, 3.05 above the door's wall line) do not overlap.
bool TableClearsDoors(const json& children, glm::vec2 at) {
  constexpr glm::vec2 kTableHalf{1.8f, 1.0f}, kHousingHalf{1.0f, 1.7f};
  constexpr float kHousingAbove = 3.05f;
  for (const json& c : children) {
    if (c.value("prefab", "") != "Prefabs/Objects/Trap_Door") continue;
    glm::vec2 housing{c["position"][0].get<float>(), c["position"][1].get<float>() + kHousingAbove};
    glm::vec2 gap = glm::abs(at - housing);
    if (gap.x < kTableHalf.x + kHousingHalf.x && gap.y < kTableHalf.y + kHousingHalf.y) return false;
  }
  return true;
}

bool IsPost(Mechanic m) {
  return m == Mechanic::PostSpikes || m == Mechanic::PostFlame || m == Mechanic::PostSaw || m == Mechanic::Puffer ||
         m == Mechanic::PostBomb || m == Mechanic::MouseTrap;
}

}  // namespace

const char* MechanicName(Mechanic m) { return kMechanicNames[static_cast<size_t>(m)]; }

bool MechanicAvailable(Mechanic m, const std::string& contentDir) {
  std::vector<const char*> prefabs;
  switch (m) {
    case Mechanic::PostBomb: prefabs = {"Bomb"}; break;
    case Mechanic::MouseTrap: prefabs = {"MouseTrap"}; break;
    case Mechanic::Lamp: prefabs = {"Lamp"}; break;
    case Mechanic::CameraSmoke: prefabs = {"SecurityCamera", "Smoke"}; break;
    case Mechanic::Car: prefabs = {"Car"}; break;
    case Mechanic::Fish: prefabs = {"JumpingFish"}; break;
    default: break;
  }
  for (const char* prefab : prefabs)
    if (!std::ifstream(contentDir + "/Prefabs/Gadgets/" + prefab + ".json").good()) return false;
  return true;
}

bool ParseMechanic(const std::string& name, Mechanic& out) {
  for (size_t i = 0; i < kMechanicNames.size(); ++i)
    if (name == kMechanicNames[i]) {
      out = static_cast<Mechanic>(i);
      return true;
    }
  return false;
}

namespace {

// ---------------------------------------------------------------- planning

// The dice of a seed: the seed spread over the generator's whole state (by the
// 64-bit golden ratio) so that neighbouring seeds roll unrelated levels. The
// easier variant rolls the same dice as the level it eases.
constexpr uint64_t kSeedSpread = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kSeedOffset = 17;

// How many bands a level of a difficulty stacks: one below kTwoBandsFrom, three from kThreeBandsFrom.
constexpr float kTwoBandsFrom = 0.3f;
constexpr float kThreeBandsFrom = 0.68f;
// When the pool holds the collector, a level above this difficulty makes its
// prize a basket at this chance.
constexpr float kCollectorFrom = 0.35f;
constexpr float kCollectorChance = 0.22f;
// How often a band that repeats the one below it is drawn again.
constexpr int kRepeatRedraws = 4;

// What goes in the level: its dressing, its character, its prize and its
// obstacles (a recipe, or a stack of bands of these mechanics).
struct LevelPlan {
  const Kit* kit = nullptr;
  const Character* hero = nullptr;
  const TargetKind* prize = nullptr;
  const Recipe* recipe = nullptr;
  std::vector<Mechanic> bands;  // bottom to top; empty for a recipe level
  bool collector = false;       // the prize is a basket that sweeps up pickups on the way back
  float difficulty = 0;
  bool ease = false;            // the gentle side of each mechanic
};

LevelPlan PlanLevel(const GenParams& p, Dice& d) {
  LevelPlan plan;
  plan.difficulty = Clamp(p.difficulty, 0, 1);
  // A first meeting plays the gentle side of its mechanic, as an easier variant does.
  plan.ease = p.ease || p.introduce;
  plan.kit = &Kits()[static_cast<size_t>(d.Int(0, static_cast<int>(Kits().size()) - 1))];
  plan.hero = &d.Pick(Characters());
  plan.prize = &d.Pick(Targets());
  plan.recipe = p.recipe.empty() ? nullptr : FindRecipe(p.recipe);
  if (plan.recipe) return plan;  // the recipe lays out its obstacles, and a basket where it has pickups
  const float diff = plan.difficulty;
  int bands = diff < kTwoBandsFrom ? 1 : diff < kThreeBandsFrom ? 2 : 3;
  std::vector<Mechanic> pool;
  if (!p.only.empty()) {
    pool = p.only;
  } else {
    for (int i = 0; i < static_cast<int>(Mechanic::Count); ++i)
      if (static_cast<Mechanic>(i) != Mechanic::Collector) pool.push_back(static_cast<Mechanic>(i));
  }
  bool collector = std::find(pool.begin(), pool.end(), Mechanic::Collector) != pool.end();
  const Mechanic first = pool.front();
  pool.erase(std::remove(pool.begin(), pool.end(), Mechanic::Collector), pool.end());
  if (p.introduce) {
    bands = 1;
    collector = first == Mechanic::Collector;
    pool = {collector ? Mechanic::PostSpikes : first};
  } else if (collector) {
    collector = diff > kCollectorFrom && d.Chance(kCollectorChance);
  }
  if (pool.empty()) pool = {Mechanic::PostSpikes};
  std::vector<Mechanic>& stack = plan.bands;
  for (int i = 0; i < bands; ++i) {
    Mechanic m = d.Pick(pool);
    // Two gates or two lasers in one scene read as a copy: vary the stack.
    for (int tries = 0; tries < kRepeatRedraws && !stack.empty() && m == stack.back() && pool.size() > 1; ++tries)
      m = d.Pick(pool);
    stack.push_back(m);
  }
  // A basket needs a bent arm to sweep its pickups: a post band first.
  if (collector && std::none_of(stack.begin(), stack.end(), IsPost)) stack.front() = Mechanic::PostSpikes;
  if (plan.ease && stack.size() > 1) stack.pop_back();  // one obstacle fewer
  plan.collector = collector;
  return plan;
}

// ---------------------------------------------------------------- layout

// A band level's hand stands off the middle at this chance, by up to this much.
constexpr float kHandAsideChance = 0.35f;
constexpr float kHandAsideMax = 1.6f;
// Its target: across the middle, near the top; higher over three bands.
constexpr float kTargetHalfSpan = 2.6f;
constexpr float kTargetLowest = 3.5f, kTargetHighest = 4.4f, kTargetLowestOverThreeBands = 4.0f;
// The heights of one, two and three bands, each moved up or down by up to kBandJitter.
const std::vector<std::vector<float>> kBandHeights = {{-0.8f}, {-2.8f, 1.1f}, {-3.7f, -1.0f, 1.8f}};
constexpr float kBandJitter = 0.25f;
// The target stands on a table at this chance, the table's picture this far below it.
constexpr float kTableChance = 0.3f;
constexpr float kTableBelowTarget = 0.65f;
// A recipe level's dressing gadgets: a fan and a glow behind the prize at these chances.
constexpr float kFanChance = 0.3f;
constexpr float kGlowChance = 0.25f;

// Where everything stands: the obstacles (objects in the level file's shape)
// and the designer's arm, the hand and the target, and the dressing.
struct LevelLayout {
  Build build;
  float handX = 0;
  std::vector<glm::vec2> pickups;  // the basket's pickups; empty without a basket
  bool laserAlarm = false;         // a recipe's laser gadget: the siren and the owl keep watch
  std::vector<std::string> kinds;  // what a recipe level shows
  const std::vector<Prop>* props = nullptr;
  bool table = false;
  float side = 1;                  // the character's side: away from the target
  glm::vec2 heroAt{0.0f}, bubbleAt{0.0f};
  // A recipe level's dressing.
  float owlY = 0;
  bool fan = false, glow = false;
  glm::vec2 anchorAt{0.0f};
};

// Lays out the obstacles: the recipe's, or the planned bands stacked between hand and target.
void LayOutObstacles(const LevelPlan& plan, uint64_t seed, bool variant, Dice& d, LevelLayout& lay) {
  Build& b = lay.build;
  if (plan.recipe) {
    RecipeLayout r = LayRecipe(*plan.recipe, seed, plan.difficulty, variant);
    b.children = std::move(r.children);
    b.target = r.target;
    lay.handX = r.handX;
    lay.pickups = r.pickups;
    lay.laserAlarm = r.laserAlarm;
    lay.kinds = r.kinds;
    return;
  }
  lay.handX = d.Chance(kHandAsideChance) ? d.Range(-kHandAsideMax, kHandAsideMax) : 0.0f;
  b.arm.push_back({lay.handX, kHandY});
  b.target = {d.Range(-kTargetHalfSpan, kTargetHalfSpan), d.Range(kTargetLowest, kTargetHighest)};
  const size_t bands = plan.bands.size();
  if (bands == 3) b.target.y = std::max(b.target.y, kTargetLowestOverThreeBands);
  const std::vector<float>& ys = kBandHeights[bands - 1];
  for (size_t i = 0; i < bands; ++i)
    AddBand(b, d, plan.bands[i], ys[i] + d.Range(-kBandJitter, kBandJitter), plan.difficulty, plan.ease);
  if (plan.collector) {
    // The basket's pickups where the designer's arm runs: before and after its first bend.
    glm::vec2 bend = b.arm.size() > 1 ? b.arm[1] : b.arm[0];
    lay.pickups = {glm::mix(b.arm[0], bend, 0.55f), glm::mix(bend, b.target, 0.5f)};
  }
}

// Places the dressing round the laid-out obstacles: the props, the table, the
// character and its wish bubble, and a recipe level's gadgets.
void LayOutDressing(const LevelPlan& plan, Dice& d, LevelLayout& lay) {
  const Kit& kit = *plan.kit;
  lay.props = &kit.propSets[static_cast<size_t>(d.Int(0, static_cast<int>(kit.propSets.size()) - 1))];
  // The target, on a table now and then; never where the table would cover a
  // door's housing, which the door slides up into above its wall.
  const glm::vec2 tpos = lay.build.target;
  lay.table = d.Chance(kTableChance) && TableClearsDoors(lay.build.children, tpos + glm::vec2(0, -kTableBelowTarget));
  // The character watches from the side away from the target, up top; its
  // wish bubble floats over it, below the HUD's bonus bar and corner buttons.
  float side = tpos.x > 0.8f ? -1.0f : tpos.x < -0.8f ? 1.0f : d.Sign();
  const std::string& hero = plan.hero->name;
  glm::vec2 heroAt{side * 3.5f, d.Range(4.3f, 5.0f)};
  if (hero == "Bird") heroAt.y += 0.6f;
  glm::vec2 bubbleAt{heroAt.x - side * 1.3f, heroAt.y + (hero == "Dog" ? 2.6f : 2.0f)};
  if (plan.recipe) {
    heroAt = {side * 3.75f, d.Range(3.4f, 3.8f)};
    // Clear of the bonus bar, and of the daily reward button on the right.
    bubbleAt = {side * 3.3f, 5.4f};
  }
  lay.side = side;
  lay.heroAt = heroAt;
  lay.bubbleAt = bubbleAt;
  if (!plan.recipe) return;
  if (lay.laserAlarm) lay.owlY = d.Range(-4.8f, -4.2f);
  else lay.fan = d.Chance(kFanChance);
  lay.glow = d.Chance(kGlowChance);
  lay.anchorAt = {d.Sign() * d.Range(2.4f, 3.4f), d.Range(-4.2f, -2.6f)};
}

// ---------------------------------------------------------------- writing

// The level file, child by child in the order the hand-made levels use. Rolls no dice.
json WriteLevel(const LevelPlan& plan, LevelLayout& lay, const std::string& name) {
  const Kit& kit = *plan.kit;
  const Character& hero = *plan.hero;
  const TargetKind& tk = *plan.prize;
  const Recipe* recipe = plan.recipe;
  json level = {{"name", name}};
  json children = json::array();
  json backdrop = Obj("Backdrop", {0, 0}, json::array({Sprite(kit.backdrop, 0, "Background"), {{"type", "ScaleScreen"}}}));
  children.push_back(backdrop);
  children.push_back({{"name", "Sound"},
                      {"components", json::array({{{"type", "AudioSource"}, {"playOnAwake", false}},
                                                  {{"type", "LevelSound"}, {"audioSource", "/Sound"}, {"sfxWin", "Audio/Sfx/win"},
                                                   {"sfxFail", "Audio/Sfx/lose"}, {"sfxFail2", "Audio/Sfx/lose2"}}})}});
  int propIndex = 0;
  for (const Prop& pr : *lay.props) {
    // The shelves along the top edge would stand behind the "LEVEL n" title.
    if (recipe && pr.at.y > 6.0f) continue;
    json o = Obj("Prop" + std::to_string(++propIndex), pr.at, json::array({Sprite("Sprites/Levels/" + pr.sprite, 0)}));
    o["scale"] = R2(pr.scale);
    children.push_back(o);
  }
  for (json& c : lay.build.children) children.push_back(std::move(c));

  const glm::vec2 tpos = lay.build.target;
  if (lay.table) children.push_back(Obj("Table", tpos + glm::vec2(0, -kTableBelowTarget), json::array({Sprite("Sprites/Levels/table", 0)})));
  std::string icon = tk.sprite;
  if (!lay.pickups.empty()) {
    json cherries = {{"name", "Cherries"}, {"children", json::array()}};
    for (glm::vec2 at : lay.pickups)
      cherries["children"].push_back(Obj("target", at,
                                         json::array({Sprite("Sprites/Levels/cherry", 1, "Foreground"),
                                                      {{"type", "SphereCollider"}, {"radius", 0.4}, {"isTrigger", true}}})));
    children.push_back(cherries);
    children.push_back(Obj("target", tpos,
                           json::array({Sprite("Sprites/Levels/basket", 1, "Foreground"),
                                        {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}},
                                        {{"type", "TargetEffect"}, {"target", "TARGET47"}, {"nbtargetWin", 2}, {"Hand", "/HandRig/Hand"}}})));
    icon = "Sprites/Levels/cherry";
  } else if (!tk.prefab.empty() && tk.effect.empty()) {
    children.push_back({{"prefab", "Prefabs/Objects/" + tk.prefab}, {"position", Pos(tpos)}});
  } else {
    json t = Obj("target", tpos, json::array({Sprite(tk.sprite, 1, "Foreground"), {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}}}));
    if (tk.effect == "DOIANH") {
      t["components"].push_back({{"type", "TargetEffect"}, {"target", "DOIANH"}, {"Sprme", "/target"}, {"spr", "Sprites/Levels/gift_open"}});
    } else if (tk.effect == "INSTARGET") {
      children.push_back(Refill(tpos));
      t["components"].push_back({{"type", "TargetEffect"}, {"target", "INSTARGET"}, {"objIns", "/Refill"}});
    }
    children.push_back(t);
  }

  const float side = lay.side;
  children.push_back(Rig(hero, lay.heroAt, side > 0 ? -1.0f : 1.0f));
  json bubble = Obj("Bubble", lay.bubbleAt, json::array({Sprite("Sprites/Levels/bubble", 6)}));
  json iconObj = Obj("Icon", {0, 0.12f}, json::array({Sprite(icon, 7)}));
  iconObj["scale"] = 0.55;
  bubble["children"] = json::array({iconObj});
  children.push_back(bubble);

  if (recipe) {
    // Dressing gadgets: a glow behind the prize now and then, a fan in a free
    // corner, the siren and the owl that keep watch over laser gates, and the
    // anchor spot where the rewarded anchor would go.
    if (lay.laserAlarm) {
      children.push_back(Gadget("Siren", "Siren", {-side * 4.4f, 6.2f}));
      children.push_back(Gadget("Owl", "Owl", {-side * 4.2f, lay.owlY}));
      children.push_back({{"name", "Alarm"}, {"active", false},
                          {"components", json::array({{{"type", "SetAnimationLv68"}, {"Chay", {"/Owl"}}, {"nameAnim", {"alarm"}}}})}});
      for (json& c : children)
        if (c.value("prefab", "") == "Prefabs/Gadgets/Laser") c["overrides"] = {{"Beam", {{"Lazelv13", {{"DenBao", "/Siren"}}}}}};
    } else if (lay.fan) {
      // Top left when the character is on the right, under the daily reward button's corner otherwise.
      children.push_back(Gadget("Fan", "Fan", side > 0 ? glm::vec2(-4.4f, 6.1f) : glm::vec2(4.4f, -4.4f)));
    }
    if (lay.glow) children.push_back(Gadget("Glow", "Glow", tpos));
    children.push_back(Gadget("AnchorPointTarget", "AnchorSpot", lay.anchorAt));
    // The recipe's name, for the tools (an empty object the game leaves asleep).
    children.push_back({{"name", std::string(kRecipeMarker) + recipe->name}, {"active", false}});
  }
  children.push_back({{"prefab", "Prefabs/Hand/Hand"}, {"name", "HandRig"}, {"position", Pos(lay.handX, kHandY)},
                      {"overrides", {{"Hand", {{"DragHand", {{"Lvme", "/"}, {"target", "/target"}}}}}}}});
  json cheer = Obj("Cheer", {0, 5.6f}, json::array({Sprite("Sprites/Levels/confetti", 8, "Effects")}));
  cheer["components"][0]["color"] = "#FFFFFF00";
  children.push_back(cheer);
  json oops = Obj("Oops", {lay.heroAt.x, lay.heroAt.y + 2.0f}, json::array({Sprite("Sprites/Levels/oops", 8, "Effects")}));
  oops["components"][0]["color"] = "#FFFFFF00";
  children.push_back(oops);
  // The placeholder hint path, straight from above the hand to the target, until the solver writes its route.
  json hint = {{"name", "Hint"}, {"active", false},
               {"components", json::array({{{"type", "LineRenderer"}, {"startColor", "#4FA3E0"}, {"endColor", "#4FA3E0"}},
                                           {{"type", "handHint"}, {"CheckHint", true}}})},
               {"children", json::array({Obj("P0", {lay.handX, kHandY + 0.5f}), Obj("P1", tpos)})}};
  children.push_back(hint);

  json content = {{"type", "LevelContent"}, {"ObjHint", "/Hint"}, {"nv1", "/" + hero.name},
                  {"nameAnim1win", hero.win}, {"nameAnim1Close", hero.lose},
                  {"ShowWin", {"/Cheer"}}, {"ShowOver", {"/Oops"}}, {"off", {"/Bubble", "/Bubble/Icon"}}};
  level["components"] = json::array({content});
  level["children"] = std::move(children);
  return level;
}

}  // namespace

GenLevel Generate(const GenParams& p) {
  Dice d(p.seed * kSeedSpread + kSeedOffset);
  const LevelPlan plan = PlanLevel(p, d);
  LevelLayout lay;
  LayOutObstacles(plan, p.seed, p.ease, d, lay);
  LayOutDressing(plan, d, lay);

  GenLevel out;
  out.kit = plan.kit->name;
  if (plan.recipe) {
    out.recipe = plan.recipe->name;
    out.kinds = lay.kinds;
  } else {
    out.mechanics = lay.build.used;
    if (plan.collector) out.mechanics.push_back(Mechanic::Collector);
  }
  out.doc = WriteLevel(plan, lay, p.name);
  return out;
}

void SetHintPath(json& doc, const std::vector<HintPoint>& path) {
  for (json& c : doc["children"]) {
    if (c.value("name", "") != "Hint") continue;
    json pts = json::array();
    for (size_t i = 0; i < path.size(); ++i) {
      std::string name = "P" + std::to_string(i);
      if (path[i].wait > 0) {
        std::ostringstream w;
        w << name << " wait " << R2(path[i].wait);
        name = w.str();
      }
      pts.push_back(Obj(name, path[i].at));
    }
    c["children"] = std::move(pts);
  }
}

std::string LevelText(const json& doc) { return doc.dump(1) + "\n"; }

}  // namespace yoink::levelgen
