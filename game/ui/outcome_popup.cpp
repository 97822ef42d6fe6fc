/*
 * Carries a finished level from the result screen to whatever comes next. Opening activates the
 * popup, fades its panel in and shrinks the level's view into a frame, clipped to the frame's
 * window. The ways out start a screen fade and, in its callback, close the popup before the
 * replay, the grid or the next level appears. FixNext expects AdvanceProgress to have run already,
 * because it picks the next step from the current dark level and the controller's currentLevelID.
 * clippedHolder_ remembers whose drawing is limited, so that OnDisable can release it.
 */
#include "game/ui/outcome_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/world_clip.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/dark_mode/dark_mode_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/flow/task_util.h"
#include "game/ui/game_play.h"
#include "game/ui/list_level.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"

#include <algorithm>
#include <array>
#include <glm/common.hpp>

namespace yoink {

namespace {

int ClampLevel(int v) { return std::clamp(v, 0, SectionSettings::TotalLevel()); }

ListLevel* Grid() { return UIController::instance ? UIController::instance->listLevel.Get() : nullptr; }
GamePlay* Hud() { return UIController::instance ? UIController::instance->gamePlay.Get() : nullptr; }

}  // namespace

void OutcomePopup::Describe(TypeBuilder<OutcomePopup>& t) {
  t.Field("container", &OutcomePopup::container)
      .Field("levelPlay", &OutcomePopup::levelPlay)
      .Field("rootShowLevel", &OutcomePopup::rootShowLevel)
      .Field("levelFrame", &OutcomePopup::levelFrame)
      .Field("tittleText", &OutcomePopup::tittleText)
      .Field("buttonNextAnimated", &OutcomePopup::buttonNextAnimated)
      .Field("buttonNext", &OutcomePopup::buttonNext)
      .Field("listButton", &OutcomePopup::listButton)
      .Field("tittleRandoms", &OutcomePopup::tittleRandoms)
      .Method("FixNext", &OutcomePopup::FixNext);
}

void OutcomePopup::AdvanceProgress(bool advanceLevel) {
  GameController* gc = GameController::instance;
  // A dark level moves the dark series on and leaves the classic levels alone.
  if (advanceLevel && SectionSettings::DarkModeEnabled()) {
    DarkModeController::OnDarkLevelWon();
    advanceLevel = false;
  }
  // With current 12 and last 12, both become 13; with current 5 and last 12, only the current
  // level moves, to 6. The comparison has to come before the current level is raised. ClampLevel
  // holds both at the total once the end is reached, and without a GameController neither moves.
  if (advanceLevel && gc) {
    // Winning the highest open level opens the next one; replaying an older level
    // only moves the current level on.
    if (gc->currentLevelID == SectionSettings::LastLevel()) SectionSettings::SetLastLevel(ClampLevel(SectionSettings::LastLevel() + 1));
    gc->currentLevelID = ClampLevel(gc->currentLevelID + 1);
    SectionSettings::SetCurrentLevel(gc->currentLevelID);
  }
  if (ListLevel* grid = Grid()) {
    const int last = SectionSettings::LastLevel();
    grid->UpdateCurrentLevel(last);
    // After level 12 is passed for the first time, cells 13 (just opened) and 12 (just done) are
    // redrawn; with last at 0, both calls go to cell 0.
    grid->UpdateCurrentLevel(std::clamp(last - 1, 0, last));
  }
}

void OutcomePopup::OpenCommon() {
  Object().SetActive(true);
  for (const Ref<GameObject>& b : listButton)
    if (b) TweenAnimation::RestartById(*b, "Display");
}

void OutcomePopup::PickTitle(int count) {
  const int n = std::min<int>(count, static_cast<int>(tittleRandoms.size()));
  // n is capped by the list, so a count of 6 over 4 titles draws from those 4, and an empty list
  // leaves the text as it is.
  if (!tittleText || n <= 0) return;
  tittleText->SetText(tittleRandoms[size_t(GetEngine().GetRandom().Range(0, n))]);
}

void OutcomePopup::FadeInContainer(std::function<void()> onDone) {
  // Without a container the callback is dropped as well, so nothing that waits for the fade runs.
  if (!container) return;
  TweenHandle fade = GetEngine().Tweens().Fade(container, 1.0f, 0.5f);
  if (onDone) fade.OnComplete(std::move(onDone));
}

void OutcomePopup::SetNextButtons(bool interactable) {
  if (buttonNext) {
    buttonNext->Object().SetActive(true);
    buttonNext->SetInteractable(interactable);
  }
  if (buttonNextAnimated) {
    buttonNextAnimated->Object().SetActive(false);
    buttonNextAnimated->SetInteractable(interactable);
  }
}

void OutcomePopup::ShowLevelView(std::function<void()> onScaled) {
  GameObject* holder = levelPlay.Get();
  if (!holder && GameController::instance) holder = GameController::instance->levelParent.Get();
  Transform* view = holder ? holder->GetTransform().GetChild(0) : nullptr;
  if (!view) return;
  glm::vec3 to = view->Position();
  if (rootShowLevel) {
    // A UI rectangle has to be converted to the level's world, while a plain object already gives
    // a world position. With no root the view shrinks where it stands.
    if (auto* rect = rootShowLevel->GetComponent<RectTransform>()) to = screens::UiToWorld(GetScene(), *rect);
    else to = rootShowLevel->GetTransform().Position();
  }
  ClipLevelView(holder, true);
  TweenManager& tweens = GetEngine().Tweens();
  tweens.Move(&view->Owner(), to, 0.5f);
  TweenHandle scale = tweens.Scale(&view->Owner(), kLevelViewScale, 0.5f);
  if (onScaled) scale.OnComplete(std::move(onScaled));
}

// Switching off works on the remembered holder and ignores the argument, so OnDisable can pass
// null. The WorldClip is disabled, not removed, and the next opening reuses it.
void OutcomePopup::ClipLevelView(GameObject* holder, bool on) {
  if (!on) {
    if (clippedHolder_)
      if (auto* clip = clippedHolder_->GetComponent<WorldClip>()) clip->SetEnabled(false);
    clippedHolder_ = {};
    return;
  }
  if (!holder || !levelFrame) return;
  const Camera* cam = Camera::Main(GetScene());
  if (!cam) return;
  // The window inside the border, from the frame's corners in the UI's world
  // (origin at the view's bottom-left, y up) to the level's world.
  const std::array<glm::vec3, 4> c = levelFrame->WorldCorners();
  const glm::vec2 size = levelFrame->Size();
  const glm::vec2 inset = levelFrame->SizeDelta() * 0.5f;
  const glm::vec2 lo(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y));
  const glm::vec2 hi(std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y));
  // The inset is turned into a share of the frame, so it holds even if the corners and the size
  // differ in scale: a width of 400 with a size delta of 40 gives an inset of 20, or 5% of the
  // corner-to-corner width. The clamp at 0.5 stops opposite sides from crossing.
  const glm::vec2 border = size.x > 0 && size.y > 0 ? (hi - lo) * glm::clamp(inset / size, 0.0f, 0.5f) : glm::vec2(0);
  const Rect& v = cam->Viewport();
  // Screen y is measured down from the top while the corners' y runs up, so a UI height of 200 in
  // a viewport 1000 high becomes 800.
  auto toWorld = [&](glm::vec2 ui) { return glm::vec2(cam->ScreenToWorld({v.x + ui.x, v.y + v.h - ui.y})); };
  const glm::vec2 a = toWorld(lo + border), b = toWorld(hi - border);
  auto* clip = holder->GetComponent<WorldClip>();
  if (!clip) clip = holder->AddComponent<WorldClip>();
  clip->min = glm::min(a, b);
  clip->max = glm::max(a, b);
  clip->SetEnabled(true);
  clippedHolder_ = holder;
}

// The holder may be the controller's level parent, where a clip left on would cut into the next
// level too.
void OutcomePopup::OnDisable() { ClipLevelView(nullptr, false); }

void OutcomePopup::CheckRateLater() {
  // The rate prompt goes by the classic level number: a dark level's number is
  // another series' and would spend the classic offer.
  if (SectionSettings::DarkModeEnabled()) return;
  Component* rate = screens::FindByTypeName(GetScene(), "RateController");
  if (!rate) return;
  Ref<Component> r(rate);
  // The rate controller hosts the delay, so closing the popup within the quarter second does not
  // cancel the check.
  TaskUtil::Delay(
      rate,
      [r] {
        if (r) screens::CallOn(&r->Object(), "CheckRateStatus", "", "rate controller", *r);
      },
      0.25f);
}

void OutcomePopup::HideButtons() {
  if (container) container->SetAlpha(0.0f);
  for (const Ref<GameObject>& b : listButton)
    if (b) b->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void OutcomePopup::Replay(bool won) {
  Ref<OutcomePopup> self(this);
  screens::Fade(*this, [self, won] {
    if (!self) return;
    self->Close();
    if (GameController* gc = GameController::instance) {
      if (won) gc->RePlayOnWin();
      else gc->RePlayOnLose();
    }
    if (GamePlay* hud = Hud()) hud->OnOpen();
  });
}

void OutcomePopup::BackToGrid(bool musicFirst) {
  Ref<OutcomePopup> self(this);
  screens::Fade(*this, [self, musicFirst] {
    if (!self) return;
    if (GameController::instance) GameController::instance->DestroyLevel();
    self->Close();
    if (musicFirst) screens::PlayMusic(&SoundManager::listMusicSelectLevel);
    if (UIController::instance) UIController::instance->OpenLevelGrid(false);
    if (!musicFirst) screens::PlayMusic(&SoundManager::listMusicSelectLevel);
  });
}

void OutcomePopup::FixNext() {
  GameController* gc = GameController::instance;
  if (!gc) {
    GetEngine().GetLog().Error("{}: no GameController for the next level", Type().name);
    return;
  }
  if (SectionSettings::DarkModeEnabled()) {
    // The dark series goes on while its next level is open; when it is still
    // locked (the unlock notice says how to open it), or the last dark level is
    // done, the player goes back to the dark page instead.
    const int next = SectionSettings::CurrentDarkLevel();
    // The dark level is read after the win was recorded; if it still equals the level just played,
    // the series has not moved on.
    if (next > SectionSettings::MaxDarkLevel() || next == gc->currentLevelID) {
      gc->DestroyLevel();
      screens::PlayMusic(&SoundManager::listMusicSelectLevel);
      if (UIController::instance) UIController::instance->OpenLevelGrid(false);
      return;
    }
  }
  // With a total of 100, winning level 99 and winning level 100 both leave the clamped id at 100,
  // so the id alone cannot tell them apart. A set playBeforeLastLevel sends the player on to
  // NextLevel instead of back to level 1.
  if (SectionSettings::DarkModeEnabled() || gc->currentLevelID != SectionSettings::TotalLevel() || gc->playBeforeLastLevel) {
    BeforeNextLevel();
    gc->NextLevel();
    screens::PlayMusic(&SoundManager::listMusicGamePlay);
    if (GamePlay* hud = Hud()) hud->OnOpen();
    return;
  }
  // The last level is behind the player: back to level 1 on the grid, which
  // shows the end of the list.
  gc->currentLevelID = 1;
  gc->DestroyLevel();
  SectionSettings::SetCurrentLevel(1);
  if (ListLevel* grid = Grid()) grid->OnOpen(true);
}

}  // namespace yoink
