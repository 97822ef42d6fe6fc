#pragma once
// SkeletonAnimation: plays named animations of a character built from bone
// objects (the children of its object, by path) and tints the whole character.
//
// One track, track 0. SetAnimation restarts the named animation from its start,
// looping or not; the bones it keys follow it every Update (scaled time times
// `timeScale`), bones keyed by the previous animation but not this one go back
// to the pose they had before any animation moved them. A non-looping animation
// that reaches its end holds its last pose and reports completion once; a
// looping one reports completion at each frame in which it passed a loop end.
//
// The colour (white, alpha from the `alpha` field) multiplies every bone's own
// colour: each ColorTarget component under the object (a nested skeleton counts
// as one, and tints its own bones). A bone's own colour is read the first time
// the skeleton tints it. Tweens fade the whole character through ColorTarget.

#include "engine/anim/skeleton_data.h"
#include "engine/core/color_target.h"
#include "engine/core/component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class SkeletonAnimation : public Component, public ColorTarget {
  YOINK_COMPONENT(SkeletonAnimation)
 public:
  // ---- reflected fields
  std::string skeletonData;       // resource path of the .anim.json file
  std::string startingAnimation;  // played when the skeleton wakes ("" none)
  bool loop = false;              // whether the starting animation loops
  float timeScale = 1.0f;         // speed of this skeleton (negative counts as 0)
  float alpha = 1.0f;             // the whole character's alpha

  static void Describe(TypeBuilder<SkeletonAnimation>& t);

  // Plays `name` on `track` from its start. Only track 0 exists; another track,
  // or a name the data lacks, logs an error (naming the name and the file) and
  // changes nothing. An empty name changes nothing either. Returns whether the
  // animation started. Legal before the object first wakes.
  bool SetAnimation(int track, std::string_view name, bool loops);
  // Same on track 0 with the `loop` flag (for scenes and invokes by name).
  void PlayAnimation(std::string name);
  // Stops animating; bones keep their current pose.
  void ClearTrack();

  const std::string& AnimationName() const { return current_ ? current_->name : empty_; }
  // The skeleton's loop flag (the starting animation's); the animation that plays
  // keeps the loop it was started with.
  bool Loop() const { return loop; }
  void SetLoop(bool l) { loop = l; }
  bool CurrentLoops() const { return currentLoops_; }
  // Seconds into the current animation (wrapped when it loops).
  float TrackTime() const { return static_cast<float>(time_); }
  bool IsComplete() const { return done_; }
  const SkeletonData* Data() const;

  // Called with the skeleton and the animation's name when it completes (see above).
  using CompleteListener = std::function<void(SkeletonAnimation&, const std::string& animation)>;
  int AddCompleteListener(CompleteListener f);
  void RemoveCompleteListener(int id);

  // ColorTarget: the whole character's colour.
  yoink::Color GetColor() const override { return {tint_.r, tint_.g, tint_.b, alpha}; }
  void SetColor(const yoink::Color& c) override;

  void Awake() override;
  void Update() override;

 private:
  struct Setup {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    std::string sprite;
    bool hasSprite = false;
  };
  struct Binding {
    const BoneTimelines* timelines = nullptr;
    Ref<GameObject> bone;
    Setup setup;
    std::string lastSprite;
  };
  struct Tinted {
    Ref<Component> target;
    yoink::Color own;
  };

  bool EnsureData() const;
  void Bind(const AnimationClip& clip);
  void RestoreSetup();
  void ApplyPose();
  void ApplyColor();
  void TintTree(GameObject& o, bool isRoot);
  void FireComplete();

  mutable std::shared_ptr<const SkeletonData> data_;
  mutable std::string loadedPath_;
  mutable bool loadFailed_ = false;
  const AnimationClip* current_ = nullptr;
  bool currentLoops_ = false;
  bool done_ = false;
  double time_ = 0;
  std::vector<Binding> bindings_;
  std::vector<std::string> warnedBones_;
  yoink::Color tint_ = yoink::Color::White();
  std::vector<Tinted> tinted_;
  std::vector<std::pair<int, CompleteListener>> listeners_;
  int nextListener_ = 1;
  static inline const std::string empty_;
};

}  // namespace yoink
