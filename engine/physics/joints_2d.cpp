/*
 * Ties each joint component to a record in the 2D world. OnEnable asks the world for one;
 * OnDisable and the destructor hand it back and null rec_, so neither removes it twice.
 */
#include "engine/physics/joints_2d.h"

#include "engine/physics/box_world.h"
#include "engine/physics/physics.h"

namespace yoink {

namespace {
// &Joint2D::anchor points to a member of Joint2D, while the builder of a derived joint wants one
// of T, so inherited fields are cast.
template <typename T, typename Base, typename M>
M T::*As(M Base::*m) {
  return static_cast<M T::*>(m);
}

template <typename T>
void DescribeJoint(TypeBuilder<T>& t) {
  t.Field("connectedBody", As<T>(&Joint2D::connectedBody))
      .Field("anchor", As<T>(&Joint2D::anchor))
      .Field("connectedAnchor", As<T>(&Joint2D::connectedAnchor))
      .Field("autoConfigureConnectedAnchor", As<T>(&Joint2D::autoConfigureConnectedAnchor))
      .Field("enableCollision", As<T>(&Joint2D::enableCollision));
}
}  // namespace

void Joint2D::Describe(TypeBuilder<Joint2D>& t) { DescribeJoint(t); }

Joint2D::~Joint2D() {
  if (rec_ && world_) world_->RemoveJoint(rec_);
  rec_ = nullptr;
}

void Joint2D::Awake() {
  if (!GetComponent<Rigidbody2D>()) Object().AddComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
  Physics* physics = Physics::Find(*this, warned_);
  // A joint that still holds a record keeps it, so a repeated enable adds no second one.
  if (!physics || rec_) return;
  world_ = &physics->World2D();
  rec_ = world_->AddJoint(*this);
}

void Joint2D::OnDisable() {
  if (rec_ && world_) world_->RemoveJoint(rec_);
  rec_ = nullptr;
}

// A record can exist with no Box2D joint in it, so both are checked.
bool Joint2D::IsJoined() const { return rec_ && rec_->joint; }

void DistanceJoint2D::Describe(TypeBuilder<DistanceJoint2D>& t) {
  t.Base<Joint2D>()
      .Field("distance", &DistanceJoint2D::distance)
      .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
      .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
}

void FixedJoint2D::Describe(TypeBuilder<FixedJoint2D>& t) { t.Base<Joint2D>(); }

}  // namespace yoink
