#pragma once
// GameObject: a named node of the scene with a tag, a layer, an active flag, a
// transform and an ordered list of components. Objects are created, owned and
// destroyed only by their Scene; everything else holds a Ref<GameObject>.

#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Scene;
class Engine;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Activating wakes and enables the components of every object that becomes
  // active in the hierarchy; deactivating disables them and stops their routines.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  GameObject* Parent() const;
  Scene& GetScene() const { return scene_; }
  Engine& GetEngine() const;

  // Adds a component; on an active object it wakes and enables it at once
  // (unless the object is still being built by a loader).
  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::unique_ptr<Component> c);

  template <typename T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // Searches this object and its descendants depth first, skipping inactive
  // objects unless asked to include them.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Destroy has been called; the object goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  const EntityRegistry* Registry() const;
  EntityId Id() const { return id_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void OnHierarchyActiveChanged(bool wasActive);
  void Activate();    // this subtree became active in the hierarchy
  void Deactivate();  // this subtree stopped being active in the hierarchy
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  template <typename F>
  void VisitDepthFirst(bool includeInactive, F&& f) const;

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool constructing_ = false;  // being built by a loader: no lifecycle calls yet
  EntityId id_{};
  size_t ownedIndex_ = 0;  // position in the scene's owner list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
  return out;
}

template <typename F>
void GameObject::VisitDepthFirst(bool includeInactive, F&& f) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  if (!f(*this)) return;
  for (Transform* child : transform_.Children()) {
    const GameObject& o = child->Owner();
    if (!includeInactive && !o.activeSelf_) continue;
    o.VisitDepthFirst(includeInactive, f);
  }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    if (found) return false;
    found = o.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->Parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace yoink
