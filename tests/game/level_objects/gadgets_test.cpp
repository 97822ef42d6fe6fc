// The level gadgets on small headless scenes: the bomb chain, the lamp and the
// smoke through their timed cycles, the glove's punch and re-arming, the fish's
// colliders by height, the car's drive and the motion props.

#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_config.h"
#include "game/level_objects/boom_lv9.h"
#include "game/level_objects/ca_lv2.h"
#include "game/level_objects/lamp_on_off.h"
#include "game/level_objects/motion_gadgets.h"
#include "game/level_objects/otolv4.h"
#include "game/level_objects/smoke_lv18.h"
#include "game/level_objects/tay_dam_lv10.h"
#include "tests/game/level_objects/level_rig.h"

#include <cmath>

namespace yoink {
namespace {

using level_test::LevelRig;
using level_test::Node;
using nlohmann::json;

json Box(bool trigger = true) { return {{"type", "BoxCollider"}, {"isTrigger", trigger}}; }
json Picture() { return {{"type", "SpriteRenderer"}, {"sprite", "render/Sprites/square"}}; }

// The remote switch for the balanced levels, on for one test.
struct BalancedLevels {
  GameConfig config;
  GameConfig* before = GameConfig::inst;
  BalancedLevels() {
    config.useBalancedLevels = true;
    GameConfig::inst = &config;
  }
  ~BalancedLevels() { GameConfig::inst = before; }
};

TEST(BoomLv9, OneBombSetsOffAClusterThatListsEachOtherEachBombOnce) {
  LevelRig rig;
  auto bomb = [](const std::string& name, float x, json others) {
    return Node(name, {x, 0}, {Picture(), Box(), {{"type", "BoomLv9"}, {"bomTrum", others}}},
                {Node("Effect"), {{"name", "Blast"}, {"active", false}}});
  };
  rig.Build({bomb("A", 0, {"/B", "/C"}), bomb("B", 1, {"/A", "/C"}), bomb("C", 2, {"/A", "/B"}), bomb("Far", 5, json::array())});
  rig.Run(0.05f);
  rig.Get<BoomLv9>("B").HitMe();
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    auto& b = rig.Get<BoomLv9>(name);
    EXPECT_TRUE(b.Khoa);
    EXPECT_TRUE(rig.Obj(std::string(name) + "/Blast").ActiveSelf());
    EXPECT_FALSE(b.boxme->Enabled());
  }
  EXPECT_FALSE(rig.Get<BoomLv9>("Far").Khoa);
  // A second hit on a bomb that went off does nothing: its collider stays as left.
  auto& a = rig.Get<BoomLv9>("A");
  a.boxme->SetEnabled(true);
  a.No();
  EXPECT_TRUE(a.boxme->Enabled());
  // The picture fades out in 0.2 s; the blast pops (after 0.1 s) and is folded away again.
  rig.Run(0.25f);
  EXPECT_FLOAT_EQ(a.sprme->GetColor().a, 0.0f);
  EXPECT_GT(rig.Obj("A/Effect").GetTransform().LocalScale().x, 0.5f);
  rig.Run(0.3f);
  EXPECT_EQ(rig.Obj("A/Effect").GetTransform().LocalScale().x, 0.0f);
}

// A lamp with default values: dark 3 s in (1 s on the balanced levels), its
// collider 0.2 s after each switch, lit again 3.2 s later.
void CheckLampCycle(float firstSwitch) {
  LevelRig rig;
  rig.Build({Node("Lamp", {0, 0}, {Picture(), Box(), {{"type", "LampOnOff"}, {"DenBao", {"/Lamp"}}, {"boxNvp", "/Lamp"}}})});
  auto& box = rig.Get<BoxCollider>("Lamp");
  auto& light = rig.Get<SpriteRenderer>("Lamp");
  struct At {
    float t;
    bool collider;
  };
  const float s = firstSwitch;
  for (At at : {At{s - 0.1f, true}, At{s + 0.1f, true}, At{s + 0.3f, false}, At{s + 3.1f, false}, At{s + 3.3f, false},
                At{s + 3.5f, true}, At{s + 6.5f, true}, At{s + 6.7f, false}}) {
    rig.RunTo(at.t);
    EXPECT_EQ(box.Enabled(), at.collider) << "t=" << at.t;
  }
  rig.RunTo(s + 6.4f + 1.05f);  // the third switch (off) has faded out
  EXPECT_NEAR(light.GetColor().a, 0.0f, 0.02f);
}

TEST(LampOnOff, GoesDarkAfterItsDelayThenEveryThreePointTwoSecondsWithTheColliderBehind) { CheckLampCycle(3.0f); }

TEST(LampOnOff, OnTheBalancedLevelsTheFirstSwitchComesAfterOneSecond) {
  BalancedLevels balanced;
  CheckLampCycle(1.0f);
}

TEST(SmokeLv18, ShowsAfterFourSecondsAndItsCollidersFollowTheSmokeOrItsReverse) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "DaoChieu" : "plain");
    LevelRig rig;
    rig.Build({Node("Smoke", {0, 0}, {Picture(), {{"type", "SmokeLv18"}, {"DenBao", "/Smoke"}, {"listBoxNvp", {"/Guard"}}, {"DaoChieu", reverse}}}),
               Node("Guard", {3, 0}, {Box()})});
    auto& guard = rig.Get<BoxCollider>("Guard");
    auto& smoke = rig.Get<SmokeLv18>("Smoke");
    rig.RunTo(3.9f);
    EXPECT_FALSE(smoke.contac);
    EXPECT_TRUE(guard.Enabled());
    rig.RunTo(4.1f);
    EXPECT_TRUE(smoke.contac);  // the smoke is coming
    EXPECT_TRUE(guard.Enabled());
    rig.RunTo(4.3f);
    EXPECT_EQ(guard.Enabled(), reverse);  // plain: off while the smoke shows
    rig.RunTo(5.1f);
    EXPECT_NEAR(rig.Get<SpriteRenderer>("Smoke").GetColor().a, 1.0f, 1e-3f);
    rig.RunTo(7.3f);  // flipped back at 7.2, the colliders follow at 7.4
    EXPECT_EQ(guard.Enabled(), reverse);
    rig.RunTo(7.5f);
    EXPECT_EQ(guard.Enabled(), !reverse);
  }
}

TEST(tayDamlv10, PunchesHalfASecondAfterTheHitIgnoresTheHandMeanwhileAndReArms) {
  LevelRig rig;
  rig.Build({Node("Glove", {0, 0}, {Box(), {{"type", "tayDamlv10"}, {"posDow", "/Rest"}, {"PosUp", "/Out"}, {"TayDam", "/Fist"}}}),
             Node("Rest", {0, 0}), Node("Out", {-3, 0}), Node("Fist", {0, 0})});
  rig.Run(0.05f);
  auto& glove = rig.Get<tayDamlv10>("Glove");
  auto fistX = [&] { return rig.Obj("Fist").GetTransform().Position().x; };
  glove.HitMe();
  EXPECT_TRUE(glove.CheckVa);
  EXPECT_FALSE(glove.boxme->Enabled());
  rig.Run(0.3f);
  glove.HitMe();  // punching: ignored (no second punch is queued)
  EXPECT_NEAR(fistX(), 0.0f, 1e-4f);
  rig.Run(0.32f);  // 0.67 s: out at PosUp, on the way back
  EXPECT_LT(fistX(), -1.0f);
  rig.Run(0.15f);  // back at posDow, armed again
  EXPECT_NEAR(fistX(), 0.0f, 1e-3f);
  EXPECT_FALSE(glove.CheckVa);
  EXPECT_TRUE(glove.boxme->Enabled());
  rig.Run(0.6f);
  EXPECT_NEAR(fistX(), 0.0f, 1e-3f);  // the ignored hit left nothing behind
  glove.HitMe();
  EXPECT_TRUE(glove.CheckVa);
  rig.Run(0.62f);
  EXPECT_LT(fistX(), -1.0f);
}

TEST(CaLv2, FallsFirstThenJumpsWithItsColliderOnAboveTheWaterLine) {
  LevelRig rig;
  rig.Build({Node("Fish", {0, -2}, {Box(), {{"type", "CaLv2"}, {"y", 2.0}, {"delayRuntime", 0.5}, {"mocShowUp", {0.0}}, {"mocShowDow", {0.0}}, {"boxx", {"/Fish"}}}})});
  auto& box = rig.Get<BoxCollider>("Fish");
  box.SetEnabled(false);
  auto y = [&] { return rig.Obj("Fish").GetTransform().LocalPosition().y; };
  rig.RunTo(1.0f);  // the first move: a 2 s fall to where it already is, upside down
  EXPECT_NEAR(y(), -2.0f, 1e-3f);
  EXPECT_EQ(rig.Obj("Fish").GetTransform().LocalScale().y, -1.0f);
  rig.RunTo(2.4f);  // resting 0.5 s
  EXPECT_NEAR(y(), -2.0f, 1e-3f);
  rig.RunTo(3.0f);  // rising, still under the water line
  EXPECT_EQ(rig.Obj("Fish").GetTransform().LocalScale().y, 1.0f);
  EXPECT_FALSE(box.Enabled());
  rig.RunTo(4.4f);  // at the top
  EXPECT_TRUE(box.Enabled());
  EXPECT_NEAR(y(), 2.0f, 0.05f);
  rig.RunTo(4.7f);  // falling, above the line: still on
  EXPECT_TRUE(box.Enabled());
  rig.RunTo(6.4f);  // back under
  EXPECT_FALSE(box.Enabled());
}

TEST(Otolv4, DrivesToItsEndInFiveSecondsThenStartsAgainFromItsStart) {
  LevelRig rig;
  rig.Build({Node("Car", {-5, 1}, {{{"type", "Otolv4"}, {"posx", 5.0}}})});
  auto x = [&] { return rig.Obj("Car").GetTransform().Position().x; };
  rig.RunTo(2.5f);
  EXPECT_NEAR(x(), 0.0f, 0.05f);
  rig.RunTo(4.95f);
  EXPECT_NEAR(x(), 5.0f, 0.2f);
  rig.RunTo(5.1f);
  EXPECT_LT(x(), -4.5f);
  EXPECT_NEAR(rig.Obj("Car").GetTransform().Position().y, 1.0f, 1e-4f);
}

TEST(MotionGadgets, SwingAndBreatheOnRealTimeAndTurnPerFrame) {
  LevelRig rig;
  rig.Build({Node("Yoyo", {0, 0}, {{{"type", "RotateYoyo"}, {"speed", 1.0}, {"angle", 30.0}, {"offset", 10.0}}}),
             Node("Pulse", {0, 0}, {{{"type", "ScaleMovement"}, {"speed", 1.0}, {"scale", 0.4}, {"offset", 1.0}}}),
             Node("Fan", {0, 0}, {{{"type", "Rotate"}, {"rotateAngle", {0, 0, 2}}}})});
  rig.Run(1.0f);
  const float t = static_cast<float>(rig.engine.GetTime().unscaledTime);
  EXPECT_NEAR(rig.Obj("Yoyo").GetTransform().LocalEulerAngles().z, 10.0f + 30.0f * std::sin(t), 0.05f);
  EXPECT_NEAR(rig.Obj("Pulse").GetTransform().LocalScale().x, 1.0f + 0.4f * (std::sin(t) + 1) / 2 - 0.2f, 1e-3f);
  const uint64_t frames = rig.engine.GetTime().frameCount;
  EXPECT_NEAR(std::fmod(rig.Obj("Fan").GetTransform().LocalEulerAngles().z + 360.0f, 360.0f),
              std::fmod(2.0f * static_cast<float>(frames - 1), 360.0f), 2.5f);
}

}  // namespace
}  // namespace yoink
