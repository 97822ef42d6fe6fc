#pragma once
// The pieces both level grids share: making the numbered cells and the fillers
// of one scroll view, centring the view on one of them, and the visibility band
// that switches off the cells scrolled out of sight.

#include "engine/core/callback.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class Component;
class GameObject;
class ItemLevel;
class RectTransform;
class ScrollRect;
class Transform;

namespace level_grid {

// Makes cells 1..SectionSettings::TotalLevel() from `cellTemplate` under
// `parent`, dark ones when `dark`, each initialised with its number. Stops with
// an error naming `grid` when the template has no ItemLevel.
std::vector<Ref<ItemLevel>> MakeCells(Component& grid, GameObject& cellTemplate, GameObject& parent, bool dark);

// Adds `count` copies of the filler template under `parent` (none without one).
void AddFillers(Component& grid, GameObject* fillerTemplate, GameObject& parent, int count);

// Centres `view` on the child of `content` at `index` (0-based), after laying out
// the content now; nothing when there is no such child.
void CenterOnChild(ScrollRect* view, RectTransform* content, int index);

// The grid's way back: at full cover of the screen fade, `close` the grid, open
// the home screen and start the main-menu music.
void BackToHome(Component& grid, Callback<> close);

// Visibility culling of one list of cells against the band between two pivot
// objects. The grid scrolls by moving its content, which leaves each cell's place
// inside the content unchanged, so the band is brought into the content's space
// once per pass and each cell costs one comparison of its own two edges.
class CellBand {
 public:
  // The pivots' rectangles are brought up to date first: a grid opened for the
  // first time has not yet been through a frame that places them.
  void Cull(const std::vector<Ref<ItemLevel>>& cells, const RectTransform& top, const RectTransform& bottom);

 private:
  struct Edges {
    float low = 0, high = 0;
  };
  // A cell's vertical extent in its parent's space, read from its rectangle.
  static Edges EdgesOf(const RectTransform& rect);
  std::vector<Ref<RectTransform>> rects_;  // parallel to the culled cells
};

}  // namespace level_grid
}  // namespace yoink
