#pragma once
// Component: a piece of behaviour on a GameObject, configured by reflected fields.
//
// Lifecycle (driven by the scene, always on the main thread):
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the component's first update, after every object
//              created with it has woken
//   FixedUpdate / Update / LateUpdate   per frame, only for types that override them
//   OnDisable  when disabled, or its object deactivated, or before destruction
//   OnDestroy  at the end-of-frame flush after Destroy (only if it had woken)
// Deactivating the object stops the routines the component hosts. Invokes by
// name keep their schedule through deactivation and die with the component.
//
// Every concrete component starts its class body with YOINK_COMPONENT(Name).

#include "engine/core/contact.h"
#include "engine/core/entity_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

#include <memory>
#include <string_view>

namespace yoink {

class GameObject;
class Transform;
class Engine;
class Scene;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& Type() const = 0;

  // ---- lifecycle hooks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // ---- contact hooks, delivered after the physics step to both objects
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnTriggerEnter2D(const Contact&) {}
  virtual void OnTriggerExit2D(const Contact&) {}
  virtual void OnCollisionEnter2D(const Contact&) {}

  // ---- state
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not yet destroyed.
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool HasStarted() const { return started_; }
  // Destroy was called; the component goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  GameObject& Object() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  Engine& GetEngine() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // ---- routines hosted by this component (stopped when the object is deactivated
  // or destroyed). The body runs up to its first wait inside this call; every
  // later step runs at the earliest on the next frame.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // ---- delayed and repeating calls of reflected methods by name, in scaled seconds.
  // A call scheduled in one frame runs at the earliest in the next, even at 0 s.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // ---- handles
  const EntityRegistry* Registry() const { return registry_; }
  EntityId Id() const { return id_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Routines;

  GameObject* owner_ = nullptr;
  const EntityRegistry* registry_ = nullptr;
  EntityId id_{};
  bool enabled_ = true;       // the component's own switch
  bool enabledState_ = false; // OnEnable delivered and not yet OnDisable
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool startQueued_ = false;
  unsigned updateMask_ = 0;
  int slot_[3] = {-1, -1, -1};  // positions in the scene's fixed/update/late lists
  int routineCount_ = 0;
};

template <typename T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = std::string(T::kTypeName);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) i.updateMask |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) i.updateMask |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) i.updateMask |= kHasLateUpdate;
    TypeBuilder<T> b(i);
    if constexpr (requires(TypeBuilder<T>& tb) { T::Describe(tb); }) T::Describe(b);
    return i;
  }();
  return info;
}

}  // namespace yoink

#include "engine/core/game_object.h"
