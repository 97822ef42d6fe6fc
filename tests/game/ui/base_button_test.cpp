// The click bounce every button of the game gives: a swell by percentScale and
// back over 0.1 s with the button sound, the "done" call after it, and presses
// during the bounce dropped. Played on the home screen's settings button.

#include "game/audio/sound_manager.h"
#include "game/ui/base_button.h"
#include "tests/game/ui/screens_fixture.h"

#include <algorithm>

namespace yoink::testing {
namespace {

class BaseButtonTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    engine_->GetResources().Instantiate("Prefabs/SoundManager");
    ASSERT_NE(SoundManager::instance, nullptr);
    home_->OnOpen();
    Frames(1);
    GameObject* settings = home_->settingsImage->Object().Parent();
    button_ = settings->GetComponent<Button>();
    bounce_ = settings->GetComponent<BaseButton>();
    ASSERT_NE(button_, nullptr);
    ASSERT_NE(bounce_, nullptr);
    bounce_->completedAnimCallback.AddListener([this] { ++done_; });
    SoundManager::instance->currentPlayAudioClip.clear();
  }
  float Scale() const { return bounce_->GetTransform().LocalScale().x; }
  std::string Played() const { return SoundManager::instance->currentPlayAudioClip; }

  Button* button_ = nullptr;
  BaseButton* bounce_ = nullptr;
  int done_ = 0;
};

TEST_F(BaseButtonTest, AClickSwellsSettlesPlaysTheButtonSoundThenCallsBack) {
  button_->Click();
  EXPECT_EQ(Played(), SoundManager::instance->mainButton);
  EXPECT_TRUE(home_->settingGroupShowing) << "the button acts at the press, not after the bounce";
  float peak = 0.0f;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    peak = std::max(peak, Scale());
  }
  EXPECT_NEAR(peak, 1.1f, 0.015f);
  EXPECT_EQ(done_, 0);
  Seconds(0.1f);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(bounce_->isAnimRun);
}

TEST_F(BaseButtonTest, PressesDuringTheBounceAreDroppedAndASilentButtonStaysSilent) {
  bounce_->percentScale = 120.0f;
  button_->Click();
  Seconds(0.03f);
  SoundManager::instance->currentPlayAudioClip.clear();
  bounce_->ButtonClick();
  EXPECT_EQ(Played(), "");
  Seconds(0.2f);
  EXPECT_EQ(done_, 1);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f) << "a dropped press leaves the rest size alone";

  bounce_->isSound = false;
  bounce_->ButtonClick();
  Seconds(0.2f);
  EXPECT_EQ(Played(), "");
  EXPECT_EQ(done_, 2);
}

}  // namespace
}  // namespace yoink::testing
