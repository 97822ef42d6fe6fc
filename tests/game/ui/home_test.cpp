// The home screen: the once-per-install menu event, the play-button style once
// remote configuration arrives, and the settings group's fold timing.

#include "engine/ui/text.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

using HomeScreen = ScreensFixture;

TEST_F(HomeScreen, MenuReachedIsReportedOncePerInstallation) {
  home_->OnOpen();
  home_->OnClose();
  home_->OnOpen();
  EXPECT_EQ(EventCount("Main_menu_reached"), 1);
  EXPECT_EQ(ui_->currentState, UIController::State::None);
}

TEST_F(HomeScreen, PlayButtonStyleSettlesWhenConfigurationArrives) {
  ASSERT_FALSE(config_->isInitialized);
  home_->OnOpen();
  EXPECT_TRUE(home_->playBtn->ActiveSelf());
  EXPECT_FALSE(home_->playBtnWithImage->ActiveSelf());
  config_->OnRemoteSettingsUpdate(true);
  Frames(2);
  ASSERT_TRUE(config_->isInitialized);
  EXPECT_FALSE(home_->playBtn->ActiveSelf());
  EXPECT_TRUE(home_->playBtnWithImage->ActiveSelf());
}

TEST_F(HomeScreen, SecondSettingsPressDuringTheAnimationIsIgnored) {
  home_->OnOpen();
  home_->OnSettingButtonClick();
  Seconds(0.2f);
  home_->OnSettingButtonClick();
  EXPECT_TRUE(home_->settingGroupShowing) << "still unfolded";
  EXPECT_FALSE(home_->versionText->GetText().empty());
  Seconds(0.5f);
  EXPECT_NEAR(home_->listSettingButton[0]->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  home_->OnSettingButtonClick();
  EXPECT_FALSE(home_->settingGroupShowing);
  Seconds(0.6f);
  EXPECT_NEAR(home_->listSettingButton[0]->GetTransform().LocalScale().x, 0.0f, 1e-3f);
}

// Leaving the home screen with the group unfolded folds it all, the version line
// too, so it is not there the next time home opens.
TEST_F(HomeScreen, LeavingFoldsTheSettingsGroupAndTheVersionLine) {
  home_->OnOpen();
  home_->OnSettingButtonClick();
  Seconds(0.6f);
  ASSERT_NEAR(home_->versionText->Object().GetTransform().LocalScale().x, 1.0f, 1e-3f);
  home_->OnClose();
  home_->OnOpen();
  Seconds(0.6f);
  EXPECT_FALSE(home_->settingGroupShowing);
  EXPECT_EQ(home_->versionText->Object().GetTransform().LocalScale().x, 0.0f);
  for (const Ref<GameObject>& b : home_->listSettingButton) EXPECT_EQ(b->GetTransform().LocalScale().x, 0.0f) << b->Name();
}

}  // namespace
}  // namespace yoink::testing
