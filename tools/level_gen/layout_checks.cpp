#include "tools/level_gen/layout_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace yoink::levelgen {

namespace {

// Pictures carry a soft margin (the outline's shadow, round corners): a fifth of
// each side is let overlap before two pictures count as drawn over each other.
constexpr float kMargin = 0.2f;
constexpr float kMinOverlap = 0.02f;  // square world units

struct Box {
  glm::vec2 lo, hi;
};

Box Core(const Picture& p) {
  glm::vec2 inset = (p.hi - p.lo) * (kMargin * 0.5f);
  return {p.lo + inset, p.hi - inset};
}

float OverlapArea(const Box& a, const Box& b) {
  glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
  if (hi.x <= lo.x || hi.y <= lo.y) return 0;
  return (hi.x - lo.x) * (hi.y - lo.y);
}

bool Listed(PictureKind k) {
  return k == PictureKind::Post || k == PictureKind::Button || k == PictureKind::DoorHousing || k == PictureKind::Table ||
         k == PictureKind::Prize || k == PictureKind::Bubble;
}

// Pairs drawn together on purpose: the prize standing on its table, the wish
// bubble beside the character who wishes, the hand on its own arm.
bool Intended(const Picture& a, const Picture& b) {
  auto is = [&](PictureKind x, PictureKind y) { return (a.kind == x && b.kind == y) || (a.kind == y && b.kind == x); };
  if (is(PictureKind::Bubble, PictureKind::Character)) return true;
  // A glow shines behind the prize it sits on.
  if ((a.kind == PictureKind::Prize && b.ownerName == "Glow") || (b.kind == PictureKind::Prize && a.ownerName == "Glow")) return true;
  if (is(PictureKind::Table, PictureKind::Prize)) {
    const Picture& table = a.kind == PictureKind::Table ? a : b;
    const Picture& prize = a.kind == PictureKind::Table ? b : a;
    float cx = (prize.lo.x + prize.hi.x) * 0.5f;
    return cx > table.lo.x && cx < table.hi.x && prize.lo.y > (table.lo.y + table.hi.y) * 0.5f - 0.6f;
  }
  return false;
}

}  // namespace

std::vector<LayoutFault> LayoutFaults(const std::vector<Picture>& pictures) {
  std::vector<LayoutFault> out;
  std::set<std::pair<int, int>> reported;
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const Picture& a = pictures[i];
      const Picture& b = pictures[j];
      if (a.owner == b.owner || !(Listed(a.kind) || Listed(b.kind))) continue;
      if (a.kind == PictureKind::Prop || b.kind == PictureKind::Prop || Intended(a, b)) continue;
      if (OverlapArea(Core(a), Core(b)) < kMinOverlap) continue;
      if (!reported.insert({std::min(a.owner, b.owner), std::max(a.owner, b.owner)}).second) continue;
      out.push_back({"overlap", fmt::format("{} {} is drawn over {} {}", PictureKindName(a.kind), a.ownerName,
                                            PictureKindName(b.kind), b.ownerName)});
    }
  std::set<std::pair<int, std::string>> hud;
  for (float aspect : CheckedAspects())
    for (const HudBox& w : HudBoxes(aspect))
      for (const Picture& p : pictures) {
        Box core = Core(p);
        if (OverlapArea(core, Box{w.lo, w.hi}) < kMinOverlap) continue;
        const bool title = w.widget == "LevelName";
        if (p.kind == PictureKind::Prop && !title) continue;
        if (!hud.insert({p.owner, w.widget}).second) continue;
        out.push_back({p.kind == PictureKind::Prop ? "title" : "hud",
                       fmt::format("{} {} lies under the HUD's {} on a {:.2f} screen", PictureKindName(p.kind), p.ownerName,
                                   w.widget, aspect)});
      }
  return out;
}

}  // namespace yoink::levelgen
