/*
 * Builds small level roots inside a booted game, ends them or asks for a hint, and steps frames to
 * see which objects appear, vanish or fade and at what moment. MakeLevel fills a level while its
 * root is inactive and wakes it afterwards, so the tests create their parts in its callback and
 * keep pointers to them for later checks. The last test boots no game: it makes a bare engine for
 * each output size and checks that scales and drop zone come out the same.
 */
#include "flow_fixture.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/level_content.h"
#include "game/hand/hand_hint.h"

namespace yoink::testing {
namespace {

class LevelContentTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    Boot();
  }
  // A level root with the given parts, woken as a level load would.
  LevelContent& MakeLevel(const std::function<void(LevelContent&, GameObject&)>& fill) {
    Scene& scene = engine_->GetScene();
    GameObject* root = scene.CreateObject("Level");
    // The root stays inactive while parts are added, so that the level does not wake before fill
    // has given it its lists and references. The frame stepped after waking lets start-up work run
    // before a test calls Win, Lose or Hint.
    root->SetActive(false);
    LevelContent* level = root->AddComponent<LevelContent>();
    fill(*level, *root);
    root->SetActive(true);
    Frames(1);
    return *level;
  }
  GameObject* Child(GameObject& root, const char* name) { return engine_->GetScene().CreateObject(name, &root); }
  SkeletonAnimation* Character(GameObject& root, const char* name) {
    return Child(root, name)->AddComponent<SkeletonAnimation>();
  }
  // Seconds until `done` turns true, counted in frames.
  float SecondsUntil(const std::function<bool()>& done, float limit = 5.0f) {
    float t = 0;
    // The limit ends the wait for something that never comes, so the test fails on a time near 5 s
    // instead of hanging. The condition is tested before each frame, so one already met gives 0.
    while (!done() && t < limit) {
      Frames(1);
      t += 1.0f / 60.0f;
    }
    return t;
  }
};

TEST_F(LevelContentTest, EmptyLevelCallsBackOneSecondAfterEitherOutcome) {
  for (bool win : {true, false}) {
    LevelContent& level = MakeLevel([](LevelContent&, GameObject&) {});
    bool called = false;
    Callback<> cb([&] { called = true; });
    if (win) level.Win(cb);
    else level.Lose(cb);
    EXPECT_EQ(level.BlockLv, win) << "a win blocks input; a loss leaves it to the hand";
    EXPECT_NEAR(SecondsUntil([&] { return called; }), 1.0f, 2.0f / 60.0f) << (win ? "win" : "loss");
  }
}

TEST_F(LevelContentTest, SecondKindOfLossStagesOnlyItsOwnLists) {
  GameObject *show2 = nullptr, *off2 = nullptr, *showClose = nullptr, *offClose = nullptr;
  LevelContent& level = MakeLevel([&](LevelContent& l, GameObject& root) {
    // modelClose selects the second pair of lists. Each object starts in the state opposite to the
    // one its list would give it, so an untouched object can be told from a staged one.
    l.modelClose = true;
    show2 = Child(root, "Show2");
    show2->SetActive(false);
    off2 = Child(root, "Off2");
    showClose = Child(root, "ShowClose");
    showClose->SetActive(false);
    offClose = Child(root, "OffClose");
    l.ShowPosClose2 = {Ref<GameObject>(show2)};
    l.OffPosClose2 = {Ref<GameObject>(off2)};
    l.ObjectShowClose = {Ref<GameObject>(showClose)};
    l.offClose = {Ref<GameObject>(offClose), Ref<GameObject>()};  // a missing entry is skipped
  });
  // A Ref turns false once its object is destroyed, where the raw pointer would dangle, so it can
  // be tested after the loss.
  Ref<GameObject> offCloseRef(offClose);
  level.Lose({});
  Frames(2);
  EXPECT_TRUE(show2->ActiveSelf());
  EXPECT_FALSE(off2->ActiveSelf());
  EXPECT_FALSE(showClose->ActiveSelf()) << "the ordinary loss lists are left alone";
  EXPECT_TRUE(offCloseRef);
}

TEST_F(LevelContentTest, WinFadesCharactersInAndShowsTheEndingPictureLate) {
  SkeletonAnimation* cheer = nullptr;
  SpriteRenderer* ending = nullptr;
  GameObject* gone = nullptr;
  LevelContent& level = MakeLevel([&](LevelContent& l, GameObject& root) {
    cheer = Character(root, "Cheer");
    l.skeShowWin = {Ref<SkeletonAnimation>(cheer)};
    GameObject* e = Child(root, "Ending");
    ending = e->AddComponent<SpriteRenderer>();
    ending->color.a = 0;
    e->SetActive(false);
    l.endingWin = Ref<SpriteRenderer>(ending);
    gone = Child(root, "Gone");
    l.ObjectDelete = {Ref<GameObject>(gone)};
  });
  Ref<GameObject> goneRef(gone);
  EXPECT_FLOAT_EQ(cheer->alpha, 0.0f) << "invisible from the start";
  EXPECT_TRUE(cheer->Object().ActiveSelf());

  level.Win({});
  Frames(1);
  EXPECT_FALSE(goneRef);
  EXPECT_NEAR(SecondsUntil([&] { return cheer->alpha >= 1.0f; }), 0.3f, 3.0f / 60.0f);
  // The fade-in has used up 0.3 s by now, so the picture should need about 1.5 s more: 0.3 + 1.5 =
  // 1.8 s after the win. The slack of four frames takes up the frame stepped right after Win and
  // the rounding of both waits to whole frames.
  const float shownAt = 0.3f + SecondsUntil([&] { return ending->Object().ActiveSelf(); });
  EXPECT_NEAR(shownAt, 1.8f, 4.0f / 60.0f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(ending->color.a, 1.0f);
}

TEST_F(LevelContentTest, HintShowsThePathAndHidesTheTutorial) {
  GameObject *tutorial = nullptr, *hint = nullptr;
  LevelContent& level = MakeLevel([&](LevelContent& l, GameObject& root) {
    tutorial = Child(root, "Tutorial");
    hint = Child(root, "Hint");
    hint->SetActive(false);
    l.Tutorial = Ref<GameObject>(tutorial);
    l.ObjHint = Ref<handHint>(hint->AddComponent<handHint>());
  });
  level.Hint(true);
  EXPECT_FALSE(tutorial->ActiveSelf());
  EXPECT_TRUE(hint->ActiveSelf());
  level.Hint(false);
  EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
}  // namespace yoink::testing

#include "engine/input/input.h"
#include "engine/physics/colliders.h"

namespace yoink::testing {
namespace {

// The game is seen through a 9:16 view letterboxed in whatever output it has:
// level content, backgrounds and the anchor's drop zone are sized for that view,
// so a phone, a tall phone, a tablet and a landscape monitor all show the same
// scene (the window's own ratio once shrank or blew up the backdrop).
TEST(ScreenScaling, ContentBackgroundsAndTheDropZoneFollowTheLetterboxedView) {
  struct Case { const char* shape; int w, h; } cases[] = {
      {"phone", 1080, 1920}, {"tall", 1080, 2340}, {"tablet", 1536, 2048}, {"16:9 landscape", 1920, 1080}};
  for (const Case& c : cases) {
    EngineOptions o;
    o.logToStderr = false;
    Engine engine(o);
    engine.AddSystem(std::make_unique<Input>(c.w, c.h));
    RegisterFlowComponents(engine.Components());
    EXPECT_NEAR(ScreenRatioToPortrait(engine), 1.0f, 1e-3f) << c.shape;
    GameObject* level = engine.GetScene().CreateObject("Level");
    level->SetActive(false);
    // Starting from 2 shows that the ratio multiplies the scale a level already has: 2 x 1 = 2,
    // where overwriting it with the ratio would give 1.
    level->GetTransform().SetLocalScale({2, 2, 2});
    level->AddComponent<ScaleLevelPlay>();
    GameObject* bg = engine.GetScene().CreateObject("Background");
    bg->SetActive(false);
    bg->AddComponent<ScaleScreen>();
    GameObject* zone = engine.GetScene().CreateObject("GameArea");
    zone->SetActive(false);
    auto* box = zone->AddComponent<BoxCollider2D>();
    zone->AddComponent<GameArea>();
    level->SetActive(true);
    bg->SetActive(true);
    zone->SetActive(true);
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(level->GetTransform().LocalScale().x, 2.0f, 1e-3) << c.shape;
    EXPECT_NEAR(bg->GetTransform().LocalScale().x, 1.0f, 1e-3) << c.shape;
    EXPECT_NEAR(bg->GetTransform().LocalScale().y, 1.0f, 1e-3) << c.shape;
    EXPECT_FLOAT_EQ(bg->GetTransform().LocalScale().z, 1.0f);
    // The zone takes the full width and half the height of a 1080 x 1920 view, 1920 / 2 = 960,
    // whatever the real output size.
    EXPECT_EQ(box->size, glm::vec2(1080, 960)) << c.shape;
  }
}

}  // namespace
}  // namespace yoink::testing
