#pragma once
// The transform of a GameObject: local position, rotation and scale relative to
// its parent, and the ordered list of its children.
//
// World values are derived on demand from a cached matrix that is rebuilt only
// after the transform or one of its ancestors changed. Angles are in degrees
// where they are Euler angles (as level files write them); rotations are glm
// quaternions otherwise. The game plays in the z = 0 plane, but positions are 3D.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace yoink {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return owner_; }

  // --- local values
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- world values
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

  // --- hierarchy
  Transform* Parent() const { return parent_; }
  // Re-parents under `parent` (null: a root of the scene). With `worldPositionStays`
  // the world position, rotation and scale are kept; otherwise the local values are.
  // Refused (returns false) when `parent` is this transform or one of its descendants.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& Children() const { return children_; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a "/"-separated path of child names, inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Bumped whenever the world matrix may have changed; systems compare it to
  // see whether to resync (colliders follow moved objects this way).
  uint32_t Version() const;

 private:
  friend class Scene;
  friend class GameObject;
  void MarkDirty();
  void DetachFromParentList();

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  uint32_t version_ = 0;
};

}  // namespace yoink
