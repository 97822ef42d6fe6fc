#pragma once
// CanvasGroup: fades and switches off a whole UI subtree at once. Its alpha
// multiplies into everything drawn below it; interactable false makes every
// button below it disabled (and drawn so); blocksRaycasts false lets the pointer
// pass through the subtree. Groups nest (alphas multiply, any false wins) up to a
// group with ignoreParentGroups. Tweens fade it through ColorTarget (alpha only).

#include "engine/core/color_target.h"
#include "engine/core/component.h"

namespace yoink {

class CanvasGroup : public Component, public ColorTarget {
  YOINK_COMPONENT(CanvasGroup)
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);

  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool Interactable() const { return interactable_; }
  // Buttons below redraw their state at once.
  void SetInteractable(bool on);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on);

  Color GetColor() const override { return {1, 1, 1, alpha_}; }
  void SetColor(const Color& c) override { alpha_ = c.a; }

  void OnEnable() override;
  void OnDisable() override;

  // Whether the groups above and on `obj` allow interaction and raycasts.
  static bool AllowsInteraction(const GameObject& obj);
  static bool AllowsRaycasts(const GameObject& obj);

 private:
  void RefreshButtons();

  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace yoink
