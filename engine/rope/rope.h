#pragma once
// Rope: the hand's stretchy arm. Anchored at its root, it follows its back end
// (the wrist object), pays out straight and wraps around the corners of the
// colliders on its layer mask that it passes, and lets go of a corner again once
// it swings back past it. Its pieces are child objects of its own object, in
// order from the root to the wrist (engine/rope/rope_piece.h).
//
// How it moves, once per frame in LateUpdate (after the physics steps have moved
// the hand and Update has run, just before drawing):
//   - wrap points on moving colliders are moved with them (each keeps its corner
//     in its collider's local frame);
//   - the arm's free end, from the last wrap point, sweeps the triangle between
//     there, the wrist's previous position and its new one; every corner inside is
//     wrapped, the first one met first, and the sweep goes on from it, so a long
//     fast drag wraps every corner it passes, in order, and nothing is skipped
//     however far the wrist jumps;
//   - a wrap point is let go when the wrist has swung back past the line of the
//     previous piece by more than minUnwrapDistance (the turn at the point has
//     changed sign): the slack keeps the arm from flickering on and off a corner
//     that the hand hovers at.
// Round colliders are wrapped as polygons of `circleSegments` corners, so every
// corner the arm goes round is a wrap point and a piece: winding once around a
// round post adds circleSegments pieces (20 by default, a corner every 18
// degrees), which is what makes the piece count grow as the player winds the arm.
// A straight arm is one piece; k wrap points make k + 1 pieces.
//
// Robustness: switching the component off freezes the arm; on again it sweeps on
// from where the wrist was when it stopped. Hiding its object does the same.
// Whenever its children no longer match what it made (pieces destroyed by game
// code, a front point re-attached), it rebuilds its wrap points from the
// surviving pieces in child order (their front points) and carries on from the
// wrist's current position. After the buffers have grown, an update that adds
// or removes no piece allocates nothing.
//
// It draws through an ArmMeshRenderer on its own object, if there is one, feeding
// it the polyline (root, wrap points, wrist) whenever that changes.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rope/rope_obstacles.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace yoink {

class RopePiece;
class RopeWrapPoint;
class ArmMeshRenderer;

class Rope : public Component {
  YOINK_COMPONENT(Rope)
 public:
  Ref<GameObject> wristObject;          // the back end the arm follows
  Ref<GameObject> rootObject;           // where it is anchored; none: this object
  glm::vec3 anchorOffset{0.0f};         // the root in the root object's local frame
  uint32_t layerMask = 0xFFFFFFFFu;     // the layers of the colliders it wraps around
  float radius = 0.1f;                  // half the arm's thickness: wrap points stand off corners by this
  int circleSegments = 20;              // corners per full turn of a round collider
  float minUnwrapDistance = 0.02f;      // how far past a corner's line the wrist must go to let it go

  static void Describe(TypeBuilder<Rope>& t);

  Rope();
  ~Rope() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // ---- reading the arm (valid between updates)
  // The polyline from the root through every wrap point to the wrist (the wrist
  // last seen; missing when there is no wrist).
  const std::vector<glm::vec3>& Points() const { return points_; }
  // Wrap points between the root and the wrist; the arm has WrapCount() + 1 pieces.
  size_t WrapCount() const { return wraps_.empty() ? 0 : wraps_.size() - 1; }
  size_t PieceCount() const { return pieces_.size(); }
  // Piece i in order from the root, or null.
  RopePiece* Piece(size_t i) const;
  GameObject* Wrist() const { return wristObject.Get(); }
  // Where the arm is anchored now.
  glm::vec3 RootPosition() const;

  // ---- set-up
  // What the arm wraps around. Not owned; it must outlive the rope's use of it.
  // Null (the default): the solid plane colliders of the engine's Physics system.
  void SetObstacles(RopeObstacleSource* source) { custom_ = source; }
  // Brings the arm up to date now, as its LateUpdate does (tools, tests).
  void Refresh();
  // Lets go of every wrap point: the arm runs straight from the root to the wrist.
  void Straighten();

 private:
  struct Wrap {
    Ref<GameObject> on;
    glm::vec3 local{0.0f};  // in on's local frame
    glm::vec2 pos{0.0f};    // world plane, this step
    float z = 0.0f;
    uint64_t shapeKey = 0;
    uint32_t corner = 0;
    int sign = 0;
    uint8_t kind = 0;       // RopeWrapPoint::Kind
  };
  struct Candidate {
    glm::vec2 pos;          // pushed out by the radius
    uint32_t polygon;
    uint32_t corner;
  };

  RopeObstacleSource* Source();
  GameObject* RootObject();
  void Step();
  bool PiecesMatch() const;
  void RebuildFromPieces();
  void RefreshWraps();
  bool ShouldUnwrap(size_t k, glm::vec2 p) const;
  void Sweep(glm::vec2 from, glm::vec2 to);
  void Query(glm::vec2 pivot, glm::vec2 a, glm::vec2 b);
  void AddWrap(const Candidate& c, int sign);
  bool SameCorner(const Wrap& w, uint64_t key, uint32_t corner) const;
  static bool SameAs(const RopeWrapPoint& p, const Wrap& w);
  void SyncPieces();
  void LayOutPieces();
  void FillPoint(RopeWrapPoint& p, const Wrap& w) const;
  void UpdatePolyline();
  RopePiece* MakePiece(size_t index);

  RopeObstacleSource* custom_ = nullptr;
  std::unique_ptr<RopeObstacleSource> physicsSource_;
  std::vector<Wrap> wraps_;                 // [0] is the root
  std::vector<Ref<RopePiece>> pieces_;      // pieces_[i]'s front is wraps_[i]
  std::vector<glm::vec3> points_;
  std::vector<glm::vec3> fed_;              // what the arm mesh was last given
  RopeObstacleSet obstacles_;
  std::vector<Candidate> candidates_;
  std::vector<std::pair<uint64_t, uint32_t>> letGo_;  // corners let go of this step
  Ref<ArmMeshRenderer> mesh_;
  glm::vec2 lastWrist_{0.0f};
  float lastWristZ_ = 0.0f;
  bool haveWrist_ = false;
  bool stepping_ = false;
  bool sourceReady_ = false;
};

}  // namespace yoink
