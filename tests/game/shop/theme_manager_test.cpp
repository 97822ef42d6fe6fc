// The theme manager on its own: an atlas applied to elements in a bare scene.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "game/shop/theme_manager.h"

#include <gtest/gtest.h>

namespace yoink::testing {
namespace {

class ThemeManagerTest : public ::testing::Test {
 protected:
  ThemeManagerTest() {
    EngineOptions o;
    o.logToStderr = false;
    engine_ = std::make_unique<Engine>(o);
    capture_ = std::make_unique<LogCapture>(engine_->GetLog());
    manager_ = engine_->GetScene().CreateObject("Themes")->AddComponent<ThemeManager>();
    engine_->Step(1.0f / 60);
  }
  ~ThemeManagerTest() override { engine_->GetScene().Clear(); }

  // An atlas named Night with sprites for indices 0 to 5.
  static SpriteAtlasRef Night() {
    nlohmann::json doc = {{"name", "Night"}, {"sprites", nlohmann::json::array()}};
    for (int i = 0; i <= 5; ++i)
      doc["sprites"].push_back({{"name", "Night_" + std::to_string(i)}, {"sprite", "Sprites/Themes/Night/slot_lock"}});
    return SpriteAtlas::FromJson(doc, "night.atlas.json", YOINK_CONTENT_DIR);
  }
  Image* NewImage(const char* name) {
    Image* image = engine_->GetScene().CreateObject(name)->AddComponent<Image>();
    image->SetSprite(Night()->GetSprite("Night_0"));  // something to see cleared
    return image;
  }
  UIElementIndexed Element(int index, SpecialRule rule, std::vector<Image*> images) {
    UIElementIndexed e;
    e.index = index;
    e.specialRule = rule;
    for (Image* i : images) e.uiElement.emplace_back(&i->Object());
    return e;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LogCapture> capture_;
  ThemeManager* manager_ = nullptr;
};

TEST_F(ThemeManagerTest, AnIndexTheAtlasLacksClearsItsImagesAndStoredSprite) {
  Image* a = NewImage("A");
  manager_->bgImageLock = Night()->GetSprite("Night_1");
  manager_->UIElementDictionary = {Element(7, SpecialRule::BgImage_Lock, {a})};
  manager_->SetTheme(Night());
  EXPECT_FALSE(a->GetSprite());
  EXPECT_FALSE(manager_->bgImageLock);
}

TEST_F(ThemeManagerTest, TwoElementsWithOneIndexGetTheSameSprite) {
  Image* a = NewImage("A");
  Image* b = NewImage("B");
  manager_->UIElementDictionary = {Element(3, SpecialRule::RV_Icon, {a}), Element(3, SpecialRule::Selected_Icon, {b})};
  manager_->SetTheme(Night());
  EXPECT_EQ(a->GetSprite().Name(), "Night_3(Clone)");
  EXPECT_EQ(b->GetSprite(), a->GetSprite());
  EXPECT_EQ(manager_->rvIcon, manager_->selectedIcon);
}

TEST_F(ThemeManagerTest, ADestroyedObjectInAnElementLeavesTheOthersThemed) {
  Image* a = NewImage("A");
  Image* gone = NewImage("Gone");
  Image* c = NewImage("C");
  manager_->UIElementDictionary = {Element(2, SpecialRule::None, {a, gone, c})};
  engine_->GetScene().Destroy(&gone->Object());
  engine_->Step(1.0f / 60);
  manager_->SetTheme(Night());
  EXPECT_EQ(a->GetSprite().Name(), "Night_2(Clone)");
  EXPECT_EQ(c->GetSprite().Name(), "Night_2(Clone)");
}

TEST_F(ThemeManagerTest, ARuleOutOfRangeStopsThereAndKeepsTheRestAsItWas) {
  Image* before = NewImage("Before");
  Image* bad = NewImage("Bad");
  Image* after = NewImage("After");
  manager_->UIElementDictionary = {Element(1, SpecialRule::None, {before}), Element(2, static_cast<SpecialRule>(42), {bad}),
                                   Element(4, SpecialRule::None, {after})};
  manager_->SetTheme(Night());
  EXPECT_EQ(before->GetSprite().Name(), "Night_1(Clone)");
  EXPECT_EQ(bad->GetSprite().Name(), "Night_0(Clone)");
  EXPECT_EQ(after->GetSprite().Name(), "Night_0(Clone)");
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "specialRule 42 is out of range"));
}

TEST_F(ThemeManagerTest, ASecondManagerDestroysItself) {
  GameObject* dup = engine_->GetScene().CreateObject("Dup");
  dup->AddComponent<ThemeManager>();
  engine_->Step(1.0f / 60);
  EXPECT_EQ(ThemeManager::instance, manager_);
  EXPECT_EQ(engine_->GetScene().Find("Dup"), nullptr);
}

}  // namespace
}  // namespace yoink::testing
