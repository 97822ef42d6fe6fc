#pragma once
// DailyRewardPopup: the five-day reward calendar. It advances one step for each
// day in a row on which the player opens it and starts again after a missed day.
// Claiming only logs the day ("DAILY: Claim 3"): the hints and skips players
// receive daily come from the daily gift box.
//
// Days are compared by day of the month only, from the engine's clock: the first
// opening after a month change neither advances nor resets the calendar.
//
// Saved under raw keys (not SectionSettings properties): "DailyRewardLastDate"
// (day of the month the popup was last closed), "DailyProcessId" (today's place,
// 0 to 4), "IsTodayRewardClaimed" (already closed today).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yoink {

class Image;
class LevelContent;
class Text;

enum class RewardType : int32_t { HINT = 0, SKIP = 1, SKIN = 2, ANCHOR = 3 };

// One day of the calendar. Only the icon is shown; nothing is credited.
//   { "id": 0, "icon": "Sprites/Rewards/reward_hint", "rewardType": "HINT", "count": 1 }
struct Reward {
  int32_t id = 0;
  Sprite icon;
  RewardType rewardType = RewardType::HINT;
  int32_t count = 1;
};

}  // namespace yoink

YOINK_ENUM(yoink::RewardType, "HINT", "SKIP", "SKIN", "ANCHOR");

namespace yoink {

template <>
struct FieldCodec<Reward> {
  static constexpr const char* kName = "reward";
  static void Read(Reward& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const Reward& v, FieldWriter& w);
  static void Copy(const Reward& s, Reward& d, const CloneMap&) { d = s; }
  static std::string Text(const Reward& v);
};

class DailyRewardPopup : public Component {
  YOINK_COMPONENT(DailyRewardPopup)
 public:
  static void Describe(TypeBuilder<DailyRewardPopup>& t);

  static constexpr int kDays = 5;

  // Sprite pairs: [0] a slot that is not today, [1] today's slot.
  std::vector<Sprite> slotBgDay1Sprites;
  std::vector<Sprite> slotBgDay234Sprites;
  std::vector<Sprite> slotBgDay5Sprites;
  std::vector<Ref<Image>> iconObjects;             // five reward icons
  std::vector<Ref<Image>> slotBackgroundObjects;   // five slot backgrounds
  Ref<Text> btnText;
  Ref<GameObject> container;                       // the panel that scales in
  std::vector<Reward> rewardsList;                 // five days
  std::string datePrefKey = "DailyRewardLastDate";
  std::string dailyProcessKey = "DailyProcessId";
  std::string isTodayRewardClaimedKey = "IsTodayRewardClaimed";
  // Layout numbers kept with the calendar art; the layout itself is in the prefab.
  float slotBgSpriteWidth = 150;
  float slotBgSpriteHeight = 150;
  float todaySlotBgSpriteHeight = 180;
  float todayIconOffset = -15;

  void OnOpen();
  void Show() { OnOpen(); }
  void OnClaimButtonClick();
  void OnClose();
  void UpdateContent();
  void ClaimReward();

  // Today's place in the calendar and whether today was already closed (for tests and tools).
  int32_t ProcessId() const;
  bool TodayClaimed() const;

 private:
  // The level this popup froze on opening, to release on closing.
  Ref<LevelContent> blockedLevel_;
};

}  // namespace yoink
