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
//   - the arm's free end sweeps from the wrist's previous position to its new
//     one, wrapping every corner it passes in order and letting a corner go as
//     soon as the bend there opens past straight (engine/rope/rope_geometry.h
//     has the rules), so nothing is skipped however far the wrist jumps;
//   - with a `wristGuard` (the hand's centre), the arm is driven from the wrist
//     only while the wrist is clear of obstacles; a wrist swung into a post as
//     the hand turns drives it from the last clear point on the line from the
//     guard to the wrist instead, so the arm never wraps a corner from inside;
//     a move of that point that would cut through a post's stand-off (the hand
//     turning against it) is swept the way the arm really went: in along the
//     hand to its centre, with the centre, and out again.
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
#include "engine/rope/rope_geometry.h"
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
  Ref<GameObject> wristGuard;           // a point that stays clear of obstacles (the hand's centre); none: the wrist
  Ref<GameObject> rootObject;           // where it is anchored; none: this object
  glm::vec3 anchorOffset{0.0f};         // the root in the root object's local frame
  uint32_t layerMask = 0xFFFFFFFFu;     // the layers of the colliders it wraps around
  float radius = 0.1f;                  // half the arm's thickness: wrap points stand off corners by this
  int circleSegments = 20;              // corners per full turn of a round collider
  float rewrapDistance = 0.02f;         // a corner let go is not wrapped again within this, the same step

  static void Describe(TypeBuilder<Rope>& t);

  Rope();
  ~Rope() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // ---- reading the arm (valid between updates)
  // The polyline from the root through every wrap point to the point that drives
  // the arm (the wrist, or its clear stand-in; missing when there is no wrist).
  const std::vector<glm::vec3>& Points() const { return points_; }
  // Wrap points between the root and the wrist; the arm has WrapCount() + 1 pieces.
  size_t WrapCount() const { return geo_.wraps.empty() ? 0 : geo_.wraps.size() - 1; }
  size_t PieceCount() const { return pieces_.size(); }
  // Piece i in order from the root, or null.
  RopePiece* Piece(size_t i) const;
  GameObject* Wrist() const { return wristObject.Get(); }
  // Where the arm is anchored now.
  glm::vec3 RootPosition() const;
  // Whether the arm as it lies now passes through a solid collider of `obj` or
  // of its descendants on the rope's mask, counting the arm's radius.
  bool Crosses(const GameObject& obj);

  // ---- set-up
  // What the arm wraps around. Not owned; it must outlive the rope's use of it.
  // Null (the default): the solid plane colliders of the engine's Physics system.
  void SetObstacles(RopeObstacleSource* source) { custom_ = source; }
  // Brings the arm up to date now, as its LateUpdate does (tools, tests).
  void Refresh();
  // Lets go of every wrap point: the arm runs straight from the root to the wrist.
  void Straighten();

 private:
  RopeObstacleSource* Source();
  GameObject* RootObject();
  void Step();
  bool PiecesMatch() const;
  void RebuildFromPieces();
  void RefreshWraps();
  void PrepareGeometry();
  glm::vec2 DrivePoint(const GameObject& wrist, const GameObject* guard);
  void SyncPieces();
  void LayOutPieces();
  void UpdatePolyline();
  RopePiece* MakePiece(size_t index);

  RopeObstacleSource* custom_ = nullptr;
  std::unique_ptr<RopeObstacleSource> physicsSource_;
  RopeGeometry geo_;                        // the wrap points: geo_.wraps[0] is the root
  std::vector<Ref<RopePiece>> pieces_;      // pieces_[i]'s front is geo_.wraps[i]
  std::vector<glm::vec3> points_;
  std::vector<glm::vec3> fed_;              // what the arm mesh was last given
  Ref<ArmMeshRenderer> mesh_;
  glm::vec2 lastWrist_{0.0f};               // the driving point last step
  glm::vec2 lastGuard_{0.0f};               // the guard last step
  float lastWristZ_ = 0.0f;
  bool haveWrist_ = false;
  bool stepping_ = false;
};

}  // namespace yoink
