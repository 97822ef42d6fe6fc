#pragma once
// The tween system: creates tweens and sequences, steps them once per frame in
// the engine's tween phase (after routines, before LateUpdate), and kills them
// by handle, target or id. One lives in the engine: engine.Tweens().
//
// Timing. A tween's clock starts in the frame in which it is created: in that
// frame's tween phase it is stepped at elapsed 0 (its start value is applied once
// its delay has passed), and each later frame adds that frame's delta (scaled, or
// unscaled with SetUpdate(true)). It completes in the first tween phase in which
// elapsed >= delay + duration x loops (within a millionth of a loop, so frame
// deltas that add up to the duration with rounding still land on it), with exactly the end
// value set before OnComplete. So a 0 s tween completes in the tween phase of the
// frame that created it, never inside the creating call. A tween created during
// or after the tween phase (by a tween callback, in LateUpdate) starts in the next
// frame's tween phase, so a callback that keeps scheduling 0 s tweens runs once a
// frame rather than forever.
//
// Ownership. The manager owns every tween; handles are weak. Storage is pooled
// and reused, so a steady number of running tweens allocates nothing per frame.
// Tweens bound to an object or component (all transform and colour tweens, and
// any given SetTarget) die quietly when it is destroyed: no callback, no value set.
//
// Default easing is kDefaultEase (OutQuad); punch, shake and sequences default to
// Linear. Rotations take the short way round (at most 180 degrees per axis) unless
// relative: a relative rotation turns by exactly the amount given.

#include "engine/tween/tween_handle.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace yoink {

class Engine;
class ColorTarget;
namespace tween_internal {
struct TweenNode;
enum class Channel : uint8_t;
enum class Shape : uint8_t;
// Values travel as vec4; T is float, glm::vec2, glm::vec3 or Color.
template <typename T>
struct Packing;
}  // namespace tween_internal

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // ---- any value through a getter and a setter. T (float, glm::vec2, glm::vec3
  // or Color) is the type of `endValue`; the getter returns a T and the setter
  // takes one. The getter is read when the tween starts. Nothing is bound: use
  // SetTarget when the value belongs to an object.
  template <typename T, typename Getter, typename Setter>
  TweenHandle To(Getter getter, Setter setter, const T& endValue, float duration);
  // A float from `from` to `to`, handed to `onUpdate` (may be empty) at each step.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);

  // ---- transforms; the object is the target. A null object gives an empty handle.
  TweenHandle Move(GameObject* obj, const glm::vec3& worldPosition, float duration);
  TweenHandle LocalMove(GameObject* obj, const glm::vec3& localPosition, float duration);
  TweenHandle LocalMoveX(GameObject* obj, float x, float duration);
  TweenHandle LocalMoveY(GameObject* obj, float y, float duration);
  TweenHandle LocalMoveZ(GameObject* obj, float z, float duration);
  TweenHandle Scale(GameObject* obj, const glm::vec3& localScale, float duration);
  TweenHandle Scale(GameObject* obj, float uniformScale, float duration);
  TweenHandle Rotate(GameObject* obj, const glm::vec3& worldEulerDegrees, float duration);
  TweenHandle LocalRotate(GameObject* obj, const glm::vec3& localEulerDegrees, float duration);

  // ---- colours of a component that is a ColorTarget (sprite, image, text, canvas
  // group); the component is the target. Anything else logs an error and gives an
  // empty handle.
  TweenHandle Color(Component* target, const yoink::Color& endColor, float duration);
  TweenHandle Fade(Component* target, float endAlpha, float duration);

  // ---- punch: swings `vibrato` times around the start along `punch`, each swing
  // smaller, and ends exactly on the start. `elasticity` (0..1) is how far the
  // swings go back past the start, as a share of the forward swing. Local values.
  TweenHandle PunchPosition(GameObject* obj, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  TweenHandle PunchScale(GameObject* obj, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  TweenHandle PunchRotation(GameObject* obj, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

  // ---- shake: `vibrato` random offsets of up to `strength` per axis, each turning
  // from the last by 180 degrees +- `randomness` (0..180), fading out unless told
  // not to, then exactly back to the start. The offsets are drawn from the engine's
  // seeded Random when the tween is created, so runs repeat. Local values.
  TweenHandle ShakePosition(GameObject* obj, const glm::vec3& strength, float duration, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
  TweenHandle ShakeScale(GameObject* obj, const glm::vec3& strength, float duration, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
  TweenHandle ShakeRotation(GameObject* obj, const glm::vec3& strengthDegrees, float duration, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

  // ---- an empty sequence to fill (see SequenceHandle).
  SequenceHandle Sequence();

  // ---- control of many. Each returns how many tweens it touched. Tweens inside
  // sequences are matched by target (and stopped quietly) but not by id.
  // Exactly this object or component: a Fade bound to an object's sprite is not
  // killed by KillTarget(object).
  int KillTarget(const GameObject* target, bool complete = false);
  int KillTarget(const Component* target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillById(int id, bool complete = false);
  int KillAll(bool complete = false);
  // By id, tweens created by code and by TweenAnimation components alike; finished
  // tweens kept alive (SetAutoKill(false)) restart too. An empty id matches nothing.
  int Restart(std::string_view id);
  int Restart(int id);
  int Play(std::string_view id);
  int Play(int id);
  int Pause(std::string_view id);
  int Pause(int id);
  // Live tweens and sequences, not counting the tweens inside sequences.
  int LiveCount() const;

  // Steps every tween: the engine's tween phase. Not for game code.
  void Update(float deltaTime, float unscaledDeltaTime);

  Engine& GetEngine() const { return engine_; }

 private:
  using Node = tween_internal::TweenNode;
  template <typename Self>
  friend class TweenControl;
  friend class TweenHandle;
  friend class SequenceHandle;

  // ---- slots
  Node* Find(uint32_t index, uint32_t generation) const;
  Node& NodeAt(uint32_t index) const { return *nodes_[index]; }
  bool CheckObject(const GameObject* obj, const char* what) const;
  std::pair<uint32_t, Node*> Allocate();
  void Free(uint32_t index);
  void Collect();
  TweenHandle Create(tween_internal::Channel channel, tween_internal::Shape shape, GameObject* bindObject, const glm::vec4& endSetting, float duration);
  TweenHandle CreateCustom(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                           const glm::vec4& endValue, float duration);
  TweenHandle CreateColor(Component* target, tween_internal::Channel channel, const glm::vec4& end, float duration, const char* what);
  TweenHandle CreatePunch(GameObject* obj, tween_internal::Channel channel, const glm::vec3& punch, float duration,
                          int vibrato, float elasticity, const char* what);
  TweenHandle CreateShake(GameObject* obj, tween_internal::Channel channel, const glm::vec3& strength, float duration, int vibrato,
                          float randomness, bool fadeOut);

  // ---- stepping
  bool TargetAlive(const Node& n) const;
  void Advance(Node& n, double time);
  void AdvancePlain(Node& n, double time);
  void AdvanceSequence(Node& s, double time);
  bool FinishSequenceLoop(Node& s);
  bool MoveSequence(Node& s, double position);
  void Rewind(Node& n);
  void RewindChildren(Node& s);
  void Lock(Node& s);
  double LoopDuration(const Node& n) const;
  double Span(const Node& n) const;
  double CurrentDuration(const Node& s) const;
  glm::vec4 ValueAt(const Node& n, int loop, float fraction) const;
  glm::vec4 Read(const Node& n) const;
  void Apply(Node& n, const glm::vec4& v);
  void Capture(Node& n);
  // Calls a callback; false when it killed, restarted or completed its tween.
  bool Fire(Node& n, std::function<void()> Node::*slot);
  bool FireItem(Node& s, size_t item);
  void Call(const std::function<void()>& f);

  // ---- control
  void RestartNode(Node& n, bool includeDelay);
  void CompleteNode(Node& n);
  void KillNode(Node& n, bool complete);
  void MarkDead(Node& n);
  bool Editable(const Node& s, const char* what) const;
  bool AddToSequence(uint32_t seqIndex, double start, const TweenHandle& tween, const char* what);
  template <typename Match, typename Act>
  int ForEachTop(Match match, Act act);
  template <typename Match>
  int KillMatching(const Match& match, bool complete);
  template <typename Match>
  int KillNestedMatching(Node& s, const Match& match);

  Engine& engine_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // top-level nodes, in creation order; holes dropped after each phase
  bool collectPending_ = false;   // something died or joined a sequence since the last phase
  std::vector<uint32_t> dying_;   // scratch for Collect
};

// ---- templates

namespace tween_internal {
template <>
struct Packing<float> {
  static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct Packing<glm::vec2> {
  static glm::vec4 Pack(const glm::vec2& v) { return {v.x, v.y, 0, 0}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct Packing<glm::vec3> {
  static glm::vec4 Pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct Packing<Color> {
  static glm::vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static Color Unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
}  // namespace tween_internal

template <typename T, typename Getter, typename Setter>
TweenHandle TweenManager::To(Getter getter, Setter setter, const T& endValue, float duration) {
  using P = tween_internal::Packing<std::remove_cv_t<T>>;
  return CreateCustom([g = std::move(getter)]() { return P::Pack(g()); },
                      [s = std::move(setter)](const glm::vec4& v) { s(P::Unpack(v)); }, P::Pack(endValue), duration);
}

}  // namespace yoink
