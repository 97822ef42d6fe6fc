/*
 * Assembles the overlay screens' widgets from the engine's UI components. Blocks and labels get
 * their rectangle from MakeRect, a panel is three stacked blocks, and a button is a panel with a
 * Button and a label on its face. Creation order is drawing order among siblings, so reordering
 * calls changes what covers what. No construction batch is opened here; the caller has to hold
 * one.
 */
#include "game/publisher_sdk/overlay_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace yoink::overlay {

namespace {

GameObject* MakeRect(Scene& scene, GameObject* parent, const std::string& name, const Place& place) {
  GameObject* o = CreateUiObject(scene, name, parent);
  auto* rt = o->GetComponent<RectTransform>();
  // Opposite corner anchors with zero offsets make the rectangle follow its parent, and the
  // place's own offset and size are ignored. Otherwise both anchors are the same point, which
  // keeps the size fixed.
  if (place.stretch) rt->Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
  else rt->Place(place.anchor, place.anchor, place.offset, place.size);
  return o;
}

Place Grown(const Place& p, float by, glm::vec2 shift = {0, 0}) {
  Place g = p;
  g.offset += shift;
  // `by` is added on each side, hence twice: a width of 100 grown by 8 becomes 116 around the same
  // centre.
  g.size += glm::vec2(2 * by);
  return g;
}

}  // namespace

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* o = CreateUiObject(scene, name, nullptr);
  o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  // Weighs the view's width and height equally when scaling; a 1080x1920 view gives one pixel per
  // unit.
  scaler->matchWidthOrHeight = 0.5f;
  return o;
}

GameObject* MakeBlock(Scene& scene, GameObject* parent, const std::string& name, const Place& place, Color color,
                      bool hit) {
  GameObject* o = MakeRect(scene, parent, name, place);
  auto* image = o->AddComponent<Image>();
  image->SetColor(color);
  image->SetRaycastTarget(hit);
  return o;
}

GameObject* MakePanel(Scene& scene, GameObject* parent, const std::string& name, const Place& place, Color face) {
  // Shadow, outline and face are siblings drawn in that order, so the face's
  // children draw over all three. The shadow is a flat shape offset down, never a blur.
  MakeBlock(scene, parent, name + "Shadow", Grown(place, kOutline, {0, -18}), kShadow, false);
  // Unlike the shadow, the outline takes pointer hits, so the rim blocks what lies behind it.
  MakeBlock(scene, parent, name + "Outline", Grown(place, kOutline), kPlum);
  // Only the face is returned; moving or turning it would leave the shadow and outline where they
  // are.
  return MakeBlock(scene, parent, name, place, face);
}

Text* MakeLabel(Scene& scene, GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                int fontSize, Color color, bool bold, TextAnchor alignment, const std::string& font) {
  GameObject* o = MakeRect(scene, parent, name, place);
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFont(font);
  t->SetFontSize(fontSize);
  t->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // Lets a click on a button's caption reach the face beneath it.
  t->SetRaycastTarget(false);
  return t;
}

Button* MakeButton(Scene& scene, GameObject* parent, const std::string& name, const Place& place,
                   const std::string& label, Color face, Color labelColor, int fontSize) {
  GameObject* o = MakePanel(scene, parent, name, place, face);
  auto* button = o->AddComponent<Button>();
  // The face already carries an Image from MakeBlock, so this lookup finds one.
  button->SetTargetGraphic(o->GetComponent<Image>());
  MakeLabel(scene, o, "Label", Stretch(), label, fontSize, labelColor);
  return button;
}

}  // namespace yoink::overlay
