#pragma once
// SponsoredCampaignSdk: our desktop stand-in for the sponsored-campaign rewards
// service. It keeps the game rewards registered with it, shows a teaser widget at
// the position it is given, and opening the teaser shows a short sponsored
// campaign panel; completing the campaign pays every registered reward once
// through its add-amount action (up to its maximum), skipping it pays nothing.
//
// Its UI is the prefab Prefabs/Rewards/SponsoredCampaign (a canvas of its own over
// the game's), built when it is initialised. The key it is initialised with is
// checked (43 URL-safe base-64 characters) and never written anywhere; a bad key
// leaves the service uninitialised (an error says so, without the key).
//
// Lives as a component beside SponsoredCampaigns; main thread only.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Text;
class Image;

class SponsoredCampaignSdk : public Component {
  YOINK_COMPONENT(SponsoredCampaignSdk)
 public:
  static void Describe(TypeBuilder<SponsoredCampaignSdk>& t);

  static constexpr std::string_view kUiPrefab = "Prefabs/Rewards/SponsoredCampaign";

  struct GameReward {
    int slot = 0;
    Sprite icon;
    std::string title;
    std::function<int()> currentAmount;
    std::function<void(int)> addAmount;
    int maxAmount = 1;
  };

  // True for 43 characters of A-Z, a-z, 0-9, '-' and '_'.
  static bool IsValidApiKey(std::string_view key);

  void SetAdvertisingIds(std::string advertisingId, bool limitAdTracking);
  void SetVerboseLogging(bool on) { verbose_ = on; }
  // Starts the service: builds its UI and calls onRequestComplete. False (and
  // nothing built) for a bad key.
  bool Initialize(std::string_view apiKey, bool sponsoredMissions, Callback<> onRequestComplete,
                  Callback<bool> soundSwitch, Callback<bool> onUIVisible, Callback<std::string> userEvent);
  // Registers (or replaces) the reward of `slot`.
  void RegisterGameReward(GameReward reward);
  void SetTeaserPosition(glm::vec2 canvasPosition);
  // Opens the campaign panel; `completion` is told once whether the player
  // completed it (true) or skipped it (false).
  void ShowCampaignNotificationAndEngage(Callback<bool> completion);

  // The campaign panel's buttons.
  void CompleteCampaign();
  void SkipCampaign();

  bool IsInitialized() const { return initialized_; }
  bool PanelVisible() const;
  bool TeaserVisible() const;
  const std::vector<GameReward>& Rewards() const { return rewards_; }
  const std::string& AdvertisingId() const { return advertisingId_; }
  bool LimitAdTracking() const { return limitAdTracking_; }

  void OnDestroy() override;

 private:
  void BuildUi();
  void ShowPanel(bool on);
  void FillRewardRows();
  void Close(bool completed);
  void Verbose(std::string_view text);

  bool initialized_ = false;
  bool verbose_ = false;
  std::string advertisingId_;
  bool limitAdTracking_ = true;
  Callback<> onRequestComplete_;
  Callback<bool> soundSwitch_;
  Callback<bool> onUIVisible_;
  Callback<std::string> userEvent_;
  Callback<bool> completion_;
  std::vector<GameReward> rewards_;
  glm::vec2 teaserPos_{0.0f};
  Ref<GameObject> ui_;
  Ref<GameObject> teaser_;
  Ref<GameObject> panel_;
};

}  // namespace yoink
