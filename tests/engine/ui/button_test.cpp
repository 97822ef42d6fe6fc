// Buttons through the real pointer path: colour states, what counts as a click,
// and what stops one (a cover on top, a switched-off group, a drag).

#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_util.h"

namespace yoink {
namespace {

struct UiButton : uitest::UiFixture {
  UiButton() {
    button = MakeButton(canvasObj, "Play", {0, 0});
    ColorBlock c;
    c.normalColor = Color::FromBytes(255, 255, 255);
    c.highlightedColor = Color::FromBytes(230, 230, 230);
    c.pressedColor = Color::FromBytes(150, 150, 150);
    c.selectedColor = Color::FromBytes(240, 240, 240);
    c.disabledColor = Color::FromBytes(100, 100, 100, 128);
    c.fadeDuration = 0;
    button->SetColors(c);
    button->onClick.AddListener([this] { ++clicks; });
    centre = Centre(*button->GetComponent<RectTransform>());
  }
  Color Tint() const { return button->TargetGraphic()->Tint(); }
  Button* button = nullptr;
  glm::vec2 centre{0};
  glm::vec2 away{100, 100};
  int clicks = 0;
};

TEST_F(UiButton, ColourFollowsNormalHighlightedPressedSelectedNormal) {
  const ColorBlock& c = button->Colors();
  EXPECT_EQ(button->State(), SelectionState::Normal);
  EXPECT_EQ(Tint(), c.normalColor);
  MoveTo(centre);  // hovering
  EXPECT_EQ(button->State(), SelectionState::Highlighted);
  EXPECT_EQ(Tint(), c.highlightedColor);
  Press(centre);
  EXPECT_EQ(button->State(), SelectionState::Pressed);
  EXPECT_EQ(Tint(), c.pressedColor);
  MoveTo(away);  // held but off the button: no longer pressed-looking
  EXPECT_NE(button->State(), SelectionState::Pressed);
  MoveTo(centre);
  Release(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->State(), SelectionState::Selected);  // the last button pressed
  EXPECT_EQ(Tint(), c.selectedColor);
  Tap(away);  // a press elsewhere lets go of the selection
  EXPECT_EQ(button->State(), SelectionState::Normal);
  EXPECT_EQ(Tint(), c.normalColor);
}

TEST_F(UiButton, DisabledColourWhenNotInteractableAndNoClick) {
  button->SetInteractable(false);
  EXPECT_EQ(button->State(), SelectionState::Disabled);
  EXPECT_EQ(Tint(), button->Colors().disabledColor);
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  EXPECT_EQ(Tint(), button->Colors().normalColor);
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ClickOnlyWhenPressAndReleaseAreOnIt) {
  Press(centre);
  Release(away);
  Press(away);
  Release(centre);
  EXPECT_EQ(clicks, 0);
  Press(centre);
  MoveTo(away);
  MoveTo(centre + glm::vec2(5, 0));  // wandering off and back, with no scroll view to drag, still clicks
  Release(centre + glm::vec2(5, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ClickReachesTheButtonThroughItsLabel) {
  // A child graphic on top (the label) hits first; the press goes to the button above it.
  Rect(&button->Object(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object().AddComponent<Image>();
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, NoClickWhenCoveredByATopmostRaycastTarget) {
  RectTransform* cover = Rect(canvasObj, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* img = cover->Object().AddComponent<Image>();
  img->SetColor(Color::Clear());  // invisible, still blocks
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(events.IsPointerOverUI(centre));

  img->SetRaycastTarget(false);  // lets the pointer through
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  cover->Object().SetActive(false);
  EXPECT_FALSE(events.IsPointerOverUI(away));
}

TEST_F(UiButton, CanvasSortOrderDecidesWhichCanvasIsOnTop) {
  GameObject* popupCanvas = CreateUiObject(engine.GetScene(), "PopupCanvas", nullptr);
  auto* top = popupCanvas->AddComponent<Canvas>();
  int popupClicks = 0;
  MakeButton(popupCanvas, "Ok", {0, 0})->onClick.AddListener([&] { ++popupClicks; });
  ui.UpdateLayout();
  Tap(centre);
  EXPECT_EQ(popupClicks, 1);  // same sort order: the one enabled later is on top
  top->SetSortingOrder(-1);
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(popupClicks, 1);
}

TEST_F(UiButton, CanvasGroupSwitchesButtonsBelowIt) {
  GameObject* popup = &Rect(canvasObj, "Popup", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object();
  auto* group = popup->AddComponent<CanvasGroup>();
  int okClicks = 0;
  Button* ok = MakeButton(popup, "Ok", {0, 300});
  ok->onClick.AddListener([&] { ++okClicks; });
  glm::vec2 okCentre = Centre(*ok->GetComponent<RectTransform>());

  group->SetInteractable(false);
  EXPECT_EQ(ok->State(), SelectionState::Disabled);
  EXPECT_EQ(ok->TargetGraphic()->Tint(), ok->Colors().disabledColor);
  Tap(okCentre);
  EXPECT_EQ(okClicks, 0);
  group->SetInteractable(true);
  EXPECT_EQ(ok->State(), SelectionState::Normal);
  Tap(okCentre);
  EXPECT_EQ(okClicks, 1);

  // Not blocking raycasts: the pointer passes through to what lies below.
  group->SetBlocksRaycasts(false);
  Tap(okCentre);
  EXPECT_EQ(okClicks, 1);
  EXPECT_FALSE(events.IsPointerOverUI(okCentre));
}

TEST_F(UiButton, ButtonsInAScrollViewClickOnATapButNotOnADrag) {
  RectTransform* view = Rect(canvasObj, "Scroll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* scroll = view->Object().AddComponent<ScrollRect>();
  RectTransform* content = Rect(&view->Object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
  scroll->content = content;
  scroll->horizontal = false;
  int cellClicks = 0;
  Button* cell = MakeButton(&content->Object(), "Cell", {0, -300});
  cell->onClick.AddListener([&] { ++cellClicks; });
  glm::vec2 c = Centre(*cell->GetComponent<RectTransform>());
  Tap(c);
  EXPECT_EQ(cellClicks, 1);
  Press(c);
  MoveTo(c + glm::vec2(0, 40));  // past the drag threshold: the view takes it
  EXPECT_TRUE(scroll->Dragging());
  EXPECT_EQ(cell->State(), SelectionState::Selected);  // no longer pressed
  Release(c + glm::vec2(0, 40));
  EXPECT_EQ(cellClicks, 1);
}

TEST_F(UiButton, TintFadesOverTheFadeDuration) {
  ColorBlock c = button->Colors();
  c.fadeDuration = 0.1f;
  button->SetColors(c);
  Press(centre);
  Frames(3);  // 0.05 s: halfway between highlighted and pressed
  Color mid = Tint();
  EXPECT_GT(mid.r, c.pressedColor.r + 0.01f);
  EXPECT_LT(mid.r, c.highlightedColor.r - 0.01f);
  Frames(6);
  EXPECT_EQ(Tint(), c.pressedColor);
}

}  // namespace
}  // namespace yoink
