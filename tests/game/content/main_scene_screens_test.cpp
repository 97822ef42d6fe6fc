// The main scene as the game loads it: every screen and popup the screen
// controller holds is there, every button of every screen answers with the
// click bounce and sound, the popups that dim the screen are drawn above the
// backdrop, and the start-up cover hides the cross-promotion banner too.

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/consent_dialog.h"
#include "game/publisher_sdk/cross_promo_banner.h"
#include "game/publisher_sdk/house_ad_overlay.h"
#include "game/ui/base_button.h"
#include "game/ui/loading_screen.h"
#include "game/ui/ui_controller.h"
#include "tests/helpers/game_host_fixture.h"

#include <set>
#include <string>

namespace yoink::testing {
namespace {

// Each test boots its own game and scene. ui_ points into the tree under root_, so it is valid
// only as long as that tree is.
class MainScene : public GameHostFixture {
 protected:
  MainScene() : GameHostFixture("yoink-main-scene") {}

  // The order matters: the engine must be booted before its resources can build the scene. A
  // failed ASSERT here also keeps the test body from running, so the tests use root_ unchecked.
  void SetUp() override {
    GameHostFixture::SetUp();
    BootSettings s;
    s.logToStderr = false;
    s.withRenderer = false;
    Engine& engine = BootGame(s);
    InstallServices();
    root_ = engine.GetResources().Instantiate("Scenes/Main");
    ASSERT_NE(root_, nullptr);
    // at(0) throws if the scene has no controller, which fails the test instead of reading past
    // the end.
    ui_ = root_->GetComponentsInChildren<UIController>(true).at(0);
  }

  // Walks from the object up to its root, putting each name in front: a Play under Canvas under
  // Main gives "/Main/Canvas/Play". Null gives an empty string.
  std::string PathOf(const GameObject* o) const {
    std::string path;
    for (; o; o = o->Parent()) path = "/" + o->Name() + path;
    return path;
  }

  GameObject* root_ = nullptr;
  UIController* ui_ = nullptr;
};

TEST_F(MainScene, EveryScreenAndPopupOfTheScreenControllerIsInTheScene) {
  // `shop` holds an earlier shop screen the game never opens.
  const std::set<std::string> unused = {"shop"};
  int checked = 0;
  // Goes through the controller's reflected fields, so a reference added later is checked without
  // touching this test.
  for (const FieldInfo& f : ui_->Type().fields) {
    if (f.typeName != "ref" || unused.count(f.name)) continue;
    ++checked;
    EXPECT_NE(f.text(*ui_), "null") << "UIController." << f.name << " is not set in the main scene";
  }
  // A floor on the count, so the loop cannot pass by matching few fields or none.
  EXPECT_GE(checked, 25);
  // The popups are the components the controller opens by name.
  const struct {
    // A reference to the controller's own field, not a copy of it.
    const Ref<GameObject>& popup;
    const char* type;
  } popups[] = {{ui_->checkGamesPopup, "CheckGamesPopup"},
                {ui_->skipLevelsPopup, "SkipLevelsPopup"},
                {ui_->unlockMoreLvlPopup, "UnlockMoreLevelPopup"},
                {ui_->privacyPolicyPopup, "PrivacyPolicyPopup"},
                {ui_->dailyRewardPopup, "DailyRewardPopup"}};
  for (const auto& p : popups) {
    ASSERT_TRUE(p.popup) << p.type;
    bool found = false;
    for (const auto& c : p.popup->Components()) found |= c->Type().name == p.type;
    EXPECT_TRUE(found) << PathOf(p.popup.Get()) << " has no " << p.type;
    EXPECT_FALSE(p.popup->ActiveSelf()) << p.type << " is shown before anything opens it";
  }
}

TEST_F(MainScene, EveryButtonBouncesAndClicksBeforeItActs) {
  // The review dialog stands for the store's own window, not one of the game's.
  const std::string storeReview = "/Main/Canvas/StoreReview";
  int checked = 0;
  for (Button* b : root_->GetComponentsInChildren<Button>(true)) {
    const std::string path = PathOf(&b->Object());
    // rfind from position 0 matches only at the start of the path, so the dialog and everything
    // beneath it are skipped.
    if (path.rfind(storeReview, 0) == 0) continue;
    ++checked;
    EXPECT_NE(b->Object().GetComponent<BaseButton>(), nullptr) << path << " has no BaseButton";
    // Must be an ASSERT: front() on an empty list is undefined.
    ASSERT_FALSE(b->onClick.calls.empty()) << path;
    const UiCall& first = b->onClick.calls.front();
    // The target is compared too, since a call aimed at another button's BaseButton would bounce
    // the wrong one.
    EXPECT_TRUE(first.component == "BaseButton" && first.method == "ButtonClick" && first.target.Get() == &b->Object())
        << path << ": the first call of its click is " << first.component << "." << first.method;
  }
  EXPECT_GE(checked, 50);
}

TEST_F(MainScene, PopupsThatDimTheScreenAreDrawnAboveTheBackdrop) {
  ASSERT_TRUE(ui_->panelPopup);
  const Transform& backdrop = ui_->panelPopup->Object().GetTransform();
  GameObject* rate = nullptr;
  // The controller's fields used here don't include this popup, so it is found by name among the
  // backdrop's siblings.
  for (Transform* child : backdrop.Parent()->Children())
    if (child->Owner().Name() == "RatePopup") rate = &child->Owner();
  ASSERT_NE(rate, nullptr);
  for (GameObject* popup : {ui_->checkGamesPopup.Get(), ui_->skipLevelsPopup.Get(), ui_->unlockMoreLvlPopup.Get(),
                            ui_->privacyPolicyPopup.Get(), ui_->dailyRewardPopup.Get(), rate}) {
    ASSERT_NE(popup, nullptr);
    // Sibling indices compare only under one parent, so this comes first. With the backdrop at
    // index 3, a popup passes from 4 up.
    ASSERT_EQ(popup->GetTransform().Parent(), backdrop.Parent()) << PathOf(popup);
    EXPECT_GT(popup->GetTransform().SiblingIndex(), backdrop.SiblingIndex()) << PathOf(popup) << " is drawn under the backdrop";
  }
}

TEST_F(MainScene, TheStartUpCoverHidesTheBannerButNotTheConsentQuestion) {
  auto covers = root_->GetComponentsInChildren<LoadingScreen>(true);
  ASSERT_EQ(covers.size(), 1u);
  const Canvas* canvas = nullptr;
  // There is no break on purpose: the climb goes on to the root, so the outermost canvas is the
  // one kept.
  for (GameObject* o = &covers[0]->Object(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) canvas = c;
  ASSERT_NE(canvas, nullptr);
  // The cover must sort strictly between the banner below and both the house ad and the consent
  // dialog above; a tie fails.
  EXPECT_GT(canvas->SortingOrder(), CrossPromoBanner::kSortingOrder);
  EXPECT_LT(canvas->SortingOrder(), HouseAdOverlay::kSortingOrder);
  EXPECT_LT(canvas->SortingOrder(), ConsentDialog::kSortingOrder);
}

}  // namespace
}  // namespace yoink::testing
