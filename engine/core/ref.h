#pragma once
// Ref<T>: a non-owning handle to a GameObject or a Component that tests false
// once its target has been destroyed (at the end-of-frame flush).
//
//   Ref<Trap> trap = obj->GetComponent<Trap>();
//   ...
//   if (trap) trap->HitMe();   // "if it still exists"
//
// A Ref is a registry pointer and a generation-checked id, cheap to copy and
// safe to keep anywhere. Resolving costs one bounds check and one compare.

#include "engine/core/entity_registry.h"

#include <cstddef>
#include <type_traits>

namespace yoink {

class Component;
class GameObject;

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From a live pointer (or null). T must expose Registry() and Id().
  Ref(T* p) {  // NOLINT(google-explicit-constructor): a Ref is a safer pointer
    if (p) {
      registry_ = p->Registry();
      id_ = p->Id();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const {
    void* p = registry_ ? registry_->Resolve(id_) : nullptr;
    if (!p) return nullptr;
    // Components are registered by their Component base pointer, objects as themselves.
    if constexpr (std::is_same_v<T, GameObject>) {
      return static_cast<GameObject*>(p);
    } else {
      return static_cast<T*>(static_cast<Component*>(p));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }  // NOLINT: lets a Ref be passed where a pointer is taken

  EntityId Id() const { return id_; }
  void Reset() {
    registry_ = nullptr;
    id_ = {};
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  const EntityRegistry* registry_ = nullptr;
  EntityId id_{};
};

}  // namespace yoink
