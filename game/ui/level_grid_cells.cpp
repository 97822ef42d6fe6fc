/*
 * Builds the cells and fillers of a level grid, scrolls a view to one of them and switches cell
 * contents on or off as they enter or leave the visible band. MakeCells gives the list that
 * CellBand::Cull later walks, and Cull keeps a matching list of rectangles so that it need not
 * look up components on each scroll step. Both grid screens call these after opening: cells first,
 * then centring, then culling, since centring moves the content that culling measures against.
 */
#include "game/ui/level_grid_cells.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sound_manager.h"
#include "game/flow/section_settings.h"
#include "game/ui/home.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"
#include "game/ui/item_level.h"
#include "game/ui/scroll_rect_extension.h"

#include <string>

namespace yoink::level_grid {

std::vector<Ref<ItemLevel>> MakeCells(Component& grid, GameObject& cellTemplate, GameObject& parent, bool dark) {
  Scene& scene = grid.GetScene();
  const int total = SectionSettings::TotalLevel();
  std::vector<Ref<ItemLevel>> cells;
  cells.reserve(size_t(total));
  const std::string prefix = dark ? "DarkLevel" : "Level";
  for (int id = 1; id <= total; ++id) {
    GameObject* cell = scene.Instantiate(cellTemplate, &parent);
    cell->SetName(prefix + std::to_string(id));
    cell->SetActive(true);
    ItemLevel* item = cell->GetComponent<ItemLevel>();
    if (!item) {
      grid.GetEngine().GetLog().Error("{} \"{}\": the cell template \"{}\" has no ItemLevel", grid.Type().name,
                                      grid.Object().Name(), cellTemplate.Name());
      // The copies share one template, so the next would fail as well. The caller gets the cells
      // made so far, which is an empty list when the first copy fails.
      scene.Destroy(cell);
      break;
    }
    // Set before Init, which draws the cell at once and picks the classic or dark rule by this
    // flag.
    item->isDark = dark;
    item->Init(id);
    cells.emplace_back(item);
  }
  return cells;
}

void AddFillers(Component& grid, GameObject* fillerTemplate, GameObject& parent, int count) {
  if (!fillerTemplate) return;
  for (int i = 0; i < count; ++i) grid.GetScene().Instantiate(*fillerTemplate, &parent)->SetActive(true);
}

void CenterOnChild(ScrollRect* view, RectTransform* content, int index) {
  if (!view || !content) return;
  // Cells added in this same call have not been placed by the layout yet, so centring without this
  // would use stale positions.
  LayoutRebuilder::ForceRebuild(*content);
  Transform* target = index >= 0 ? content->GetTransform().GetChild(size_t(index)) : nullptr;
  if (!target) return;
  if (auto* rect = target->Owner().GetComponent<RectTransform>()) ScrollRectExtension::CenterOnItem(*view, *rect);
}

void BackToHome(Component& grid, Callback<> close) {
  screens::Fade(grid, [close] {
    close();
    if (UIController::instance && UIController::instance->home) UIController::instance->home->OnOpen();
    screens::PlayMusic(&SoundManager::listMusicMainMenu);
  });
}

CellBand::Edges CellBand::EdgesOf(const RectTransform& rect) {
  const Transform& t = rect.GetTransform();
  const float y = t.LocalPosition().y;
  const float scale = t.LocalScale().y;
  // Cells placed by a layout hang from one anchor height: their size is their
  // size delta, with no need to walk up the parents for the anchor box.
  if (rect.AnchorMin().y == rect.AnchorMax().y) {
    // The pivot splits the height around y: with y -100, height 200, pivot 0.5 and scale 1 the
    // edges are -200 and 0.
    const float h = rect.SizeDelta().y, pivot = rect.Pivot().y;
    return {y - pivot * h * scale, y + (1 - pivot) * h * scale};
  }
  const UiRect& box = rect.Rect();
  return {y + box.min.y * scale, y + box.Max().y * scale};
}

void CellBand::Cull(const std::vector<Ref<ItemLevel>>& cells, const RectTransform& top, const RectTransform& bottom) {
  top.Refresh();
  bottom.Refresh();
  // The cache is renewed only when the count changes, so one CellBand must serve one list whose
  // cells keep their places.
  if (rects_.size() != cells.size()) {
    rects_.clear();
    rects_.reserve(cells.size());
    for (const Ref<ItemLevel>& item : cells) rects_.emplace_back(item ? item->Object().GetComponent<RectTransform>() : nullptr);
  }
  const glm::vec3 topWorld = top.GetTransform().Position(), bottomWorld = bottom.GetTransform().Position();
  const Transform* parent = nullptr;
  float bandTop = 0, bandBottom = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    ItemLevel* item = cells[i].Get();
    RectTransform* rect = rects_[i].Get();
    if (!item || !rect) continue;
    const Transform* p = rect->GetTransform().Parent();
    if (!p) continue;
    if (p != parent) {  // all cells of a grid share one parent: once per pass
      parent = p;
      bandTop = p->InverseTransformPoint(topWorld).y;
      bandBottom = p->InverseTransformPoint(bottomWorld).y;
    }
    // Heights grow upwards. For a band from -100 down to -900, a cell with its low edge at -50 is
    // hidden, as is one with its high edge at -901. The comparisons are strict, so a cell just
    // touching the band stays on.
    const Edges e = EdgesOf(*rect);
    // Wholly above the band, or wholly below it.
    if (bandTop < e.low || bandBottom > e.high) item->HideByOptimize();
    else item->ShowByOptimize();
  }
}

}  // namespace yoink::level_grid
