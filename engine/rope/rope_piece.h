#pragma once
// The arm's pieces. A Rope keeps one child object per straight piece of the
// arm, in order from the root to the wrist, named "Piece0", "Piece1", ...; each
// carries a RopePiece with a front and a back wrap point. Piece i runs from
// wrap point i (its front) to wrap point i + 1 (its back); the last piece's back
// is the wrist. Piece 0 leaves the root and is wound on the root's object.
//
// Pieces are made and destroyed by their rope. Game code reads them and may
// destroy them or re-attach a wrap point (the arm manager snaps a long arm back
// this way); the rope notices and rebuilds itself from the pieces that are left.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rope/rope_geometry.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace yoink {

class GameObject;
class Rope;

class RopeWrapPoint {
 public:
  // Where the point is in the world now, following the object it sits on (so a
  // point on a moving post moves with it). When that object is gone, where it
  // was last seen.
  glm::vec3 Position() const;
  // The object the point is wound on: the collider's object for a corner, the
  // root's object for the first piece's front, the wrist for the last back.
  Ref<GameObject> WoundOn() const { return rec_.on; }
  // Re-attaches the point to `obj`: it now sits at that object's position and is
  // wound on it. The rope takes a front point re-attached this way as a fixed
  // point of the arm the next time it updates (null: the rope drops that piece);
  // a re-attached back point holds until the rope next lays out its pieces, as it
  // does when it is switched on again or a piece comes or goes.
  void Attach(GameObject* obj);

  // How the point came to be.
  // Which way the arm turns here: +1 anticlockwise, -1 clockwise, 0 at the ends.
  int Turn() const { return rec_.sign; }

  using Kind = RopeWrapKind;
  Kind GetKind() const { return rec_.kind; }

 private:
  friend class Rope;
  RopeWrapRecord rec_;     // pos and z: the world position when last laid out
};

class RopePiece : public Component {
  YOINK_COMPONENT(RopePiece)
 public:
  RopeWrapPoint& Front() { return front_; }
  RopeWrapPoint& Back() { return back_; }
  const RopeWrapPoint& Front() const { return front_; }
  const RopeWrapPoint& Back() const { return back_; }
  // The rope this piece belongs to (null once it is gone).
  Rope* Owner() const;

 private:
  friend class Rope;
  RopeWrapPoint front_;
  RopeWrapPoint back_;
  Ref<Rope> rope_;
};

}  // namespace yoink
