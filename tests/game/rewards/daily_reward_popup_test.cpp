// The five-day calendar from its prefab, driven by the engine's clock.

#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "tests/game/shop/shop_fixture.h"

namespace yoink::testing {
namespace {

class DailyRewardTest : public ShopFixture {
 protected:
  void SetDay(int year, int month, int day) {
    // Moves the calendar date while tying it to the engine's present unscaled time, so the day can
    // jump without frames having to run.
    LocalDateTime t;
    t.year = year, t.month = month, t.day = day, t.hour = 10;
    engine_->GetClock().Set(t, engine_->GetTime().unscaledTime);
  }
  // The popup as an earlier install left it: closed on `lastDay` at `position`.
  void Saved(int lastDay, int position) {
    // The saved date is only a day of the month, and the position counts from 0, so 4 stands for
    // day 5.
    engine_->Preferences()->SetInt("DailyRewardLastDate", lastDay);
    engine_->Preferences()->SetInt("DailyProcessId", position);
  }
  std::string Label() const { return daily_->btnText->GetText(); }
  std::string TodaySlot(int i) const { return SpriteName(daily_->slotBackgroundObjects.at(size_t(i))); }
};

// Only day numbers are compared. Today being the saved day plus one advances the position, with 4
// wrapping to 0, and a larger gap such as 8 to 10 restarts at 0. A smaller day, 31 to 1, leaves
// the position alone. With nothing saved the last day is 0, so an opening on the 1st looks like
// the next day and lands on position 1, while the 17th gives 0.
TEST_F(DailyRewardTest, TheCalendarFollowsTheDayOfTheMonth) {
  struct Case {
    const char* what;
    int lastDay, position;  // as saved
    int month, today;
    int expectPosition;
  };
  const Case cases[] = {
      {"the next day after day 5 starts again at day 1", 9, 4, 3, 10, 0},
      {"the next day advances", 9, 1, 3, 10, 2},
      {"a missed day starts again", 8, 3, 3, 10, 0},
      {"a month change moves nothing", 31, 2, 4, 1, 2},
      {"the very first opening on the 1st", 0, 0, 3, 1, 1},
      {"the very first opening on another day", 0, 0, 3, 17, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Saved(c.lastDay, c.position);
    // Clears the claim left from an earlier state, so every row begins with an unclaimed day.
    SectionSettings::SetBool("IsTodayRewardClaimed", false);
    SetDay(2026, c.month, c.today);
    daily_->OnOpen();
    EXPECT_EQ(daily_->ProcessId(), c.expectPosition);
    EXPECT_EQ(Label(), "CLAIM");
    daily_->OnClose();
  }
}

TEST_F(DailyRewardTest, ClaimingTheDayAfterDayFiveLogsDayOneAndMarksTodaysSlot) {
  // Day 10 follows the saved 9, so position 4 wraps to 0. The log counts from 1 and therefore
  // names day 1.
  Saved(9, 4);
  SetDay(2026, 5, 10);
  daily_->OnOpen();
  EXPECT_TRUE(Shown(daily_));
  EXPECT_EQ(TodaySlot(0), "Sprites/Shop/Rewards/day1_today");
  EXPECT_EQ(TodaySlot(4), "Sprites/Shop/Rewards/day5_slot");
  EXPECT_EQ(SpriteName(daily_->iconObjects[4]), "Sprites/Shop/Rewards/reward_chest");
  daily_->OnClaimButtonClick();
  EXPECT_TRUE(capture_->Contains("DAILY: Claim 1"));
  EXPECT_FALSE(Shown(daily_));
  EXPECT_EQ(engine_->Preferences()->GetInt("DailyRewardLastDate", 0), 10);
  EXPECT_FLOAT_EQ(daily_->container->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(DailyRewardTest, OpenedTwiceTheSameDayItOnlyCloses) {
  Saved(9, 1);
  SetDay(2026, 5, 10);
  daily_->OnOpen();
  daily_->OnClaimButtonClick();
  EXPECT_EQ(capture_->Count("DAILY: Claim"), 1u);
  // The claim saved day 10, so this opening finds the same day, keeps position 2 and offers only
  // to continue.
  daily_->OnOpen();
  EXPECT_EQ(Label(), "CONTINUE");
  EXPECT_EQ(daily_->ProcessId(), 2) << "the same day does not advance";
  daily_->OnClaimButtonClick();
  EXPECT_EQ(capture_->Count("DAILY: Claim"), 1u);
  EXPECT_FALSE(Shown(daily_));
}

TEST_F(DailyRewardTest, AClaimChangesNoCount) {
  SectionSettings::SetRemainingHintBonus(0);
  SectionSettings::SetRemainingSkipBonus(1);
  SetDay(2026, 5, 10);
  const size_t events = services_->Analytics().Events().size();
  // Claims on days 10 to 14 in a row. The first opening starts at position 0 and each following
  // day advances by one, so all five slots are claimed once.
  for (int i = 0; i < 5; ++i) {
    daily_->OnOpen();
    daily_->OnClaimButtonClick();
    SetDay(2026, 5, 11 + i);
  }
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0);
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 1);
  EXPECT_EQ(SectionSettings::DailyHintCollected(), 0);
  for (int id = 0; id < 12; ++id) EXPECT_FALSE(SectionSettings::HandSkinAcquired(id)) << id;
  EXPECT_EQ(services_->Analytics().Events().size(), events);
}

}  // namespace
}  // namespace yoink::testing
