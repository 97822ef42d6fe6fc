#pragma once
// Button: a clickable widget. A click (press and release on it, with no drag in
// between) fires onClick when the button is interactable: its own switch and
// every canvas group above it. With the ColorTint transition it tints its target
// graphic (by default the Graphic on its own object) by state:
//   disabled (not interactable) > pressed (held, pointer on it) > selected (the
//   last button pressed, until the next press elsewhere) > highlighted (pointer
//   over it) > normal,
// fading to each state's colour (times colorMultiplier) over fadeDuration
// seconds of real time; enabling the button snaps to its state.
//
// JSON: "colors": { "normalColor": "#FFFFFF", "highlightedColor": ..., "pressedColor": ...,
//                   "selectedColor": ..., "disabledColor": ..., "colorMultiplier": 1,
//                   "fadeDuration": 0.1 } (keys left out keep their defaults).

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace yoink {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

template <>
struct FieldCodec<ColorBlock> {
  static constexpr const char* kName = "colorBlock";
  static void Read(ColorBlock& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const ColorBlock& v, FieldWriter& w);
  static void Copy(const ColorBlock& s, ColorBlock& d, const CloneMap&) { d = s; }
  static std::string Text(const ColorBlock& v);
};

enum class ButtonTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

}  // namespace yoink

YOINK_ENUM(yoink::ButtonTransition, "None", "ColorTint");
YOINK_ENUM(yoink::SelectionState, "Normal", "Highlighted", "Pressed", "Selected", "Disabled");

namespace yoink {

class Button : public Component, public PointerHandler {
  YOINK_COMPONENT(Button)
 public:
  static void Describe(TypeBuilder<Button>& t);

  UiEvent onClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Its own switch, every canvas group above, and the component enabled on an active object.
  bool IsInteractable() const;

  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  ButtonTransition Transition() const { return transition_; }
  void SetTransition(ButtonTransition t);
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  SelectionState State() const { return state_; }
  // Re-evaluates the state; `instant` snaps the tint instead of fading.
  void RefreshState(bool instant);
  // Fires onClick as a player's click would (if interactable). For scripts' `call`.
  void Click();

  // ---- pointer
  bool WantsClicks() const override { return true; }
  void OnPointerEnter(const PointerData&) override;
  void OnPointerExit(const PointerData&) override;
  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnPointerClick(const PointerData&) override;

  // Advances the tint fade by `dt` real seconds; false when it is over.
  bool StepFade(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  SelectionState Evaluate() const;
  Color StateColor(SelectionState s) const;
  void ApplyTint(Color c, bool instant);

  bool interactable_ = true;
  ButtonTransition transition_ = ButtonTransition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;

  SelectionState state_ = SelectionState::Normal;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  bool fading_ = false;
};

}  // namespace yoink
