#pragma once
// The arm's geometry, apart from the component that owns it: the ordered wrap
// points from the root, the sweep that wraps the corners the free end passes,
// the one rule that lets a corner go, and the obstacle queries behind them.
// Rope (engine/rope/rope.h) keeps it in step with its objects and pieces.
//
// The rules, once per step with the wrist's previous position P0 and new one P1:
//   - wrap by sweeping: the free piece, from the last wrap point Wk, sweeps the
//     triangle (Wk, P0, P1); of the obstacle corners strictly inside, the first
//     the piece meets (smallest angle from Wk->P0) becomes W(k+1), with the way
//     the arm turns there, and the sweep goes on from it with the rest of the
//     motion. A long fast drag wraps every corner it passes, in order;
//   - let go by the turn: Wk is let go as soon as the arm no longer turns the
//     way it did when Wk was made (BendTurn below changes sign), whether the
//     wrist swung back past the line of the previous piece or folded back past
//     the corner. Inside the sweep the same test finds the moment it happens,
//     so a corner let go mid-motion lets the sweep go on from the previous point;
//   - a corner just let go is not wrapped again in the same step until the wrist
//     is `rewrapDistance` past where it was let go (no flicker on a corner), and
//     a corner equal to Wk or W(k-1) is never added again;
//   - corners closer than the radius to the pivot are merged into it;
//   - a corner is wrapped only from the outside: the obstacle must lie on the
//     side the arm turns to. A free end sliding along an obstacle (closer to it
//     than the radius) can sweep over a corner from the obstacle's own side;
//     that corner is not one the arm goes round, and wrapping it would hang the
//     arm on it.
// Wrap points stand off their corner by the radius along its bisector, so the
// arm's centre line keeps a radius from the obstacle.

#include "engine/core/ref.h"
#include "engine/rope/rope_obstacles.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace yoink {

class GameObject;

// How a wrap point came to be.
enum class RopeWrapKind : uint8_t { None, Root, Corner, Wrist, Attached };

// One point of the arm: where it is and what it is wound on. The rope's list,
// its pieces' front and back points, and the sweep all hold this one record.
struct RopeWrapRecord {
  Ref<GameObject> on;         // what it is wound on (the corner's collider object, the root, the wrist)
  glm::vec3 local{0.0f};      // in on's local frame (a corner already pushed out by the radius)
  glm::vec2 pos{0.0f};        // world plane, as last brought up to date
  float z = 0.0f;
  uint64_t shapeKey = 0;      // which collider of `on`
  uint32_t corner = 0;        // which corner of it
  int sign = 0;               // which way the arm turns here: +1 anticlockwise, -1 clockwise
  RopeWrapKind kind = RopeWrapKind::None;

  bool IsCorner(uint64_t key, uint32_t c) const { return kind == RopeWrapKind::Corner && shapeKey == key && corner == c; }
  // The same point of the arm (what it is wound on, which corner, which way).
  bool SameAs(const RopeWrapRecord& o) const {
    return kind == o.kind && on.Id() == o.on.Id() && shapeKey == o.shapeKey && corner == o.corner && sign == o.sign;
  }
};

class RopeGeometry {
 public:
  // Settings, copied in by the rope before each step.
  uint32_t layerMask = 0xFFFFFFFFu;
  float radius = 0.1f;
  int circleSegments = 20;
  float rewrapDistance = 0.02f;

  // [0] is the root; the rest are the wrap points in order. The arm runs
  // root -> wraps -> wrist.
  std::vector<RopeWrapRecord> wraps;

  void SetSource(RopeObstacleSource* source) { source_ = source; }
  // Before a step: the source is asked to bring itself up to date once per step,
  // and the corners let go of in the last step may be wrapped again.
  void BeginStep() {
    sourceReady_ = false;
    letGo_.clear();
  }
  void Reserve();

  // The unwrap rule, the one place it lives. How far, and which way, the arm
  // running on from wrap point `at` (after `before`) to `p` turns: positive while
  // it turns the way `at` recorded, zero straight, negative once the bend has
  // opened past straight. A wrap point on top of the one before has no bend left
  // (-1). Scaled as a distance: p's offset across the line before->at.
  static double BendTurn(const RopeWrapRecord& before, const RopeWrapRecord& at, glm::dvec2 p);
  // Wrap point k (>= 1) with the wrist at p: let go?
  bool Opened(size_t k, glm::vec2 p) const { return BendTurn(wraps[k - 1], wraps[k], p) < 0.0; }
  // Lets go of every wrap point the wrist at p has opened, last first.
  void LetGoOpened(glm::vec2 p);

  // Moves the free end from `from` to `to`, wrapping and letting go on the way.
  void Sweep(glm::vec2 from, glm::vec2 to);

  // The point that drives the arm: `wrist`, or when the wrist sits in an obstacle
  // (closer to it than the arm's radius), the last point clear of every obstacle
  // on the line from `guard` (a point known to be clear, the hand's centre) to it.
  glm::vec2 ClearPoint(glm::vec2 guard, glm::vec2 wrist);
  // Whether the straight move a->b stays out of every obstacle's stand-off (the
  // polygon of its wrap points). A move that cuts through one would sweep its
  // corners from inside.
  bool MoveClear(glm::vec2 a, glm::vec2 b);

  // Whether the polyline passes through a solid obstacle of `obj` (or of its
  // descendants), counting the arm's radius: what an obstacle dropped on the arm does.
  bool Crosses(const std::vector<glm::vec3>& polyline, const GameObject& obj);

 private:
  struct Candidate {
    glm::vec2 pos;          // pushed out by the radius
    glm::vec2 normal;       // out of the obstacle
    uint32_t polygon;
    uint32_t corner;
  };
  struct LetGo {
    uint64_t shapeKey;
    uint32_t corner;
    glm::dvec2 at;          // where the free end was when it let go
  };

  // Fills obstacles_ with what meets the box, once the source is ready.
  void Collect(const RopeBox& box);
  void Query(glm::vec2 pivot, glm::vec2 a, glm::vec2 b);
  glm::vec2 Pushed(const RopeObstacleCorner& c) const;
  void AddWrap(const Candidate& c, int sign);
  bool JustLetGo(uint64_t key, uint32_t corner, glm::dvec2 p) const;
  // Whether q is inside the polygon of the obstacle's wrap points.
  bool InsideStandOff(const RopeObstaclePolygon& poly, glm::vec2 q);

  RopeObstacleSource* source_ = nullptr;
  bool sourceReady_ = false;
  RopeObstacleSet obstacles_;
  std::vector<Candidate> candidates_;
  std::vector<LetGo> letGo_;
  std::vector<glm::vec2> ring_;
};

}  // namespace yoink
