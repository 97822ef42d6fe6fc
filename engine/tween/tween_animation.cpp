/*
 * Turns the authored fields into a running tween and keeps the handle to it. Start, Play and
 * Restart create the tween through Build when there is none; the other controls pass straight to
 * the handle. Build reads the fields and the target's present value at that moment, so editing a
 * field later does not change a tween that already exists.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/color_target.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace yoink {

// These strings are the keys that scene and level files use for fields, and the names by which
// buttons call methods. Renaming one breaks the files that mention it.
void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
  t.Field("id", &TweenAnimation::id)
      .Field("animationType", &TweenAnimation::animationType)
      .Field("target", &TweenAnimation::target)
      .Field("endValue", &TweenAnimation::endValue)
      .Field("endFloat", &TweenAnimation::endFloat)
      .Field("endColor", &TweenAnimation::endColor)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("isRelative", &TweenAnimation::isRelative)
      .Field("isFrom", &TweenAnimation::isFrom)
      .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("autoKill", &TweenAnimation::autoKill)
      .Field("vibrato", &TweenAnimation::vibrato)
      .Field("elasticity", &TweenAnimation::elasticity)
      .Field("randomness", &TweenAnimation::randomness)
      .Method("Play", &TweenAnimation::Play)
      .Method("Pause", &TweenAnimation::Pause)
      .Method("Restart", &TweenAnimation::Restart)
      .Method("Complete", &TweenAnimation::Complete)
      .Method("Kill", &TweenAnimation::Kill);
}

void TweenAnimation::Start() {
  if (tween_) return;  // already made by an early Play or Restart
  tween_ = Build();
  // Build does not look at autoPlay, so the pause has to come after it.
  if (!autoPlay) tween_.Pause();
}

// The tween's node belongs to the manager and would outlive this component's handle. Kill does
// nothing when the handle no longer resolves, so a tween that is already gone needs no check.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Play() {
  if (tween_)
    tween_.Play();
  else
    tween_ = Build();
}

void TweenAnimation::Pause() { tween_.Pause(); }

// A rebuilt tween begins at its start anyway and needs no rewind. With isFrom, though, rebuilding
// reads the target's value again, so the end value may differ from the previous run's.
void TweenAnimation::Restart() {
  if (tween_)
    tween_.Restart();
  else
    tween_ = Build();
}

void TweenAnimation::Complete() { tween_.Complete(); }
void TweenAnimation::Kill() { tween_.Kill(); }

int TweenAnimation::RestartById(GameObject& host, std::string_view animationId) {
  // An empty id is the default, so matching it would restart the host's unnamed animations
  // together.
  if (animationId.empty()) return 0;
  int count = 0;
  for (TweenAnimation* a : host.GetComponents<TweenAnimation>())
    if (a->id == animationId) {
      a->Restart();
      // Counts matching components, even one whose Build found no colour to tween.
      ++count;
    }
  return count;
}

namespace {
// Takes the first match in component order, skipping those about to be destroyed. It returns the
// Component rather than the ColorTarget because the manager's Fade and Color calls are given the
// component.
Component* FirstColorTarget(const GameObject& obj) {
  for (const auto& c : obj.Components())
    if (!c->IsDestroyPending() && dynamic_cast<ColorTarget*>(c.get())) return c.get();
  return nullptr;
}
}  // namespace

TweenHandle TweenAnimation::Build() {
  TweenManager& tweens = GetEngine().Tweens();
  GameObject* obj = target ? target.Get() : &Object();
  Transform& t = obj->GetTransform();
  // From: the tween runs from the authored value to what the target has now.
  const bool relative = isRelative && !isFrom;
  // plain supplies the start value and pick the end value, and both must swap together for isFrom.
  // With x now 2 and endValue 3, isFrom runs from 3 to 2; adding isRelative runs from 5 to 2. The
  // offset is already in the start value there, which is why the relative flag is turned off for
  // isFrom.
  auto plain = [&](TweenHandle h, const glm::vec3& now) {
    return isFrom ? h.From(isRelative ? now + endValue : endValue) : h;
  };
  auto pick = [&](const glm::vec3& now) { return isFrom ? now : endValue; };

  TweenHandle h;
  switch (animationType) {
    case TweenAnimationType::Move: h = plain(tweens.Move(obj, pick(t.Position()), duration), t.Position()); break;
    case TweenAnimationType::LocalMove:
      h = plain(tweens.LocalMove(obj, pick(t.LocalPosition()), duration), t.LocalPosition());
      break;
    case TweenAnimationType::Scale: h = plain(tweens.Scale(obj, pick(t.LocalScale()), duration), t.LocalScale()); break;
    case TweenAnimationType::Rotate:
      h = plain(tweens.Rotate(obj, pick(t.EulerAngles()), duration), t.EulerAngles());
      break;
    case TweenAnimationType::LocalRotate:
      h = plain(tweens.LocalRotate(obj, pick(t.LocalEulerAngles()), duration), t.LocalEulerAngles());
      break;
    case TweenAnimationType::Fade:
    case TweenAnimationType::Color: {
      Component* c = FirstColorTarget(*obj);
      if (!c) {
        GetEngine().GetLog().Error("TweenAnimation on {}: {} has no colour to tween", Object().Name(), obj->Name());
        // The empty handle leaves nothing to control, and a later Play or Restart searches for a
        // colour target again.
        return {};
      }
      yoink::Color now = dynamic_cast<ColorTarget*>(c)->GetColor();
      if (animationType == TweenAnimationType::Fade) {
        h = tweens.Fade(c, isFrom ? now.a : endFloat, duration);
        // The returned handle can be dropped because From writes to the node that h also refers
        // to. With alpha now 0.25 and endFloat 0.5, a relative From fades from 0.75 to 0.25.
        if (isFrom) h.From(isRelative ? now.a + endFloat : endFloat);
      } else {
        h = tweens.Color(c, isFrom ? now : endColor, duration);
        if (isFrom) h.From(endColor);
      }
      break;
    }
    // For punches and shakes endValue is a strength, not a destination, so pick and plain are
    // bypassed and isFrom sets no start value.
    case TweenAnimationType::PunchPosition: h = tweens.PunchPosition(obj, endValue, duration, vibrato, elasticity); break;
    case TweenAnimationType::PunchScale: h = tweens.PunchScale(obj, endValue, duration, vibrato, elasticity); break;
    case TweenAnimationType::PunchRotation: h = tweens.PunchRotation(obj, endValue, duration, vibrato, elasticity); break;
    case TweenAnimationType::ShakePosition: h = tweens.ShakePosition(obj, endValue, duration, vibrato, randomness); break;
    case TweenAnimationType::ShakeScale: h = tweens.ShakeScale(obj, endValue, duration, vibrato, randomness); break;
    case TweenAnimationType::ShakeRotation: h = tweens.ShakeRotation(obj, endValue, duration, vibrato, randomness); break;
  }
  // The setters also tidy authored values: a negative delay becomes 0, a loop count of 0 becomes
  // 1, and a negative count becomes -1 for endless.
  return h.SetDelay(delay)
      .SetEase(ease)
      .SetLoops(loops, loopType)
      .SetRelative(relative)
      .SetAutoKill(autoKill)
      .SetUpdate(ignoreTimeScale)
      .SetId(id);
}

}  // namespace yoink
