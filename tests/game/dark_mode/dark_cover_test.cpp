// The dark cover as the player sees it: a white level under a black cover with
// two lights. The level shows clear around each light, fades into the cover
// towards the light's edge, and is black beyond; the cover's alpha dims all of
// it, and a light that is gone lights nothing.

#include "engine/core/game_object.h"
#include "game/dark_mode/dark_cover.h"
#include "tests/engine/render/render_test_util.h"

namespace yoink {
namespace {

using render_test::Headless;
using render_test::Near;

struct DarkCoverScene {
  Headless h;
  SpriteRenderer* shade = nullptr;
  DarkCover* cover = nullptr;
  GameObject* handLight = nullptr;
  GameObject* targetLight = nullptr;

  DarkCoverScene() {
    h.engine.Components().Register<DarkCover>();
    SpriteRenderer* level = h.AddSprite("Level", "Sprites/square", {0, 0, 0});
    level->GetTransform().SetLocalScale({20, 30, 1});
    shade = h.AddSprite("Cover", "Sprites/square", {0, 0, 0}, Color::Black());
    shade->GetTransform().SetLocalScale({30, 40, 1});
    shade->sortingLayer = SortingLayer::Foreground;
    shade->SetEnabled(false);
    cover = shade->Object().AddComponent<DarkCover>();
    cover->shade = shade;
    cover->sortingLayer = SortingLayer::Foreground;
    cover->lightRadius = 2.0f;
    cover->clearShare = 0.5f;
    handLight = h.engine.GetScene().CreateObject("HandHalo");
    handLight->GetTransform().SetPosition({0, -4, 0});
    targetLight = h.engine.GetScene().CreateObject("TargetHalo");
    targetLight->GetTransform().SetPosition({2, 4, 0});
    targetLight->GetTransform().SetLocalScale({1.5f, 1.5f, 1});  // a wider light
    cover->lights = {Ref<GameObject>(handLight), Ref<GameObject>(targetLight)};
  }
  float Brightness(glm::vec2 world) const { return h.PixelAtWorld(world).r; }
};

TEST(DarkCover, TheLevelShowsThroughSoftRoundOpeningsAroundTheLights) {
  DarkCoverScene s;
  s.h.Frame();
  struct Case { const char* where; glm::vec2 at; float lo, hi; } cases[] = {
      {"at the hand", {0, -4}, 0.99f, 1.0f},
      {"in the hand light's clear middle", {0.9f, -4}, 0.99f, 1.0f},
      {"half way out of the fade", {0, -4 + 1.5f}, 0.35f, 0.65f},
      {"just past the hand light's edge", {2.1f, -4}, 0.0f, 0.01f},
      {"inside the wider target light", {2 + 2.0f, 4}, 0.5f, 1.0f},
      {"between the lights", {1, 0}, 0.0f, 0.01f},
      {"in a far corner", {-5, 9}, 0.0f, 0.01f},
  };
  for (const Case& c : cases) {
    const float b = s.Brightness(c.at);
    EXPECT_GE(b, c.lo) << c.where;
    EXPECT_LE(b, c.hi) << c.where;
  }
}

TEST(DarkCover, FollowsTheShadesAlphaAndSkipsLightsThatAreGone) {
  DarkCoverScene s;
  s.shade->SetColor({0, 0, 0, 0.5f});
  s.h.Frame();
  EXPECT_TRUE(Near(s.h.PixelAtWorld({1, 0}), {0.5f, 0.5f, 0.5f, 1}, 3.0f / 255.0f));
  EXPECT_TRUE(Near(s.h.PixelAtWorld({0, -4}), Color::White()));
  s.shade->SetColor(Color::Black());
  s.h.engine.GetScene().Destroy(s.handLight);
  s.h.Frame();
  s.h.Frame();
  EXPECT_LT(s.Brightness({0, -4}), 0.01f) << "its light is gone";
  EXPECT_GT(s.Brightness({2, 4}), 0.99f);
  s.shade->SetColor({0, 0, 0, 0});
  s.h.Frame();
  EXPECT_TRUE(Near(s.h.PixelAtWorld({1, 0}), Color::White())) << "a lifted cover draws nothing";
}

}  // namespace
}  // namespace yoink
