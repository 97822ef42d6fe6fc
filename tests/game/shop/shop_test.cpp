// The shop screen from its prefab: grids, first visit, selection, unlocking by
// video, gift-box draws, culling and the catalogue's error handling.

#include "engine/core/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/shop/shop_fixture.h"

namespace yoink::testing {
namespace {

class ShopTest : public ShopFixture {
 protected:
  int ChildrenNamed(const std::vector<Ref<ShopItem>>&, RectTransform& grid, std::string_view prefix) {
    int n = 0;
    for (Transform* c : grid.GetTransform().Children()) n += c->Owner().Name().rfind(prefix, 0) == 0;
    return n;
  }
  size_t Events(const std::string& name) const { return services_->Analytics().CountDesign(name); }
};

TEST_F(ShopTest, PlaceholdersCompleteTheLastRowAndAddOneMore) {
  struct Case {
    size_t skins;
    int placeholders;
  };
  for (Case c : {Case{6, 1}, Case{7, 3}, Case{8, 2}}) {
    SCOPED_TRACE(c.skins);
    GameObject* obj = engine_->GetResources().Instantiate("Prefabs/Shop/ShopWithTheme", engine_->GetScene().Find("Canvas"));
    ShopWithTheme* shop = obj->GetComponent<ShopWithTheme>();
    ASSERT_GE(shop->handList.size(), c.skins) << "the catalogue has enough skins";
    shop->handList.resize(c.skins);
    shop->OnOpen(true);
    EXPECT_EQ(shop->listHandItemSlots.size(), c.skins);
    EXPECT_EQ(ChildrenNamed(shop->listHandItemSlots, *shop->handShopUIContainer, "Placeholder"), c.placeholders);
    EXPECT_EQ(ChildrenNamed(shop->listHandItemSlots, *shop->handShopUIContainer, "Hand"), int(c.skins));
    engine_->GetScene().Destroy(obj);
    Frames(1);
  }
}

TEST_F(ShopTest, FirstVisitGivesHandAndThemeZeroOnlyOnce) {
  shop_->OnOpen(true);
  EXPECT_TRUE(SectionSettings::ShopVisited());
  EXPECT_TRUE(SectionSettings::HandSkinAcquired(0));
  EXPECT_TRUE(SectionSettings::ThemeAcquired(0));
  EXPECT_EQ(SectionSettings::HandSkinSelected(), 0);
  EXPECT_TRUE(shop_->GetHand(0)->selected && shop_->GetHand(0)->unlocked);
  EXPECT_EQ(SpriteName(HandSlot(0).bgImage), "Cream_2(Clone)");
  EXPECT_EQ(Events("shop_open"), 1u);

  // A later run: the player owns skin 4 and wears it; a new shop (a new run) keeps that.
  SectionSettings::SetHandSkinAcquired(4, true);
  SectionSettings::SetHandSkinSelected(4);
  SectionSettings::SetHandSkinAcquired(0, false);
  GameObject* again = engine_->GetResources().Instantiate("Prefabs/Shop/ShopWithTheme", engine_->GetScene().Find("Canvas"));
  again->GetComponent<ShopWithTheme>()->OnOpen(true);
  EXPECT_EQ(SectionSettings::HandSkinSelected(), 4);
  EXPECT_FALSE(SectionSettings::HandSkinAcquired(0)) << "hand 0 is not handed out twice";
}

TEST_F(ShopTest, OpeningSetsTheScreenStateByWhereItCameFrom) {
  shop_->OnOpen(false);
  EXPECT_EQ(ui_->currentState, UIController::State::Play);
  shop_->OnClose();
  shop_->OnOpen(true);
  EXPECT_EQ(ui_->currentState, UIController::State::None);
  EXPECT_FALSE(Shown(shop_->themeScrollRect.Get())) << "the hand tab is in front";
}

TEST_F(ShopTest, LockedThemeTapChangesNothingAndSendsNothing) {
  shop_->OnOpen(true);
  shop_->OnClickThemeCategory();
  const size_t events = services_->Analytics().Events().size();
  const std::string bg = SpriteName(ThemeSlot(2).bgImage);
  ThemeSlot(2).OnItemButtonClick();
  EXPECT_EQ(SectionSettings::ThemeSelected(), 0);
  EXPECT_FALSE(SectionSettings::ThemeAcquired(2));
  EXPECT_EQ(SpriteName(ThemeSlot(2).bgImage), bg);
  EXPECT_TRUE(Shown(ThemeSlot(2).iconLockImage.Get()));
  EXPECT_EQ(services_->Analytics().Events().size(), events);
}

TEST_F(ShopTest, SelectedThemeTapLogsAndDoesNotApplyAgain) {
  shop_->OnOpen(true);
  Image* bg = engine_->GetScene().Find("Canvas")->GetTransform().Find("ShopWithTheme/Container/Bg")->Owner().GetComponent<Image>();
  bg->SetSprite(Sprite());  // a re-applied theme would put its background back
  ThemeSlot(0).OnItemButtonClick();
  EXPECT_TRUE(capture_->Contains("Theme already selected"));
  EXPECT_EQ(SpriteName(bg), "none");
}

TEST_F(ShopTest, OwnedThemeTapSelectsItAndRestylesTheScreenAndSlots) {
  shop_->OnOpen(true);
  SectionSettings::SetThemeAcquired(2, true);  // Night, from a gift box
  shop_->OnClickThemeCategory();
  ThemeSlot(2).OnItemButtonClick();
  EXPECT_EQ(SectionSettings::ThemeSelected(), 2);
  EXPECT_TRUE(shop_->GetTheme(2)->selected);
  EXPECT_FALSE(shop_->GetTheme(0)->selected);
  Image* bg = engine_->GetScene().Find("Canvas")->GetTransform().Find("ShopWithTheme/Container/Bg")->Owner().GetComponent<Image>();
  EXPECT_EQ(SpriteName(bg), "Night_8(Clone)");
  EXPECT_EQ(SpriteName(ThemeSlot(2).bgImage), "Night_2(Clone)") << "the selected slot in the new theme";
  EXPECT_EQ(SpriteName(ThemeSlot(0).bgImage), "Night_1(Clone)") << "the old selection redrawn as owned";
  EXPECT_EQ(themes_->bgLevelPass.Name(), "Night_5(Clone)");
}

TEST_F(ShopTest, LockedSkinIsUnlockedAndSelectedByAPaidVideoOnly) {
  shop_->OnOpen(true);
  const size_t suggested = Events("RVSuggested:RewardedUnlockSkin:3");
  EXPECT_GE(suggested, 1u);
  EXPECT_EQ(SpriteName(HandSlot(3).iconImage), "Cream_3(Clone)");
  HandSlot(3).OnItemButtonClick();
  Frames(2);
  services_->Mediation().CloseHouseAd();  // closed early: no reward
  Frames(3);
  EXPECT_FALSE(SectionSettings::HandSkinAcquired(3));
  Seconds(1.0f);  // the next house ad loads
  HandSlot(3).OnItemButtonClick();
  Frames(2);
  EXPECT_EQ(services_->Mediation().State().placement, "RewardedUnlockSkin3");
  FinishVideo();
  EXPECT_TRUE(SectionSettings::HandSkinAcquired(3));
  EXPECT_EQ(SectionSettings::HandSkinSelected(), 3);
  EXPECT_TRUE(shop_->GetHand(3)->selected);
  EXPECT_FALSE(shop_->GetHand(0)->selected);
  EXPECT_EQ(SpriteName(HandSlot(3).bgImage), "Cream_2(Clone)");
  EXPECT_EQ(SpriteName(HandSlot(0).bgImage), "Cream_1(Clone)");
  EXPECT_FALSE(Shown(HandSlot(0).iconImage.Get()));
  // Owned skins switch at once, with no video.
  HandSlot(0).OnItemButtonClick();
  EXPECT_EQ(SectionSettings::HandSkinSelected(), 0);
  EXPECT_FALSE(services_->Mediation().State().active);
}

TEST_F(ShopTest, GreyVideoIconTurnsWhiteWhenAVideoLoads) {
  services_->Mediation().SetMode(AdsMode::Never);
  shop_->OnOpen(true);
  EXPECT_FLOAT_EQ(HandSlot(5).iconImage->GetColor().r, 0.5f);
  EXPECT_EQ(Events("RVSuggested:RewardedUnlockSkin:5"), 0u);
  services_->Mediation().SetMode(AdsMode::Load);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(HandSlot(5).iconImage->GetColor().r, 1.0f);
  EXPECT_FLOAT_EQ(HandSlot(0).iconImage->GetColor().r, 1.0f) << "owned slots are never greyed";
}

TEST_F(ShopTest, GiftDrawsComeFromTheAuthoredUnlockedFlags) {
  for (HandItem& h : shop_->handList) h.unlocked = true;
  for (ThemeItem& t : shop_->themeList) t.unlocked = true;
  EXPECT_EQ(shop_->PickRandomHand(), nullptr);
  EXPECT_EQ(shop_->UnlockRandomUnlockableTheme(), nullptr);
  shop_->handList[7].unlocked = false;
  SectionSettings::SetHandSkinAcquired(7, true);  // already owned: the gift may still fall on it
  HandItem* gift = shop_->UnlockRandomUnlockableHand();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->ID, 7);
  EXPECT_EQ(Events("VIPSub:UnlockSkin:7"), 1u);
  EXPECT_EQ(shop_->GetHand(99), nullptr);
  EXPECT_EQ(shop_->GetTheme(-1), nullptr);
}

TEST_F(ShopTest, HandSlotsOutsideTheVisibleBandAreCulled) {
  const std::vector<HandItem> skins = shop_->handList;
  for (int i = 0; i < 2; ++i) shop_->handList.insert(shop_->handList.end(), skins.begin(), skins.end());  // a long grid
  shop_->OnOpen(true);
  EXPECT_TRUE(HandSlot(0).showInUI);
  shop_->handScrollRect->SetVerticalNormalizedPosition(0.0f);  // to the bottom of the grid
  Frames(2);
  shop_->OnChangeValue();  // what the scroll view's value-changed event calls
  EXPECT_FALSE(HandSlot(0).showInUI);
  EXPECT_FALSE(HandSlot(0).container->ActiveSelf());
  EXPECT_TRUE(HandSlot(35).showInUI);
  shop_->handScrollRect->SetVerticalNormalizedPosition(1.0f);
  Frames(2);
  shop_->OnChangeValue();
  EXPECT_TRUE(HandSlot(0).container->ActiveSelf());
}

TEST_F(ShopTest, BackReturnsToTheLevelItCameFromOrToHome) {
  Progress(3, 3);
  shop_->OnOpen(false);
  shop_->OnClickBackToHome();
  Frames(2);
  EXPECT_FALSE(shop_->container->ActiveSelf());
  EXPECT_TRUE(Shown(hud_));
  ASSERT_TRUE(game_->currentLevelPrefab);
  EXPECT_EQ(game_->currentLevelID, 3);
  hud_->OnClose();
  shop_->OnOpen(true);
  shop_->OnClickBackToHome();
  Frames(2);
  EXPECT_TRUE(Shown(home_));
}

TEST(ShopCatalogue, ABadEntryKeepsItsPlaceAndTheErrorNamesFileFieldAndValue) {
  Log log;
  LogCapture capture(log);
  const nlohmann::json doc = nlohmann::json::parse(R"({"hands": [
      {"name": "A", "openedHandSprite": "Sprites/Skins/classic_open"},
      {"name": "B", "openedHandSprite": "Sprites/Skins/nope_open", "unlocked": "yes"},
      {"name": "C", "openedHandSprite": "Sprites/Skins/paw_open"}]})");
  auto hands = HandCatalogueFromJson(doc, "HandSkins.json", YOINK_CONTENT_DIR, log);
  ASSERT_EQ(hands.size(), 3u);
  EXPECT_EQ(hands[2].ID, 2);
  EXPECT_TRUE(hands[2].openedHandSprite);
  EXPECT_FALSE(hands[1].openedHandSprite);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "HandSkins.json: hands[1].openedHandSprite"));
  EXPECT_TRUE(capture.Contains("nope_open"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "hands[1].unlocked: expected true or false, found \"yes\""));

  EXPECT_TRUE(ThemeCatalogueFromJson(nlohmann::json::parse(R"({"themes": 3})"), "Themes.json", YOINK_CONTENT_DIR, log).empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Themes.json: themes: expected an array, found 3"));
  auto themes = ThemeCatalogueFromJson(nlohmann::json::parse(R"({"themes": [{"themeAtlas": "Sprites/Themes/Nowhere/X"}]})"),
                                       "Themes.json", YOINK_CONTENT_DIR, log);
  ASSERT_EQ(themes.size(), 1u);
  EXPECT_FALSE(themes[0].themeAtlas);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "themes[0].themeAtlas: atlas \"Sprites/Themes/Nowhere/X\" does not load"));
}

TEST(ShopCatalogue, TheShippedCataloguesLoadCleanly) {
  Log log;
  LogCapture capture(log);
  auto hands = LoadHandCatalogue(YOINK_CONTENT_DIR, "Catalogues/HandSkins", log);
  auto themes = LoadThemeCatalogue(YOINK_CONTENT_DIR, "Catalogues/Themes", log);
  EXPECT_GE(hands.size(), 12u);
  EXPECT_GE(themes.size(), 5u);
  for (const HandItem& h : hands) EXPECT_TRUE(h.openedHandSprite && h.grabbingHandSprite) << h.name;
  for (const ThemeItem& t : themes) EXPECT_TRUE(t.themeIcon && t.themeAtlas) << t.name;
  EXPECT_TRUE(hands[0].unlocked);
  EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

}  // namespace
}  // namespace yoink::testing
