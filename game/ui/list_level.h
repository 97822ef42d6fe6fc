#pragma once
// ListLevel: the level grid of every numbered level, three to a row in a vertical
// scroll view, centred on the current level (or on the end of the list) when it
// opens. Its 780 cells are made the first time it opens and kept; afterwards the
// flows that change progress redraw single cells (UpdateCurrentLevel). Cells
// outside the band between topPivot and bottomPivot have their content switched
// off; the scroll view's value-changed event runs that culling while scrolling.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/level_grid_cells.h"

#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

class ItemLevel;
class RectTransform;
class ScrollRect;

class ListLevel : public Component {
  YOINK_COMPONENT(ListLevel)
 public:
  static void Describe(TypeBuilder<ListLevel>& t);

  Ref<ScrollRect> scrollRect;
  Ref<RectTransform> levelUIContainer;
  // Templates (inactive objects) copied into levelUIContainer.
  Ref<GameObject> itemLevelPrefab;
  Ref<GameObject> itemLevelFakePrefab;
  Ref<GameObject> crossAdsPrefab;
  std::vector<Ref<ItemLevel>> listItemLevel;
  Ref<RectTransform> topPivot;
  Ref<RectTransform> bottomPivot;
  Ref<GameObject> container;
  glm::vec3 originalScrollviewPos{0.0f};
  bool isInit = false;
  float height = 0.0f;
  Ref<GameObject> crossAdsSelectLevel;

  // `scrollToLast`: centre the end of the list (the cell after level 780) rather
  // than the current level.
  void OnOpen(bool scrollToLast);
  void OnClose();
  // Redraws the cell of level `id` as passed, current or locked; no such cell: nothing.
  void UpdateCurrentLevel(int id);

  void Init();
  void UpdateUI();
  // Visibility culling of every cell against the visible band.
  void OnChangeValue();
  void OnClickBackToHome();
  // The moon button: to the grid with the dark page.
  void OnClickDarkMode();
  void GetOriginalPos();
  void ChangeScrollViewSizeForIphoneX(float bottomSize);
 private:
  level_grid::CellBand band_;
};

}  // namespace yoink
