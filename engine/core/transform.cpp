/*
 * Keeps a tree of transforms whose world matrices are cached and rebuilt lazily. Setters store
 * local values and go through MarkDirty, which invalidates the subtree; LocalToWorld later
 * rebuilds what is stale, ancestors first. World setters convert into the parent's space and then
 * use the local setters. The hierarchy methods keep each parent link in step with the parent's
 * child list, or with the scene's root list when there is no parent.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace yoink {

namespace {
glm::quat FromEulerDegrees(const glm::vec3& d) { return glm::quat(glm::radians(d)); }
glm::vec3 ToEulerDegrees(const glm::quat& q) {
  glm::vec3 e = glm::degrees(glm::eulerAngles(q));
  // Normalise each angle to [0, 360) the way level files and tools expect.
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. Values just under 360 snap
    // to 0, so rounding noise around zero does not read as a full turn.
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
    if (e[i] > 359.9995f) e[i] = 0.0f;
  }
  return e;
}
}  // namespace

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty too (a child's matrix is built from
  // its parent's), so the walk stops at the first one that already is.
  ++version_;
  // The version is bumped before this early return, so repeated changes to an already dirty
  // transform still show in its own counter.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

uint32_t Transform::Version() const { return version_; }

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEulerDegrees(degrees)); }

const glm::mat4& Transform::LocalToWorld() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, a 90 degree turn about z
    // and position (5,0,0), the point (1,0,0) lands at (5,2,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplies quaternions up the parent chain on each call instead of extracting them from the
// matrix, where scale would be mixed in.
glm::quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEulerDegrees(degrees)); }

// A per-axis product that ignores rotation, so it is only approximate below a rotated parent with
// uneven scale.
glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Leaves parent_ unchanged and does nothing for a root; SetParent updates the link and the root
// list itself.
void Transform::DetachFromParentList() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(this)) return false;
  Scene& scene = owner_.GetScene();
  if (parent && &parent->owner_.GetScene() != &scene) return false;
  // Activity and world values must be read before relinking, since both depend on the old parent.
  bool wasActive = owner_.ActiveInHierarchy();

  glm::vec3 worldPos{}, worldScale{};
  glm::quat worldRot{};
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  if (parent_)
    DetachFromParentList();
  else
    scene.RemoveRoot(owner_);
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene.AddRoot(owner_);
  MarkDirty();
  if (worldPositionStays) {
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis cannot be divided
    // out, so that axis takes the world value as its local one.
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    SetPosition(worldPos);
  }
  // Moving under an inactive parent (or out from under one) changes what is active.
  owner_.OnHierarchyActiveChanged(wasActive);
  return true;
}

size_t Transform::SiblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : owner_.GetScene().RootTransforms();
  auto it = std::find(v.begin(), v.end(), this);
  return static_cast<size_t>(it - v.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  auto& v = parent_ ? parent_->children_ : owner_.GetScene().MutableRootTransforms();
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end()) return;
  v.erase(it);
  // The index counts positions after removal: moving A to 1 in [A,B,C] gives [B,A,C]. Clamping
  // also absorbs the one-too-large index from SetAsLastSibling.
  index = std::min(index, v.size());
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  const auto& v = parent_ ? parent_->children_ : owner_.GetScene().RootTransforms();
  SetSiblingIndex(v.size());
}

// Takes the first matching child at each level and never backtracks to a sibling of the same name.
// Empty segments are skipped, so "A//B" equals "A/B" and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.Name() == name) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

}  // namespace yoink
