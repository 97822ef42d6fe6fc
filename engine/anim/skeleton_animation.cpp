/*
 * Moves the bones under an object along a clip's keyed timelines and multiplies one colour into
 * the components drawn there. SetAnimation finds the clip in data that EnsureData loads on demand,
 * puts back what the previous clip keyed, and binds the new timelines to bone objects. Update then
 * advances the time, poses the bound bones and tells the listeners about a completion. Bindings
 * and the current clip point into the loaded data, which must outlive them.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/anim/bone_sprite.h"
#include "engine/core/engine.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

void SkeletonAnimation::Describe(TypeBuilder<SkeletonAnimation>& t) {
  t.Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("startingAnimation", &SkeletonAnimation::startingAnimation)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("alpha", &SkeletonAnimation::alpha)
      .Method("PlayAnimation", &SkeletonAnimation::PlayAnimation)
      .Method("ClearTrack", &SkeletonAnimation::ClearTrack);
}

// Loads on the first call after skeletonData changes and remembers the path even when loading
// fails. A bad file is therefore logged once, and later calls return false until the field names
// another path.
bool SkeletonAnimation::EnsureData() const {
  if (skeletonData != loadedPath_) {
    loadedPath_ = skeletonData;
    data_.reset();
    loadFailed_ = false;
    if (skeletonData.empty()) return false;
    try {
      data_ = LoadSkeletonData(GetEngine().GetResources().ContentDir(), skeletonData);
    } catch (const LoadError& e) {
      loadFailed_ = true;
      GetEngine().GetLog().Error("anim: skeleton on \"{}\": {}", Object().Name(), e.what());
    }
  }
  return data_ != nullptr;
}

const SkeletonData* SkeletonAnimation::Data() const {
  EnsureData();
  return data_.get();
}

void SkeletonAnimation::Awake() {
  if (GetColor() != yoink::Color::White()) ApplyColor();
  if (!EnsureData() || startingAnimation.empty()) return;
  SetAnimation(0, startingAnimation, loop);
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loops) {
  Log& log = GetEngine().GetLog();
  if (track != 0) {
    log.Error("anim: skeleton on \"{}\": track {} is not supported (only track 0); \"{}\" not played", Object().Name(),
              track, name);
    return false;
  }
  if (name.empty()) return false;
  if (!EnsureData()) {
    log.Error("anim: skeleton on \"{}\" has no animation data{}; \"{}\" not played", Object().Name(),
              skeletonData.empty() ? " (skeletonData is empty)" : " (its file failed to load)", name);
    return false;
  }
  const AnimationClip* clip = data_->Find(name);
  if (!clip) {
    log.Error("anim: {}: no animation \"{}\" for the skeleton on \"{}\" (it has: {})", data_->file, name, Object().Name(),
              data_->Names());
    return false;
  }
  // Must run before Bind, which records the current pose as the one to return to. If the old clip
  // had raised a bone from y 0 to y 5, binding first would store 5 as its resting height.
  RestoreSetup();
  current_ = clip;
  currentLoops_ = loops;
  done_ = false;
  time_ = 0;
  Bind(*clip);
  ApplyPose();  // the first frame already shows the new pose
  return true;
}

void SkeletonAnimation::PlayAnimation(std::string name) { SetAnimation(0, name, loop); }

void SkeletonAnimation::ClearTrack() {
  current_ = nullptr;
  // Dropping the bindings without RestoreSetup leaves the bones where they are; the next Bind
  // takes that pose as the one to return to.
  bindings_.clear();
  done_ = false;
  time_ = 0;
}

void SkeletonAnimation::Bind(const AnimationClip& clip) {
  bindings_.clear();
  for (const BoneTimelines& tl : clip.bones) {
    Transform* t = tl.bone == "." ? &GetTransform() : GetTransform().Find(tl.bone);
    if (!t) {
      if (std::find(warnedBones_.begin(), warnedBones_.end(), tl.bone) == warnedBones_.end()) {
        warnedBones_.push_back(tl.bone);
        GetEngine().GetLog().Warning("anim: {}: animation \"{}\": no bone \"{}\" under \"{}\"; its keys are ignored",
                                     data_->file, clip.name, tl.bone, Object().Name());
      }
      continue;
    }
    Binding b;
    b.timelines = &tl;
    b.bone = &t->Owner();
    b.setup.position = t->LocalPosition();
    b.setup.rotation = t->LocalRotation();
    b.setup.scale = t->LocalScale();
    if (!tl.sprite.empty()) {
      if (auto* s = t->Owner().GetComponent<BoneSprite>()) {
        b.setup.sprite = s->BoneSpriteName();
        b.setup.hasSprite = true;
      }
    }
    bindings_.push_back(std::move(b));
  }
}

void SkeletonAnimation::RestoreSetup() {
  // Only what the animation keyed: the game may move a character's root itself.
  for (const Binding& b : bindings_) {
    GameObject* o = b.bone.Get();
    if (!o) continue;
    Transform& t = o->GetTransform();
    if (!b.timelines->position.empty()) t.SetLocalPosition(b.setup.position);
    if (!b.timelines->rotation.empty()) t.SetLocalRotation(b.setup.rotation);
    if (!b.timelines->scale.empty()) t.SetLocalScale(b.setup.scale);
    if (b.setup.hasSprite)
      if (auto* s = o->GetComponent<BoneSprite>()) s->SetBoneSpriteName(b.setup.sprite);
  }
  bindings_.clear();
}

void SkeletonAnimation::ApplyPose() {
  float t = static_cast<float>(time_);
  for (Binding& b : bindings_) {
    GameObject* o = b.bone.Get();
    if (!o) continue;
    Transform& tr = o->GetTransform();
    const BoneTimelines& tl = *b.timelines;
    if (!tl.position.empty()) {
      glm::vec2 p = SampleVec2(tl.position, t);
      tr.SetLocalPosition({p.x, p.y, tr.LocalPosition().z});
    }
    if (!tl.rotation.empty())
      tr.SetLocalRotation(glm::angleAxis(glm::radians(SampleFloat(tl.rotation, t)), glm::vec3(0, 0, 1)));
    if (!tl.scale.empty()) {
      glm::vec2 s = SampleVec2(tl.scale, t);
      tr.SetLocalScale({s.x, s.y, tr.LocalScale().z});
    }
    if (!tl.sprite.empty()) {
      const std::string& name = SampleSprite(tl.sprite, t);
      // The component is called only when the sampled name differs from the last one set here, not
      // on each frame between two keys.
      if (name != b.lastSprite) {
        b.lastSprite = name;
        if (auto* s = o->GetComponent<BoneSprite>()) s->SetBoneSpriteName(name);
      }
    }
  }
}

void SkeletonAnimation::Update() {
  if (!current_ || done_) return;
  double dt = static_cast<double>(GetEngine().GetTime().deltaTime) * std::max(0.0f, timeScale);
  if (dt <= 0) return;
  time_ += dt;
  double duration = current_->duration;
  bool completed = false;
  // One step may pass several loop ends, but they count as a single completion: with a duration of
  // 1 and a time of 2.3, two whole loops come off and 0.3 remains. The epsilon lets a time that
  // rounding left just short of the end count as reached; the subtraction can then dip below zero,
  // hence the clamp. A looping clip of zero length never completes.
  if (time_ + kTimeEpsilon >= duration) {
    if (currentLoops_ && duration > 0) {
      time_ -= duration * std::floor((time_ + kTimeEpsilon) / duration);
      time_ = std::max(0.0, time_);
      completed = true;
    } else if (!currentLoops_) {
      time_ = duration;
      done_ = true;
      completed = true;
    }
  }
  ApplyPose();
  // Fires last, after the time, done_ and the pose are settled, so this step cannot overwrite an
  // animation that a listener starts.
  if (completed) FireComplete();
}

void SkeletonAnimation::FireComplete() {
  // Copied because a listener may change current_ while later ones still need the name. With the
  // list copied too, a listener removed during the pass is still called in it.
  std::string name = current_->name;
  auto listeners = listeners_;  // a listener may add, remove or set another animation
  for (auto& [id, f] : listeners)
    if (f) f(*this, name);
}

int SkeletonAnimation::AddCompleteListener(CompleteListener f) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(f));
  return id;
}

void SkeletonAnimation::RemoveCompleteListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SkeletonAnimation::SetColor(const yoink::Color& c) {
  tint_ = {c.r, c.g, c.b, 1.0f};
  alpha = c.a;
  ApplyColor();
}

void SkeletonAnimation::ApplyColor() {
  std::erase_if(tinted_, [](const Tinted& t) { return !t.target; });
  TintTree(Object(), true);
}

// Multiplies from the remembered own colour, not from the colour shown now, so repeated tints do
// not pile up: an own alpha of 0.8 under 0.5 gives 0.4, and a return to 1 gives 0.8 again.
void SkeletonAnimation::TintTree(GameObject& o, bool isRoot) {
  yoink::Color mine = GetColor();
  auto tint = [&](Component& c, ColorTarget& target) {
    auto it = std::find_if(tinted_.begin(), tinted_.end(), [&](const Tinted& t) { return t.target.Get() == &c; });
    if (it == tinted_.end()) it = tinted_.insert(tinted_.end(), Tinted{&c, target.GetColor()});
    const yoink::Color& own = it->own;
    target.SetColor({own.r * mine.r, own.g * mine.g, own.b * mine.b, own.a * mine.a});
  };
  // A nested skeleton takes the product as its colour and passes it on; walking below it here as
  // well would tint those bones twice.
  if (!isRoot)
    if (auto* nested = o.GetComponent<SkeletonAnimation>()) {
      tint(*nested, *nested);  // it carries the tint down to its own bones
      return;
    }
  for (const auto& c : o.Components()) {
    // This skeleton is a ColorTarget itself, and tinting it would call SetColor and start the walk
    // again without end.
    if (c.get() == this || c->IsDestroyPending()) continue;
    if (auto* target = dynamic_cast<ColorTarget*>(c.get())) tint(*c, *target);
  }
  for (Transform* child : o.GetTransform().Children()) TintTree(child->Owner(), false);
}

}  // namespace yoink
