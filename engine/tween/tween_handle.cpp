/*
 * Implements the handles through which game code steers tweens and sequences. A handle stores no
 * tween state: each call resolves its index and generation to a node in the manager, then reads or
 * changes that node. When the node is gone, queries give false or zero and other calls do nothing,
 * so chained calls need no checks. Sequence calls place items on a timeline, tracking its end in
 * extent and the newest item's start in lastItemStart, which Join relies on.
 */
#include "engine/tween/tween_handle.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yoink {

using tween_internal::kNone;
using tween_internal::Packing;
using tween_internal::TweenNode;
using TargetKind = TweenNode::TargetKind;

// The generation tells this tween from a later one that reuses its index. Callers resolve afresh
// on each call instead of keeping the pointer, since the node can disappear between calls.
template <typename Self>
TweenNode* TweenControl<Self>::Resolve() const {
  return manager_ ? manager_->Find(index_, generation_) : nullptr;
}

// ---- state

template <typename Self>
bool TweenControl<Self>::IsActive() const {
  TweenNode* n = Resolve();
  // A node can still exist after its target has died, so both are checked.
  return n && manager_->TargetAlive(*n);
}

template <typename Self>
bool TweenControl<Self>::IsPlaying() const {
  TweenNode* n = Resolve();
  return n && manager_->TargetAlive(*n) && !n->paused && !n->completed;
}

template <typename Self>
bool TweenControl<Self>::IsComplete() const {
  TweenNode* n = Resolve();
  // True only while the finished node is kept; once it has been killed, this gives false.
  return n && n->completed;
}

template <typename Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
  TweenNode* n = Resolve();
  if (!n) return 0;
  // Node time includes the delay, so it is subtracted, and the result stays at 0 while the delay
  // is running.
  double t = std::max(0.0, n->time - n->delay);
  if (!includeLoops) {
    double d = manager_->LoopDuration(*n);
    // At the exact end the remainder below would be 0, so a completed tween reports a full loop
    // instead. While running, delay 1, loop length 2 and time 6 give 5 - 2 * 2 = 1.
    if (n->completed) return static_cast<float>(d);
    if (d > 0) t -= std::floor(t / d) * d;
  }
  return static_cast<float>(t);
}

template <typename Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
  TweenNode* n = Resolve();
  if (!n) return 0;
  double d = manager_->LoopDuration(*n);
  if (!includeLoops) return static_cast<float>(d);
  // Endless tweens store -1 loops, which would make the product negative. A zero-length loop stays
  // 0 however often it repeats.
  if (n->loops < 0) return d > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  return static_cast<float>(d * n->loops);
}

template <typename Self>
int TweenControl<Self>::CompletedLoops() const {
  TweenNode* n = Resolve();
  return n ? n->completedLoops : 0;
}

// ---- settings

template <typename Self>
Self TweenControl<Self>::SetDelay(float seconds) const {
  if (TweenNode* n = Resolve()) n->delay = std::max(0.0f, seconds);
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetEase(Ease ease) const {
  if (TweenNode* n = Resolve()) n->ease = ease;
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetLoops(int count, LoopType type) const {
  if (TweenNode* n = Resolve()) {
    // Any negative count is stored as -1, the endless marker that Duration tests for, and 0 is
    // raised to 1 so that a tween plays at least once.
    n->loops = count < 0 ? -1 : std::max(1, count);
    n->loopType = type;
  }
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetRelative(bool relative) const {
  if (TweenNode* n = Resolve()) n->relative = relative;
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetAutoKill(bool autoKill) const {
  if (TweenNode* n = Resolve()) n->autoKill = autoKill;
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetUpdate(bool unscaled) const {
  if (TweenNode* n = Resolve()) n->unscaled = unscaled;
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetId(std::string id) const {
  // The text id and the number id are separate fields, so setting one leaves the other in place.
  if (TweenNode* n = Resolve()) n->stringId = std::move(id);
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetId(int id) const {
  if (TweenNode* n = Resolve()) {
    n->intId = id;
    // 0 is a usable id, so a flag is needed to tell it from no id.
    n->hasIntId = true;
  }
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetTarget(GameObject* target) const {
  if (TweenNode* n = Resolve()) {
    // The kind says which of the two references counts, and the other is cleared so that no old
    // target lingers. A null target gives None.
    n->targetKind = target ? TargetKind::Object : TargetKind::None;
    n->targetObject = target;
    n->targetComponent.Reset();
    // True only when the new target is the very object the node is bound to; a null target makes
    // it false.
    n->targetIsBinding = target && n->bindObject.Get() == target;
  }
  return Me();
}

template <typename Self>
Self TweenControl<Self>::SetTarget(Component* target) const {
  if (TweenNode* n = Resolve()) {
    // Mirrors the GameObject overload, with the roles of the two references exchanged.
    n->targetKind = target ? TargetKind::Component : TargetKind::None;
    n->targetComponent = target;
    n->targetObject.Reset();
    n->targetIsBinding = target && n->bindComponent.Get() == target;
  }
  return Me();
}

// ---- callbacks

template <typename Self>
Self TweenControl<Self>::OnStart(std::function<void()> f) const {
  // Each event holds one function, so a second call replaces the first and an empty function
  // removes it. The same goes for the other callback setters.
  if (TweenNode* n = Resolve()) n->onStart = std::move(f);
  return Me();
}

template <typename Self>
Self TweenControl<Self>::OnUpdate(std::function<void()> f) const {
  if (TweenNode* n = Resolve()) n->onUpdate = std::move(f);
  return Me();
}

template <typename Self>
Self TweenControl<Self>::OnStepComplete(std::function<void()> f) const {
  if (TweenNode* n = Resolve()) n->onStepComplete = std::move(f);
  return Me();
}

template <typename Self>
Self TweenControl<Self>::OnComplete(std::function<void()> f) const {
  if (TweenNode* n = Resolve()) n->onComplete = std::move(f);
  return Me();
}

// ---- control

template <typename Self>
void TweenControl<Self>::Pause() const {
  // A tween inside a sequence has a parent and ignores Pause and Play; pause the sequence itself
  // instead.
  if (TweenNode* n = Resolve(); n && n->parent == kNone) n->paused = true;
}

template <typename Self>
void TweenControl<Self>::Play() const {
  // Clears only the paused flag, so a completed tween stays completed until it is restarted.
  if (TweenNode* n = Resolve(); n && n->parent == kNone) n->paused = false;
}

template <typename Self>
void TweenControl<Self>::Restart(bool includeDelay) const {
  if (TweenNode* n = Resolve()) manager_->RestartNode(*n, includeDelay);
}

template <typename Self>
void TweenControl<Self>::Complete() const {
  if (TweenNode* n = Resolve()) manager_->CompleteNode(*n);
}

template <typename Self>
void TweenControl<Self>::Kill(bool complete) const {
  if (TweenNode* n = Resolve()) manager_->KillNode(*n, complete);
}

// The template bodies live in this source file, so both handle types must be instantiated here. A
// new handle type needs its own line or its calls will not link.
template class TweenControl<TweenHandle>;
template class TweenControl<SequenceHandle>;

// ---- tweens

namespace {
// Packs the value into the node's common form, so one node type can serve floats, vectors and
// colours. hasFrom marks the start as given, since a packed zero is a valid start value too.
template <typename T>
TweenHandle SetFrom(const TweenHandle& h, TweenNode* n, const T& value) {
  if (n) {
    n->hasFrom = true;
    n->fromValue = Packing<T>::Pack(value);
  }
  return h;
}
}  // namespace

TweenHandle TweenHandle::From(float value) const { return SetFrom(*this, Resolve(), value); }
TweenHandle TweenHandle::From(const glm::vec2& value) const { return SetFrom(*this, Resolve(), value); }
TweenHandle TweenHandle::From(const glm::vec3& value) const { return SetFrom(*this, Resolve(), value); }
TweenHandle TweenHandle::From(const Color& value) const { return SetFrom(*this, Resolve(), value); }

// ---- sequences

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
  // Append places the tween at the sequence's current end, whereas Join reuses the newest item's
  // start so that the two run side by side.
  if (TweenNode* s = Resolve()) manager_->AddToSequence(index_, manager_->CurrentDuration(*s), tween, "Append");
  return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
  if (TweenNode* s = Resolve()) manager_->AddToSequence(index_, s->lastItemStart, tween, "Join");
  return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) const {
  if (Resolve()) manager_->AddToSequence(index_, std::max(0.0f, atTime), tween, "Insert");
  return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  TweenNode* s = Resolve();
  if (!s || !manager_->Editable(*s, "AppendInterval")) return *this;
  double at = manager_->CurrentDuration(*s);
  // An interval adds no item; it only moves the end. On a sequence 2 seconds long, 0.5 makes the
  // extent 2.5, and a Join right after it starts at 2, where the gap begins.
  s->extent = at + std::max(0.0f, seconds);
  s->lastItemStart = at;
  return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
  TweenNode* s = Resolve();
  if (!s || !manager_->Editable(*s, "PrependInterval")) return *this;
  double shift = std::max(0.0f, seconds);
  // Items, end and last start must shift by the same amount to keep their spacing and to keep a
  // later Join aligned. Items at 0 and 2 with extent 3, shifted by 0.5, become 0.5, 2.5 and 3.5.
  for (auto& item : s->items) item.start += shift;
  s->extent += shift;
  s->lastItemStart += shift;
  return *this;
}

namespace {
void AddCallback(TweenNode& s, double at, std::function<void()> f) {
  tween_internal::SequenceItem item;
  item.start = at;
  item.callback = std::move(f);
  // Relies on items being sorted by start and keeps them so. upper_bound places the callback after
  // items with the same start: with starts 0, 1, 1, 2, a callback at 1 goes just before the 2,
  // preserving the order of adding.
  auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                              [](double t, const tween_internal::SequenceItem& it) { return t < it.start; });
  s.items.insert(pos, std::move(item));
  // A callback past the end lengthens the sequence; an earlier one leaves the length alone.
  s.extent = std::max(s.extent, at);
  // A Join that follows starts together with this callback, even if the callback was inserted
  // before existing items.
  s.lastItemStart = at;
}
}  // namespace

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> f) const {
  TweenNode* s = Resolve();
  if (s && manager_->Editable(*s, "AppendCallback")) AddCallback(*s, manager_->CurrentDuration(*s), std::move(f));
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> f) const {
  TweenNode* s = Resolve();
  if (s && manager_->Editable(*s, "InsertCallback")) AddCallback(*s, std::max(0.0f, atTime), std::move(f));
  return *this;
}

}  // namespace yoink
