// The target's reactions to being taken, on small headless levels: a new
// picture, objects and figures shown and hidden, a copy left behind, colliders
// off, and the collector that decides the outcome by how many more targets it
// sweeps up on the way back.

#include "engine/anim/skeleton_animation.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/target_effect.h"
#include "tests/game/level_objects/level_rig.h"

#include <glm/gtc/quaternion.hpp>

namespace yoink {
namespace {

using level_test::LevelRig;
using level_test::Node;
using nlohmann::json;

// Takes its own copy of the fields and adds the component type, so a test lists only what matters
// to its case.
json Effect(json fields) {
  fields["type"] = "TargetEffect";
  return fields;
}
// Looping "idle" by default, so that a later switch to "wave", or a change of looping, can be told
// apart from the start.
json Hero(const char* start = "idle") {
  return {{"type", "SkeletonAnimation"}, {"skeletonData", "anim/hero"}, {"startingAnimation", start}, {"loop", true}};
}

TEST(TargetEffect, DoiAnhSwapsThePicture) {
  LevelRig rig;
  // The picture starts as the quad, so the square checked below can only come from HitMe. "."
  // names the target's own object, while paths with a leading slash start at the level root.
  rig.Build({Node("target", {0, 0}, {{{"type", "SpriteRenderer"}, {"sprite", "render/Sprites/quad"}},
                                     Effect({{"target", "DOIANH"}, {"spr", "render/Sprites/square"}, {"Sprme", "."}})})});
  rig.Run(0.05f);
  rig.Get<TargetEffect>("target").HitMe();
  EXPECT_EQ(rig.Get<SpriteRenderer>("target").sprite.Name(), "render/Sprites/square");
}

TEST(TargetEffect, ActiveShowsHidesFadesInAndSwitchesNamedAnimationsOnly) {
  LevelRig rig;
  json fan = Hero();
  // Starts fully transparent, so the alpha of 1 checked later must have been set by the effect.
  fan["alpha"] = 0;
  // skeSetAnim and nameAnim are paired by index: Cook gets "wave", the null second entry has to be
  // skipped without harm, and Waiter's empty name leaves it on "idle".
  rig.Build({Node("Cake"), Node("Plate"), Node("Fan", {1, 0}, {fan}), Node("Guard", {2, 0}, {Hero()}),
             Node("Cook", {3, 0}, {Hero()}), Node("Waiter", {4, 0}, {Hero()}),
             Node("target", {0, 2}, {Effect({{"target", "ACTIVE"}, {"objectShow", {"/Cake"}}, {"objectOff", {"/Plate"}},
                                              {"skeletonShow", {"/Fan"}}, {"skeletonOff", {"/Guard"}},
                                              {"skeSetAnim", {"/Cook", nullptr, "/Waiter"}}, {"nameAnim", {"wave", "wave", ""}}})})});
  rig.Obj("Cake").SetActive(false);
  rig.Obj("Fan").SetActive(false);
  rig.Run(0.05f);
  rig.Get<TargetEffect>("target").HitMe();
  EXPECT_TRUE(rig.Obj("Cake").ActiveSelf());
  EXPECT_FALSE(rig.Obj("Plate").ActiveSelf());
  EXPECT_TRUE(rig.Obj("Fan").ActiveSelf());
  // No frame has run since HitMe, so the alpha is full as soon as the call returns.
  EXPECT_EQ(rig.Get<SkeletonAnimation>("Fan").alpha, 1.0f);
  EXPECT_FALSE(rig.Obj("Guard").ActiveSelf());
  auto& cook = rig.Get<SkeletonAnimation>("Cook");
  EXPECT_EQ(cook.AnimationName(), "wave");
  // Hero() loops its starting animation; the switched one plays once.
  EXPECT_FALSE(cook.CurrentLoops());
  EXPECT_EQ(rig.Get<SkeletonAnimation>("Waiter").AnimationName(), "idle");  // empty name: unchanged
}

TEST(TargetEffect, SetAnimShowsHidesAndSwitchesAnimations) {
  LevelRig rig;
  rig.Build({Node("Door"), Node("Lock"), Node("Cat", {1, 0}, {Hero()}),
             Node("target", {0, 2}, {Effect({{"target", "SETANIM"}, {"objectShow", {"/Door"}}, {"objectOff", {"/Lock"}},
                                              {"skeSetAnim", {"/Cat"}}, {"nameAnim", {"wave"}}})})});
  rig.Obj("Door").SetActive(false);
  rig.Run(0.05f);
  rig.Get<TargetEffect>("target").HitMe();
  EXPECT_TRUE(rig.Obj("Door").ActiveSelf());
  EXPECT_FALSE(rig.Obj("Lock").ActiveSelf());
  EXPECT_EQ(rig.Get<SkeletonAnimation>("Cat").AnimationName(), "wave");
}

TEST(TargetEffect, InsTargetLeavesAnUnturnedCopyWhereTheOriginalIsAndWithoutOneNothing) {
  LevelRig rig;
  // The position is local: under Shelf at x 5 the gem stands at world (6, 2). The 30 degree turn
  // is there to show that the copy does not take it over.
  json gem = {{"name", "Gem"}, {"position", {1, 2}}, {"rotation", 30}};
  rig.Build({Node("Shelf", {5, 0}, json::array(), {gem}), Node("target", {0, 0}, {Effect({{"target", "INSTARGET"}, {"objIns", "/Shelf/Gem"}})}),
             Node("Plain", {0, 0}, {Effect({{"target", "INSTARGET"}})})});
  rig.Run(0.05f);
  // Plain, which has no objIns, is hit first, so the count is compared before the other effect
  // adds its copy.
  size_t before = rig.engine.GetScene().ObjectCount();
  rig.Get<TargetEffect>("Plain").HitMe();
  EXPECT_EQ(rig.engine.GetScene().ObjectCount(), before);
  rig.Get<TargetEffect>("target").HitMe();
  Transform& shelf = rig.Obj("Shelf").GetTransform();
  // The copy goes under the original's parent, after the original, hence index 1.
  ASSERT_EQ(shelf.ChildCount(), 2u);
  Transform& copy = *shelf.GetChild(1);
  EXPECT_EQ(copy.Owner().Name(), "Gem");
  EXPECT_NEAR(copy.Position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(copy.Position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(copy.EulerAngles().z, 0.0f, 1e-3f);
}

TEST(TargetEffect, OffBoxSwitchesOffEveryColliderOfTheObject) {
  LevelRig rig;
  rig.Build({Node("target", {0, 0}, {{{"type", "BoxCollider"}}, {{"type", "SphereCollider"}}, Effect({{"target", "OFFBOX"}})})});
  rig.Run(0.05f);
  auto& effect = rig.Get<TargetEffect>("target");
  // The list is already filled after the first frames, before any hit, and holds both collider
  // shapes.
  EXPECT_EQ(effect.BoxMeAll.size(), 2u);
  effect.HitMe();
  EXPECT_FALSE(rig.Get<BoxCollider>("target").Enabled());
  EXPECT_FALSE(rig.Get<SphereCollider>("target").Enabled());
}

// The collector: a taken target with a trigger, dragged over a row of loose
// targets at x = 2, 4, 6, ...; the hand is asleep, only its GameOver is read.
struct CollectorRig {
  LevelRig rig;
  DragHand* hand = nullptr;
  TargetEffect* effect = nullptr;
  // Loose targets stand 2 apart. The collector's radius 0.4 and theirs of 0.3 touch within 0.7, so
  // each stop reaches one target only, and at the start, 2 away from the first, it reaches none.
  explicit CollectorRig(int nbtargetWin, int loose) {
    json row = json::array();
    for (int i = 0; i < loose; ++i) row.push_back(Node("target", {2.0f + 2.0f * i, 0}, {{{"type", "SphereCollider"}, {"radius", 0.3}}}));
    rig.Build({Node("Row", {0, 0}, json::array(), row),
               Node("target", {0, 0}, {{{"type", "SphereCollider"}, {"radius", 0.4}, {"isTrigger", true}},
                                       {{"type", "Rigidbody"}, {"useGravity", false}},
                                       Effect({{"target", "TARGET47"}, {"nbtargetWin", nbtargetWin}})})});
    GameObject* h = rig.engine.GetScene().CreateObject("Hand");
    // Switched off before DragHand is added, so the component never sits on an active object.
    h->SetActive(false);
    hand = h->AddComponent<DragHand>();
    effect = &rig.Get<TargetEffect>("target");
    // Set before the first frame; this is the hand whose GameOver the effect writes and the tests
    // read.
    effect->Hand = hand;
    rig.Run(0.05f);
  }
  // The order matters: HitMe turns the trigger back on, so switching it off afterwards would leave
  // the collector unable to sweep anything up.
  void Grab() {
    effect->boxme->SetEnabled(false);  // the grab switches the taken object's colliders off
    effect->HitMe();
  }
  // Pulls the collector over the first `n` loose targets, a step at a time.
  void SweepOver(int n) {
    // Stops at x = 2, 4, 6 and so on, about nine frames at each, which gives physics time to
    // report the overlap. Each call starts again from the first place.
    for (int i = 0; i < n; ++i) {
      effect->GetTransform().SetPosition({2.0f + 2.0f * i, 0, 0});
      rig.Run(0.15f);
    }
  }
  // Falls only when a loose target is really destroyed, so it checks the sweep apart from the
  // effect's own counter.
  size_t Left() { return rig.Obj("Row").GetTransform().ChildCount(); }
};

TEST(TargetEffect, CollectorWinsOnlyByReachingItsCount) {
  struct Case {
    int nbtargetWin, swept;
    bool gameOver;
  };
  // With a count of 0 even a swept target does not win. With a count of 2, one is too few, two
  // win, and a third does not undo the win.
  const Case cases[] = {{0, 1, true}, {2, 1, true}, {2, 2, false}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.nbtargetWin << ", swept " << c.swept);
    CollectorRig r(c.nbtargetWin, 3);
    r.Grab();
    // HitMe sets the loss at once; the sweep has to clear it when the count is reached.
    EXPECT_TRUE(r.hand->GameOver);  // taken: lost unless enough are collected
    EXPECT_TRUE(r.effect->boxme->Enabled());
    r.SweepOver(c.swept);
    EXPECT_EQ(r.effect->demtarget, c.swept);
    // Three loose targets were built, so sweeping two leaves one.
    EXPECT_EQ(r.Left(), static_cast<size_t>(3 - c.swept));  // swallowed and destroyed
    EXPECT_EQ(r.hand->GameOver, c.gameOver);
  }
}

// The trigger is on from the start and passes over a target, but Grab is never called. Collecting
// must therefore depend on HitMe, not on the collider alone; otherwise one touch would already
// meet the count of 1.
TEST(TargetEffect, CollectorIgnoresTargetsItPassesBeforeItIsTaken) {
  CollectorRig r(1, 2);
  r.SweepOver(1);
  EXPECT_EQ(r.effect->demtarget, 0);
  EXPECT_EQ(r.Left(), 2u);
  EXPECT_FALSE(r.hand->GameOver);
}

}  // namespace
}  // namespace yoink
