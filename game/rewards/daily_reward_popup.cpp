/*
 * Runs a five-place calendar from three saved values: the day it was last closed, the current
 * place and a claimed flag. OnOpen compares the clock's day with the saved one, moves the place,
 * redraws through UpdateContent, blocks the level and pops the panel in. The claim button logs the
 * place if it is unclaimed, then closes. OnClose saves the day, on which the next OnOpen depends,
 * and releases the level. The Reward codec turns the entries of rewardsList into JSON and back.
 */
#include "game/rewards/daily_reward_popup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/ui/ui_controller.h"

#include <fmt/format.h>

namespace yoink {

namespace {

// With no store bound, reads give the default and SetInt drops the write.
int32_t GetInt(const std::string& key, int32_t def) {
  const PreferenceStore* store = SectionSettings::BoundStore();
  return store ? store->GetInt(key, def) : def;
}
void SetInt(const std::string& key, int32_t v) {
  if (PreferenceStore* store = SectionSettings::BoundStore()) store->SetInt(key, v);
}

}  // namespace

// Starts from a default Reward, so a key left out keeps its default: an object with only an id of
// 2 reads as HINT with count 1.
void FieldCodec<Reward>::Read(Reward& v, const nlohmann::json& j, FieldReader& r) {
  if (!j.is_object()) detail::Expected("an object with id, icon, rewardType and count", j);
  v = Reward{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    try {
      if (key == "id") FieldCodec<int32_t>::Read(v.id, *it, r);
      else if (key == "icon") FieldCodec<Sprite>::Read(v.icon, *it, r);
      else if (key == "rewardType") FieldCodec<RewardType>::Read(v.rewardType, *it, r);
      else if (key == "count") FieldCodec<int32_t>::Read(v.count, *it, r);
      else throw FieldError("unknown key (expected id, icon, rewardType or count)");
    } catch (const FieldError& e) {
      // Puts the key in front of the message. An unknown key is thrown inside the try, so it gets
      // the prefix too.
      throw FieldError(fmt::format("{}: {}", key, e.what()));
    }
  }
}

nlohmann::json FieldCodec<Reward>::Write(const Reward& v, FieldWriter& w) {
  return {{"id", v.id},
          {"icon", FieldCodec<Sprite>::Write(v.icon, w)},
          {"rewardType", FieldCodec<RewardType>::Write(v.rewardType, w)},
          {"count", v.count}};
}

std::string FieldCodec<Reward>::Text(const Reward& v) {
  return fmt::format("{{{} {} {}}}", v.id, FieldCodec<RewardType>::Text(v.rewardType), v.count);
}

void DailyRewardPopup::Describe(TypeBuilder<DailyRewardPopup>& t) {
  t.Field("slotBgDay1Sprites", &DailyRewardPopup::slotBgDay1Sprites)
      .Field("slotBgDay234Sprites", &DailyRewardPopup::slotBgDay234Sprites)
      .Field("slotBgDay5Sprites", &DailyRewardPopup::slotBgDay5Sprites)
      .Field("iconObjects", &DailyRewardPopup::iconObjects)
      .Field("slotBackgroundObjects", &DailyRewardPopup::slotBackgroundObjects)
      .Field("btnText", &DailyRewardPopup::btnText)
      .Field("container", &DailyRewardPopup::container)
      .Field("rewardsList", &DailyRewardPopup::rewardsList)
      .Field("datePrefKey", &DailyRewardPopup::datePrefKey)
      .Field("dailyProcessKey", &DailyRewardPopup::dailyProcessKey)
      .Field("isTodayRewardClaimedKey", &DailyRewardPopup::isTodayRewardClaimedKey)
      .Field("slotBgSpriteWidth", &DailyRewardPopup::slotBgSpriteWidth)
      .Field("slotBgSpriteHeight", &DailyRewardPopup::slotBgSpriteHeight)
      .Field("todaySlotBgSpriteHeight", &DailyRewardPopup::todaySlotBgSpriteHeight)
      .Field("todayIconOffset", &DailyRewardPopup::todayIconOffset)
      .Method("OnOpen", &DailyRewardPopup::OnOpen)
      .Method("Show", &DailyRewardPopup::Show)
      .Method("OnClaimButtonClick", &DailyRewardPopup::OnClaimButtonClick)
      .Method("OnClose", &DailyRewardPopup::OnClose);
}

int32_t DailyRewardPopup::ProcessId() const { return GetInt(dailyProcessKey, 0); }
bool DailyRewardPopup::TodayClaimed() const { return SectionSettings::GetBool(isTodayRewardClaimedKey, false); }

void DailyRewardPopup::OnOpen() {
  Object().SetActive(true);
  const int32_t last = GetInt(datePrefKey, 0);
  const int today = GetEngine().GetClock().Now().day;
  // Same day as the last close: the place stays and the button reads CONTINUE. Closed on the 14th
  // at place 2, an opening on the 15th gives place 3, unclaimed, and one on the 17th gives place
  // 0.
  if (today == last) {
    SectionSettings::SetBool(isTodayRewardClaimedKey, true);
  } else if (today == last + 1) {
    SectionSettings::SetBool(isTodayRewardClaimedKey, false);
    int32_t next = GetInt(dailyProcessKey, 0) + 1;
    // After place 4, the next day in a row goes back to place 0.
    if (next >= kDays) next = 0;
    SetInt(dailyProcessKey, next);
  } else if (today > last + 1) {
    SetInt(dailyProcessKey, 0);  // a day was missed: the calendar starts again
  }
  // today < last: the month changed; only day numbers are compared, so nothing moves.
  UpdateContent();
  // Opened from the HUD, the calendar stands over a live level: the hand waits.
  GameController* game = GameController::instance;
  // Takes a level only if it is not yet blocked and none is held from an earlier opening, so
  // OnClose releases a block this popup set itself.
  if (game && game->currentLevel && !game->currentLevel->BlockLv && !blockedLevel_) {
    game->currentLevel->BlockLv = true;
    blockedLevel_ = game->currentLevel;
  }
  if (container) GetEngine().Tweens().Scale(container.Get(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  if (UIController::instance) UIController::instance->FadeInPanel();
}

void DailyRewardPopup::UpdateContent() {
  GetEngine().GetLog().Info("Daily : update content");
  const int32_t today = ProcessId();
  for (int i = 0; i < kDays; ++i) {
    if (size_t(i) < iconObjects.size() && iconObjects[size_t(i)])
      iconObjects[size_t(i)]->SetSprite(size_t(i) < rewardsList.size() ? rewardsList[size_t(i)].icon : Sprite());
    if (size_t(i) >= slotBackgroundObjects.size() || !slotBackgroundObjects[size_t(i)]) continue;
    // At place 3, slot 3 takes slotBgDay234Sprites[1] and slot 0 takes slotBgDay1Sprites[0]. A
    // pair too short for its index gives the slot an empty sprite.
    const std::vector<Sprite>& pair = i == 0 ? slotBgDay1Sprites : i == kDays - 1 ? slotBgDay5Sprites : slotBgDay234Sprites;
    const size_t which = i == today ? 1 : 0;
    slotBackgroundObjects[size_t(i)]->SetSprite(which < pair.size() ? pair[which] : Sprite());
  }
  if (btnText) btnText->SetText(TodayClaimed() ? "CONTINUE" : "CLAIM");
}

void DailyRewardPopup::OnClaimButtonClick() {
  if (!TodayClaimed()) ClaimReward();
  OnClose();
}

void DailyRewardPopup::ClaimReward() {
  const int32_t day = ProcessId();
  // Places count from 0 and the log from 1. A saved place outside 0 to 4 logs nothing.
  if (day >= 0 && day < kDays) GetEngine().GetLog().Info("DAILY: Claim {}", day + 1);
}

void DailyRewardPopup::OnClose() {
  // The claimed flag is not set here: the next OnOpen on the same day finds this date and sets it.
  SetInt(datePrefKey, GetEngine().GetClock().Now().day);
  // The gift box, opened under the calendar meanwhile, keeps the level held for itself.
  UIController* ui = UIController::instance;
  const bool giftOpen = ui && ui->dailyVipRewardPopup && ui->dailyVipRewardPopup->ActiveInHierarchy();
  if (blockedLevel_ && !giftOpen) blockedLevel_->BlockLv = false;
  blockedLevel_ = {};
  if (UIController::instance) UIController::instance->FadeOutPanel();
  if (container) {
    // Stops a pop-in still running, which would scale the panel up again. The zero scale left here
    // is where the next pop-in starts, since OnOpen sets none.
    GetEngine().Tweens().KillTarget(container.Get());
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
  }
  Object().SetActive(false);
}

}  // namespace yoink
