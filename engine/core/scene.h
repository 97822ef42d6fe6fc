#pragma once
// The scene: owns every GameObject, runs the lifecycle phases the frame driver
// asks for, and destroys objects at one flush point at the end of the frame.
//
// Objects built by a loader or a clone are made inside a construction batch:
// nothing of theirs is woken until the batch is committed, and an aborted batch
// vanishes without a single callback, so a failed load leaves nothing behind.

#include "engine/core/entity_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return engine_; }
  const EntityRegistry& Registry() const { return registry_; }

  // A new active object under `parent` (a root when null), with no components.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

  // Destruction takes effect at the end of the frame: OnDisable and OnDestroy,
  // children first; from then on every Ref to the object or its components is false.
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  // Destroys every object now, with callbacks (quitting or resetting a run).
  void Clear();

  // Copies `original` and its subtree under `parent`, remapping references that
  // point inside the copied tree to the copies. The copy is woken like a new object.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

  // ---- construction batches
  void BeginConstruction();
  // Wakes and enables what the batch built (objects active in the hierarchy).
  void CommitConstruction();
  // Removes what the batch built, silently.
  void AbortConstruction();
  bool Constructing() const { return constructionDepth_ > 0; }

  // ---- queries. Find and FindWithTag see active objects only, like a player would.
  // `nameOrPath` is an object name, or a path "Root/Child/Leaf" from a root.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Every object, depth first from the roots (inactive ones too).
  void ForEachObject(const std::function<void(GameObject&)>& f) const;
  Component* FindComponentOfType(const TypeInfo& type, bool includeInactive = false) const;

  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  size_t ObjectCount() const { return objectCount_; }

  // ---- phases, called by the frame driver
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  enum ListKind { kFixed = 0, kUpdate = 1, kLate = 2 };

  std::vector<Transform*>& MutableRootTransforms() { return roots_; }
  void AddRoot(GameObject& o);
  void RemoveRoot(GameObject& o);
  EntityId RegisterEntity(void* p) { return registry_.Acquire(p); }
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void RunList(ListKind k, void (Component::*fn)(), const char* phase);
  void CompactList(ListKind k);
  void DestroyNow(GameObject& obj);
  void DestroyComponentNow(Component& c);
  void DeleteSilently(GameObject& obj);
  // Calls a lifecycle hook, logging (not propagating) what it throws.
  void SafeCall(Component& c, void (Component::*fn)(), const char* phase);

  Engine& engine_;
  EntityRegistry registry_;
  std::vector<Transform*> roots_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // by creation; holes are compacted at flush
  size_t objectCount_ = 0;

  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  bool iterating_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  int constructionDepth_ = 0;
  std::vector<GameObject*> constructed_;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  for (Transform* r : roots_) {
    found = r->Owner().GetComponentInChildren<T>(includeInactive);
    if (found) break;
  }
  return found;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Transform* r : roots_)
    for (T* t : r->Owner().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace yoink
