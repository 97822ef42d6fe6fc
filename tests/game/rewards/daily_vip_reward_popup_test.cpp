// The daily gift box from its prefab over the HUD: what is granted when, the
// counters, and the opening animation's timing.

#include "game/flow/level_content.h"

#include <cmath>
#include "game/ui/game_play.h"
#include "tests/game/shop/shop_fixture.h"

namespace yoink::testing {
namespace {

class GiftBoxTest : public ShopFixture {
 protected:
  // Runs frames until the popup closes; records when each icon began to pop out
  // and when it went away.
  struct Timeline {
    // A value of -1 means the moment has not been seen, and the other values are seconds since
    // Play began.
    float hintStart = -1, skipStart = -1, hintGone = -1, skipGone = -1, closed = -1;
  };
  Timeline Play() {
    Timeline t;
    float now = 0;
    // Stops after 1200 frames, or 20 s, so a popup that never closes leaves closed at -1 and fails
    // a check instead of hanging the test.
    for (int i = 0; i < 60 * 20 && t.closed < 0; ++i) {
      Frames(1);
      now += 1.0f / 60;
      GameObject& h = *gift_->hintGift;
      GameObject& s = *gift_->skipGift;
      // Being active is not enough: an icon counts as started only once its scale has left 0.
      if (t.hintStart < 0 && h.ActiveSelf() && h.GetTransform().LocalScale().x > 0) t.hintStart = now;
      if (t.skipStart < 0 && s.ActiveSelf() && s.GetTransform().LocalScale().x > 0) t.skipStart = now;
      // An icon may also be inactive before its turn, so its hiding is recorded only after its
      // start has been seen.
      if (t.hintStart > 0 && t.hintGone < 0 && !h.ActiveSelf()) t.hintGone = now;
      if (t.skipStart > 0 && t.skipGone < 0 && !s.ActiveSelf()) t.skipGone = now;
      if (!gift_->Object().ActiveSelf()) t.closed = now;
    }
    return t;
  }
  void OpenOverALevel() {
    Progress(3, 3);
    SectionSettings::SetDailyVIPRewardClaimed(true);
    game_->LoadLevel(3, true);
    hud_->OnOpen();
    Frames(2);
    gift_->Show();
    Seconds(0.6f);  // the panel has popped in
  }
};

TEST_F(GiftBoxTest, SkinAndThemeAreGrantedAtOpeningHintAndSkipAtTheTap) {
  OpenOverALevel();
  ASSERT_TRUE(game_->currentLevel);
  int skins = 0, themes = 0;
  // Each bool adds 0 or 1, so the sums count what is owned. Id 0 is left out of both loops, and
  // exactly one skin and one theme must have come from the opening.
  for (int id = 1; id < 12; ++id) skins += SectionSettings::HandSkinAcquired(id);
  for (int id = 1; id < 5; ++id) themes += SectionSettings::ThemeAcquired(id);
  EXPECT_EQ(skins, 1);
  EXPECT_EQ(themes, 1);
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0) << "nothing more before the tap";
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 0);
  // The level is blocked while the box is open, and the check after Play shows that closing the
  // box releases it.
  EXPECT_TRUE(game_->currentLevel->BlockLv);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_TRUE(SpriteName(gift_->handGift->GetComponent<Image>()).rfind("Sprites/Skins/", 0) == 0);
  EXPECT_TRUE(SpriteName(gift_->themeGift->GetComponent<Image>()).rfind("Sprites/Themes/", 0) == 0);

  gift_->OnGiftClicked();
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1);
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 1);
  const Timeline t = Play();
  ASSERT_GT(t.closed, 0) << "the popup closes by itself";
  EXPECT_FALSE(game_->currentLevel->BlockLv);
  EXPECT_FLOAT_EQ(gift_->hintGift->GetTransform().LocalScale().x, 0.0f);
  // Both flights end on their buttons (the panel spans the canvas, centred).
  const glm::vec3 centre{540, 960, 0};
  // The icon's local position is measured from the middle of the panel. Adding the centre turns it
  // into canvas coordinates that can be compared with the button's position.
  const glm::vec3 hintEnd = gift_->hintGift->GetTransform().LocalPosition() + centre;
  const glm::vec3 skipEnd = gift_->skipGift->GetTransform().LocalPosition() + centre;
  EXPECT_NEAR(hintEnd.x, hud_->btnHintWithImage->GetTransform().Position().x, 1.0f);
  EXPECT_NEAR(hintEnd.y, hud_->btnHintWithImage->GetTransform().Position().y, 1.0f);
  EXPECT_NEAR(skipEnd.x, hud_->btnSkipWithImage->GetTransform().Position().x, 1.0f);
  EXPECT_NEAR(skipEnd.y, hud_->btnSkipWithImage->GetTransform().Position().y, 1.0f);
  EXPECT_TRUE(hud_->hintCounterIcon->Object().ActiveSelf()) << "the HUD shows the free hint";
}

// Each event carries the count from before its gift: the first tap sends 0 and stores 1, the
// second gift sends 1 and stores 2.
TEST_F(GiftBoxTest, CountersAreSentWithTheirValueBeforeEachGift) {
  OpenOverALevel();
  gift_->OnGiftClicked();
  gift_->OnGiftClicked();  // a second tap during the opening gives nothing more
  ASSERT_NE(LastEvent("DailyHintCollected"), nullptr);
  EXPECT_EQ(LastEvent("DailyHintCollected")->value, 0);
  EXPECT_EQ(LastEvent("DailySkipCollected")->value, 0);
  EXPECT_EQ(EventCount("DailyHintCollected"), 1);
  Play();
  gift_->Show();
  gift_->OnGiftClicked();
  EXPECT_EQ(LastEvent("DailyHintCollected")->value, 1);
  EXPECT_EQ(LastEvent("DailySkipCollected")->value, 1);
  EXPECT_EQ(SectionSettings::DailySkipCollected(), 2);
}

TEST_F(GiftBoxTest, TheSkipDurationTimesOnlyTheSkipIcon) {
  OpenOverALevel();
  gift_->OnGiftClicked();
  const Timeline base = Play();
  gift_->skipDisplayDuration = 2;
  gift_->Show();
  gift_->OnGiftClicked();
  const Timeline slow = Play();
  EXPECT_NEAR(slow.hintStart, base.hintStart, 0.02f) << "the hint pops as before";
  EXPECT_NEAR(slow.skipStart - slow.hintStart, base.skipStart - base.hintStart, 0.02f) << "after the hint's 1 s pop";
  // From its pop to its hiding: the skip's pop, the pause, then its shrink (duration - 0.2 s).
  const float pause = DailyVIPRewardPopup::kHintFlightDelay;
  // The duration counts twice, once for the pop and once for the shrink: 1.0 and 0.8 s at a
  // duration of 1, 2.0 and 1.8 s at 2. One more second of duration therefore keeps the icon 2 s
  // longer.
  EXPECT_NEAR(base.skipGone - base.skipStart, 1.0f + pause + 0.8f, 0.05f);
  EXPECT_NEAR(slow.skipGone - slow.skipStart, 2.0f + pause + 1.8f, 0.05f);
  EXPECT_NEAR(slow.hintGone, slow.skipGone, 0.02f) << "both hide when the skip's shrink ends";
}

TEST_F(GiftBoxTest, NothingToDrawLeavesThoseIconsOut) {
  // Everything is unlocked before the box is shown, because the skin and theme are drawn at
  // opening and not at the tap.
  for (HandItem& h : shop_->handList) h.unlocked = true;
  for (ThemeItem& t : shop_->themeList) t.unlocked = true;
  OpenOverALevel();
  gift_->OnGiftClicked();
  bool handShown = false;
  for (int i = 0; i < 600 && gift_->Object().ActiveSelf(); ++i) {
    Frames(1);
    // Collects over all frames, so an icon visible for a single frame is enough to fail the test.
    handShown |= gift_->handGift->ActiveSelf() || gift_->themeGift->ActiveSelf();
  }
  EXPECT_FALSE(handShown);
  EXPECT_FALSE(gift_->Object().ActiveSelf());
  // The hint does not depend on the draw and is still paid.
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1);
}

}  // namespace
}  // namespace yoink::testing
