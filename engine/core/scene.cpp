/*
 * Owns the game objects and drives their lives: creation, waking, per-frame hooks, destruction,
 * cloning and lookup. Ownership is a flat list, owned_, while the tree is made of Transforms
 * hanging from roots_. Objects made between BeginConstruction and CommitConstruction stay asleep
 * until the outermost commit. Components sit in one list per update hook and run there only after
 * RunPendingStarts has started them. Destroy only queues; FlushDestroyed runs the OnDestroy hooks
 * and frees the memory, while DeleteSilently does the final removal without calling OnDestroy.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"

#include <algorithm>
#include <unordered_map>

namespace yoink {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  // Engine shutdown: objects go without callbacks (their services may already be gone).
  while (!roots_.empty()) DeleteSilently(roots_.back()->Owner());
}

// The object remembers its index in owned_, so DeleteSilently can remove it without a search. With
// no parent it becomes a root. Inside a construction batch it is also listed in constructed_, from
// which the commit wakes it or the abort deletes it.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->id_ = registry_.Acquire(raw);
  raw->ownedIndex_ = owned_.size();
  raw->constructing_ = constructionDepth_ > 0;
  owned_.push_back(std::move(obj));
  ++objectCount_;
  if (raw->constructing_) constructed_.push_back(raw);
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  } else {
    roots_.push_back(&raw->transform_);
  }
  return raw;
}

void Scene::AddRoot(GameObject& o) { roots_.push_back(&o.transform_); }
void Scene::RemoveRoot(GameObject& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o.transform_), roots_.end()); }

// ---- construction batches

void Scene::BeginConstruction() { ++constructionDepth_; }

// Only the outermost commit does the work: after two BeginConstruction calls the first commit
// takes the depth from 2 to 1 and returns, and the second reaches 0 and wakes the batch. A commit
// at depth 0 does nothing, which covers outer commits that follow an abort.
void Scene::CommitConstruction() {
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  std::vector<GameObject*> built;
  // Taken out first, so a hook run by Activate can open a batch of its own without mixing its
  // objects into this one.
  built.swap(constructed_);
  for (GameObject* o : built) o->constructing_ = false;
  // Wake from the top of each built tree, in creation order (parents are made first).
  // Whether a parent was built is looked up in a sorted copy of the batch, so a
  // big scene does not search the whole batch once per object.
  std::vector<GameObject*> sorted(built);
  std::sort(sorted.begin(), sorted.end());
  for (GameObject* o : built) {
    GameObject* p = o->Parent();
    // If the batch holds A, its child B, and C under an object that already existed, A and C are
    // tops; B gets no Activate call of its own from here.
    bool topOfBatch = !p || !std::binary_search(sorted.begin(), sorted.end(), p);
    if (topOfBatch && o->ActiveInHierarchy()) o->Activate();
  }
  // The next batch reuses the list's storage (unless a hook opened one meanwhile).
  if (constructed_.empty()) {
    built.clear();
    constructed_.swap(built);
  }
}

// Drops every nested level at once, not just the innermost, and deletes all that was built so far
// without waking it.
void Scene::AbortConstruction() {
  if (constructionDepth_ == 0) return;
  constructionDepth_ = 0;
  std::vector<GameObject*> built;
  built.swap(constructed_);
  // Delete the tops of built trees; their subtrees go with them.
  std::vector<Ref<GameObject>> tops;
  for (GameObject* o : built) {
    GameObject* p = o->Parent();
    if (!p || std::find(built.begin(), built.end(), p) == built.end()) tops.emplace_back(o);
  }
  for (auto& t : tops)
    if (t) DeleteSilently(*t);
}

// Removes a subtree without OnDestroy, children first; the loop ends because each call takes the
// child off its parent's list. Delayed calls and queued Starts need no cleanup here: they hold
// Refs, which stop resolving once the ids are released, and are then skipped.
void Scene::DeleteSilently(GameObject& obj) {
  while (!obj.transform_.children_.empty()) DeleteSilently(obj.transform_.children_.back()->Owner());
  for (auto& c : obj.components_) {
    engine_.GetRoutines().StopHostedBy(*c);
    if (c->enabledState_) Unregister(*c);
    registry_.Release(c->id_);
  }
  if (obj.transform_.parent_)
    obj.transform_.DetachFromParentList();
  else
    RemoveRoot(obj);
  registry_.Release(obj.id_);
  size_t i = obj.ownedIndex_;
  // Fills the gap with the last object: deleting index 1 of 5 moves the object at 4 to 1 and
  // updates its ownedIndex_. `dead` keeps obj alive until the function returns, after the
  // bookkeeping is done.
  std::unique_ptr<GameObject> dead = std::move(owned_[i]);
  if (i + 1 != owned_.size()) {
    owned_[i] = std::move(owned_.back());
    owned_[i]->ownedIndex_ = i;
  }
  owned_.pop_back();
  --objectCount_;
}

// ---- update lists

void Scene::Register(Component& c) {
  // The order must match ListKind, whose values index the same lists_ and slot_. A negative slot
  // means the component is not in that list, so registering twice adds nothing.
  static constexpr unsigned masks[3] = {kHasFixedUpdate, kHasUpdate, kHasLateUpdate};
  for (int k = 0; k < 3; ++k)
    if ((c.updateMask_ & masks[k]) && c.slot_[k] < 0) {
      c.slot_[k] = static_cast<int>(lists_[k].size());
      lists_[k].push_back(&c);
    }
}

// Leaves a null in the list instead of erasing, because RunList may be walking it by index. The
// gaps are closed at once when no list is being walked, otherwise by a later CompactList.
void Scene::Unregister(Component& c) {
  for (int k = 0; k < 3; ++k)
    if (c.slot_[k] >= 0) {
      lists_[k][static_cast<size_t>(c.slot_[k])] = nullptr;
      c.slot_[k] = -1;
      listDirty_[k] = true;
    }
  if (!iterating_[0] && !iterating_[1] && !iterating_[2])
    for (int k = 0; k < 3; ++k) CompactList(static_cast<ListKind>(k));
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C], and C's slot goes from 2
// to 1. Does nothing while the list is being walked.
void Scene::CompactList(ListKind k) {
  if (!listDirty_[k] || iterating_[k]) return;
  auto& v = lists_[k];
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r)
    if (v[r]) {
      v[w] = v[r];
      v[w]->slot_[k] = static_cast<int>(w);
      ++w;
    }
  v.resize(w);
  listDirty_[k] = false;
}

// The flag keeps a component from being queued twice, for example when it is disabled and enabled
// again before its Start.
void Scene::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.emplace_back(&c);
}

// Keeps one failing hook from stopping the rest of the pass. Only exceptions derived from
// std::exception are caught; others propagate.
void Scene::SafeCall(Component& c, void (Component::*fn)(), const char* phase) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    engine_.GetLog().Error("{}.{} on {} failed: {}", c.Type().name, phase, c.owner_->Name(), e.what());
  }
}

void Scene::RunPendingStarts() {
  // Starts queued by these Starts run in a later batch. The batches trade one
  // storage back and forth, so the queue keeps its size from frame to frame.
  std::vector<Ref<Component>> batch;
  while (!pendingStart_.empty()) {
    batch.clear();
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks below, so a component skipped because it is disabled can be
      // queued again later.
      c->startQueued_ = false;
      if (c->started_ || !c->enabledState_) continue;
      // Set before the call, so a Start that throws is not tried again.
      c->started_ = true;
      SafeCall(*c, &Component::Start, "Start");
    }
  }
  batch.clear();
  if (batch.capacity() > pendingStart_.capacity()) pendingStart_.swap(batch);
}

void Scene::RunList(ListKind k, void (Component::*fn)(), const char* phase) {
  iterating_[k] = true;
  auto& v = lists_[k];
  // Components enabled during this pass wait for the next frame (their Start comes first).
  size_t n = v.size();
  // Walks by index because a hook may enable a component and make the vector reallocate. Entries
  // unregistered during the pass read as null and are skipped.
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c && c->started_) SafeCall(*c, fn, phase);
  }
  // Has to be cleared before CompactList, which refuses a list that is still being walked.
  iterating_[k] = false;
  CompactList(k);
}

void Scene::RunFixedUpdate() { RunList(kFixed, &Component::FixedUpdate, "FixedUpdate"); }
void Scene::RunUpdate() { RunList(kUpdate, &Component::Update, "Update"); }
void Scene::RunLateUpdate() { RunList(kLate, &Component::LateUpdate, "LateUpdate"); }

// ---- destruction

namespace {
// What an object is about to lose stops at once, not at the flush: a routine or
// delayed call never runs once its host has been destroyed.
void StopTimedWork(Engine& engine, GameObject& o) {
  for (const auto& c : o.Components()) {
    engine.GetRoutines().StopHostedBy(*c);
    engine.GetInvoker().Cancel(*c);
  }
  for (Transform* t : o.GetTransform().Children()) StopTimedWork(engine, t->Owner());
}
}  // namespace

// The object stays in place until FlushDestroyed, so pointers to it remain usable for the rest of
// the frame. A second call does nothing.
void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  StopTimedWork(engine_, *obj);
  destroyQueue_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  engine_.GetRoutines().StopHostedBy(*c);
  engine_.GetInvoker().Cancel(*c);
  componentDestroyQueue_.emplace_back(c);
}

void Scene::FlushDestroyed() {
  // Loops because an OnDestroy hook may destroy more; each round swaps the queues out first, so
  // hooks add to fresh ones. The Refs skip targets already gone, such as a queued child whose
  // parent was taken down before it.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(*c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.Get()) DestroyNow(*o);
  }
}

// Timed work is stopped again here, since code run after Destroy may have scheduled more.
// OnDestroy is called only if the component was awoken. The id is released before the erase frees
// the component, after which `c` must not be used.
void Scene::DestroyComponentNow(Component& c) {
  GameObject& o = *c.owner_;
  if (c.enabledState_) o.DisableComponent(c);
  engine_.GetRoutines().StopHostedBy(c);
  engine_.GetInvoker().Cancel(c);
  if (c.awoken_) SafeCall(c, &Component::OnDestroy, "OnDestroy");
  if (c.enabledState_) Unregister(c);  // re-enabled by its own OnDestroy
  registry_.Release(c.id_);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);
}

void Scene::DestroyNow(GameObject& obj) {
  Ref<GameObject> self(&obj);
  // Children first, so a parent's OnDestroy still finds its own components intact.
  while (!obj.transform_.children_.empty()) {
    GameObject& child = obj.transform_.children_.back()->Owner();
    child.destroyPending_ = true;
    DestroyNow(child);
    // A hook in the child may have removed this object as well; `obj` would then dangle.
    if (!self) return;
  }
  // All components are disabled before the first OnDestroy runs. Both loops use an index and read
  // the size anew, as a hook may change the component list.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    c.destroyPending_ = true;
    if (c.enabledState_) obj.DisableComponent(c);
  }
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    engine_.GetRoutines().StopHostedBy(c);
    engine_.GetInvoker().Cancel(c);
    if (c.awoken_) SafeCall(c, &Component::OnDestroy, "OnDestroy");
  }
  if (!self) return;
  // Objects a hook parented under us are taken down too.
  while (!obj.transform_.children_.empty()) DeleteSilently(obj.transform_.children_.back()->Owner());
  DeleteSilently(obj);
}

void Scene::Clear() {
  // Destroy only queues, so roots_ keeps its shape during this loop. Roots that hooks create
  // during the flush are deleted silently afterwards.
  for (Transform* r : roots_) Destroy(&r->Owner());
  FlushDestroyed();
  while (!roots_.empty()) DeleteSilently(roots_.back()->Owner());
}

// ---- cloning

namespace {
// Leads from originals to their copies. Whatever is not in the maps, such as an object outside the
// copied tree or null, is returned unchanged, so copies keep pointing at the same outside objects.
class TreeCloneMap : public CloneMap {
 public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* Map(GameObject* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* Map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// Builds the objects and components and fills the map, but copies no reflected fields: a field may
// refer to a part of the tree that has no copy yet.
void CloneStructure(Scene& scene, const GameObject& src, GameObject* parent, TreeCloneMap& map, bool isTop) {
  GameObject* dst = scene.CreateObject(src.Name(), parent);
  map.objects[&src] = dst;
  dst->SetTag(src.Tag());
  dst->SetLayer(src.Layer());
  dst->SetActive(src.ActiveSelf());
  Transform& t = dst->GetTransform();
  const Transform& s = src.GetTransform();
  // With an unrotated, unscaled parent at x = 10, an original at local x = 1 gives a root copy at
  // 11, but a copy placed under a given parent keeps local 1.
  if (isTop && !parent) {
    // A root copy keeps the original's place in the world.
    t.SetLocalPosition(s.Position());
    t.SetLocalRotation(s.Rotation());
    t.SetLocalScale(s.LossyScale());
  } else {
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalRotation(s.LocalRotation());
    t.SetLocalScale(s.LocalScale());
  }
  for (const auto& c : src.Components()) {
    // A component skipped here or on the next line gets no map entry, so Map returns the original
    // for references to it.
    if (c->IsDestroyPending()) continue;
    if (!c->Type().create) continue;
    Component* copy = dst->AddComponent(c->Type());
    copy->SetEnabled(c->Enabled());
    map.components[c.get()] = copy;
  }
  for (Transform* child : s.Children()) CloneStructure(scene, child->Owner(), dst, map, false);
}
}  // namespace

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
  TreeCloneMap map;
  // The batch keeps the copies asleep until their fields are filled in below. Inside an outer
  // batch they stay asleep until that one commits.
  BeginConstruction();
  CloneStructure(*this, original, parent, map, true);
  for (auto& [src, dst] : map.components)
    for (const FieldInfo& f : src->Type().fields) f.copy(*src, *dst, map);
  GameObject* top = map.objects[&original];
  CommitConstruction();
  return top;
}

// ---- queries

GameObject* Scene::Find(std::string_view nameOrPath) const {
  // "/Door" and "Door" both search all active objects by name, while "Level/Door" looks for Door
  // from a root named Level. If several roots share the name, each is tried until one yields an
  // active object.
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* r : roots_)
      if (r->Owner().Name() == rootName)
        if (Transform* t = r->Find(nameOrPath.substr(slash + 1)); t && t->Owner().ActiveInHierarchy()) return &t->Owner();
    return nullptr;
  }
  GameObject* found = nullptr;
  for (Transform* r : roots_) {
    r->Owner().VisitDepthFirst(false, [&](const GameObject& o) {
      // Keeps the first match even if the walk goes on to other objects after a visitor returned
      // false.
      if (found) return false;
      if (o.Name() == nameOrPath) found = const_cast<GameObject*>(&o);
      return !found;
    });
    if (found) break;
  }
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  for (Transform* r : roots_) {
    r->Owner().VisitDepthFirst(false, [&](const GameObject& o) {
      if (found) return false;
      if (o.CompareTag(tag)) found = const_cast<GameObject*>(&o);
      return !found;
    });
    if (found) break;
  }
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Transform* r : roots_)
    r->Owner().VisitDepthFirst(false, [&](const GameObject& o) {
      if (o.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&o));
      return true;
    });
  return out;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& f) const {
  // A copy, so `f` may create or reparent root objects without disturbing this loop. Inactive
  // objects are visited too.
  std::vector<Transform*> roots = roots_;
  for (Transform* r : roots)
    r->Owner().VisitDepthFirst(true, [&](const GameObject& o) {
      f(const_cast<GameObject&>(o));
      return true;
    });
}

// Returns the first match in tree order, derived types included. Components pending destruction
// are passed over, and disabled ones count only with includeInactive.
Component* Scene::FindComponentOfType(const TypeInfo& type, bool includeInactive) const {
  Component* found = nullptr;
  for (Transform* r : roots_) {
    r->Owner().VisitDepthFirst(includeInactive, [&](const GameObject& o) {
      if (found) return false;
      for (const auto& c : o.Components())
        if (c->Type().IsA(type) && !c->destroyPending_ && (includeInactive || c->enabledState_)) {
          found = c.get();
          break;
        }
      return !found;
    });
    if (found) break;
  }
  return found;
}

}  // namespace yoink
