/*
 * Reads a level's JSON into world-space boxes of the sprites seen at its start, and gives the
 * HUD's widgets as boxes in the same units so that the two can be compared. PictureReader takes
 * the level's top-level children in order, settles a kind for each from its expanded form, then
 * walks its subtree, composing frames and appending a box per sprite. The boxes gather in the
 * reader itself, so each reading needs a fresh one. The HUD part uses no level data, only the
 * screen's aspect.
 */
#include "tools/level_gen/level_pictures.h"

#include "engine/render/sprite_library.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/level_frame.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace yoink::levelgen {

using nlohmann::json;

const char* PictureKindName(PictureKind k) {
  switch (k) {
    case PictureKind::Post: return "post";
    case PictureKind::Button: return "button";
    case PictureKind::DoorHousing: return "door housing";
    case PictureKind::Table: return "table";
    case PictureKind::Prize: return "prize";
    case PictureKind::Bubble: return "wish bubble";
    case PictureKind::Character: return "character";
    case PictureKind::Hand: return "hand";
    case PictureKind::Prop: return "prop";
    case PictureKind::Piece: return "piece";
  }
  return "piece";
}

namespace {

bool HasComponent(const json& node, const char* type) {
  for (const json& c : node.value("components", json::array()))
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

// The losing tags are ruled out first, so a trap that carries an ACTIVE effect is not taken for a
// button.
bool IsButton(const json& node) {
  const std::string tag = node.value("tag", "");
  if (tag == "Player" || tag == "Player2") return false;
  for (const json& c : node.value("components", json::array()))
    if (c.is_object() && c.value("type", "") == "TrapGameEffect" && c.value("trap", "") == "ACTIVE") return true;
  return false;
}

class PictureReader {
 public:
  PictureReader(const std::string& name, const std::string& dir) : name_(name), dir_(dir) {}

  std::vector<Picture> Read(const json& level) {
    if (!level.is_object() || !level.contains("children") || !level["children"].is_array())
      throw std::runtime_error(name_ + ": children: expected an array");
    int owner = 0;
    for (const json& c : level["children"]) {
      json node = Expand(c, name_);
      std::string nm = node.value("name", std::string("GameObject"));
      // The path is read from the unexpanded child, since the expanded node is the prefab's own
      // content. "Prefabs/Objects/Post" gives "Post"; without a slash, npos + 1 is 0 and the whole
      // string stays.
      std::string prefab = c.value("prefab", "");
      prefab = prefab.substr(prefab.rfind('/') + 1);
      PictureKind kind = Classify(node, nm, prefab);
      if (!Skipped(node, nm)) Walk(node, Frame{}, owner, nm, kind, prefab == "Trap_Door");
      // Skipped children are counted too, so the owner number stays the child's index in the
      // level's array.
      ++owner;
    }
    return out_;
  }

 private:
  static bool Skipped(const json& node, const std::string& nm) {
    if (nm == "Hint" || nm == "TutorialHand" || nm == "Sound" || nm == "Cheer" || nm == "Oops") return true;
    return HasComponent(node, "ScaleScreen");
  }

  // The first match wins, so the order matters: an object named "Prop2" stays dressing even if it
  // has a button's effect. rfind(x, 0) == 0 is a prefix test: "Table2" matches, "SideTable" does
  // not.
  static PictureKind Classify(const json& node, const std::string& nm, const std::string& prefab) {
    if (prefab == "Post" || prefab == "AnchorPoint") return PictureKind::Post;
    if (prefab.rfind("Target_", 0) == 0 || nm == "target") return PictureKind::Prize;
    if (prefab == "Hand") return PictureKind::Hand;
    // Dressing gadgets: a glow behind the prize, a fan, the alarm's siren and owl, the anchor spot.
    if (prefab == "Glow" || prefab == "Fan" || prefab == "Siren" || prefab == "Owl" || prefab == "AnchorPointTarget")
      return PictureKind::Prop;
    if (nm.rfind("Table", 0) == 0) return PictureKind::Table;
    if (nm.rfind("Bubble", 0) == 0) return PictureKind::Bubble;
    if (nm.rfind("Prop", 0) == 0) return PictureKind::Prop;
    if (IsButton(node)) return PictureKind::Button;
    for (const json& c : node.value("components", json::array()))
      if (c.is_object() && c.value("type", "") == "SkeletonAnimation" &&
          c.value("skeletonData", "").rfind("Characters/", 0) == 0)
        return PictureKind::Character;
    for (const json& c : node.value("components", json::array()))
      if (c.is_object() && c.value("type", "") == "SpriteRenderer" && c.value("sprite", "") == "Sprites/Levels/table")
        return PictureKind::Table;
    return PictureKind::Piece;
  }

  const json& PrefabDoc(const std::string& path, const std::string& file) {
    return CachedPrefab(prefabs_, dir_, path, file);
  }

  // A prefab instance as the object it makes (its root fields replaced by the instance's).
  json Expand(const json& node, const std::string& file) {
    if (!node.is_object() || !node.contains("prefab") || !node["prefab"].is_string()) return node;
    json base = PrefabDoc(node["prefab"], file);
    // base is a copy, so the cached prefab is not changed. Components and children come from the
    // prefab; only these root fields are the instance's.
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
      if (node.contains(k)) base[k] = node[k];
    return base;
  }

  void Walk(const json& nodeIn, const Frame& parent, int owner, const std::string& ownerName, PictureKind kind,
            bool door) {
    json node = Expand(nodeIn, name_);
    if (node.contains("active") && node["active"] == false) return;
    const std::string nm = node.value("name", "");
    // kind is this call's own copy: the housing's children inherit the change, its siblings keep
    // the door's kind.
    if (door && nm == "Housing") kind = PictureKind::DoorHousing;
    Frame f = Local(parent, node);
    for (const json& c : node.value("components", json::array())) {
      if (!c.is_object() || c.value("type", "") != "SpriteRenderer") continue;
      if (c.value("sortingLayer", "") == "Background" || c.value("sortingLayer", "") == "Effects") continue;
      std::string color = c.value("color", "");
      // The last two of the nine characters are the alpha: "#FFFFFF00" is left out, "#FFFFFF80" is
      // kept.
      if (color.size() == 9 && color.substr(7) == "00") continue;  // faded out at the start
      std::string sprite = c.value("sprite", "");
      std::string err;
      auto src = FindSpriteSource(dir_, sprite, &err);
      if (!src) throw std::runtime_error(fmt::format("{}: {}: {}", name_, ownerName, err));
      glm::vec2 size = src->pixelSize / src->pixelsPerUnit;
      // The pivot is a fraction of the size and lands on the object's origin. A 200 x 100 pixel
      // sprite at 100 pixels per unit is 2 x 1; with pivot (0.5, 0) it runs from (-1, 0) to (1,
      // 1).
      glm::vec2 lo = -src->pivot * size, hi = (glm::vec2(1.0f) - src->pivot) * size;
      Picture p{owner, ownerName, kind, sprite, glm::vec2(1e9f), glm::vec2(-1e9f)};
      // A turned object needs all four corners: a centred unit square at 45 degrees puts lo and hi
      // at about (0, -0.71) and (0, 0.71), which alone would make a box with no width.
      for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        glm::vec2 w = f.Apply(corner);
        p.lo = glm::min(p.lo, w);
        p.hi = glm::max(p.hi, w);
      }
      out_.push_back(p);
    }
    for (const json& ch : node.value("children", json::array())) Walk(ch, f, owner, ownerName, kind, door);
  }

  std::string name_, dir_;
  std::vector<Picture> out_;
  std::map<std::string, json> prefabs_;
};

}  // namespace

std::vector<Picture> ReadPictures(const json& level, const std::string& name, const std::string& contentDir) {
  return PictureReader(name, contentDir).Read(level);
}

const std::vector<float>& CheckedAspects() {
  static const std::vector<float> a = {0.46f, 0.5625f, 0.75f};
  return a;
}

std::vector<HudBox> HudBoxes(float aspect) {
  // The canvas (reference 1080 x 1920) matches width on screens narrower than
  // 9:16 and height on wider ones; the camera always shows 19.2 units of height.
  constexpr float kHalfHeight = 9.6f;
  const float halfWidth = kHalfHeight * aspect;
  // Rounding puts 0.5625 at 0.56, which is not below the limit, so 9:16 takes the height branch
  // with 0.01 world units per canvas unit. At 0.46 the width decides: 8.832 / 1080, about 0.0082,
  // and the lift is 0.54 x 250 = 135.
  const float rounded = std::round(aspect * 100.0f) / 100.0f;
  const float unit = rounded < 0.56f ? 2.0f * halfWidth / 1080.0f : 2.0f * kHalfHeight / 1920.0f;
  // Narrow screens lift the hint and skip buttons by (1 - a) x 250 canvas units.
  const float lift = rounded < 0.56f ? (1.0f - rounded) * 250.0f : 0.0f;
  struct Widget {
    const char* name;
    float anchorX;  // 0 left, 0.5 middle, 1 right
    bool top;
    glm::vec2 at, size;  // canvas units from the anchor
    bool lifted;
  };
  static const Widget widgets[] = {
      {"BtnBack", 0, true, {110, -110}, {160, 160}, false},     {"LevelName", 0.5f, true, {0, -110}, {640, 130}, false},
      {"BtnShop", 1, true, {-110, -110}, {160, 160}, false},    {"BonusBar", 0.5f, true, {0, -250}, {520, 90}, false},
      {"BtnDailyReward", 1, true, {-110, -300}, {140, 140}, false},
      {"BtnHint", 0, false, {130, 150}, {180, 180}, true},      {"BtnSkip", 1, false, {-130, 150}, {180, 180}, true},
  };
  std::vector<HudBox> out;
  for (const Widget& w : widgets) {
    glm::vec2 anchor{-halfWidth + 2.0f * halfWidth * w.anchorX, w.top ? kHalfHeight : -kHalfHeight};
    // BtnBack at 0.5625: the anchor is (-5.4, 9.6), the centre (-4.3, 8.5), and the box runs from
    // (-5.1, 7.7) to (-3.5, 9.3).
    glm::vec2 c = anchor + (w.at + glm::vec2(0, w.lifted ? lift : 0.0f)) * unit;
    out.push_back({w.name, c - w.size * 0.5f * unit, c + w.size * 0.5f * unit});
  }
  return out;
}

}  // namespace yoink::levelgen
