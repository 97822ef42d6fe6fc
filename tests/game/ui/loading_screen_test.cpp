// The launch cover: opaque black from the first frame, kept while the consent
// step is open, faded out over a second once the services are ready (also when
// they were ready before the cover started), drawn with an Image or a sprite.

#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/loading_screen.h"
#include "tests/game/publisher_sdk/services_fixture.h"

namespace yoink::testing {
namespace {

class LoadingScreenTest : public ServicesFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // A cover object, woken once its fields are set.
  LoadingScreen* MakeCover(bool isUI, bool withCover = true) {
    GameObject* o = engine_->GetScene().CreateObject("Cover");
    o->SetActive(false);
    if (withCover) {
      if (isUI) cover_ = o->AddComponent<Image>();
      else cover_ = o->AddComponent<SpriteRenderer>();
    }
    LoadingScreen* s = o->AddComponent<LoadingScreen>();
    s->isUI = isUI;
    o->SetActive(true);
    return s;
  }
  float Alpha() const { return dynamic_cast<ColorTarget*>(cover_)->GetColor().a; }
  Color Rgb() const {
    Color c = dynamic_cast<ColorTarget*>(cover_)->GetColor();
    c.a = 1;
    return c;
  }

  Component* cover_ = nullptr;
};

TEST_P(LoadingScreenTest, BlackUntilTheConsentStepEndsThenFadesOutOverASecond) {
  PublisherServices& services = Install();
  ASSERT_TRUE(services.ConsentPending());
  LoadingScreen* s = MakeCover(GetParam());
  EXPECT_EQ(Rgb(), Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  if (GetParam()) EXPECT_TRUE(static_cast<Image*>(cover_)->RaycastTarget());
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);

  services.AnswerConsent(false);  // the answer does not matter, only that it came
  Seconds(0.5f);
  EXPECT_GT(Alpha(), 0.2f);
  EXPECT_LT(Alpha(), 0.8f);
  if (GetParam()) EXPECT_FALSE(static_cast<Image*>(cover_)->RaycastTarget());
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(s->Object().ActiveInHierarchy());
}

TEST_P(LoadingScreenTest, ServicesReadyBeforeTheCoverStillLetTheGameShow) {
  PublisherServices& services = Install();
  services.AnswerConsent(true);
  Frames(2);
  ASSERT_TRUE(OrvelUserConsent::GDPRCallbacks().OnInitialized.HasFired());
  MakeCover(GetParam());
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_P(LoadingScreenTest, NoServicesAtAllStillLetTheGameShow) {
  MakeCover(GetParam());
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cover, LoadingScreenTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Image" : "Sprite"; });

TEST_F(ServicesFixture, LoadingScreenWithoutItsCoverSaysWhichOneIsMissing) {
  GameObject* o = engine_->GetScene().CreateObject("Cover");
  o->SetActive(false);
  o->AddComponent<SpriteRenderer>();  // the wrong kind for isUI true
  o->AddComponent<LoadingScreen>();
  o->SetActive(true);
  Seconds(1.1f);
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "LoadingScreen on \"Cover\": isUI is true but the object has no Image"));
}

}  // namespace
}  // namespace yoink::testing
