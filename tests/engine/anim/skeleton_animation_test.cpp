// A skeleton poses its bone objects from keyed animations, loops or holds the
// end, reports completion, tints the whole character, and reports bad data by
// file and field without breaking the character.

#include "engine/anim/anim_components.h"
#include "engine/anim/bone_sprite.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/color_target.h"
#include "engine/core/engine.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace yoink {
namespace {

// Stands in for the sprite renderer on a bone: a colour and a picture name.
class BonePicture : public Component, public ColorTarget, public BoneSprite {
  YOINK_COMPONENT(BonePicture)
 public:
  yoink::Color color = yoink::Color::White();
  std::string sprite;
  // Registered as fields so that the JSON built by Picture can set them when the hero is
  // instantiated.
  static void Describe(TypeBuilder<BonePicture>& t) { t.Field("color", &BonePicture::color).Field("sprite", &BonePicture::sprite); }
  yoink::Color GetColor() const override { return color; }
  void SetColor(const yoink::Color& c) override { color = c; }
  std::string BoneSpriteName() const override { return sprite; }
  void SetBoneSpriteName(const std::string& name) override { sprite = name; }
};

// The default is opaque white, so on such a bone the tinted colour equals the tint itself and can
// be compared directly.
nlohmann::json Picture(const char* sprite, const char* color = "#FFFFFFFF") {
  return {{"type", "BonePicture"}, {"sprite", sprite}, {"color", color}};
}

// Each test builds its hero with MakeHero, moves time with engine_, and reads the result back from
// the bones through Bone, Pic and AngleZ. The fixture owns the engine alone; hero_ is a plain
// pointer that stays null until MakeHero has run.
class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    EngineOptions o;
    o.logToStderr = false;
    o.contentDir = YOINK_FIXTURES_DIR;
    engine_ = std::make_unique<Engine>(o);
    // Both registrations come before any MakeHero call, because the hero's JSON names its
    // components by type.
    RegisterAnimComponents(engine_->Components());
    engine_->Components().Register<BonePicture>();
  }

  // Hero/{body/{arm}, head}, each bone with a picture.
  SkeletonAnimation* MakeHero(nlohmann::json skeleton) {
    // The argument is a copy, so the type and the default data file can be filled in here while a
    // test passes just the fields it cares about.
    skeleton["type"] = "SkeletonAnimation";
    if (!skeleton.contains("skeletonData")) skeleton["skeletonData"] = "anim/hero";
    // The arm's own pose (0.3, 0), 15 degrees and picture "arm" differ from what "wave" keys, so a
    // test can tell a restored bone from a keyed one. The body's colour has alpha 80 in hex, 128
    // of 255, to show that a tint multiplies a bone's own colour.
    nlohmann::json doc = {
        {"name", "Hero"},
        {"position", {5, 0}},
        {"components", {skeleton}},
        {"children",
         {{{"name", "body"},
           {"components", {Picture("body", "#FF000080")}},
           {"children", {{{"name", "arm"}, {"position", {0.3, 0}}, {"rotation", 15}, {"components", {Picture("arm")}}}}}},
          {{"name", "head"}, {"components", {Picture("head")}}}}}};
    hero_ = engine_->GetResources().InstantiateJson(doc, "hero.json");
    return hero_->GetComponent<SkeletonAnimation>();
  }
  // The result of Find is dereferenced unchecked, so the path must name a bone of the hero,
  // written from the root as in "body/arm".
  Transform& Bone(const char* path) { return *hero_->GetTransform().Find(path); }
  BonePicture& Pic(const char* path) { return *Bone(path).Owner().GetComponent<BonePicture>(); }
  float AngleZ(const char* path) {  // in -180..180
    // An angle of 350 comes back as -10, which lets tests compare with small negative angles.
    float a = Bone(path).LocalEulerAngles().z;
    return a > 180 ? a - 360 : a;
  }

  std::unique_ptr<Engine> engine_;
  GameObject* hero_ = nullptr;
};

TEST_F(AnimTest, PosesBonesAtChosenInstants) {
  SkeletonAnimation* s = MakeHero({{"startingAnimation", "wave"}});
  ASSERT_EQ(s->AnimationName(), "wave");
  // For the smooth scale at 0.25 s, u is 0.25 and 3u² − 2u³ = 0.1875 − 0.03125 = 0.15625, so x is
  // 1.15625 and y, with twice the range, 1.3125. The arm's position is linear: a quarter of the
  // way to (2, 4) is (0.5, 1).
  struct Instant {
    float time;
    glm::vec2 armPos;
    float armAngle;  // stepped: 0 until 0.5
    const char* armSprite;
    glm::vec2 bodyScale;  // smooth: 1 + (3u² − 2u³) × (1, 2)
  } instants[] = {
      {0.00f, {0.0f, 0.0f}, 0, "arm_open", {1.0f, 1.0f}},
      {0.25f, {0.5f, 1.0f}, 0, "arm_open", {1.15625f, 1.3125f}},
      {0.50f, {1.0f, 2.0f}, 90, "arm_fist", {1.5f, 2.0f}},
      {0.75f, {1.5f, 3.0f}, 90, "arm_fist", {1.84375f, 2.6875f}},
      {1.00f, {2.0f, 4.0f}, 90, "arm_fist", {2.0f, 3.0f}},
      {1.25f, {2.0f, 4.0f}, 90, "arm_fist", {2.0f, 3.0f}},  // the end holds
  };
  float now = 0;
  for (const Instant& i : instants) {
    SCOPED_TRACE(i.time);
    // The first instant takes no step, so it checks that the starting animation has posed the
    // bones before time moves. Later ones step by the difference, 0.25 s each.
    if (i.time > now) engine_->Step(i.time - now);
    now = i.time;
    EXPECT_NEAR(Bone("body/arm").LocalPosition().x, i.armPos.x, 1e-4);
    EXPECT_NEAR(Bone("body/arm").LocalPosition().y, i.armPos.y, 1e-4);
    EXPECT_NEAR(AngleZ("body/arm"), i.armAngle, 1e-3);
    EXPECT_EQ(Pic("body/arm").sprite, i.armSprite);
    EXPECT_NEAR(Bone("body").LocalScale().x, i.bodyScale.x, 1e-4);
    EXPECT_NEAR(Bone("body").LocalScale().y, i.bodyScale.y, 1e-4);
  }
  EXPECT_EQ(hero_->GetTransform().LocalPosition().x, 5.0f);  // the root is not keyed
}

TEST_F(AnimTest, NonLoopingEndHoldsAndCompletesOnce) {
  SkeletonAnimation* s = MakeHero({});
  std::vector<std::string> completed;
  s->AddCompleteListener([&](SkeletonAnimation&, const std::string& name) { completed.push_back(name); });
  ASSERT_TRUE(s->SetAnimation(0, "wave", false));
  // Stops 0.1 s short of the end of "wave", which lasts one second, so a completion reported early
  // would show here.
  engine_->Run(0.9f, 0.1f);
  EXPECT_TRUE(completed.empty());
  // Runs to about 1.9 s, well past the end, so a completion repeated on later frames would add a
  // second entry.
  engine_->Run(1.0f, 0.1f);
  EXPECT_EQ(completed, std::vector<std::string>{"wave"});
  EXPECT_TRUE(s->IsComplete());
  // The track time stops at the animation's end instead of counting on to 1.9.
  EXPECT_FLOAT_EQ(s->TrackTime(), 1.0f);
  EXPECT_NEAR(Bone("body/arm").LocalPosition().y, 4.0f, 1e-5);

  // Completion may chain the next animation; the listener sees the one that ended.
  int id = s->AddCompleteListener([](SkeletonAnimation& sk, const std::string&) { sk.SetAnimation(0, "idle", true); });
  s->SetAnimation(0, "wave", false);
  engine_->Run(1.05f, 0.1f);
  // The first listener is still attached and records the second "wave". The "idle" started by the
  // other listener has not reached its own end at 0.5 s, so it adds nothing yet.
  EXPECT_EQ(completed.size(), 2u);
  EXPECT_EQ(s->AnimationName(), "idle");
  EXPECT_TRUE(s->CurrentLoops());
  s->RemoveCompleteListener(id);
}

// The head turns 40 degrees a second from -10, so 0.3 s gives 2 and 0.1 s gives -6. With timeScale
// 2, each engine second is two seconds of the 0.5 s animation.
TEST_F(AnimTest, LoopWrapsAndReportsEachLoopEnd) {
  SkeletonAnimation* s = MakeHero({{"startingAnimation", "idle"}, {"loop", true}, {"timeScale", 2.0}});
  int ends = 0;
  s->AddCompleteListener([&](SkeletonAnimation&, const std::string&) { ++ends; });
  EXPECT_NEAR(AngleZ("head"), -10.0f, 1e-3);
  engine_->Step(0.15f);  // × 2: 0.3 s into 0.5
  EXPECT_NEAR(AngleZ("head"), 2.0f, 1e-3);
  engine_->Step(0.15f);  // 0.6 → wrapped to 0.1
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(s->TrackTime(), 0.1f, 1e-5);
  EXPECT_NEAR(AngleZ("head"), -6.0f, 1e-3);
  // From 0.1 the time runs on to 1.6, passing 0.5, 1.0 and 1.5: three ends on top of the first.
  engine_->Run(0.75f, 0.05f);  // 1.5 s more of skeleton time: three more ends
  EXPECT_EQ(ends, 4);
  EXPECT_FALSE(s->IsComplete());
  // The loop flag belongs to the skeleton; the playing animation keeps its own.
  s->SetLoop(false);
  // One more second of skeleton time brings two more ends, which shows that SetLoop(false) did not
  // stop the animation already playing.
  engine_->Run(0.5f, 0.05f);
  EXPECT_EQ(ends, 6);
}

TEST_F(AnimTest, BadRequestsLogAndLeaveTheCurrentAnimation) {
  SkeletonAnimation* s = MakeHero({{"startingAnimation", "idle"}, {"loop", true}});
  // Moves the time off zero, so a refused request that restarted "idle" would be caught by the
  // TrackTime check.
  engine_->Step(0.1f);
  struct Case {
    int track;
    const char* name;
    const char* mentions;
  } cases[] = {
      {0, "dance", "no animation \"dance\""},
      {1, "wave", "track 1 is not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so a message from one cannot satisfy the check of the next.
    LogCapture log(engine_->GetLog());
    EXPECT_FALSE(s->SetAnimation(c.track, c.name, false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.mentions));
    EXPECT_EQ(s->AnimationName(), "idle");
    EXPECT_NEAR(s->TrackTime(), 0.1f, 1e-5);
  }
  LogCapture log(engine_->GetLog());
  EXPECT_FALSE(s->SetAnimation(0, "dance", false));
  EXPECT_TRUE(log.Contains("hero.anim.json"));  // the file, so the designer knows where to add it
  // The message also lists the names that do exist.
  EXPECT_TRUE(log.Contains("idle, wave"));
  EXPECT_FALSE(s->SetAnimation(0, "", false));  // "plays nothing": the current one goes on
  EXPECT_EQ(s->AnimationName(), "idle");
}

TEST_F(AnimTest, SwitchingPutsBonesTheNewAnimationLeavesBackInTheirPose) {
  SkeletonAnimation* s = MakeHero({{"startingAnimation", "wave"}});
  // Past the stepped keys at 0.5 s, so position, angle, picture and scale have all left the hero's
  // own pose by the time of the switch.
  engine_->Run(0.6f, 0.1f);
  ASSERT_EQ(Pic("body/arm").sprite, "arm_fist");
  hero_->GetTransform().SetLocalPosition({7, 0, 0});  // game code moving the character
  // No step follows before the checks: the bones must be back in their pose by the time
  // SetAnimation returns.
  ASSERT_TRUE(s->SetAnimation(0, "idle", true));
  EXPECT_NEAR(Bone("body/arm").LocalPosition().x, 0.3f, 1e-5);
  EXPECT_NEAR(AngleZ("body/arm"), 15.0f, 1e-3);
  EXPECT_EQ(Pic("body/arm").sprite, "arm");
  EXPECT_NEAR(Bone("body").LocalScale().x, 1.0f, 1e-5);
  // The root keeps the position the game gave it, since putting bones back must not move the
  // character.
  EXPECT_EQ(hero_->GetTransform().LocalPosition().x, 7.0f);

  LogCapture log(engine_->GetLog());
  // A missing bone earns a warning, not a refusal: the call returns true, and the animation still
  // runs its time and completes below.
  EXPECT_TRUE(s->SetAnimation(0, "ghost", false));  // keys a bone the character lacks
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no bone \"tail\""));
  engine_->Run(0.5f, 0.1f);
  EXPECT_TRUE(s->IsComplete());
}

TEST_F(AnimTest, AlphaMultipliesEveryBoneOwnColour) {
  SkeletonAnimation* s = MakeHero({{"alpha", 0.0}});
  EXPECT_EQ(Pic("head").color.a, 0.0f);  // stands invisible from the start
  EXPECT_EQ(Pic("body").color.a, 0.0f);
  s->SetColor(s->GetColor().WithAlpha(0.5f));
  EXPECT_FLOAT_EQ(s->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(s->alpha, 0.5f);
  EXPECT_FLOAT_EQ(Pic("head").color.a, 0.5f);
  // The body's own alpha is multiplied in: 0.5 × 128 / 255 is about 0.251.
  EXPECT_NEAR(Pic("body").color.a, 0.5f * 128 / 255, 1e-5);
  EXPECT_FLOAT_EQ(Pic("body").color.r, 1.0f);
  s->SetColor({0.5f, 1, 1, 1});  // a tint multiplies the channels too
  EXPECT_FLOAT_EQ(Pic("head").color.r, 0.5f);
  s->SetColor(yoink::Color::White());
  // Each tint must start from the bones' own colours, not from the last result: after the alpha of
  // 0 above, repeated multiplying would leave the head at 0 for good.
  EXPECT_EQ(Pic("head").color, yoink::Color::White());
  EXPECT_EQ(Pic("body").color, *yoink::Color::FromHex("#FF000080"));

  // A bone added later is tinted from its own colour too.
  GameObject* hat = engine_->GetScene().CreateObject("hat", &Bone("head").Owner());
  auto* pic = hat->AddComponent<BonePicture>();
  pic->color = {1, 1, 1, 0.8f};
  s->SetColor({1, 1, 1, 0.5f});
  // The hat's own 0.8 times the tint's 0.5.
  EXPECT_FLOAT_EQ(pic->color.a, 0.4f);

  // A skeleton carried by this one (a pet on the hero's head) passes the tint
  // on to its own bones once, not twice.
  GameObject* pet = engine_->GetScene().CreateObject("pet", &Bone("head").Owner());
  // Switched off while it is put together, so the pet goes live with its fur bone already in
  // place.
  pet->SetActive(false);
  auto* petSkeleton = pet->AddComponent<SkeletonAnimation>();
  auto* petBody = engine_->GetScene().CreateObject("fur", pet)->AddComponent<BonePicture>();
  pet->SetActive(true);
  s->SetColor({1, 1, 1, 0.25f});
  EXPECT_FLOAT_EQ(petSkeleton->GetColor().a, 0.25f);
  // The fur lies under both skeletons; tinted by each in turn it would come out at 0.0625.
  EXPECT_FLOAT_EQ(petBody->color.a, 0.25f);
}

TEST_F(AnimTest, TweensFadeTheWholeCharacter) {
  SkeletonAnimation* s = MakeHero({{"alpha", 0.0}, {"startingAnimation", "idle"}, {"loop", true}});
  // The tween drives the skeleton through its colour like any other target, and the skeleton hands
  // the alpha on to the bones.
  engine_->Tweens().Fade(s, 1.0f, 0.5f);
  engine_->Run(0.25f, 0.05f);
  EXPECT_GT(Pic("head").color.a, 0.1f);  // on its way, whatever the tween's easing
  EXPECT_LT(Pic("head").color.a, 0.9f);
  EXPECT_FLOAT_EQ(Pic("head").color.a, s->GetColor().a);
  // 0.55 s in all, just past the half-second fade, so the end value must be reached exactly.
  engine_->Run(0.3f, 0.05f);
  EXPECT_FLOAT_EQ(s->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(Pic("head").color.a, 1.0f);
  // A full fade brings the body back to its own alpha of 128 / 255, not to 1.
  EXPECT_NEAR(Pic("body").color.a, 128 / 255.0f, 1e-5);
}

// Each case gives a broken text, the field path the error must point to and a fragment of its
// message. Array positions in the path count from 0, so the second of two keys at the same time is
// reported as rotation[1].
TEST(AnimData, BadFilesNameTheFileAndField) {
  struct Case {
    const char* text;
    const char* where;
    const char* what;
  } cases[] = {
      {R"({"animations": {"a": {"bones": {"arm": {"rotation": [{"time": "x", "value": 1}]}}}}})",
       "animations.a.bones.arm.rotation[0].time", "expected a number, found string \"x\""},
      {R"({"animations": {"a": {"bones": {"arm": {"position": [{"time": 0, "value": [1]}]}}}}})",
       "animations.a.bones.arm.position[0].value", "expected [x, y]"},
      {R"({"animations": {"a": {"bones": {"arm": {"rotation": [{"time": 0.5, "value": 1}, {"time": 0.5, "value": 2}]}}}}})",
       "animations.a.bones.arm.rotation[1].time", "key times must increase"},
      {R"({"animations": {"a": {"bones": {"arm": {"rotation": [{"time": 0, "value": 1, "curve": "bouncy"}]}}}}})",
       "animations.a.bones.arm.rotation[0].curve", "unknown curve \"bouncy\""},
      {R"({"animations": {"a": {"bones": {"arm": {"colour": []}}}}})", "animations.a.bones.arm.colour", "unknown timeline"},
      {R"({"animations": {"a": {"duration": 0.2, "bones": {"arm": {"rotation": [{"time": 1, "value": 0}]}}}}})",
       "animations.a.duration", "ends before the last key"},
      {R"({"animations": {"a": {"bones": {"arm//hand": {}}}}})", "animations.a.bones.arm//hand", "bad bone path"},
      {R"({"animations": {"a": {"bones": {"arm": {"sprite": [{"time": 0, "value": 3}]}}}}})",
       "animations.a.bones.arm.sprite[0].value", "expected a sprite name"},
      {R"({"anims": {}})", "anims", "unknown field"},
      {R"({"animations": {"a": {"bones": {}}},})", "", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSkeletonData(c.text, "bad.anim.json");
      // Without this, a text that parsed without an error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.File(), "bad.anim.json");
      // The case with broken JSON syntax has an empty path, as no field can be named; its message
      // is checked for the line instead.
      if (*c.where) {
        EXPECT_EQ(e.Where(), c.where);
      }
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(AnimData, BadOrMissingFileLeavesAStillCharacter) {
  namespace fs = std::filesystem;
  const test::TempFolder folder("yoink-anim");
  const fs::path& dir = folder.Path();
  fs::create_directories(dir / "anim");
  // Valid JSON with a bad value, so this file fails on its content, while "anim/missing" fails on
  // reading.
  std::ofstream(dir / "anim/broken.anim.json") << R"({"animations": {"idle": {"duration": -1}}})";
  EngineOptions o;
  o.logToStderr = false;
  o.contentDir = dir.string();
  Engine engine(o);
  RegisterAnimComponents(engine.Components());
  for (const char* path : {"anim/broken", "anim/missing"}) {
    SCOPED_TRACE(path);
    LogCapture log(engine.GetLog());
    nlohmann::json doc = {{"name", "Dog"},
                          {"components", {{{"type", "SkeletonAnimation"}, {"skeletonData", path}, {"startingAnimation", "idle"}}}}};
    // The load error must end up in the log: an exception from here would fail the test.
    GameObject* dog = engine.GetResources().InstantiateJson(doc, "dog.json");
    auto* s = dog->GetComponent<SkeletonAnimation>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(path) + ".anim.json"));
    EXPECT_TRUE(log.Contains(std::string(path) == "anim/broken" ? "animations.idle.duration: duration -1 is negative"
                                                                  : "cannot be read"));
    // The starting animation was asked for but could not be taken, so nothing is playing.
    EXPECT_EQ(s->AnimationName(), "");
    EXPECT_FALSE(s->SetAnimation(0, "idle", true));
    // Stepping and tinting have no check of their own; they must simply work on a skeleton without
    // data.
    engine.Step(0.1f);
    s->SetColor({1, 1, 1, 0.5f});
  }
}

}  // namespace
}  // namespace yoink
