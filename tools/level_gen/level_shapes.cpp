/*
 * Turns a level's JSON into plain geometry: circles sorted into solid, always dangerous and timed,
 * points set out from the corners of solid boxes, and the places of the hand, target, pickups and
 * buttons. A first pass over the level collects the objects whose colliders a smoke cloud
 * switches, because the main walk needs those names when it reaches them. The walk then expands
 * each prefab, composes its frame, works out from the components how it moves, and only then turns
 * its colliders into circles. Timing and travel pass from parent to child. The results gather in
 * the reader, so it serves one level.
 */
#include "tools/level_gen/level_shapes.h"

#include "tools/level_gen/content_files.h"
#include "tools/level_gen/level_frame.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace yoink::levelgen {

using nlohmann::json;

namespace {

class Reader {
 public:
  Reader(const std::string& name, const std::string& contentDir) : name_(name), dir_(contentDir) {}

  LevelShapes Read(const json& level) {
    if (!level.is_object()) throw std::runtime_error(name_ + ": the level is not a JSON object");
    // value() returns a temporary here; binding it to a const reference keeps it alive for both
    // loops.
    const json& children = level.value("children", json::array());
    if (!children.is_array()) throw std::runtime_error(name_ + ": children: expected an array");
    for (const json& c : children) NoteSwitchedColliders(c);
    for (const json& c : children) {
      int owner = static_cast<int>(out_.ownerNames.size());
      out_.ownerNames.push_back(NameOf(c));
      Walk(c, Frame{}, owner, 0, false, {}, name_);
    }
    return out_;
  }

 private:
  static std::string NameOf(const json& node) {
    if (node.contains("name") && node["name"].is_string()) return node["name"];
    if (node.contains("prefab") && node["prefab"].is_string()) {
      std::string p = node["prefab"];
      return p.substr(p.rfind('/') + 1);
    }
    return "GameObject";
  }

  // A smoke cloud anywhere in the level switches the colliders it names on and
  // off (its own fields or a prefab's overrides): their objects count as timed,
  // whichever comes first in the file.
  void NoteSwitchedColliders(const json& node) {
    if (!node.is_object()) return;
    std::vector<json> comps;
    for (const json& c : node.value("components", json::array()))
      if (c.is_object() && c.value("type", "") == "SmokeLv18") comps.push_back(c);
    if (node.contains("overrides") && node["overrides"].is_object())
      for (const auto& [path, byType] : node["overrides"].items())
        if (byType.is_object() && byType.contains("SmokeLv18") && byType["SmokeLv18"].is_object())
          comps.push_back(byType["SmokeLv18"]);
    for (const json& c : comps) {
      for (const char* field : {"boxNvp", "listBoxNvp"}) {
        json refs = c.value(field, json());
        // A single name and a list of names are handled alike from here on.
        if (refs.is_string()) refs = json::array({refs});
        if (!refs.is_array()) continue;
        for (const json& o : refs)
          if (o.is_string() && std::string(o).size() > 1 && std::string(o)[0] == '/') {
            // Keeps the first step of the path, as Walk compares these names with top-level
            // objects: "/Wall/Gap" gives "Wall".
            std::string s = std::string(o).substr(1);
            blinking_.push_back(s.substr(0, s.find('/')));
          }
      }
    }
    for (const json& ch : node.value("children", json::array())) NoteSwitchedColliders(ch);
  }

  const json& Prefab(const std::string& path, const std::string& file) {
    return CachedPrefab(prefabs_, dir_, path, file);
  }

  static bool Has(const json& node, const char* type) {
    for (const json& c : node.value("components", json::array()))
      if (c.value("type", "") == type) return true;
    return false;
  }

  // `sweep`: a moving trap's travel, along which its shapes are repeated.
  void Walk(const json& nodeIn, const Frame& parent, int owner, int depth, bool timed, glm::vec2 sweep,
            const std::string& file) {
    json node = nodeIn;
    std::string nodeFile = file;
    std::string prefabName;
    if (node.contains("prefab")) {
      if (!node["prefab"].is_string()) throw std::runtime_error(file + ": prefab: expected a prefab path");
      std::string p = node["prefab"];
      prefabName = p.substr(p.rfind('/') + 1);
      if (p == "Prefabs/Hand/Hand") {
        // Only the hand's place is kept; its own colliders must not become obstacles.
        out_.hand = Local(parent, node).o;
        return;
      }
      json base = Prefab(p, file);
      for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (node.contains(k)) base[k] = node[k];
      // Field overrides on the prefab's root and its direct children (a fish's
      // jump height, a car's end point) change where its traps reach.
      if (node.contains("overrides") && node["overrides"].is_object())
        for (const auto& [path, byType] : node["overrides"].items()) {
          if (!byType.is_object()) continue;
          // An empty path means the prefab's root, any other the direct child of that name; when
          // several share it, the last one is taken. This has to happen before the components are
          // read below, or the prefab's default reach would be used.
          json* target = path.empty() ? &base : nullptr;
          if (!target && base.contains("children"))
            for (json& ch : base["children"])
              if (NameOf(ch) == path) target = &ch;
          if (!target || !target->contains("components")) continue;
          for (json& comp : (*target)["components"]) {
            // Only the fields listed in the override are replaced; the component's others keep the
            // prefab's values.
            auto it = byType.find(comp.value("type", ""));
            if (it != byType.end() && it->is_object()) comp.update(*it);
          }
        }
      nodeFile = dir_ + "/" + p + ".json";
      node = std::move(base);
    }
    const std::string name = NameOf(node);
    // The hint is not an obstacle; ReadShapes reads its points separately.
    if (depth == 0 && (name == "Hint" || name == "TutorialHand" || name == "HandRig")) return;
    Frame f = Local(parent, node);
    if (!prefabName.empty() && depth == 0) out_.features.push_back({prefabName, f.o});
    // An inactive object is still walked: its losing colliders count as timed rather than absent,
    // since something may switch it on during play.
    const bool inactive = node.contains("active") && node["active"] == false;
    const std::string tag = node.value("tag", "");
    const int layer = node.value("layer", 0);
    const bool trap = tag == "Player" || tag == "Player2";

    // Gadgets that light up, smoke, jump, drive, swing or punch on their own clock.
    bool nowTimed = timed || inactive || Has(node, "TrapDoor") || Has(node, "TrapConTraiDongMo") ||
                    Has(node, "LampOnOff") || Has(node, "SungTuyetlv17") || Has(node, "RotateYoyo");
    for (const json& c : node.value("components", json::array())) {
      std::string type = c.value("type", "");
      if (type == "CaLv2") {
        // The fish jumps from where it lies to local height `y` and falls back.
        glm::vec2 at = Vec(node.value("position", json()));
        // `y` and the position are both in the parent's space, so the parent's frame converts the
        // difference, without its origin. From height -1 to 2 under an unscaled, unturned parent
        // the sweep is (0, 3).
        sweep = parent.Linear(glm::vec2(0, c.value("y", 0.114f) - at.y));
        nowTimed = true;
      }
      if (type == "Otolv4") {
        // The car drives from where it stands to x = `posx`.
        glm::vec2 at = Vec(node.value("position", json()));
        sweep = parent.Linear(glm::vec2(c.value("posx", 0.0f) - at.x, 0));
        nowTimed = true;
      }
      if (type == "tayDamlv10") {
        // The glove's fist shoots from its rest point to its punch point.
        glm::vec2 rest{0.0f}, out{0.0f};
        for (const json& ch : node.value("children", json::array())) {
          if (NameOf(ch) == "Rest") rest = Vec(ch.value("position", json()));
          if (NameOf(ch) == "Out") out = Vec(ch.value("position", json()));
        }
        // Rest and Out are children of this object, so its own frame applies here, not the
        // parent's.
        sweep = f.Linear(out - rest);
        nowTimed = true;
      }
      if (type == "TrapGameEffect") {
        std::string kind = c.value("trap", "SWITCHSPRITE");
        if (kind == "TRAPSCALE" || kind == "ACTIVECONTAC" || kind == "TRAPMOVE") nowTimed = true;
        if (kind == "ACTIVE" && !trap) {
          Button b{f.o, {}};
          for (const json& off : c.value("objectOff", json::array()))
            if (off.is_string()) {
              // "/Laser/Beam" and "Laser" both give "Laser", the top-level object that the button
              // switches off.
              std::string s = off;
              if (!s.empty() && s[0] == '/') s = s.substr(1);
              b.switchesOff.push_back(s.substr(0, s.find('/')));
            }
          out_.buttons.push_back(b);
          out_.features.push_back({"button", f.o});
        }
        if (depth == 0 && prefabName.empty()) out_.features.push_back({"effect:" + kind, f.o});
      }
      if (type == "MoveTrap" && c.value("contacMove", true)) {
        // The shuttle runs from Pos1 to Pos2 (children of this object).
        glm::vec2 p1{0.0f}, p2{0.0f};
        for (const json& ch : node.value("children", json::array())) {
          if (NameOf(ch) == "Pos1") p1 = Vec(ch.value("position", json()));
          if (NameOf(ch) == "Pos2") p2 = Vec(ch.value("position", json()));
        }
        sweep = f.Linear(p2 - p1);
        nowTimed = true;
        // The feature is noted at the middle of the run: with Pos1 (0, 0) and Pos2 (4, 0) in an
        // unscaled, unturned frame, 2 units right of the object.
        if (depth == 0 && prefabName.empty()) out_.features.push_back({"MoveTrap", f.o + f.Linear((p1 + p2) * 0.5f)});
      }
      if (type == "TrapShowHide")
        for (const json& o : c.value("showHideObjs", json::array()))
          if (o.is_string()) blinking_.push_back(std::string(o).substr(1));
    }
    for (const std::string& b : blinking_)
      if (depth == 0 && b == name) nowTimed = true;

    if (name == "target") {
      // The first top-level "target" is the goal; a nested one, or a later one at the top level,
      // is a pickup.
      if (depth == 0 && !out_.hasTarget) {
        out_.target = f.o;
        out_.hasTarget = true;
      } else if (depth > 0 || out_.hasTarget) {
        out_.pickups.push_back(f.o);
      }
    }
    if (depth == 0 && prefabName.empty() && trap) out_.features.push_back({"trap", f.o});

    // Colliders wait for a second loop because the timing and travel may come from a component
    // listed after them.
    for (const json& c : node.value("components", json::array())) {
      std::string type = c.value("type", "");
      const bool trigger = c.value("isTrigger", false);
      if (type.find("Collider") == std::string::npos) continue;
      // A trap's disabled collider is kept, while a disabled wall or snow zone is dropped.
      if (c.contains("enabled") && c["enabled"] == false && !trap) continue;
      bool solid = layer == 8 && !trigger;
      // A snow gun fires into the box in front of it the moment the hand enters.
      const bool snowZone = Has(node, "SungTuyetlv17") && trigger;
      if (!solid && !trap && !snowZone) continue;
      std::vector<Circle> shapes;
      glm::vec2 center = Vec(c.value("center", json()));
      auto box = [&](glm::vec2 size, glm::vec2 mid) {
        // The long side is chosen by world length, so a 1 x 1 box scaled by (1, 3) is laid out
        // along y.
        bool wide = std::abs(size.x * glm::length(f.ax)) >= std::abs(size.y * glm::length(f.ay));
        float lenLocal = wide ? size.x : size.y, thick = wide ? size.y : size.x;
        float r = 0.5f * thick * (wide ? glm::length(f.ay) : glm::length(f.ax));
        float worldLen = lenLocal * (wide ? glm::length(f.ax) : glm::length(f.ay));
        // Circles as thick as the box are strung along it, at most a radius apart (0.1 for very
        // thin boxes). An unscaled 4 x 1 box has r = 0.5 and n = 8: nine circles from -2 to 2. The
        // end ones are centred on the box's ends and so reach a radius past them.
        int n = std::max(1, static_cast<int>(std::ceil(worldLen / std::max(r, 0.1f))));
        for (int i = 0; i <= n; ++i) {
          float t = (static_cast<float>(i) / n - 0.5f) * (lenLocal - thick * 0.0f);
          glm::vec2 local = mid + (wide ? glm::vec2(t, 0) : glm::vec2(0, t));
          shapes.push_back({f.Apply(local), r, owner});
        }
        if (solid)
          for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
              glm::vec2 corner = f.Apply(mid + glm::vec2(sx * size.x, sy * size.y) * 0.5f);
              glm::vec2 out = f.Linear(glm::vec2(sx, sy));
              // The point stands 0.75 world units out along the corner's diagonal: for a 2 x 2 box
              // at the origin, (1, 1) gives about (1.53, 1.53). Circles and wedges do not come
              // through here and add no corners.
              out_.corners.push_back(corner + glm::normalize(out) * 0.75f);
            }
      };
      if (type == "BoxCollider") {
        glm::vec2 size = Vec(c.value("size", json()), {1, 1});
        box(size, center);
      } else if (type == "CircleCollider" || type == "SphereCollider") {
        // The larger axis scale is used, so under uneven scaling the circle covers more than the
        // stretched shape, not less.
        shapes.push_back({f.Apply(center), c.value("radius", 0.5f) * f.Scale(), owner});
      } else if (type == "CapsuleCollider") {
        float r = c.value("radius", 0.5f), h = c.value("height", 1.0f);
        bool y = c.value("direction", "Y") == "Y";
        box(y ? glm::vec2(2 * r, h) : glm::vec2(h, 2 * r), center);
      } else if (type == "PolygonCollider") {
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const json& p : c.value("points", json::array())) {
          glm::vec2 v = Vec(p);
          lo = glm::min(lo, v);
          hi = glm::max(hi, v);
        }
        std::vector<glm::vec2> pts;
        for (const json& p : c.value("points", json::array())) pts.push_back(Vec(p));
        // The shoelace sum gives twice the signed area, and abs makes the winding order
        // irrelevant. The triangle (0, 0), (2, 0), (0, 2) has area 2 in a 2 x 2 bounding box,
        // below the limit of 3.2, so it is filled as a wedge; an upright rectangle fills its
        // bounds and goes to box().
        float area = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
          glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
          area += a.x * b.y - b.x * a.y;
        }
        area = std::abs(area) * 0.5f;
        const glm::vec2 size = hi - lo;
        if (lo.x > hi.x) {
          // no points
        } else if (pts.size() >= 3 && area < 0.8f * size.x * size.y) {
          // A wedge (a lamp's beam, a camera's sight) is far from its bounding box:
          // fill it with small circles row by row, so that the room beside its
          // narrow end stays open.
          constexpr float kStep = 0.3f;
          for (float ly = lo.y + kStep / 2; ly < hi.y; ly += kStep) {
            float xMin = 1e9f, xMax = -1e9f;
            for (size_t i = 0; i < pts.size(); ++i) {
              glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
              // Skips edges wholly on one side of the row, and level edges, which would divide by
              // zero below.
              if ((a.y - ly) * (b.y - ly) > 0 || a.y == b.y) continue;
              float x = a.x + (b.x - a.x) * (ly - a.y) / (b.y - a.y);
              xMin = std::min(xMin, x);
              xMax = std::max(xMax, x);
            }
            // 0.71 of the step is just over half the diagonal of a step-sized square (0.213
            // against 0.2121), so neighbouring circles leave no gap between them.
            for (float lx = xMin + kStep / 2; lx < xMax; lx += kStep)
              shapes.push_back({f.Apply(glm::vec2(lx, ly)), kStep * 0.71f * f.Scale(), owner});
          }
        } else {
          box(size, (lo + hi) * 0.5f);
        }
      }
      // Solid comes first: a solid collider stays in that list even when its object is a trap or
      // moves.
      std::vector<Circle>& into = solid ? out_.solid : (nowTimed ? out_.timed : out_.danger);
      for (const Circle& s : shapes) {
        into.push_back(s);
        // The shape at rest is followed by six copies at sixths of the travel: a sweep of 6 units
        // puts them 1 unit apart. Solid shapes are left where they stand.
        if (!solid && glm::length(sweep) > 0.01f)
          for (int k = 1; k <= 6; ++k) into.push_back({s.c + sweep * (k / 6.0f), s.r, owner});
      }
    }
    for (const json& ch : node.value("children", json::array())) Walk(ch, f, owner, depth + 1, nowTimed, sweep, nodeFile);
  }

  std::string name_, dir_;
  LevelShapes out_;
  std::map<std::string, json> prefabs_;
  std::vector<std::string> blinking_;
};

}  // namespace

LevelShapes ReadShapes(const json& level, const std::string& name, const std::string& contentDir) {
  LevelShapes s = Reader(name, contentDir).Read(level);
  // Read has already thrown if the level is not an object or its children not an array. The points
  // are taken as written, without adding the Hint object's own position.
  for (const json& c : level.value("children", json::array())) {
    if (c.value("name", "") != "Hint") continue;
    for (const json& p : c.value("children", json::array())) s.hint.push_back(Vec(p.value("position", json())));
  }
  return s;
}

}  // namespace yoink::levelgen
