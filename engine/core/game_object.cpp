/*
 * Drives the lifecycle of components as objects and components are switched on and off. A change
 * is measured by comparing the object's active state in the hierarchy before and after, and only a
 * real flip walks the subtree. On each component, awoken_ limits Awake to one call, and
 * enabledState_ records whether it is currently registered with the scene. Hooks may call back
 * into this code, so flags are set before a hook runs and tested again after it.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace yoink {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const { return scene_.GetEngine(); }
const EntityRegistry* GameObject::Registry() const { return &scene_.Registry(); }

GameObject* GameObject::Parent() const {
  Transform* p = transform_.Parent();
  return p ? &p->Owner() : nullptr;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->Parent())
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes. Under an inactive parent the state is false both before
  // and after, so no hooks run.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  OnHierarchyActiveChanged(wasActive);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
  if (constructing_) return;
  bool now = ActiveInHierarchy();
  if (wasActive && !now) Deactivate();
  if (!wasActive && now) Activate();
}

void GameObject::Activate() {
  // Index loops: a hook may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!ActiveInHierarchy()) return;  // a hook deactivated us
    Component& c = *components_[i];
    if (c.destroyPending_ && c.awoken_) continue;
    if (!c.awoken_) {
      // Set first, so that an Awake which toggles the object does not cause a second Awake.
      c.awoken_ = true;
      scene_.SafeCall(c, &Component::Awake, "Awake");
    }
    // Awake may have enabled or disabled this component or deactivated the object, so all three
    // conditions are tested afresh.
    if (c.enabled_ && !c.enabledState_ && ActiveInHierarchy()) EnableComponent(c);
  }
  for (size_t i = 0; i < transform_.Children().size(); ++i) {
    if (!ActiveInHierarchy()) return;
    GameObject& child = transform_.Children()[i]->Owner();
    if (child.activeSelf_ && !child.constructing_) child.Activate();
  }
}

void GameObject::Deactivate() {
  Engine& engine = GetEngine();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enabledState_) DisableComponent(c);
    // Runs for disabled components too, since StartRoutine does not require the component to be
    // enabled.
    engine.GetRoutines().StopHostedBy(c);
  }
  for (size_t i = 0; i < transform_.Children().size(); ++i) {
    GameObject& child = transform_.Children()[i]->Owner();
    // A child that is inactive by its own flag was not active in the hierarchy, so its subtree has
    // nothing to disable.
    if (child.activeSelf_) child.Deactivate();
  }
}

void GameObject::EnableComponent(Component& c) {
  c.enabledState_ = true;
  scene_.Register(c);
  scene_.SafeCall(c, &Component::OnEnable, "OnEnable");
  // OnEnable may have disabled the component again, in which case no start is queued.
  if (!c.started_ && c.enabledState_) scene_.QueueStart(c);
}

void GameObject::DisableComponent(Component& c) {
  // Cleared before the hook, so a SetEnabled(false) inside OnDisable does not disable it twice.
  c.enabledState_ = false;
  scene_.Unregister(c);
  scene_.SafeCall(c, &Component::OnDisable, "OnDisable");
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return AddComponent(type.create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner, registry and id are filled in before Awake, which may already reach the scene and
  // engine through owner_.
  raw->owner_ = this;
  raw->registry_ = &scene_.Registry();
  raw->id_ = scene_.RegisterEntity(raw);
  raw->updateMask_ = raw->Type().updateMask;
  // Stored before Awake runs, so the hook can find its own component through GetComponent.
  components_.push_back(std::move(c));
  if (!constructing_ && ActiveInHierarchy()) {
    raw->awoken_ = true;
    scene_.SafeCall(*raw, &Component::Awake, "Awake");
    if (raw->enabled_ && !raw->enabledState_ && ActiveInHierarchy() && !raw->destroyPending_) EnableComponent(*raw);
  }
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyPending_ && c->Type().IsA(type)) return c.get();
  return nullptr;
}

// ---- Component members that need the object and the engine

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }
Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake only the wish is recorded; Activate reads enabled_ later and enables the
  // component then.
  if (!owner_ || owner_->constructing_ || !awoken_ || destroyPending_) return;
  if (on && !enabledState_ && owner_->ActiveInHierarchy()) owner_->EnableComponent(*this);
  if (!on && enabledState_) owner_->DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive object, or one on its way out, cannot host routines.
  bool leaving = destroyPending_;
  // Destroying an ancestor takes this object with it, so the whole parent chain is checked.
  for (const GameObject* o = owner_; o && !leaving; o = o->Parent()) leaving = o->IsDestroyPending();
  if (!owner_->ActiveInHierarchy() || leaving) {
    GetEngine().GetLog().Warning("StartRoutine on {} ignored: object {} is {}", Type().name, owner_->Name(),
                                 leaving ? "being destroyed" : "inactive");
    return {};
  }
  return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().GetRoutines().Stop(handle); }
void Component::StopAllRoutines() { GetEngine().GetRoutines().StopHostedBy(*this); }

void Component::Invoke(std::string_view method, float delay) { GetEngine().GetInvoker().Invoke(*this, method, delay); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  GetEngine().GetInvoker().Invoke(*this, method, delay, rate);
}
void Component::CancelInvoke() { GetEngine().GetInvoker().Cancel(*this); }
void Component::CancelInvoke(std::string_view method) { GetEngine().GetInvoker().Cancel(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return GetEngine().GetInvoker().IsInvoking(*this, method); }

}  // namespace yoink
