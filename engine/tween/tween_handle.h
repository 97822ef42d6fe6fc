#pragma once
// Handles to tweens and sequences run by the TweenManager.
//
//   engine.Tweens().Move(door, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { Open(); });
//
// A handle is a manager pointer and a generation-checked slot id, cheap to copy
// and safe to keep anywhere: it tests false once its tween is dead (killed,
// finished with auto-kill, or its target destroyed), and every call on a dead or
// empty handle does nothing. The manager owns the tween; a handle never keeps
// one alive.
//
// Settings (SetDelay, SetEase, SetLoops, SetRelative, From, SetUpdate, SetAutoKill)
// are read when the tween starts, so set them in the creating frame, and set a
// tween's delay and loops before adding it to a sequence. Callbacks may be set at
// any time; every callback may create, kill, restart or complete tweens,
// including the one that is calling it.
//
// A tween inside a sequence is driven by the sequence: Pause, Play, Restart and
// Complete on it are ignored (control the sequence), Kill stops it quietly while
// the rest of the sequence plays on.

#include "engine/core/color.h"
#include "engine/tween/ease.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace yoink {

class Component;
class GameObject;
class TweenManager;
class TweenHandle;
class SequenceHandle;
namespace tween_internal {
struct TweenNode;
}

// What tweens and sequences have in common. `Self` is the handle type that
// setters return, so chains keep their type.
template <typename Self>
class TweenControl {
 public:
  // ---- state
  explicit operator bool() const { return IsActive(); }
  // Alive: not killed, not auto-killed after finishing, its target not destroyed.
  bool IsActive() const;
  // Alive, not paused and not finished.
  bool IsPlaying() const;
  // Finished its last loop (only seen on tweens kept alive with SetAutoKill(false)).
  bool IsComplete() const;
  // Seconds played after the delay; within the current loop unless `includeLoops`.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity for endless loops); no delay.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // ---- settings
  Self SetDelay(float seconds) const;
  Self SetEase(Ease ease) const;
  // `count` loops in all (1: play once); -1 (or any negative count) loops forever.
  Self SetLoops(int count, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value.
  Self SetRelative(bool relative = true) const;
  // Kept alive after finishing (so it can be restarted) unless true, the default.
  Self SetAutoKill(bool autoKill) const;
  // Runs on unscaled time: keeps playing while the game is paused (timeScale 0).
  Self SetUpdate(bool unscaled) const;
  Self SetId(std::string id) const;
  Self SetId(int id) const;
  // Binds the tween to an object or component: it dies quietly when that is
  // destroyed, and KillTarget(it) kills it. Transform and colour tweens are bound
  // to what they animate already.
  Self SetTarget(GameObject* target) const;
  Self SetTarget(Component* target) const;

  // ---- callbacks, on the main thread in the tween phase (or inside Complete)
  Self OnStart(std::function<void()> f) const;         // after the delay, once per play
  Self OnUpdate(std::function<void()> f) const;        // after each step that set a value
  Self OnStepComplete(std::function<void()> f) const;  // at the end of every loop
  Self OnComplete(std::function<void()> f) const;      // after the end value of the last loop is set

  // ---- control
  void Pause() const;
  void Play() const;
  // Rewinds to the start value now and plays again from the beginning, like a new
  // tween: at elapsed 0 in the next tween phase (this frame's, if still to come).
  // Works on finished tweens that were kept alive.
  void Restart(bool includeDelay = true) const;
  // Jumps to the end of the last loop now, firing the callbacks on the way
  // (sequences fire the callbacks they skip). Ignored for endless loops.
  void Complete() const;
  // Stops the tween; with `complete`, completes it first. No OnComplete otherwise.
  void Kill(bool complete = false) const;

  friend bool operator==(const TweenControl&, const TweenControl&) = default;

 protected:
  TweenControl() = default;
  TweenControl(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  Self Me() const { return static_cast<const Self&>(*this); }
  // The tween, or null when the handle is empty or the tween dead.
  tween_internal::TweenNode* Resolve() const;

  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;

  friend class TweenManager;
  friend class SequenceHandle;
};

// A single tween of a value.
class TweenHandle : public TweenControl<TweenHandle> {
 public:
  TweenHandle() = default;

  // Starts from this value instead of the current one (applied in the tween's
  // first tween phase, even while it waits out its delay, so a pop-in stays hidden).
  // Use the type the tween animates.
  TweenHandle From(float value) const;
  TweenHandle From(const glm::vec2& value) const;
  TweenHandle From(const glm::vec3& value) const;
  TweenHandle From(const Color& value) const;

 private:
  friend class TweenManager;
  friend class SequenceHandle;
  TweenHandle(TweenManager* m, uint32_t index, uint32_t generation) : TweenControl(m, index, generation) {}
};

// A timeline of tweens, intervals and callbacks. The sequence owns the tweens
// added to it; its duration is the end of its last item (a tween's span includes
// its own delay and loops; endless loops inside a sequence play once). Items can
// be added until the sequence first plays; a tween can join one sequence only,
// and only before it has started on its own. Items that start at the same time
// play in the order they were added. Restart and Incremental loops both replay
// the timeline from its start; Yoyo plays every other loop backwards, passing
// its callbacks again. Sequences default to Linear easing of their timeline.
class SequenceHandle : public TweenControl<SequenceHandle> {
 public:
  SequenceHandle() = default;
  operator TweenHandle() const { return TweenHandle(manager_, index_, generation_); }  // NOLINT: a sequence is a tween

  // At the end of the sequence.
  SequenceHandle Append(const TweenHandle& tween) const;
  // At the start of the item added before it (tween, interval or callback).
  SequenceHandle Join(const TweenHandle& tween) const;
  // At `atTime` seconds from the start of the sequence.
  SequenceHandle Insert(float atTime, const TweenHandle& tween) const;
  SequenceHandle AppendInterval(float seconds) const;
  // Moves everything already added `seconds` later.
  SequenceHandle PrependInterval(float seconds) const;
  SequenceHandle AppendCallback(std::function<void()> f) const;
  SequenceHandle InsertCallback(float atTime, std::function<void()> f) const;

 private:
  friend class TweenManager;
  SequenceHandle(TweenManager* m, uint32_t index, uint32_t generation) : TweenControl(m, index, generation) {}
};

extern template class TweenControl<TweenHandle>;
extern template class TweenControl<SequenceHandle>;

}  // namespace yoink
