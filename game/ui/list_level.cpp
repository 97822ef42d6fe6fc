#include "game/ui/list_level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/home.h"
#include "game/ui/item_level.h"
#include "game/ui/screen_links.h"
#include "game/ui/scroll_rect_extension.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {

// The world y range of a rectangle.
// The world heights of a cell's bottom and top edges: two corners, not four.
glm::vec2 WorldYRange(const RectTransform& r) {
  const UiRect& box = r.Rect();
  const Transform& t = r.GetTransform();
  return {t.TransformPoint({box.min.x, box.min.y, 0}).y, t.TransformPoint({box.min.x, box.Max().y, 0}).y};
}

}  // namespace

void ListLevel::Describe(TypeBuilder<ListLevel>& t) {
  t.Field("scrollRect", &ListLevel::scrollRect)
      .Field("levelUIContainer", &ListLevel::levelUIContainer)
      .Field("itemLevelPrefab", &ListLevel::itemLevelPrefab)
      .Field("itemLevelFakePrefab", &ListLevel::itemLevelFakePrefab)
      .Field("crossAdsPrefab", &ListLevel::crossAdsPrefab)
      .Field("topPivot", &ListLevel::topPivot)
      .Field("bottomPivot", &ListLevel::bottomPivot)
      .Field("container", &ListLevel::container)
      .Field("originalScrollviewPos", &ListLevel::originalScrollviewPos)
      .Field("height", &ListLevel::height)
      .Method("OnOpen", &ListLevel::OnOpen)
      .Method("OnClose", &ListLevel::OnClose)
      .Method("UpdateCurrentLevel", &ListLevel::UpdateCurrentLevel)
      .Method("UpdateUI", &ListLevel::UpdateUI)
      .Method("OnChangeValue", &ListLevel::OnChangeValue)
      .Method("OnClickBackToHome", &ListLevel::OnClickBackToHome)
      .Method("GetOriginalPos", &ListLevel::GetOriginalPos)
      .Method("ChangeScrollViewSizeForIphoneX", &ListLevel::ChangeScrollViewSizeForIphoneX);
}

void ListLevel::Init() {
  if (isInit) return;
  Log& log = GetEngine().GetLog();
  if (!itemLevelPrefab || !levelUIContainer) {
    log.Error("ListLevel \"{}\": itemLevelPrefab and levelUIContainer must be set", Object().Name());
    return;
  }
  if (auto* r = itemLevelPrefab->GetComponent<RectTransform>()) height = r->SizeDelta().y;
  GameObject* parent = &levelUIContainer->Object();
  Scene& scene = GetScene();
  const int total = SectionSettings::TotalLevel();
  listItemLevel.reserve(size_t(total));
  for (int id = 1; id <= total; ++id) {
    GameObject* cell = scene.Instantiate(*itemLevelPrefab, parent);
    cell->SetName("Level" + std::to_string(id));
    cell->SetActive(true);
    ItemLevel* item = cell->GetComponent<ItemLevel>();
    if (!item) {
      log.Error("ListLevel \"{}\".itemLevelPrefab \"{}\": no ItemLevel on it", Object().Name(), itemLevelPrefab->Name());
      scene.Destroy(cell);
      return;
    }
    item->Init(id);
    listItemLevel.emplace_back(item);
  }
  // Fillers complete the last row (one whole filler row when it is already full).
  const int r = total % 3;
  const int fillers = r == 0 ? 1 : 4 - r;
  if (itemLevelFakePrefab)
    for (int i = 0; i < fillers; ++i) scene.Instantiate(*itemLevelFakePrefab, parent)->SetActive(true);
  if (crossAdsPrefab) {
    GameObject* ads = scene.Instantiate(*crossAdsPrefab, container ? container.Get() : &Object());
    ads->SetActive(true);
    crossAdsSelectLevel = ads;
  }
  isInit = true;
  UpdateUI();
}

void ListLevel::UpdateUI() {
  for (const Ref<ItemLevel>& item : listItemLevel)
    if (item) item->UpdateUI();
}

void ListLevel::OnOpen(bool scrollToLast) {
  GameObject* root = container ? container.Get() : &Object();
  root->SetActive(true);
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  OrvelAnalytics::NewDesignEvent("level_menu_open", 0);
  if (scrollRect) scrollRect->GetTransform().SetLocalPosition(originalScrollviewPos);
  Init();
  screens::SetPlayState(false);
  if (levelUIContainer) {
    LayoutRebuilder::ForceRebuild(*levelUIContainer);
    const int index = scrollToLast ? SectionSettings::TotalLevel()
                                   : (GameController::instance ? GameController::instance->currentLevelID - 1 : 0);
    Transform* target = levelUIContainer->GetTransform().GetChild(size_t(std::max(index, 0)));
    if (scrollRect && target)
      if (auto* rect = target->Owner().GetComponent<RectTransform>()) ScrollRectExtension::CenterOnItem(*scrollRect, *rect);
  }
  OnChangeValue();
}

void ListLevel::OnClose() { (container ? container.Get() : &Object())->SetActive(false); }

void ListLevel::UpdateCurrentLevel(int id) {
  for (const Ref<ItemLevel>& item : listItemLevel)
    if (item && item->ID == id) {
      item->UpdateUI();
      return;
    }
}

void ListLevel::OnChangeValue() {
  if (!topPivot || !bottomPivot) return;
  const float top = topPivot->GetTransform().Position().y;
  const float bottom = bottomPivot->GetTransform().Position().y;
  // The cells' rectangles are looked up once per grid, not on every scroll step.
  if (cellRects_.size() != listItemLevel.size()) {
    cellRects_.clear();
    for (const Ref<ItemLevel>& item : listItemLevel)
      cellRects_.emplace_back(item ? item->Object().GetComponent<RectTransform>() : nullptr);
  }
  for (size_t i = 0; i < listItemLevel.size(); ++i) {
    const Ref<ItemLevel>& item = listItemLevel[i];
    const Ref<RectTransform>& rect = cellRects_[i];
    if (!item || !rect) continue;
    const glm::vec2 y = WorldYRange(*rect);
    if (top < y.x || bottom > y.y) item->HideByOptimize();
    else item->ShowByOptimize();
  }
}

void ListLevel::OnClickBackToHome() {
  Ref<ListLevel> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    self->OnClose();
    if (UIController::instance && UIController::instance->home) UIController::instance->home->OnOpen();
    screens::PlayMusic(&SoundManager::listMusicMainMenu);
  });
}

void ListLevel::GetOriginalPos() {
  if (scrollRect) originalScrollviewPos = scrollRect->GetTransform().LocalPosition();
}

void ListLevel::ChangeScrollViewSizeForIphoneX(float bottomSize) {
  if (!scrollRect) return;
  auto* rect = scrollRect->Object().GetComponent<RectTransform>();
  if (!rect) return;
  rect->SetOffsetMin({rect->OffsetMin().x, bottomSize});
}

}  // namespace yoink
