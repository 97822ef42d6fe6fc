/*
 * Turns pointer events, selection and interactability into one button state and tints the target
 * graphic to match. The pointer handlers set two flags and call RefreshState, which picks the
 * state with Evaluate, its colour with StateColor, and hands that to ApplyTint. ApplyTint either
 * sets the tint at once or registers the button with the UiSystem, after which StepFade moves the
 * tint until it returns false. The colour block that supplies the colours and fade time is read
 * from and written to JSON here too.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace yoink {

using nlohmann::json;

void FieldCodec<ColorBlock>::Read(ColorBlock& v, const json& j, FieldReader& r) {
  if (!j.is_object()) detail::Expected("a colour block object", j);
  // Reads into a fresh block, so a key left out takes its default rather than the value already in
  // v, and an error part way leaves v untouched.
  ColorBlock b;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "normalColor") FieldCodec<Color>::Read(b.normalColor, value, r);
      else if (key == "highlightedColor") FieldCodec<Color>::Read(b.highlightedColor, value, r);
      else if (key == "pressedColor") FieldCodec<Color>::Read(b.pressedColor, value, r);
      else if (key == "selectedColor") FieldCodec<Color>::Read(b.selectedColor, value, r);
      else if (key == "disabledColor") FieldCodec<Color>::Read(b.disabledColor, value, r);
      else if (key == "colorMultiplier") b.colorMultiplier = detail::Number(value, "a number");
      else if (key == "fadeDuration") {
        b.fadeDuration = detail::Number(value, "a number");
        if (b.fadeDuration < 0) throw FieldError(fmt::format("a fade duration cannot be negative ({})", value.dump()));
      } else {
        throw FieldError(fmt::format(
            "unknown key \"{}\" (normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, "
            "colorMultiplier, fadeDuration)",
            key));
      }
    } catch (const FieldError& e) {
      // An unknown-key message already names the key; other errors get it as a prefix, as in
      // "fadeDuration: a fade duration cannot be negative (-1)".
      if (std::string_view(e.what()).starts_with("unknown key")) throw;
      throw FieldError(fmt::format("{}: {}", key, e.what()));
    }
  }
  v = b;
}

json FieldCodec<ColorBlock>::Write(const ColorBlock& v, FieldWriter&) {
  return {{"normalColor", v.normalColor.ToHex()},     {"highlightedColor", v.highlightedColor.ToHex()},
          {"pressedColor", v.pressedColor.ToHex()},   {"selectedColor", v.selectedColor.ToHex()},
          {"disabledColor", v.disabledColor.ToHex()}, {"colorMultiplier", v.colorMultiplier},
          {"fadeDuration", v.fadeDuration}};
}

std::string FieldCodec<ColorBlock>::Text(const ColorBlock& v) {
  return fmt::format("{{normal {}, highlighted {}, pressed {}, selected {}, disabled {}}}", v.normalColor.ToHex(),
                     v.highlightedColor.ToHex(), v.pressedColor.ToHex(), v.selectedColor.ToHex(), v.disabledColor.ToHex());
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable_)
      .Field("transition", &Button::transition_)
      .Field("colors", &Button::colors_)
      .Field("targetGraphic", &Button::targetGraphic_)
      .Field("onClick", &Button::onClick)
      .Method("Click", &Button::Click);
}

void Button::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  RefreshState(false);
}

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Button::SetColors(const ColorBlock& c) {
  colors_ = c;
  RefreshState(true);
}

void Button::SetTransition(ButtonTransition t) {
  transition_ = t;
  if (Graphic* g = TargetGraphic(); g && t == ButtonTransition::None) g->SetTint(Color::White());
  RefreshState(true);
}

// An explicitly set graphic wins; without one, the Graphic on the button's own object is used.
Graphic* Button::TargetGraphic() const {
  if (Graphic* g = targetGraphic_.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
  // The old graphic must be looked up before targetGraphic_ changes, as it may be the fallback
  // one. White removes the tint this button left on it.
  if (Graphic* old = TargetGraphic(); old && old != g) old->SetTint(Color::White());
  targetGraphic_ = g;
  RefreshState(true);
}

// The order of the tests is the priority: a button both selected and hovered shows as Selected. A
// press dragged off the button stops showing as Pressed, and shows again if the pointer returns
// before release.
SelectionState Button::Evaluate() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  auto* events = GetEngine().GetSystem<EventSystem>();
  if (events && events->CurrentSelected() == &Object()) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Button::StateColor(SelectionState s) const {
  Color c = colors_.normalColor;
  switch (s) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  // The multiplier scales alpha too, and each channel is capped at 1: with 2, a channel of 0.4
  // becomes 0.8 and one of 0.6 becomes 1.
  float m = colors_.colorMultiplier;
  return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
}

void Button::RefreshState(bool instant) {
  state_ = Evaluate();
  if (transition_ == ButtonTransition::ColorTint) ApplyTint(StateColor(state_), instant);
}

void Button::ApplyTint(Color c, bool instant) {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (instant || colors_.fadeDuration <= 0) {
    g->SetTint(c);
    fading_ = false;
    return;
  }
  // A refresh towards the colour already shown or already being faded to must not restart the
  // clock.
  if (fading_ ? fadeTo_ == c : g->Tint() == c) return;
  // A fade redirected midway starts from the tint on screen, so the colour doesn't jump, and takes
  // the full duration again.
  fadeFrom_ = g->Tint();
  fadeTo_ = c;
  fadeElapsed_ = 0;
  fadeDuration_ = colors_.fadeDuration;
  if (!fading_) {
    fading_ = true;
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) ui->AddFading(this);
    else {
      g->SetTint(c);  // nobody steps fades: snap
      fading_ = false;
    }
  }
}

bool Button::StepFade(float dt) {
  Graphic* g = TargetGraphic();
  if (!fading_ || !g) {
    fading_ = false;
    return false;
  }
  fadeElapsed_ += dt;
  // With a duration of 0.1 and 0.05 elapsed, t is 0.5. At 1 the exact end colour is set, not a
  // blended one.
  float t = fadeDuration_ > 0 ? std::min(fadeElapsed_ / fadeDuration_, 1.0f) : 1.0f;
  g->SetTint(t >= 1.0f ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t));
  if (t >= 1.0f) fading_ = false;
  return fading_;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerData&) {
  pointerInside_ = true;
  RefreshState(false);
}
void Button::OnPointerExit(const PointerData&) {
  pointerInside_ = false;
  RefreshState(false);
}
void Button::OnPointerDown(const PointerData&) {
  pointerDown_ = true;
  RefreshState(false);
}
void Button::OnPointerUp(const PointerData&) {
  pointerDown_ = false;
  RefreshState(false);
}
void Button::OnPointerClick(const PointerData&) { Click(); }

void Button::OnEnable() { RefreshState(true); }

// Clearing the pointer flags keeps an old press or hover from showing when the button is enabled
// again.
void Button::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  fading_ = false;
  state_ = SelectionState::Normal;
  // Not interactable now (disabled), but a disabled button shows as it did at rest.
  if (transition_ == ButtonTransition::ColorTint)
    if (Graphic* g = TargetGraphic()) g->SetTint(StateColor(SelectionState::Normal));
}

}  // namespace yoink
