/*
 * Runs tweens and sequences: it creates them in reusable slots, steps the top-level ones in Update
 * and writes their values to transforms, colours or custom setters. A plain tween's step turns
 * time into a loop and a fraction, then into an eased value, then fires callbacks; a sequence's
 * step moves a playhead that advances its children the same way. Callbacks may kill, restart or
 * complete tweens in mid-step, so a kill only marks nodes dead until Collect frees them at the end
 * of Update, and a version number tells an interrupted step to stop.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/color_target.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_node.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace yoink {

using tween_internal::Channel;
using tween_internal::kNone;
using tween_internal::SequenceItem;
using tween_internal::Shape;
using TargetKind = tween_internal::TweenNode::TargetKind;

namespace {

// Slack on loop and completion boundaries, as a share of a loop: frame deltas
// that add up to a duration with float rounding still land on it.
constexpr double kEpsilon = 1e-6;
// The same for the end of a delay, in seconds.
constexpr double kDelaySlack = 1e-6;

// Relies on the order of the Channel enum: a transform channel has to sit between Position and
// LocalEuler to be checked against its object in TargetAlive.
bool IsTransformChannel(Channel c) { return c >= Channel::Position && c <= Channel::LocalEuler; }
bool IsColorChannel(Channel c) { return c == Channel::Color || c == Channel::Alpha; }

// Into (-180, 180].
float WrapDegrees(float d) {
  // fmod keeps the sign, so the result lies within (-360, 360) and one correction is enough: 270
  // becomes -90, -270 becomes 90, and -180 becomes 180.
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Share of the punch at eased time t: `vibrato` half-waves under a fading
// envelope, the backward ones scaled by `elasticity`; 0 at both ends.
float PunchCurve(float t, int vibrato, float elasticity) {
  // The ends are cut off explicitly, so float error in the sine cannot leave the target slightly
  // off its rest value. With vibrato 2 and elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75 and t =
  // 0.75 gives -1 * 0.5 * 0.25 = -0.125.
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  float wave = std::sin(glm::pi<float>() * static_cast<float>(vibrato) * t);
  if (wave < 0.0f) wave *= elasticity;
  return wave * (1.0f - t);
}

// The shake offset at eased time t, straight lines between the drawn points.
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, float t) {
  if (points.size() < 2 || t <= 0.0f || t >= 1.0f) return glm::vec3(0.0f);
  // The points are evenly spaced in t. With 4 points, t = 0.5 gives f = 1.5, halfway between
  // points 1 and 2.
  float f = t * static_cast<float>(points.size() - 1);
  auto i = static_cast<size_t>(f);
  // A t just below 1 can round up to the last index, which has no next point to blend towards.
  if (i + 1 >= points.size()) return points.back();
  float u = f - static_cast<float>(i);
  return points[i] + (points[i + 1] - points[i]) * u;
}

// The result of Locate, shared by plain tweens and sequences.
struct LoopPoint {
  int loop = 0;          // the loop that `fraction` is in
  float fraction = 0;    // 0..1 through that loop
  double within = 0;     // seconds into that loop
  bool finished = false;
  bool endsNow = false;  // a zero-length endless loop: one loop ends per step
};

// Where time `t` (after the delay) falls for `loops` loops of `duration`.
LoopPoint Locate(double t, double duration, int loops, int currentLoop) {
  LoopPoint p;
  // Without a length there is nothing to divide by. A finite tween is at its end at once; an
  // endless one stays in the caller's current loop and reports one loop end, so a step cannot spin
  // forever.
  if (duration <= 0) {
    p.fraction = 1;
    p.within = 0;
    if (loops > 0) {
      p.loop = loops - 1;
      p.finished = true;
    } else {
      p.loop = currentLoop;
      p.endsNow = true;
    }
    return p;
  }
  const double q = t / duration;  // loops played
  // With 3 loops of 1 s, t = 2.9999999 already counts as finished. The result is the end of the
  // last loop, not the start of a fourth, so the final value is the end value.
  if (loops > 0 && q + kEpsilon >= loops) {
    p.loop = loops - 1;
    p.fraction = 1;
    p.within = duration;
    p.finished = true;
    return p;
  }
  // An exact boundary belongs to the next loop: t = 1 with 1 s loops is loop 1 at fraction 0, and
  // t = 2.5 is loop 2 at 0.5. The slack can round up past q, which makes q - k slightly negative,
  // hence the clamps below.
  double k = std::floor(q + kEpsilon);
  // Keeps the conversion to int in range for endless tweens with a tiny duration.
  k = std::min(k, static_cast<double>(std::numeric_limits<int>::max() - 1));
  const double share = std::clamp(q - k, 0.0, 1.0);
  p.loop = static_cast<int>(k);
  p.within = std::clamp(t - k * duration, 0.0, duration);
  p.fraction = static_cast<float>(share);
  return p;
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}
TweenManager::~TweenManager() = default;

// ---- slots

TweenManager::Node* TweenManager::Find(uint32_t index, uint32_t generation) const {
  // A slot is reused after its tween dies, so the index alone is not enough: the generation has to
  // match as well, or an old handle would reach the slot's new tween.
  if (index >= nodes_.size()) return nullptr;
  Node& n = *nodes_[index];
  return n.alive && n.generation == generation ? &n : nullptr;
}

// Takes the most recently freed slot first and grows the list only when none is free. Nodes are
// held by pointer, so a Node reference stays valid while callbacks create more tweens and nodes_
// reallocates. The new node joins active_ as a top-level tween; adding it to a sequence takes it
// out later.
std::pair<uint32_t, TweenManager::Node*> TweenManager::Allocate() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(std::make_unique<Node>());
  }
  Node& n = *nodes_[index];
  n.inFreeList = false;
  n.alive = true;
  active_.push_back(index);
  return {index, &n};
}

// Resets a slot for reuse, children first, since a sequence owns them. Call it only once active_
// no longer lists the index, as Collect arranges; otherwise a reused slot would be listed twice
// and stepped twice a frame.
void TweenManager::Free(uint32_t index) {
  Node& n = *nodes_[index];
  for (const SequenceItem& item : n.items)
    if (item.child != kNone) Free(item.child);
  // Back to defaults, keeping the generation and the buffers' capacity.
  uint32_t generation = n.generation;
  // The buffers are moved out before the reset and handed back afterwards, so a slot that is
  // reused often does not allocate them again.
  std::vector<SequenceItem> items = std::move(n.items);
  std::vector<glm::vec3> points = std::move(n.shakePoints);
  std::string id = std::move(n.stringId);
  items.clear();
  points.clear();
  id.clear();
  n = Node{};
  // The generation must survive the reset, or handles to the slot's earlier tweens could match
  // again.
  n.generation = generation;
  n.items = std::move(items);
  n.shakePoints = std::move(points);
  n.stringId = std::move(id);
  n.inFreeList = true;
  // Pushed last: resetting the node destroys closures that may create tweens, and they must not be
  // given this slot while it is still being cleared.
  free_.push_back(index);
}

// Compacts active_ in place, keeping its order, and frees the dead top-level nodes. Dead children
// of a living sequence are left alone; they are freed along with it.
void TweenManager::Collect() {
  if (!collectPending_) return;
  // Cleared before the work, so a tween killed while closures are being destroyed asks for another
  // pass.
  collectPending_ = false;
  size_t w = 0;
  for (uint32_t index : active_) {
    Node& n = *nodes_[index];
    if (n.inFreeList || n.parent != kNone) continue;  // freed already, or owned by a sequence now
    if (!n.alive) {
      dying_.push_back(index);
      continue;
    }
    active_[w++] = index;
  }
  active_.resize(w);
  // Freed once the list is settled: freeing destroys the callbacks' closures, and
  // whatever they held may make new tweens as it goes.
  for (uint32_t index : dying_) Free(index);
  dying_.clear();
}

// The common path for tweens with a channel. The start value is not read here but in Capture, when
// the delay has passed, so a tween created early still starts from where its target is by then.
TweenHandle TweenManager::Create(Channel channel, Shape shape, GameObject* bindObject, const glm::vec4& endSetting,
                                 float duration) {
  auto [index, n] = Allocate();
  n->channel = channel;
  n->shape = shape;
  if (bindObject) {
    n->bindObject = bindObject;
    n->targetKind = TargetKind::Object;
    n->targetObject = bindObject;
    // The target is the animated object itself, so TargetAlive needs to test it only once.
    n->targetIsBinding = true;
  }
  n->endSetting = endSetting;
  // A negative duration counts as zero, which Locate treats as finished on the first step after
  // the delay.
  n->duration = std::max(0.0f, duration);
  // Punches and shakes carry their own envelope, so they start out with an even time curve.
  if (shape != Shape::Plain) n->ease = Ease::Linear;
  return TweenHandle(this, index, n->generation);
}

TweenHandle TweenManager::CreateCustom(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                                       const glm::vec4& endValue, float duration) {
  TweenHandle h = Create(Channel::Custom, Shape::Plain, nullptr, endValue, duration);
  Node& n = *h.Resolve();
  n.get = std::move(get);
  n.set = std::move(set);
  return h;
}

// Finds the colour interface of a component by dynamic_cast and logs an error with an empty handle
// when there is none. The node keeps the raw interface pointer beside the component reference;
// that pointer is valid only while the component lives, so Read and Apply test bindComponent
// before using it.
TweenHandle TweenManager::CreateColor(Component* target, Channel channel, const glm::vec4& end, float duration,
                                      const char* what) {
  ColorTarget* colorTarget = target ? dynamic_cast<ColorTarget*>(target) : nullptr;
  if (!target) {
    engine_.GetLog().Error("Tweens.{}: no component", what);
    return {};
  }
  if (!colorTarget) {
    engine_.GetLog().Error("Tweens.{}: {} on {} has no colour to tween", what, target->Type().name,
                           target->Object().Name());
    return {};
  }
  TweenHandle h = Create(channel, Shape::Plain, nullptr, end, duration);
  Node& n = *h.Resolve();
  n.bindComponent = target;
  n.color = colorTarget;
  n.targetKind = TargetKind::Component;
  n.targetComponent = target;
  n.targetIsBinding = true;
  return h;
}

// ---- creators

TweenHandle TweenManager::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  std::function<void(const glm::vec4&)> set;
  if (onUpdate) set = [f = std::move(onUpdate)](const glm::vec4& v) { f(v.x); };
  // There is no getter: the start value comes from From below. An empty onUpdate leaves the setter
  // empty too, and Apply then skips the write while timing and callbacks go on.
  TweenHandle h = CreateCustom(nullptr, std::move(set), {to, 0, 0, 0}, duration);
  return h.From(from);
}

bool TweenManager::CheckObject(const GameObject* obj, const char* what) const {
  if (!obj) engine_.GetLog().Error("Tweens.{}: no object", what);
  return obj != nullptr;
}

TweenHandle TweenManager::Move(GameObject* obj, const glm::vec3& worldPosition, float duration) {
  if (!CheckObject(obj, "Move")) return {};
  return Create(Channel::Position, Shape::Plain, obj, glm::vec4(worldPosition, 0), duration);
}
TweenHandle TweenManager::LocalMove(GameObject* obj, const glm::vec3& localPosition, float duration) {
  if (!CheckObject(obj, "LocalMove")) return {};
  return Create(Channel::LocalPosition, Shape::Plain, obj, glm::vec4(localPosition, 0), duration);
}
TweenHandle TweenManager::LocalMoveX(GameObject* obj, float x, float duration) {
  if (!CheckObject(obj, "LocalMoveX")) return {};
  return Create(Channel::LocalX, Shape::Plain, obj, {x, 0, 0, 0}, duration);
}
TweenHandle TweenManager::LocalMoveY(GameObject* obj, float y, float duration) {
  if (!CheckObject(obj, "LocalMoveY")) return {};
  return Create(Channel::LocalY, Shape::Plain, obj, {y, 0, 0, 0}, duration);
}
TweenHandle TweenManager::LocalMoveZ(GameObject* obj, float z, float duration) {
  if (!CheckObject(obj, "LocalMoveZ")) return {};
  return Create(Channel::LocalZ, Shape::Plain, obj, {z, 0, 0, 0}, duration);
}
TweenHandle TweenManager::Scale(GameObject* obj, const glm::vec3& localScale, float duration) {
  if (!CheckObject(obj, "Scale")) return {};
  return Create(Channel::LocalScale, Shape::Plain, obj, glm::vec4(localScale, 0), duration);
}
TweenHandle TweenManager::Scale(GameObject* obj, float uniformScale, float duration) {
  return Scale(obj, glm::vec3(uniformScale), duration);
}
TweenHandle TweenManager::Rotate(GameObject* obj, const glm::vec3& worldEulerDegrees, float duration) {
  if (!CheckObject(obj, "Rotate")) return {};
  return Create(Channel::Euler, Shape::Plain, obj, glm::vec4(worldEulerDegrees, 0), duration);
}
TweenHandle TweenManager::LocalRotate(GameObject* obj, const glm::vec3& localEulerDegrees, float duration) {
  if (!CheckObject(obj, "LocalRotate")) return {};
  return Create(Channel::LocalEuler, Shape::Plain, obj, glm::vec4(localEulerDegrees, 0), duration);
}

TweenHandle TweenManager::Color(Component* target, const yoink::Color& endColor, float duration) {
  return CreateColor(target, Channel::Color, {endColor.r, endColor.g, endColor.b, endColor.a}, duration, "Color");
}
TweenHandle TweenManager::Fade(Component* target, float endAlpha, float duration) {
  return CreateColor(target, Channel::Alpha, {endAlpha, 0, 0, 0}, duration, "Fade");
}

TweenHandle TweenManager::CreatePunch(GameObject* obj, Channel channel, const glm::vec3& punch, float duration, int vibrato,
                                      float elasticity, const char* what) {
  if (!CheckObject(obj, what)) return {};
  TweenHandle h = Create(channel, Shape::Punch, obj, glm::vec4(punch, 0), duration);
  Node& n = *h.Resolve();
  // At least one half-wave, as zero would make the sine vanish and the punch do nothing.
  n.vibrato = std::max(1, vibrato);
  n.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return h;
}

TweenHandle TweenManager::PunchPosition(GameObject* obj, const glm::vec3& punch, float duration, int vibrato,
                                        float elasticity) {
  return CreatePunch(obj, Channel::LocalPosition, punch, duration, vibrato, elasticity, "PunchPosition");
}
TweenHandle TweenManager::PunchScale(GameObject* obj, const glm::vec3& punch, float duration, int vibrato,
                                     float elasticity) {
  return CreatePunch(obj, Channel::LocalScale, punch, duration, vibrato, elasticity, "PunchScale");
}
TweenHandle TweenManager::PunchRotation(GameObject* obj, const glm::vec3& punchDegrees, float duration, int vibrato,
                                        float elasticity) {
  return CreatePunch(obj, Channel::LocalEuler, punchDegrees, duration, vibrato, elasticity, "PunchRotation");
}

// Draws all the offsets up front, so the shake is a fixed path that loops, yoyo playback and
// restarts can replay. A zero point at each end makes it leave from and return to the rest value.
// The caller has to check the object first.
TweenHandle TweenManager::CreateShake(GameObject* obj, Channel channel, const glm::vec3& strength, float duration,
                                      int vibrato, float randomness, bool fadeOut) {
  TweenHandle h = Create(channel, Shape::Shake, obj, glm::vec4(strength, 0), duration);
  Node& n = *h.Resolve();
  // Each offset turns from the last by half a turn, give or take `randomness`, so
  // the shake goes back and forth rather than drifting; x and z follow the cosine
  // of the direction and y its sine.
  const int count = std::max(1, vibrato);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  Random& random = engine_.GetRandom();
  n.shakePoints.reserve(static_cast<size_t>(count) + 2);
  n.shakePoints.emplace_back(0.0f);
  float angle = random.Range(0.0f, 360.0f);
  for (int k = 0; k < count; ++k) {
    if (k > 0) angle = std::fmod(angle + 180.0f + (randomness > 0 ? random.Range(-randomness, randomness) : 0.0f), 360.0f);
    // The fade steps down per point: a vibrato of 4 gives 1, 0.75, 0.5 and 0.25, and the closing
    // zero point finishes the descent.
    float fade = fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
    float a = glm::radians(angle);
    n.shakePoints.push_back(glm::vec3(std::cos(a), std::sin(a), std::cos(a)) * strength * fade);
  }
  n.shakePoints.emplace_back(0.0f);
  return h;
}

TweenHandle TweenManager::ShakePosition(GameObject* obj, const glm::vec3& strength, float duration, int vibrato,
                                        float randomness, bool fadeOut) {
  if (!CheckObject(obj, "ShakePosition")) return {};
  return CreateShake(obj, Channel::LocalPosition, strength, duration, vibrato, randomness, fadeOut);
}
TweenHandle TweenManager::ShakeScale(GameObject* obj, const glm::vec3& strength, float duration, int vibrato,
                                     float randomness, bool fadeOut) {
  if (!CheckObject(obj, "ShakeScale")) return {};
  return CreateShake(obj, Channel::LocalScale, strength, duration, vibrato, randomness, fadeOut);
}
TweenHandle TweenManager::ShakeRotation(GameObject* obj, const glm::vec3& strengthDegrees, float duration, int vibrato,
                                        float randomness, bool fadeOut) {
  if (!CheckObject(obj, "ShakeRotation")) return {};
  return CreateShake(obj, Channel::LocalEuler, strengthDegrees, duration, vibrato, randomness, fadeOut);
}

// A sequence is a node in the same slots as a tween, without a channel; its shape decides how it
// is stepped and measured.
SequenceHandle TweenManager::Sequence() {
  auto [index, n] = Allocate();
  n->shape = Shape::Sequence;
  n->ease = Ease::Linear;
  return SequenceHandle(this, index, n->generation);
}

// ---- building sequences

bool TweenManager::AddToSequence(uint32_t seqIndex, double start, const TweenHandle& tween, const char* what) {
  Node& s = NodeAt(seqIndex);
  if (!Editable(s, what)) return false;
  // A handle from another manager counts as dead, since its index would name an unrelated slot
  // here.
  Node* c = tween.manager_ == this ? Find(tween.index_, tween.generation_) : nullptr;
  if (!c) {
    engine_.GetLog().Error("Sequence.{}: the tween is not alive", what);
    return false;
  }
  if (c == &s || c->parent != kNone) {
    engine_.GetLog().Error("Sequence.{}: the tween already belongs to a sequence", what);
    return false;
  }
  // Each test catches a different kind of start: an ordinary step clears fresh, and captured and
  // locked stay set even after a Restart has made the tween fresh again.
  if (!c->fresh || c->captured || c->locked || c->time != 0) {
    engine_.GetLog().Error("Sequence.{}: the tween has already started on its own", what);
    return false;
  }
  // A sequence cannot contain itself through one of its ancestors.
  for (uint32_t p = s.parent; p != kNone; p = NodeAt(p).parent)
    if (&NodeAt(p) == c) {
      engine_.GetLog().Error("Sequence.{}: a sequence cannot contain one of its own parents", what);
      return false;
    }
  SequenceItem item;
  item.start = start;
  item.child = tween.index_;
  // upper_bound places the item after others with the same start, which keeps them in the order
  // they were added. MoveSequence depends on this sorting to stop at the first item beyond the
  // playhead.
  auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                             [](double t, const SequenceItem& it) { return t < it.start; });
  s.items.insert(at, std::move(item));
  c->parent = seqIndex;
  c->paused = false;
  collectPending_ = true;  // drops it from the top-level list
  // Kept separately because the sorted list does not show which item was added last.
  s.lastItemStart = start;
  s.extent = std::max(s.extent, start + Span(*c));
  return true;
}

bool TweenManager::Editable(const Node& s, const char* what) const {
  if (s.locked) engine_.GetLog().Error("Sequence.{}: the sequence has already started; items are added before it plays", what);
  return !s.locked;
}

// The length of one loop. For a sequence it is worked out afresh while it is being built and
// frozen once locked, so the playhead's scale cannot change during play.
double TweenManager::LoopDuration(const Node& n) const {
  if (n.shape != Shape::Sequence) return n.duration;
  return n.locked ? n.lockedDuration : CurrentDuration(n);
}

// The time a node takes up in its parent, with endless loops counted once. A delay of 0.5 s and 3
// loops of 2 s give 6.5 s.
double TweenManager::Span(const Node& n) const {
  return n.delay + LoopDuration(n) * (n.loops > 0 ? n.loops : 1);
}

// Measures the children again instead of trusting extent alone, as a child's delay or loops may
// have changed since it was added. The extent still matters, because an interval at the end has no
// item to measure.
double TweenManager::CurrentDuration(const Node& s) const {
  double d = s.extent;
  for (const SequenceItem& item : s.items)
    d = std::max(d, item.start + (item.child != kNone ? Span(NodeAt(item.child)) : 0.0));
  return d;
}

// Freezes a sequence before its first step, nested sequences included. Order matters: endless
// children are cut to one loop and nested sequences locked before this sequence's own length is
// taken from them.
void TweenManager::Lock(Node& s) {
  s.locked = true;
  for (const SequenceItem& item : s.items) {
    if (item.child == kNone) continue;
    Node& c = NodeAt(item.child);
    if (c.loops < 0) {
      engine_.GetLog().Warning("Sequence: a tween with endless loops inside a sequence plays its loop once");
      c.loops = 1;
    }
    if (c.shape == Shape::Sequence && !c.locked) Lock(c);
  }
  s.lockedDuration = CurrentDuration(s);
}

// ---- values

bool TweenManager::TargetAlive(const Node& n) const {
  if (IsTransformChannel(n.channel) && !n.bindObject) return false;
  if (IsColorChannel(n.channel) && !n.bindComponent) return false;
  if (n.targetIsBinding) return true;
  switch (n.targetKind) {
    case TargetKind::None: return true;
    case TargetKind::Object: return static_cast<bool>(n.targetObject);
    case TargetKind::Component: return static_cast<bool>(n.targetComponent);
  }
  return true;
}

// Packs the current value into a vec4, with single-number channels in x. A missing or failing
// getter, or a target that is gone, reads as zero.
glm::vec4 TweenManager::Read(const Node& n) const {
  if (n.channel == Channel::Custom) {
    if (!n.get) return glm::vec4(0.0f);
    try {
      return n.get();
    } catch (const std::exception& e) {
      engine_.GetLog().Error("Tween getter failed: {}", e.what());
      return glm::vec4(0.0f);
    }
  }
  if (IsColorChannel(n.channel)) {
    if (!n.bindComponent) return glm::vec4(0.0f);
    yoink::Color c = n.color->GetColor();
    return n.channel == Channel::Color ? glm::vec4(c.r, c.g, c.b, c.a) : glm::vec4(c.a, 0, 0, 0);
  }
  GameObject* o = n.bindObject.Get();
  if (!o) return glm::vec4(0.0f);
  const Transform& t = o->GetTransform();
  switch (n.channel) {
    case Channel::Position: return glm::vec4(t.Position(), 0);
    case Channel::LocalPosition: return glm::vec4(t.LocalPosition(), 0);
    case Channel::LocalX: return {t.LocalPosition().x, 0, 0, 0};
    case Channel::LocalY: return {t.LocalPosition().y, 0, 0, 0};
    case Channel::LocalZ: return {t.LocalPosition().z, 0, 0, 0};
    case Channel::LocalScale: return glm::vec4(t.LocalScale(), 0);
    case Channel::Euler: return glm::vec4(t.EulerAngles(), 0);
    case Channel::LocalEuler: return glm::vec4(t.LocalEulerAngles(), 0);
    default: return glm::vec4(0.0f);
  }
}

void TweenManager::Apply(Node& n, const glm::vec4& v) {
  // Checked again here, not only before the step: a callback earlier in the step
  // may have taken the target down (a scene cleared from a callback goes at once).
  if (!n.targetIsBinding && n.targetKind != TargetKind::None &&
      !(n.targetKind == TargetKind::Object ? static_cast<bool>(n.targetObject) : static_cast<bool>(n.targetComponent)))
    return;
  if (n.channel == Channel::Custom) {
    if (!n.set) return;
    try {
      n.set(v);
    } catch (const std::exception& e) {
      engine_.GetLog().Error("Tween setter failed: {}", e.what());
    }
    return;
  }
  if (IsColorChannel(n.channel)) {
    if (!n.bindComponent) return;
    if (n.channel == Channel::Color) {
      n.color->SetColor({v.x, v.y, v.z, v.w});
    } else {
      // Reads the colour back and changes only alpha, so a Fade can run alongside something else
      // that sets the other components.
      yoink::Color c = n.color->GetColor();
      c.a = v.x;
      n.color->SetColor(c);
    }
    return;
  }
  GameObject* o = n.bindObject.Get();
  if (!o) return;
  Transform& t = o->GetTransform();
  glm::vec3 p;
  switch (n.channel) {
    case Channel::Position: t.SetPosition(glm::vec3(v)); break;
    case Channel::LocalPosition: t.SetLocalPosition(glm::vec3(v)); break;
    // The single-axis channels rewrite only their own axis of the current position, so separate x,
    // y and z tweens can run on one object at once.
    case Channel::LocalX: p = t.LocalPosition(); p.x = v.x; t.SetLocalPosition(p); break;
    case Channel::LocalY: p = t.LocalPosition(); p.y = v.x; t.SetLocalPosition(p); break;
    case Channel::LocalZ: p = t.LocalPosition(); p.z = v.x; t.SetLocalPosition(p); break;
    case Channel::LocalScale: t.SetLocalScale(glm::vec3(v)); break;
    case Channel::Euler: t.SetEulerAngles(glm::vec3(v)); break;
    case Channel::LocalEuler: t.SetLocalEulerAngles(glm::vec3(v)); break;
    default: break;
  }
}

// Fixes the start and end values once, at the first step past the delay. Rewind leaves them in
// place, so a restarted tween replays the same values even if the target has been moved since.
void TweenManager::Capture(Node& n) {
  n.captured = true;
  n.start = n.hasFrom ? n.fromValue : Read(n);
  if (n.shape != Shape::Plain) {
    n.end = n.start;  // punch and shake come back to where they began
    return;
  }
  n.end = n.relative ? n.start + n.endSetting : n.endSetting;
  // Turn the short way: bring each read start angle within half a turn of the end.
  if ((n.channel == Channel::Euler || n.channel == Channel::LocalEuler) && !n.relative && !n.hasFrom)
    for (int i = 0; i < 3; ++i) n.start[i] = n.end[i] + WrapDegrees(n.start[i] - n.end[i]);
}

// A pure function of loop and fraction, so a step can land anywhere, forwards or backwards,
// without playing what lies between.
glm::vec4 TweenManager::ValueAt(const Node& n, int loop, float fraction) const {
  // Odd loops of a yoyo run from 1 down to 0. With two loops, the end of the last one is therefore
  // the start value.
  const bool backwards = n.loopType == LoopType::Yoyo && loop % 2 == 1;
  const float t = backwards ? 1.0f - fraction : fraction;
  const float e = EaseValue(n.ease, t);
  switch (n.shape) {
    case Shape::Punch: return n.start + n.endSetting * PunchCurve(e, n.vibrato, n.elasticity);
    case Shape::Shake: return n.start + glm::vec4(ShakeOffset(n.shakePoints, e), 0);
    default: break;
  }
  const glm::vec4 change = n.end - n.start;
  const bool incremental = n.loopType == LoopType::Incremental && loop > 0;
  // Each incremental loop begins where the last one ended: from 0 to 10, halfway through loop 2
  // with Linear ease gives 20 + 5 = 25.
  const glm::vec4 base = incremental ? n.start + change * static_cast<float>(loop) : n.start;
  if (e == 0.0f) return base;
  // Returns the stored end itself, because start + (end - start) may be off by float rounding.
  if (e == 1.0f) return incremental ? base + change : n.end;
  return base + change * e;
}

// ---- stepping

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Only the tweens that existed when the phase began: those that callbacks create
  // start in the next frame's phase, so a callback that keeps scheduling 0 s tweens
  // runs once a frame instead of forever. Index loop: creating appends to active_.
  const size_t count = active_.size();
  // Killing does not shrink active_ during the loop, as Collect runs only after it, so the indices
  // stay valid whatever the callbacks do.
  for (size_t i = 0; i < count; ++i) {
    Node& n = *nodes_[active_[i]];
    if (!n.alive || n.parent != kNone) continue;
    if (!TargetAlive(n)) {
      MarkDead(n);
      continue;
    }
    if (n.paused || n.completed) continue;
    // The first step of a new or restarted tween takes no time, so it shows its start value for a
    // frame and does not skip ahead by a delta that was partly over before it existed.
    double dt = n.fresh ? 0.0 : static_cast<double>(n.unscaled ? unscaledDeltaTime : deltaTime);
    n.fresh = false;
    Advance(n, n.time + dt);
  }
  Collect();
}

void TweenManager::Advance(Node& n, double time) {
  if (n.shape == Shape::Sequence)
    AdvanceSequence(n, time);
  else
    AdvancePlain(n, time);
}

// Steps a tween to an absolute time, counted from before its delay. Time runs backwards only when
// a parent sequence does; then values and counters are wound back without firing start, step or
// complete callbacks.
void TweenManager::AdvancePlain(Node& n, double time) {
  const bool forward = time >= n.time;
  n.time = time;
  if (time + kDelaySlack < n.delay) {
    if (n.captured) {
      // Back inside the delay: a sequence playing backwards.
      if (!forward) {
        // Puts back the start value that the tween had overwritten, and clears its progress so the
        // next forward pass counts its loops again.
        Apply(n, n.start);
        n.completed = false;
        n.completedLoops = 0;
      }
    } else if (n.hasFrom && !n.fromApplied) {
      n.fromApplied = true;
      Apply(n, n.fromValue);
    }
    return;
  }
  if (!n.captured) Capture(n);
  if (forward && !n.startFired) {
    n.startFired = true;
    // Fire returns false when the callback killed, restarted or completed this tween. The step
    // must end there, or it would overwrite the new state with values from the old run.
    if (!Fire(n, &Node::onStart)) return;
  }
  // The slack lets time fall just short of the delay, hence the floor at zero.
  const LoopPoint p = Locate(std::max(0.0, time - n.delay), n.duration, n.loops, n.completedLoops);
  Apply(n, ValueAt(n, p.loop, p.fraction));
  if (!Fire(n, &Node::onUpdate)) return;
  if (!forward) {
    n.completed = p.finished;
    // Set without callbacks, so the loop ends fire again when the playhead next moves forwards
    // over them.
    n.completedLoops = p.finished ? n.loops : p.loop;
    return;
  }
  const int done = p.finished ? n.loops : p.endsNow ? n.completedLoops + 1 : p.loop;
  // A long frame can pass several loops. Going from 0.5 s to 3.25 s with endless 1 s loops applies
  // one value, but fires onStepComplete three times.
  while (n.completedLoops < done) {
    ++n.completedLoops;
    if (!Fire(n, &Node::onStepComplete)) return;
  }
  if (p.finished && !n.completed) {
    // Set before the callback, so a Restart inside onComplete can clear it. That also changes the
    // version, so the auto-kill below is skipped and the tween lives on.
    n.completed = true;
    if (!Fire(n, &Node::onComplete)) return;
    // A child is never killed for finishing: its sequence may still play it backwards or loop over
    // it again.
    if (n.autoKill && n.parent == kNone) MarkDead(n);
  }
}

// Steps a sequence to an absolute time, delay included. It locks the timeline on the first step,
// finishes the loops that were passed, moves the playhead within the current one and then fires
// the sequence's own callbacks.
void TweenManager::AdvanceSequence(Node& s, double time) {
  if (!s.locked) Lock(s);
  const bool forward = time >= s.time;
  s.time = time;
  if (time + kDelaySlack < s.delay) {
    // Going backwards into the delay: the children are brought back to the start of the timeline
    // before it rests there.
    if (!forward && s.position > 0) MoveSequence(s, 0);
    return;
  }
  if (forward && !s.startFired) {
    s.startFired = true;
    if (!Fire(s, &Node::onStart)) return;
  }
  const double d = s.lockedDuration;
  const LoopPoint p = Locate(std::max(0.0, time - s.delay), d, s.loops, s.loop);
  if (forward) {
    // Loops are played out one at a time, not jumped over, so every callback inside a skipped loop
    // still fires. Any of them may stop the sequence.
    while (s.loop < p.loop)
      if (!FinishSequenceLoop(s)) return;
  } else if (p.loop < s.loop) {
    s.loop = p.loop;  // a looping sequence inside one that plays backwards: jump straight there
  }
  // In a backward loop the playhead is mirrored: with a length of 3 s, 1 s into the loop is
  // position 2.
  const bool backwards = s.loopType == LoopType::Yoyo && s.loop % 2 == 1;
  // Linear in seconds, so items land exactly where they were put.
  const double position = s.ease == Ease::Linear ? (backwards ? d - p.within : p.within)
                                                 : d * EaseValue(s.ease, backwards ? 1.0f - p.fraction : p.fraction);
  if (!MoveSequence(s, position)) return;
  if (!Fire(s, &Node::onUpdate)) return;
  if (!forward) {
    s.completed = p.finished;
    s.completedLoops = p.finished ? s.loops : s.loop;
    return;
  }
  // A zero-length endless sequence plays one whole loop per step; the next loop waits for the next
  // Update.
  if (p.endsNow) {
    FinishSequenceLoop(s);
    return;
  }
  if (p.finished && !s.completed) {
    // The earlier loops were counted in FinishSequenceLoop, so only the last one still needs its
    // onStepComplete here.
    s.completedLoops = s.loops;
    if (!Fire(s, &Node::onStepComplete)) return;
    s.completed = true;
    if (!Fire(s, &Node::onComplete)) return;
    if (s.autoKill && s.parent == kNone) MarkDead(s);
  }
}

// Plays the current loop to its end and sets up the next one.
bool TweenManager::FinishSequenceLoop(Node& s) {
  const bool backwards = s.loopType == LoopType::Yoyo && s.loop % 2 == 1;
  if (!MoveSequence(s, backwards ? 0.0 : s.lockedDuration)) return false;
  ++s.completedLoops;
  if (!Fire(s, &Node::onStepComplete)) return false;
  ++s.loop;
  if (s.loopType != LoopType::Yoyo) {  // Restart (and Incremental, which sequences play as Restart)
    RewindChildren(s);
    // Just before the start, so callbacks placed at time 0 count as passed again in the new loop.
    s.position = -1;
  }
  return true;
}

// Moves the sequence's playhead within its loop, stepping the tweens it reaches
// and firing the callbacks it passes (both ways, for yoyo loops and eases that
// overshoot).
bool TweenManager::MoveSequence(Node& s, double to) {
  const uint32_t version = s.version;
  const double from = s.position;
  // Stored before any item runs: a Restart from a callback sets its own position, which must not
  // be overwritten afterwards.
  s.position = to;
  if (to >= from) {
    for (size_t i = 0; i < s.items.size(); ++i) {
      SequenceItem& item = s.items[i];
      if (item.start > to) break;  // by start time: nothing after is reached either
      if (item.child == kNone) {
        // Forwards, the window excludes from and includes to; backwards it is the reverse. Moving
        // from 1 to 2 fires items at 1.5 and 2 but not at 1, so a callback at a yoyo's turning
        // point fires once and not on both sides.
        if (item.start > from && !FireItem(s, i)) return false;
        continue;
      }
      Node& c = NodeAt(item.child);
      if (!c.alive) continue;
      if (!TargetAlive(c)) {
        MarkDead(c);
        continue;
      }
      // Capped at the child's span, so a playhead that jumps past it still steps the child exactly
      // onto its end.
      const double local = std::min(to - item.start, Span(c));
      // A finished child needs no more steps and writes nothing, which leaves the value free for
      // later items that animate the same thing.
      if (c.completed && local >= c.time) continue;
      Advance(c, local);
      if (s.version != version) return false;
    }
  } else {
    // Undone in reverse order, so where items overlap on one value, the earliest has the last
    // word, as it had the first on the way out.
    for (size_t i = s.items.size(); i-- > 0;) {
      SequenceItem& item = s.items[i];
      if (item.start > from) continue;  // not reached on the way out
      if (item.child == kNone) {
        if (item.start >= to && item.start < from && !FireItem(s, i)) return false;
        continue;
      }
      Node& c = NodeAt(item.child);
      if (!c.alive) continue;
      if (!TargetAlive(c)) {
        MarkDead(c);
        continue;
      }
      const double local = std::clamp(to - item.start, 0.0, Span(c));
      // The playhead has not yet come back into this child's span, so its end value stays.
      if (local >= c.time) continue;
      Advance(c, local);
      if (s.version != version) return false;
    }
  }
  return true;
}

// Returns a node to its beginning, and the target's value too if the tween has ever captured one.
// The version goes up first, so a step that is still running for this node ends as soon as its
// callback returns.
void TweenManager::Rewind(Node& n) {
  ++n.version;
  if (n.shape == Shape::Sequence) {
    RewindChildren(n);
    n.position = -1;
    n.loop = 0;
  } else if (n.captured) {
    Apply(n, ValueAt(n, 0, 0.0f));
  }
  n.time = 0;
  n.completedLoops = 0;
  n.completed = false;
  n.startFired = false;
  n.fromApplied = false;
}

// Last first, so where two items animate the same value the earliest one's start wins.
void TweenManager::RewindChildren(Node& s) {
  for (size_t i = s.items.size(); i-- > 0;) {
    uint32_t child = s.items[i].child;
    if (child != kNone && NodeAt(child).alive) Rewind(NodeAt(child));
  }
}

// Runs one of a node's callbacks and reports whether the node is still on the same run. A callback
// that kills its own tween only marks it dead, so reading the node afterwards is still valid.
bool TweenManager::Fire(Node& n, std::function<void()> Node::*slot) {
  if (!(n.*slot)) return true;
  const uint32_t version = n.version;
  // Moved out while it runs, so a callback that replaces itself does not destroy
  // the closure that is running.
  std::function<void()> f = std::move(n.*slot);
  n.*slot = nullptr;
  Call(f);
  // Put back for later loops and restarts, unless the callback has set a new one in the meantime.
  if (!(n.*slot)) n.*slot = std::move(f);
  return n.version == version;
}

// Like Fire, for a callback item on the timeline; the version checked is that of the sequence.
bool TweenManager::FireItem(Node& s, size_t item) {
  std::function<void()>& slot = s.items[item].callback;
  if (!slot) return true;
  const uint32_t version = s.version;
  std::function<void()> f = std::move(slot);
  slot = nullptr;
  Call(f);
  // The items are fixed once the sequence plays, so `slot` still refers to this item.
  if (!slot) slot = std::move(f);
  return s.version == version;
}

// Nothing thrown leaves here, so one failing callback does not end the Update loop for the other
// tweens.
void TweenManager::Call(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine_.GetLog().Error("Tween callback failed: {}", e.what());
  } catch (...) {
    engine_.GetLog().Error("Tween callback failed");
  }
}

// ---- control

void TweenManager::RestartNode(Node& n, bool includeDelay) {
  if (n.parent != kNone) return;
  Rewind(n);
  // Skips the delay by starting at its end. As fresh makes the next step take no time, a delay of
  // 1 s gives time 1 and elapsed 0 in that step.
  if (!includeDelay) n.time = n.delay;
  n.fresh = true;
  n.paused = false;
}

// Jumps to the end through the normal step, so values, callbacks and auto-kill behave as in
// ordinary play. Children, finished tweens and endless ones are left alone.
void TweenManager::CompleteNode(Node& n) {
  if (n.parent != kNone || n.completed || n.loops < 0) return;
  // When called from the tween's own callback, this ends the outer step, which would otherwise
  // carry on from its earlier time.
  ++n.version;
  n.fresh = false;
  if (n.shape == Shape::Sequence && !n.locked) Lock(n);
  // The end includes the delay: 0.5 s and 3 loops of 2 s give 6.5. The max keeps a tween already
  // at or past that from stepping backwards.
  Advance(n, std::max(n.time, static_cast<double>(n.delay) + LoopDuration(n) * n.loops));
}

void TweenManager::KillNode(Node& n, bool complete) {
  if (!n.alive) return;
  if (complete && n.parent == kNone) {
    CompleteNode(n);
    // Completing may have killed it already, through auto-kill or a callback.
    if (!n.alive) return;
  }
  MarkDead(n);
}

// Ends a node and everything inside it without callbacks. The new generation makes existing
// handles stale at once, while the node's memory stays until Collect, so steps still running on it
// can finish safely.
void TweenManager::MarkDead(Node& n) {
  if (!n.alive) return;
  n.alive = false;
  ++n.version;
  // Skips 0 on wraparound, since that is the generation of an empty handle.
  if (++n.generation == 0) n.generation = 1;
  collectPending_ = true;
  for (const SequenceItem& item : n.items)
    if (item.child != kNone) MarkDead(NodeAt(item.child));
}

// Applies act to each living top-level node that matches and returns how many there were. Tweens
// inside sequences are not visited.
template <typename Match, typename Act>
int TweenManager::ForEachTop(Match match, Act act) {
  int count = 0;
  // Only those alive now: tweens that callbacks create meanwhile are left alone.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Node& node = *nodes_[active_[i]];
    if (!node.alive || node.parent != kNone || !match(node)) continue;
    act(node);
    ++count;
  }
  return count;
}

// A match on a sequence takes all its children down with it and counts as one; a sequence that
// does not match is searched for children that do.
template <typename Match>
int TweenManager::KillMatching(const Match& match, bool complete) {
  int count = 0;
  const size_t size = active_.size();
  for (size_t i = 0; i < size; ++i) {
    Node& n = *nodes_[active_[i]];
    if (!n.alive || n.parent != kNone) continue;
    if (match(n)) {
      KillNode(n, complete);
      ++count;
    } else if (n.shape == Shape::Sequence) {
      count += KillNestedMatching(n, match);
    }
  }
  return count;
}

// Tweens inside a sequence cannot complete on their own; they just stop.
template <typename Match>
int TweenManager::KillNestedMatching(Node& s, const Match& match) {
  int count = 0;
  // Iterating directly is fine here, as MarkDead runs no callbacks and does not change the items.
  for (const SequenceItem& item : s.items) {
    if (item.child == kNone) continue;
    Node& c = NodeAt(item.child);
    if (!c.alive) continue;
    if (match(c)) {
      MarkDead(c);
      ++count;
    } else if (c.shape == Shape::Sequence) {
      count += KillNestedMatching(c, match);
    }
  }
  return count;
}

int TweenManager::KillTarget(const GameObject* target, bool complete) {
  if (!target) return 0;
  // Compares only tweens bound to an object. Those bound to one of its components, as colour
  // tweens are, need the overload below.
  return KillMatching(
      [target](const Node& n) { return n.targetKind == TargetKind::Object && n.targetObject.Get() == target; },
      complete);
}

int TweenManager::KillTarget(const Component* target, bool complete) {
  if (!target) return 0;
  return KillMatching(
      [target](const Node& n) { return n.targetKind == TargetKind::Component && n.targetComponent.Get() == target; },
      complete);
}

namespace {
// The empty check keeps an empty id from selecting the tweens that have none. The lambda holds
// only a view, so it must not outlive the call it is made for.
auto ById(std::string_view id) {
  return [id](const tween_internal::TweenNode& n) { return !id.empty() && n.stringId == id; };
}
auto ById(int id) {
  // The flag makes 0 usable as an id, apart from tweens that never got one.
  return [id](const tween_internal::TweenNode& n) { return n.hasIntId && n.intId == id; };
}
}  // namespace

// Looks at top-level nodes only, unlike KillTarget: a tween with this id inside a sequence plays
// on.
int TweenManager::KillById(std::string_view id, bool complete) {
  return ForEachTop(ById(id), [&](Node& n) { KillNode(n, complete); });
}
int TweenManager::KillById(int id, bool complete) {
  return ForEachTop(ById(id), [&](Node& n) { KillNode(n, complete); });
}
int TweenManager::KillAll(bool complete) {
  return ForEachTop([](const Node&) { return true; }, [&](Node& n) { KillNode(n, complete); });
}
int TweenManager::Restart(std::string_view id) {
  return ForEachTop(ById(id), [&](Node& n) { RestartNode(n, true); });
}
int TweenManager::Restart(int id) {
  return ForEachTop(ById(id), [&](Node& n) { RestartNode(n, true); });
}
int TweenManager::Play(std::string_view id) {
  return ForEachTop(ById(id), [](Node& n) { n.paused = false; });
}
int TweenManager::Play(int id) {
  return ForEachTop(ById(id), [](Node& n) { n.paused = false; });
}
int TweenManager::Pause(std::string_view id) {
  return ForEachTop(ById(id), [](Node& n) { n.paused = true; });
}
int TweenManager::Pause(int id) {
  return ForEachTop(ById(id), [](Node& n) { n.paused = true; });
}

// Counts top-level nodes, so a sequence is one however much it holds; paused and kept finished
// ones are included. The target is tested too, since one that died after the last Update has not
// been marked yet.
int TweenManager::LiveCount() const {
  int count = 0;
  for (uint32_t index : active_) {
    const Node& n = *nodes_[index];
    if (n.alive && n.parent == kNone && TargetAlive(n)) ++count;
  }
  return count;
}

}  // namespace yoink
