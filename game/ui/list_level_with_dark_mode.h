#pragma once
// ListLevelWithDarkMode: the level grid with two pages, the classic levels and
// the dark series. It is opened from the moon button of the classic grid (and
// by the flows that return to a grid while a dark level is being played); the
// sun and moon buttons of its header switch pages.
//
// Both pages' 780 cells are made the first time it opens and all are redrawn
// at every opening. Opening it for the first time at level 6 or later starts
// the dark-mode tutorial: the page dims, the moon button is lit through the
// dimming and a hand points at it; opening the dark page then ends the
// tutorial with a pointing hand on dark level 1 (DarkModeTutorialDone). Until
// then the dark page's button is hidden and the classic page shows its locked
// background with a note saying when dark mode opens.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/ui/level_grid_cells.h"

#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

class DarkModeTutorial;
class Image;
class ItemLevel;
class RectTransform;
class ScrollRect;

class ListLevelWithDarkMode : public Component {
  YOINK_COMPONENT(ListLevelWithDarkMode)
 public:
  static void Describe(TypeBuilder<ListLevelWithDarkMode>& t);

  // The saved flag of the finished tutorial (1 once done).
  static constexpr const char* kTutorialDoneKey = "DarkModeTutorialDone";
  // The first level at which the tutorial starts and dark mode opens.
  static constexpr int kTutorialLevel = 6;

  Ref<Image> backgroundImage;
  // Unset: the classic page shows the chosen theme's background.
  Sprite classicBackgroundSprite;
  Sprite lockedClassicBackgroundSprite;
  Sprite darkBackgroundSprite;
  glm::vec3 originalScrollviewPos{0.0f};
  Ref<ScrollRect> classicScrollRect;
  Ref<RectTransform> levelUIContainer;
  Ref<GameObject> classicBtn;
  std::vector<Ref<ItemLevel>> listItemLevel;
  Ref<ScrollRect> darkScrollRect;
  Ref<RectTransform> darkLevelUIContainer;
  Ref<GameObject> darkBtn;
  std::vector<Ref<ItemLevel>> listDarkItemLevel;
  Ref<Image> blackBackground;
  Ref<DarkModeTutorial> darkModeTutorial;
  Ref<GameObject> darkBtnTuto;
  Ref<GameObject> handPrefab;
  Ref<GameObject> itemLevelPrefab;
  Ref<GameObject> itemLevelFakePrefab;
  Ref<RectTransform> topPivot;
  Ref<RectTransform> bottomPivot;
  Ref<GameObject> container;
  bool isInit = false;
  float height = 0.0f;
  // The dark page's cells in their night look (the theme restyles only the
  // classic cells), and the classic page's note shown while dark mode is locked.
  Sprite darkCellPass;
  Sprite darkCellLock;
  Sprite darkCellProcessing;
  Ref<GameObject> lockedNote;

  void OnOpen(bool scrollToLast);
  void OnClose();
  // Redraws the classic cell of level `id`; no such cell: nothing.
  void UpdateCurrentLevel(int id);
  void Init();
  void UpdateUI();
  // Visibility culling of the classic cells, and of the dark cells.
  void OnChangeValue();
  void OnDarkChangeValue();
  void OnClickBackToHome();
  void GetOriginalPos();
  void ChangeScrollViewSizeForIphoneX(float bottomSize);

  void OpenDarkLevelPanel();
  void OpenClassicLevelPanel();
  void OpenDarkModeTutorial();
  void CloseDarkModeTutorial();
  void OpenSecondDarkTutorial();

  static bool TutorialDone();

 private:
  void ShowPage(bool dark);
  // The classic page's background: the sprite set for it, else the theme's.
  Sprite ClassicBackground(bool locked) const;
  Sprite themeBackground_;
  level_grid::CellBand classicBand_, darkBand_;
};

}  // namespace yoink
