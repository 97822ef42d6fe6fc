/*
 * Runs a sponsored campaign from a teaser button to a panel that is either completed or skipped.
 * Initialize stores the game's callbacks, then builds the UI and hooks its buttons to the same
 * public methods other code can call. Opening and closing both go through ShowPanel, which keeps
 * the widgets and the game's sound and visibility callbacks in step. Rewards stay sorted by slot,
 * which sets their row on the panel and the order in which they are paid.
 */
#include "game/ads/sponsored_campaign_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace yoink {

namespace {

GameObject* Child(GameObject* root, std::string_view path) {
  // Passing null through lets callers look up widgets without first checking that the UI was
  // built.
  if (!root) return nullptr;
  Transform* t = root->GetTransform().Find(path);
  return t ? &t->Owner() : nullptr;
}

}  // namespace

void SponsoredCampaignSdk::Describe(TypeBuilder<SponsoredCampaignSdk>& t) {
  t.Method("CompleteCampaign", &SponsoredCampaignSdk::CompleteCampaign)
      .Method("SkipCampaign", &SponsoredCampaignSdk::SkipCampaign);
}

bool SponsoredCampaignSdk::IsValidApiKey(std::string_view key) {
  if (key.size() != 43) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

void SponsoredCampaignSdk::Verbose(std::string_view text) {
  if (verbose_) GetEngine().GetLog().Info("[MONETIZR] SDK: {}", text);
}

void SponsoredCampaignSdk::SetAdvertisingIds(std::string advertisingId, bool limitAdTracking) {
  advertisingId_ = std::move(advertisingId);
  limitAdTracking_ = limitAdTracking;
  // The id itself is never logged.
  Verbose(advertisingId_.empty() ? "no advertising id" : "advertising id set");
}

bool SponsoredCampaignSdk::Initialize(std::string_view apiKey, bool sponsoredMissions, Callback<> onRequestComplete,
                                      Callback<bool> soundSwitch, Callback<bool> onUIVisible,
                                      Callback<std::string> userEvent) {
  // A repeated call succeeds without effect: the first set of callbacks stays, and the new
  // onRequestComplete is not called.
  if (initialized_) return true;
  if (!IsValidApiKey(apiKey)) {
    GetEngine().GetLog().Error("[MONETIZR] SDK: the API key is not 43 URL-safe base-64 characters; campaigns stay off");
    return false;
  }
  onRequestComplete_ = std::move(onRequestComplete);
  soundSwitch_ = std::move(soundSwitch);
  onUIVisible_ = std::move(onUIVisible);
  userEvent_ = std::move(userEvent);
  // Must be set before BuildUi, whose last step shows the teaser only if the service is
  // initialised.
  initialized_ = true;
  Verbose(sponsoredMissions ? "initialised with sponsored missions" : "initialised");
  BuildUi();
  onRequestComplete_();
  return true;
}

void SponsoredCampaignSdk::BuildUi() {
  try {
    ui_ = GetEngine().GetResources().Instantiate(kUiPrefab, nullptr);
  } catch (const LoadError& e) {
    // A failed load is logged and leaves the widget references empty; Initialize still goes on and
    // returns true.
    GetEngine().GetLog().Error("[MONETIZR] SDK: no campaign UI: {}", e.what());
    return;
  }
  teaser_ = Child(ui_, "Teaser");
  panel_ = Child(ui_, "Panel");
  Ref<SponsoredCampaignSdk> self(this);
  // A missing object or Button is skipped silently. The handlers below hold a Ref, so a click
  // after this component is gone does nothing.
  auto hook = [&](std::string_view path, std::function<void()> f) {
    if (GameObject* o = Child(ui_, path))
      if (auto* b = o->GetComponent<Button>()) b->onClick.AddListener(std::move(f));
  };
  hook("Teaser", [self] {
    if (self) self->ShowCampaignNotificationAndEngage({});
  });
  hook("Panel/Card/BtnComplete", [self] {
    if (self) self->CompleteCampaign();
  });
  hook("Panel/Card/BtnLater", [self] {
    if (self) self->SkipCampaign();
  });
  if (panel_) panel_->SetActive(false);
  // Applies the position kept from any call made before the teaser existed.
  SetTeaserPosition(teaserPos_);
}

void SponsoredCampaignSdk::RegisterGameReward(GameReward reward) {
  auto it = std::find_if(rewards_.begin(), rewards_.end(), [&](const GameReward& r) { return r.slot == reward.slot; });
  // Logged first, because the title is moved away with the reward below.
  Verbose("reward registered: " + reward.title);
  if (it != rewards_.end()) *it = std::move(reward);
  else rewards_.push_back(std::move(reward));
  // Keeps rows in slot order whatever the order of registration: slots 2, 0, 1 fill rows 0, 1, 2
  // with slots 0, 1, 2.
  std::sort(rewards_.begin(), rewards_.end(), [](const GameReward& a, const GameReward& b) { return a.slot < b.slot; });
  FillRewardRows();
}

void SponsoredCampaignSdk::SetTeaserPosition(glm::vec2 canvasPosition) {
  teaserPos_ = canvasPosition;
  if (!teaser_) return;
  if (auto* r = teaser_->GetComponent<RectTransform>()) r->SetAnchoredPosition(canvasPosition);
  teaser_->SetActive(initialized_);
}

void SponsoredCampaignSdk::FillRewardRows() {
  // The panel has three rows at most. With two rewards, Row0 and Row1 are filled and Row2 is
  // hidden; a fourth reward gets no row, though CompleteCampaign still pays it.
  for (int i = 0; i < 3; ++i) {
    GameObject* row = Child(ui_, "Panel/Card/Rewards/Row" + std::to_string(i));
    if (!row) continue;
    const bool used = size_t(i) < rewards_.size();
    row->SetActive(used);
    if (!used) continue;
    if (GameObject* icon = Child(row, "Icon"))
      if (auto* image = icon->GetComponent<Image>()) image->SetSprite(rewards_[size_t(i)].icon);
    if (GameObject* title = Child(row, "Title"))
      if (auto* text = title->GetComponent<Text>()) text->SetText(rewards_[size_t(i)].title);
  }
}

bool SponsoredCampaignSdk::PanelVisible() const { return panel_ && panel_->ActiveSelf(); }
bool SponsoredCampaignSdk::TeaserVisible() const { return teaser_ && teaser_->ActiveSelf(); }

void SponsoredCampaignSdk::ShowCampaignNotificationAndEngage(Callback<bool> completion) {
  // A call made while the panel is open is ignored, and its completion is dropped without being
  // called.
  if (!initialized_ || PanelVisible()) return;
  completion_ = std::move(completion);
  // Rewards registered before the UI was built had no rows to fill then, so the rows are filled
  // here.
  FillRewardRows();
  ShowPanel(true);
  userEvent_("campaign_opened");
}

void SponsoredCampaignSdk::ShowPanel(bool on) {
  if (panel_) panel_->SetActive(on);
  if (teaser_) teaser_->SetActive(!on && initialized_);
  // The campaign plays its own sound: the game is told to step aside meanwhile.
  soundSwitch_(!on);
  onUIVisible_(on);
}

void SponsoredCampaignSdk::CompleteCampaign() {
  if (!PanelVisible()) return;
  // Pays one unit per reward below its maximum: holding 4 of 5 adds 1, holding 5 adds nothing. A
  // missing currentAmount counts as 0. An addAmount action must not register rewards, since that
  // changes the vector being walked.
  for (const GameReward& r : rewards_) {
    const int have = r.currentAmount ? r.currentAmount() : 0;
    if (have < r.maxAmount && r.addAmount) r.addAmount(1);
  }
  Close(true);
}

void SponsoredCampaignSdk::SkipCampaign() {
  if (!PanelVisible()) return;
  Close(false);
}

void SponsoredCampaignSdk::Close(bool completed) {
  // Hiding the panel first makes a second button press a no-op and lets the completion open
  // another campaign.
  ShowPanel(false);
  userEvent_(completed ? "campaign_completed" : "campaign_skipped");
  // Taken out before the call, so a new completion stored during it is not overwritten.
  Callback<bool> done = std::move(completion_);
  completion_ = {};
  done(completed);
}

void SponsoredCampaignSdk::OnDestroy() {
  if (ui_) GetScene().Destroy(ui_.Get());
}

}  // namespace yoink
