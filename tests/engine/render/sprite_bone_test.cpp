// A skeleton's sprite keys swap the picture of the sprite renderer on a bone.

#include "engine/anim/anim_components.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

// The animation is started by the scene file and runs once, without looping. The bone and the
// child object share the name "hand", which is how a sprite key finds its renderer.
TEST(RenderBoneSprite, SpriteKeysSwapThePictureAndUnknownOnesAreRefused) {
  EngineOptions o;
  o.logToStderr = false;
  o.contentDir = YOINK_FIXTURES_DIR "/render";
  Engine engine(o);
  RegisterRenderComponents(engine.Components());
  // The scene below uses component types from both groups, so both are registered before it is
  // loaded.
  RegisterAnimComponents(engine.Components());
  GameObject* hero = engine.GetResources().InstantiateJson(Resources::ParseJson(R"({
    "name": "Hero",
    "components": [{"type": "SkeletonAnimation", "skeletonData": "Anim/swap", "startingAnimation": "grab", "loop": false}],
    "children": [{"name": "hand", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/square"}]}]})", "hero.json"),
    "hero.json");
  auto* sprite = hero->GetTransform().Find("hand")->Owner().GetComponent<SpriteRenderer>();
  // Time moves in steps of 0.1 s. At 0.3 s the hand still has its own picture, and at 0.7 s in
  // total the key has swapped it.
  engine.Run(0.3f, 0.1f);
  EXPECT_EQ(sprite->GetSprite().Name(), "Sprites/square");
  engine.Run(0.4f, 0.1f);
  EXPECT_EQ(sprite->GetSprite().Name(), "Sprites/quad");

  LogCapture log(engine.GetLog());
  // The second animation has to exist and start, or the checks after it would say nothing about
  // its unknown sprite.
  ASSERT_TRUE(hero->GetComponent<SkeletonAnimation>()->SetAnimation(0, "broken", false));
  engine.Run(0.2f, 0.1f);
  EXPECT_EQ(sprite->GetSprite().Name(), "Sprites/square") << "back to the bone's own picture, the unknown key refused";
  EXPECT_TRUE(log.Contains("Sprites/nothing_here"));
}

}  // namespace
}  // namespace yoink
