#pragma once
// A character's animations, loaded from content/<path>.anim.json.
//
// File format (all times in seconds, angles in degrees, positions and scales in
// the bone's local space):
//   { "animations": {
//       "idle": {
//         "duration": 1.2,                  // optional: the last key's time
//         "bones": {
//           ".":        { "scale":    [ {"time": 0, "value": [1, 1]} ] },   // the skeleton's own object
//           "body/arm": { "position": [ {"time": 0, "value": [0, 0]},
//                                       {"time": 0.6, "value": [0.2, 0.1], "curve": "smooth"} ],
//                         "rotation": [ {"time": 0, "value": 0}, {"time": 0.6, "value": -30} ],
//                         "sprite":   [ {"time": 0, "value": "arm_open"}, {"time": 0.4, "value": "arm_fist"} ] } } } } }
// Bones are named by their path of child names from the skeleton's object.
// Each key's "curve" says how the value travels to the next key: "linear"
// (default), "step" (holds until the next key) or "smooth" (eases in and out).
// Sprite keys always step. Rotation is interpolated as a plain number, so
// 0 -> 350 turns the long way round; write -10 for the short one. "scale" takes
// [x, y] or one number for both. Key times must increase and lie within the
// duration. Before its first key a timeline holds the first value, after its
// last key the last value.

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

enum class AnimCurve { Linear, Step, Smooth };

template <typename V>
struct AnimKey {
  float time = 0;
  V value{};
  AnimCurve curve = AnimCurve::Linear;
};

struct BoneTimelines {
  std::string bone;  // "." or "a/b/c"
  std::vector<AnimKey<glm::vec2>> position;
  std::vector<AnimKey<float>> rotation;
  std::vector<AnimKey<glm::vec2>> scale;
  std::vector<AnimKey<std::string>> sprite;
};

struct AnimationClip {
  std::string name;
  float duration = 0;
  std::vector<BoneTimelines> bones;
};

struct SkeletonData {
  std::string path;  // resource path
  std::string file;  // file it came from, for messages
  std::map<std::string, AnimationClip, std::less<>> animations;

  const AnimationClip* Find(std::string_view name) const;
  std::string Names() const;  // "idle, walk" for messages
};

// The value of a timeline at time t.
glm::vec2 SampleVec2(const std::vector<AnimKey<glm::vec2>>& keys, float t);
float SampleFloat(const std::vector<AnimKey<float>>& keys, float t);
const std::string& SampleSprite(const std::vector<AnimKey<std::string>>& keys, float t);

// Parses a document; `fileLabel` names it in errors, `path` is kept as its resource
// path. Throws LoadError reading "file: animations.idle.bones.arm.rotation[2].time: what is wrong".
std::shared_ptr<const SkeletonData> ParseSkeletonData(const std::string& text, const std::string& fileLabel,
                                                      std::string_view path = {});

// The data at resource path `path` under `contentDir`, cached per file and
// re-read when the file changes. Throws LoadError. Main thread only.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& contentDir, std::string_view path);

}  // namespace yoink
