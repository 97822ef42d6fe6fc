#pragma once
// What a skeleton needs from the sprite drawn on a bone: swapping the picture
// by name when an animation's sprite keys say so. A sprite-drawing component
// implements it (beside ColorTarget, which the skeleton uses for its alpha);
// a bone whose first such component is missing simply keeps its picture.

#include <string>

namespace yoink {

class BoneSprite {
 public:
  virtual ~BoneSprite() = default;
  virtual std::string BoneSpriteName() const = 0;
  virtual void SetBoneSpriteName(const std::string& name) = 0;
};

}  // namespace yoink
