// The rate prompt and the store review dialog from their prefabs, over the
// screens fixture, with the rate controller wired as the main scene wires it.

#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/rating/rate_controller.h"
#include "game/rating/rate_popup.h"
#include "game/rating/store_review.h"
#include "game/ui/back_button.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

// The popup, the dialog and the controller live in the engine's scene, and the fixture only
// borrows pointers to them. A test that destroys one must not use its pointer afterwards.
class RatePromptTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Resources& res = engine_->GetResources();
    GameObject* canvas = engine_->GetScene().Find("Canvas");
    popup_ = res.Instantiate("Prefabs/Rating/RatePopup", canvas)->GetComponent<RatePopup>();
    dialog_ = res.Instantiate("Prefabs/Rating/StoreReview", canvas)->GetComponent<StoreReviewDialog>();
    GameObject* obj = engine_->GetScene().CreateObject("RateController");
    rate_ = obj->AddComponent<RateController>();
    // The controller is given its popup and dialog before the first frame runs, and a test may
    // swap them later, as the failure cases do with the dialog.
    rate_->ratePopup = popup_;
    rate_->reviewDialog = dialog_;
    backdrop_ = GivePopupBackdrop();
    Frames(1);
  }

  // The player has just reached `level` (after a win the popup has moved on).
  void OfferAt(int level) {
    // Goes through the controller, so the saved level and the earlier answer decide whether
    // anything opens. The 0.3 s outlasts the 0.25 s delay before the popup appears.
    game_->currentLevelID = level;
    rate_->CheckRateStatus();
    Seconds(0.3f);
  }
  // Opened and animated until the close button has grown in.
  void OpenFully(int level) {
    // Opens the popup directly, without the controller's level check. The close button starts to
    // grow after 1 s of waiting, 2.5 s of stars and a 2 s pause, which is 5.5 s, so 6.1 s leaves
    // it time to finish.
    game_->currentLevelID = level;
    popup_->OnOpen();
    Seconds(6.1f);
  }
  static float Scale(const Component* c) { return c->GetTransform().LocalScale().x; }
  static float Scale(const GameObject* o) { return o->GetTransform().LocalScale().x; }
  Color StarColor(int i) const { return popup_->stars.at(size_t(i))->GetColor(); }
  int RateLevel() const { return engine_->Preferences()->GetInt("RateLevelKey", 0); }
  int HasRate() const { return engine_->Preferences()->GetInt("HasRateKey", 0); }
  // The press and the release each get their own frame, so both are seen and the next call counts
  // as a new press. The parameter type needs its namespace because this method's name hides the
  // enum inside the class.
  void Key(yoink::Key k) {
    host_->GetInput()->InjectKey(k, true);
    Frames(1);
    host_->GetInput()->InjectKey(k, false);
    Frames(1);
  }

  RatePopup* popup_ = nullptr;
  Image* backdrop_ = nullptr;
  StoreReviewDialog* dialog_ = nullptr;
  RateController* rate_ = nullptr;
};

// The level played is one past the level won: winning level 5 leaves currentLevelID at 6, and 5 is
// what gets saved. An offer needs a saved level below the one just won, so a saved 50 blocks the
// offer at level 16, and an earlier Rate answer blocks it whatever was saved.
TEST_F(RatePromptTest, ThePromptComesOnceAtEachOfThreeLevelsUntilAnsweredWithRate) {
  struct Case {
    const char* what;
    int level, savedRateLevel;
    bool hasRate;
    bool shown;
    int rateLevelAfter;
  };
  const Case cases[] = {
      {"after winning level 5", 6, 0, false, true, 5},
      {"after winning level 15, closed at 6", 16, 5, false, true, 15},
      {"after winning level 50", 51, 15, false, true, 50},
      {"winning level 5 a second time", 6, 5, false, false, 5},
      {"a level between", 7, 5, false, false, 5},
      {"level 16 once offered at 50 already", 16, 50, false, false, 50},
      {"answered with Rate before", 16, 5, true, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both preferences are rewritten for each row, so no row depends on what the one before it
    // saved.
    engine_->Preferences()->SetInt("RateLevelKey", c.savedRateLevel);
    engine_->Preferences()->SetInt("HasRateKey", c.hasRate ? 1 : 0);
    game_->currentLevelID = c.level;
    rate_->CheckRateStatus();
    // Two frames are about 0.03 s, well inside the 0.25 s delay.
    Frames(2);
    EXPECT_FALSE(Shown(popup_)) << "it opens 0.25 s later";
    Seconds(0.3f);
    EXPECT_EQ(Shown(popup_), c.shown);
    EXPECT_EQ(RateLevel(), c.rateLevelAfter);
    if (c.shown) {
      EXPECT_EQ(EventCount("Rating_panel_shown:" + std::to_string(c.level)), 1);
      // Hides the popup again, otherwise the next row's check that nothing is shown yet would
      // fail.
      popup_->OnClose();
    }
  }
}

TEST_F(RatePromptTest, OpeningLightsTheStarsOneByOneThenGrowsTheCloseButton) {
  popup_->nbStarsSelected = 2;  // kept from an earlier opening: the animation shows all five anyway
  game_->currentLevelID = 6;
  popup_->OnOpen();
  EXPECT_TRUE(Shown(backdrop_)) << "the prompt dims the screen behind it";
  Frames(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StarColor(i), RatePopup::kStarOff);
  EXPECT_EQ(Scale(popup_->closeButton.Get()), 0.0f);
  Seconds(1.0f + 2.5f + 0.1f);  // the wait, then five stars of 0.5 s
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StarColor(i), RatePopup::kStarOn) << "star " << i + 1;
  // The pause lasts from 3.5 s to 5.5 s, so the check at 5.4 s falls just before its end and the
  // one at 6.1 s comes after the button has grown.
  Seconds(1.8f);  // 5.4 s: still in the 2 s pause
  EXPECT_EQ(Scale(popup_->closeButton.Get()), 0.0f);
  Seconds(0.7f);  // 6.1 s: grown in
  EXPECT_FLOAT_EQ(Scale(popup_->closeButton.Get()), 1.0f);
  EXPECT_FLOAT_EQ(Scale(popup_->container.Get()), 1.0f);
  // Lighting the stars is display only: five were lit, yet the selection is still the 2 set before
  // opening.
  EXPECT_EQ(popup_->nbStarsSelected, 2);
}

TEST_F(RatePromptTest, RateWithFourOrFiveStarsOpensTheStoreReviewAndEndsTheAsking) {
  OpenFully(6);
  popup_->OnRateButtonClick();  // no star touched: five
  EXPECT_FALSE(Shown(popup_));
  EXPECT_EQ(HasRate(), 1);
  EXPECT_EQ(EventCount("Rating_panel_response:6:True"), 1);
  // The review request is answered over later frames, so the dialog is not expected straight after
  // the click.
  Frames(2);
  EXPECT_TRUE(Shown(dialog_)) << "the store's dialog after the request came back";
  EXPECT_TRUE(rate_->ReviewRunning());
  dialog_->Pick(4);
  dialog_->OnSubmitClick();
  Frames(2);
  EXPECT_FALSE(Shown(dialog_));
  EXPECT_FALSE(rate_->ReviewRunning());
  EXPECT_FALSE(capture_->Contains("[RATE]"));
  // Winning level 15 would normally bring a new offer, so only the saved Rate answer can be
  // holding it back.
  OfferAt(16);
  EXPECT_FALSE(Shown(popup_)) << "never again after Rate";
}

TEST_F(RatePromptTest, RateWithThreeStarsThanksThePlayerAndClosesAfterThreeSeconds) {
  OpenFully(6);
  // Stars are indexed from 0, so a rating of 3 lights indexes 0 to 2 and index 3 is the first one
  // left off.
  popup_->Rate(3);
  EXPECT_EQ(StarColor(2), RatePopup::kStarOn);
  EXPECT_EQ(StarColor(3), RatePopup::kStarOff);
  popup_->OnRateButtonClick();
  popup_->OnRateButtonClick();  // a second press while the buttons shrink counts once
  EXPECT_EQ(EventCount("Rating_panel_response:6:True"), 1);
  EXPECT_EQ(HasRate(), 1);
  // By 1.1 s the 0.5 s shrink of the buttons and stars and the 0.5 s growth of the thanks text are
  // both over. The text then stays for 2 s, so the popup is still open at 2.9 s and gone at 3.1 s.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Scale(popup_->rateButton.Get()), 0.0f);
  EXPECT_FLOAT_EQ(Scale(popup_->stars[0].Get()), 0.0f);
  EXPECT_FLOAT_EQ(Scale(popup_->thanksText.Get()), 1.0f);
  Seconds(1.8f);  // 2.9 s of 0.5 + 0.5 + 2
  EXPECT_TRUE(Shown(popup_));
  Seconds(0.2f);
  EXPECT_FALSE(Shown(popup_));
  // Three stars still count as an answer, which is why HasRateKey is 1, but they do not lead to
  // the store.
  EXPECT_FALSE(Shown(dialog_));
  EXPECT_FALSE(rate_->ReviewRunning());
  EXPECT_EQ(popup_->nbStarsSelected, 3);
}

TEST_F(RatePromptTest, ClosingOnlyPassesOverThisOfferAndTheNextOpeningIsWhole) {
  OfferAt(6);
  // With the 0.3 s already spent in OfferAt this makes 6.3 s, or about 6.05 s after the delayed
  // opening, so the close button has grown in.
  Seconds(6.0f);
  popup_->OnCloseButtonClick();
  EXPECT_EQ(EventCount("Rating_panel_response:6False"), 1);
  EXPECT_EQ(HasRate(), 0);
  EXPECT_FALSE(Shown(popup_));
  EXPECT_EQ(Scale(popup_->container.Get()), 0.0f);
  // Level 16 is due because closing saved no Rate answer, unlike the Rate button.
  OfferAt(16);
  EXPECT_TRUE(Shown(popup_));
  EXPECT_EQ(EventCount("Rating_panel_shown:16"), 1);
  EXPECT_FLOAT_EQ(Scale(popup_->rateButton.Get()), 1.0f);
  EXPECT_EQ(Scale(popup_->thanksText.Get()), 0.0f);
}

TEST_F(RatePromptTest, StoreReviewFailuresAreLoggedWithTheirCodeAndNothingElseHappens) {
  struct Case {
    const char* what;
    const char* failRequest;
    const char* failLaunch;
    bool withDialog;
    const char* logged;
  };
  const Case cases[] = {
      {"the request fails", "ServiceUnavailable", "NoError", true, "[RATE] Error: ServiceUnavailable"},
      {"the launch fails", "NoError", "InternalError", true, "[RATE] Error: InternalError"},
      {"no dialog to launch", "NoError", "NoError", false, "[RATE] Error: DialogUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture_->Clear();
    // Both failure settings and the dialog pointer are set for every row, so a failure chosen for
    // one row cannot leak into the next.
    rate_->FailReviewRequest(c.failRequest);
    rate_->FailReviewLaunch(c.failLaunch);
    rate_->reviewDialog = c.withDialog ? dialog_ : nullptr;
    rate_->RequestReview();
    Frames(3);
    EXPECT_TRUE(capture_->Contains(c.logged));
    // Exactly one error per attempt: a failed request must not go on to report a failed launch as
    // well.
    EXPECT_EQ(capture_->Count("[RATE] Error"), 1u);
    EXPECT_FALSE(Shown(dialog_));
    EXPECT_FALSE(rate_->ReviewRunning());
  }
  rate_->FailReviewLaunch("Broken");
  EXPECT_TRUE(capture_->Contains("FailReviewLaunch: unknown review error code \"Broken\""));
  // The last row set NoError, and that is the value the unknown name must leave in place.
  EXPECT_EQ(rate_->failLaunchWith, ReviewErrorCode::NoError) << "a bad name leaves the last setting";
}

TEST_F(RatePromptTest, AStoreDialogDestroyedWhileShowingEndsTheReview) {
  rate_->RequestReview();
  Frames(2);
  ASSERT_TRUE(Shown(dialog_));
  // The whole game object goes while the review waits on its dialog. The controller has to notice
  // within two frames and end with the same code as when it had no dialog at all, otherwise
  // ReviewRunning would stay true.
  engine_->GetScene().Destroy(&dialog_->Object());
  Frames(2);
  EXPECT_TRUE(capture_->Contains("[RATE] Error: DialogUnavailable"));
  EXPECT_FALSE(rate_->ReviewRunning());
}

// ---- the desktop keys

class DesktopKeysTest : public RatePromptTest {
 protected:
  // The key handler is added only here, after the base set-up, so the other rate prompt tests run
  // without it.
  void SetUp() override {
    RatePromptTest::SetUp();
    keys_ = engine_->GetScene().CreateObject("DesktopKeys")->AddComponent<BackButton>();
    Frames(1);
  }
  BackButton* keys_ = nullptr;
};

// Going back from a screen on top is EscapeTakesTheBackButtonOfTheOpenScreen below.
TEST_F(DesktopKeysTest, EscapeOnTheHomeScreenQuitsTheGame) {
  home_->OnOpen();
  Frames(1);
  EXPECT_FALSE(engine_->QuitRequested());
  Key(yoink::Key::Escape);
  EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(DesktopKeysTest, EscapeTakesTheBackButtonOfTheOpenScreen) {
  // The level grid goes home.
  grid_->OnOpen(false);
  Seconds(0.2f);
  // Back is used here and Escape below, as both keys take the same way out of a screen.
  Key(yoink::Key::Back);
  Seconds(0.2f);
  EXPECT_FALSE(Shown(grid_));
  EXPECT_TRUE(Shown(home_));
  EXPECT_FALSE(engine_->QuitRequested());

  // The rate prompt over the win popup: nothing until its close button is there,
  // then it closes the prompt only.
  home_->OnClose();
  // The win popup is only made active, to be the screen beneath the prompt. The last check proves
  // that one key press does not close both.
  win_->Object().SetActive(true);
  game_->currentLevelID = 6;
  popup_->OnOpen();
  // At 2 s the stars are still lighting up, so the key has no close button to act on. A further
  // 4.2 s passes the 5.5 s mark where that button begins to grow.
  Seconds(2.0f);
  Key(yoink::Key::Escape);
  EXPECT_TRUE(Shown(popup_));
  Seconds(4.2f);
  Key(yoink::Key::Escape);
  EXPECT_FALSE(Shown(popup_));
  EXPECT_EQ(EventCount("Rating_panel_response:6False"), 1);
  EXPECT_TRUE(Shown(win_));
}

TEST_F(DesktopKeysTest, MAndSSwitchMusicAndSoundLikeTheHomeButtons) {
  // The starting values are read rather than assumed, so the test holds whichever way the settings
  // begin.
  const bool music = SectionSettings::MusicEnable();
  const bool sound = SectionSettings::SoundEnable();
  Key(yoink::Key::M);
  EXPECT_EQ(SectionSettings::MusicEnable(), !music);
  EXPECT_EQ(SectionSettings::SoundEnable(), sound);
  Key(yoink::Key::S);
  EXPECT_EQ(SectionSettings::SoundEnable(), !sound);
  Key(yoink::Key::M);
  EXPECT_EQ(SectionSettings::MusicEnable(), music);
}

}  // namespace
}  // namespace yoink::testing
