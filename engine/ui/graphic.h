#pragma once
// Graphic: the base of UI widgets that draw something (images, texts). It has a
// colour (tweens fade it through ColorTarget), a tint that a button's colour
// transition sets (drawn colour = colour x tint x the canvas groups' alpha), and
// says whether the pointer can hit it (raycastTarget).

#include "engine/core/color_target.h"
#include "engine/core/component.h"

namespace yoink {

class RectTransform;

class Graphic : public Component, public ColorTarget {
  YOINK_COMPONENT(Graphic)
 public:
  static void Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
  }

  Color GetColor() const override { return color_; }
  void SetColor(const Color& c) override { color_ = c; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // Set by a button's colour transition; not saved.
  Color Tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  // The object's RectTransform, or null when it has none (then nothing is drawn).
  RectTransform* Rect() const;

  // Kinds the drawing pass tells apart.
  enum class Kind { Image, Text };
  virtual Kind GraphicKind() const = 0;

 protected:
  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  Color tint_ = Color::White();
  mutable Ref<RectTransform> rect_;
};

}  // namespace yoink
