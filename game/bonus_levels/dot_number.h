#pragma once
// DotNumber: the number label of a bonus-level dot, drawn in the level with one
// picture per digit (`digits[n]` shows n). Its colour is the sprite renderer's
// on the same object.

#include "engine/core/component.h"
#include "engine/render/sprite.h"

#include <vector>

namespace yoink {

class SpriteRenderer;

class DotNumber : public Component {
  YOINK_COMPONENT(DotNumber)
 public:
  static void Describe(TypeBuilder<DotNumber>& t);

  std::vector<Sprite> digits;  // digits[n]: the picture of n
  int number = 0;

  // Shows `n`; a number without a picture logs an error naming the label and
  // keeps the old picture.
  void SetNumber(int n);
  SpriteRenderer* Renderer() const;

  void Start() override { SetNumber(number); }
};

}  // namespace yoink
