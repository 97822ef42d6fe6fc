// The traps on small headless levels: each kind of TrapGameEffect through its
// cycle and its hit, the blinking, door, shuttle and two-set traps through
// their timed cycles, and the hand pressing an untagged switch.

#include "engine/anim/skeleton_animation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/level_objects/move_trap.h"
#include "game/level_objects/trap_con_trai_dong_mo.h"
#include "game/level_objects/trap_door.h"
#include "game/level_objects/trap_game_effect.h"
#include "game/level_objects/trap_show_hide.h"
#include "tests/game/level_objects/level_rig.h"

#include <glm/geometric.hpp>

namespace yoink {
namespace {

using level_test::LevelRig;
using level_test::Node;
using nlohmann::json;

// The two pictures have different names, so a test can tell from sprite.Name() which of them a
// renderer is showing.
const char* kSquare = "render/Sprites/square";
const char* kQuad = "render/Sprites/quad";

// Takes the fields by value and stamps the component type on that copy, so a test writes down only
// the settings it depends on.
json Effect(json fields) {
  fields["type"] = "TrapGameEffect";
  return fields;
}
// Without an argument the sprite field is JSON null rather than left out, so the renderer starts
// with no picture.
json Picture(const char* sprite = nullptr) {
  return {{"type", "SpriteRenderer"}, {"sprite", sprite ? json(sprite) : json()}};
}
float X(GameObject& o) { return o.GetTransform().Position().x; }

// The flips come at about 0, 0.5 and 1.0 s. The checks at 0.1, 0.6 and 1.1 s sit well between
// them, so a frame more or less changes nothing.
TEST(TrapGameEffect, SwitchSpriteFlipsAtOnceThenEveryPeriodStartingFromNeither) {
  LevelRig rig;
  rig.Build({Node("Sign", {0, 0}, {Picture(), Effect({{"trap", "SWITCHSPRITE"}, {"spr1", kSquare}, {"spr2", kQuad}, {"speed", 0.5}, {"Sprme", "."}})})});
  auto& sr = rig.Get<SpriteRenderer>("Sign");
  rig.Run(0.1f);
  EXPECT_EQ(sr.sprite.Name(), kSquare);  // showed neither: spr1 first
  rig.Run(0.5f);
  EXPECT_EQ(sr.sprite.Name(), kQuad);
  rig.Run(0.5f);
  EXPECT_EQ(sr.sprite.Name(), kSquare);
}

// Times count from the first press: 1 s out to pos1, a 0.1 s wait, then 1 s across to pos2, 2.1 s
// in all. The first leg is 5 units and the second 10, yet both take 1 s, so speed is a duration
// here and not a velocity.
TEST(TrapGameEffect, TrapMoveGoesOutAndBackAndIgnoresPressesWhileBusy) {
  LevelRig rig;
  rig.Build({Node("A1", {5, 0}), Node("A2", {-5, 0}), Node("Block", {0, 0}),
             Node("Button", {0, 3}, {Effect({{"trap", "TRAPMOVE"}, {"speed", 1.0}, {"objMove", {"/Block"}}, {"pos1", {"/A1"}}, {"pos2", {"/A2"}}})})});
  auto& button = rig.Get<TrapGameEffect>("Button");
  GameObject& block = rig.Obj("Block");
  rig.Run(0.05f);
  button.HitMe();
  EXPECT_TRUE(button.Block);
  rig.Run(0.5f);
  button.HitMe();  // mid-travel: ignored
  rig.Run(0.55f);   // 1.05 s: arrived at pos1, waiting out the 0.1 s
  EXPECT_NEAR(X(block), 5.0f, 1e-3f);
  rig.Run(1.1f);    // 2.15 s: arrived at pos2
  EXPECT_NEAR(X(block), -5.0f, 1e-3f);
  // A second 0.1 s wait at pos2 would still hold Block at 2.15 s, so the trap is free as soon as
  // it arrives.
  EXPECT_FALSE(button.Block);
  button.HitMe();  // free again: a new move
  rig.Run(1.05f);
  EXPECT_NEAR(X(block), 5.0f, 1e-3f);
}

TEST(TrapGameEffect, AlarmShowsItsPictureAndFirstChildWhenItHasOne) {
  LevelRig rig;
  rig.Build({Node("Alarm", {0, 0}, {Picture(kQuad), Effect({{"trap", "BAODONG"}, {"spr1", kSquare}, {"Sprme", "."}})},
                  {{{"name", "Light"}, {"active", false}}}),
             Node("Bare", {3, 0}, {Picture(kQuad), Effect({{"trap", "BAODONG"}, {"spr1", kSquare}, {"Sprme", "."}})})});
  rig.Run(0.05f);
  GameObject& light = rig.Obj("Alarm/Light");
  EXPECT_FALSE(light.ActiveSelf());
  rig.Get<TrapGameEffect>("Alarm").HitMe();
  EXPECT_TRUE(light.ActiveSelf());
  EXPECT_EQ(rig.Get<SpriteRenderer>("Alarm").sprite.Name(), kSquare);
  rig.Get<TrapGameEffect>("Bare").HitMe();  // no children: only the picture
  EXPECT_EQ(rig.Get<SpriteRenderer>("Bare").sprite.Name(), kSquare);
  EXPECT_FALSE(rig.log.Contains(LogLevel::Error, ""));
}

// The trap acts without a press. Names pair with figures by position: Hero gets "wave" and Hero2
// gets "idle".
TEST(TrapGameEffect, SetAniStartsEachFigureOnceWithoutLooping) {
  LevelRig rig;
  // Both figures begin in a looping idle. Hero2 would therefore show "idle" even if the trap did
  // nothing; only its lost loop proves that the clip was started again.
  json hero = {{"type", "SkeletonAnimation"}, {"skeletonData", "anim/hero"}, {"startingAnimation", "idle"}, {"loop", true}};
  rig.Build({Node("Hero", {0, 0}, {hero}), Node("Hero2", {2, 0}, {hero}),
             Node("Trap", {0, 3}, {Effect({{"trap", "SETANI"}, {"Chay", {"/Hero", "/Hero2"}}, {"nameAnim", {"wave", "idle"}}})})});
  rig.Run(0.05f);
  auto& a = rig.Get<SkeletonAnimation>("Hero");
  auto& b = rig.Get<SkeletonAnimation>("Hero2");
  EXPECT_EQ(a.AnimationName(), "wave");
  EXPECT_EQ(b.AnimationName(), "idle");
  EXPECT_FALSE(a.CurrentLoops());
  EXPECT_FALSE(b.CurrentLoops());
  EXPECT_FALSE(a.Loop());
}

// Both delays run from the press, not one after the other: Ghost appears at 0.5 s and Wall goes at
// 1.0 s. The checks fall at 0.4, 0.6 and 1.1 s. The null in objectShow stands for an empty slot,
// which must not stop the rest of the list.
TEST(TrapGameEffect, ActiveShowsAndHidesAfterTheirDelaysEvenWhenTheTrapIsGone) {
  LevelRig rig;
  rig.Build({Node("Ghost", {0, 0}), Node("Wall", {1, 0}),
             Node("Trap", {0, 3}, {Effect({{"trap", "ACTIVE"}, {"delayShowObj", 0.5}, {"delayOffObj", 1.0},
                                           {"objectShow", {"/Ghost", nullptr}}, {"objectOff", {"/Wall"}}})})});
  rig.Obj("Ghost").SetActive(false);
  rig.Run(0.05f);
  rig.Get<TrapGameEffect>("Trap").HitMe();
  // The trap goes away while both delays are still pending, so the delayed work must not hang on
  // the trap's own object.
  rig.engine.GetScene().Destroy(&rig.Obj("Trap"));
  rig.Run(0.4f);
  EXPECT_FALSE(rig.Obj("Ghost").ActiveSelf());
  rig.Run(0.2f);
  EXPECT_TRUE(rig.Obj("Ghost").ActiveSelf());
  EXPECT_TRUE(rig.Obj("Wall").ActiveSelf());
  rig.Run(0.5f);
  EXPECT_FALSE(rig.Obj("Wall").ActiveSelf());
}

// This kind blinks by itself, without HitMe: the child is hidden at the start, shown at 0.5 s and
// hidden again at 1.0 s.
TEST(TrapGameEffect, ActiveContacBlinksItsFirstChildAndWithoutChildrenDoesNothing) {
  LevelRig rig;
  rig.Build({Node("Blinker", {0, 0}, {Effect({{"trap", "ACTIVECONTAC"}, {"speed", 0.5}})}, {Node("Spikes")}),
             Node("Empty", {3, 0}, {Effect({{"trap", "ACTIVECONTAC"}, {"speed", 0.5}})})});
  GameObject& spikes = rig.Obj("Blinker/Spikes");
  rig.Run(0.1f);
  EXPECT_FALSE(spikes.ActiveSelf());
  rig.Run(0.5f);
  EXPECT_TRUE(spikes.ActiveSelf());
  rig.Run(0.5f);
  EXPECT_FALSE(spikes.ActiveSelf());
  EXPECT_FALSE(rig.Get<TrapGameEffect>("Empty").BoxBaoDong);
}

// Here speed is the time between turns, while one change of size takes up to a second of its own.
// A turn grows the trap if its scale is zero and shrinks it otherwise.
TEST(TrapGameEffect, TrapScaleGrowsAndShrinksOnItsPeriod) {
  struct Case {
    const char* name;
    float startScale, scaleTo, speed;
    float at;      // seconds after start
    float expect;  // local x scale then
  };
  // In the second case the trap grows from 0 to 1 s, turns at 2 s and has shrunk by 3 s, so 3.2 s
  // reads 0. In the first, the next turn comes only at 3 s, so 1.2 s still reads the full size.
  const Case cases[] = {
      {"grown after one second", 0, 2, 3, 1.2f, 2},
      {"shrinks on the next period", 0, 2, 2, 3.2f, 0},
      {"starting grown shrinks first", 1, 2, 3, 1.2f, 0},
      {"a zero size stays zero", 0, 0, 0.5f, 2.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRig rig;
    json n = Node("Saw", {0, 0}, {Effect({{"trap", "TRAPSCALE"}, {"ScaleToTrap", c.scaleTo}, {"speed", c.speed}})});
    // The scale belongs to the node, not to the component, so it is added after Node() has built
    // the rest.
    n["scale"] = c.startScale;
    rig.Build({n});
    rig.Run(c.at);
    EXPECT_NEAR(rig.Obj("Saw").GetTransform().LocalScale().x, c.expect, 1e-3f);
  }
}

// With turns every 0.5 s the first growth is cut off part way. The bounds are loose because only
// the direction matters: partly grown at 0.52 s, smaller again at 0.82 s.
TEST(TrapGameEffect, FastTrapScaleShrinksAgainBeforeItHasGrown) {
  LevelRig rig;
  rig.Build({[] {
    json n = Node("Saw", {0, 0}, {Effect({{"trap", "TRAPSCALE"}, {"ScaleToTrap", 2}, {"speed", 0.5}})});
    n["scale"] = 0;
    return n;
  }()});
  Transform& t = rig.Obj("Saw").GetTransform();
  rig.Run(0.52f);
  float grown = t.LocalScale().x;
  EXPECT_GT(grown, 0.5f);
  EXPECT_LT(grown, 2.0f);
  rig.Run(0.3f);
  EXPECT_LT(t.LocalScale().x, grown);  // not at exactly 0 at 0.5 s: the next tween shrinks it
}

// Rock and Hand share the same body and ball, so the trap has to tell them apart by name. The box
// reaches 0.5 to each side and the balls start 3 away, so nothing touches it at first. Gravity is
// off to keep them where they are put.
TEST(TrapGameEffect, HandInAnUntaggedTriggerPressesTheSwitch) {
  LevelRig rig;
  json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 1}}};
  json body = {{"type", "Rigidbody"}, {"useGravity", false}};
  json ball = {{"type", "SphereCollider"}, {"radius", 0.3}};
  rig.Build({Node("Switch", {0, 0}, {box, Effect({{"trap", "BAODONG"}})}, {{{"name", "Light"}, {"active", false}}}),
             Node("Hand", {-3, 0}, {body, ball}), Node("Rock", {3, 0}, {body, ball})});
  rig.Run(0.05f);
  rig.Obj("Rock").GetTransform().SetPosition({0, 0, 0});  // not the hand: nothing
  rig.Run(0.1f);
  EXPECT_FALSE(rig.Obj("Switch/Light").ActiveSelf());
  rig.Obj("Hand").GetTransform().SetPosition({0.2f, 0, 0});
  rig.Run(0.1f);
  EXPECT_TRUE(rig.Obj("Switch/Light").ActiveSelf());
  EXPECT_EQ(rig.Obj("Switch").Tag(), "Untagged");  // a switch, not a losing trap
}

// The node has neither a renderer nor a Sprme field. The message must give the scene path, the
// component and the field, so that a level's author can find the spot.
TEST(TrapGameEffect, MissingRendererIsReportedByObjectAndField) {
  LevelRig rig;
  rig.Build({Node("Sign", {0, 0}, {Effect({{"trap", "SWITCHSPRITE"}, {"spr1", kSquare}})})});
  rig.Run(0.2f);
  EXPECT_TRUE(rig.log.Contains(LogLevel::Error, "/Level/Sign: TrapGameEffect.Sprme: is not set"));
}

TEST(TrapGameEffect, UnknownKindInALevelFileNamesTheValue) {
  LevelRig rig;
  try {
    rig.Build({Node("Sign", {0, 0}, {Effect({{"trap", "LASER"}})})});
    // FAIL leaves the test at once, so a level that loads by mistake does not reach the check
    // after the catch.
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("level.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("trap"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LASER"), std::string::npos) << e.what();
  }
  // A load that throws must not leave a half-built level in the scene.
  EXPECT_EQ(rig.engine.GetScene().Find("Level"), nullptr);
}

// The flips are 0.1 s apart and go on while less than the duration has passed: with 0.25 that is
// at 0, 0.1 and 0.2 s into a round. At 0.3 s the round ends and both objects are hidden for
// delayRuntime.
TEST(TrapShowHide, BlinksForItsDurationThenStaysHiddenThenBlinksAgain) {
  LevelRig rig;
  rig.Build({Node("A"), Node("B"),
             Node("Blink", {0, 0}, {{{"type", "TrapShowHide"}, {"delayAtStart", 0.5}, {"duration", 0.25}, {"delayRuntime", 1.0},
                                     {"showHideObjs", {"/A", "/B"}}}})});
  rig.Obj("B").SetActive(false);  // follows A's phase from the first flip
  auto both = [&](bool on) {
    return rig.Obj("A").ActiveSelf() == on && rig.Obj("B").ActiveSelf() == on;
  };
  // The checks sit between flips. The second round starts from hidden, so its first flip shows the
  // objects, where the first round's hid them.
  struct Step {
    float until;
    bool on;
  };
  // flips at 0.5, 0.6, 0.7; hidden from 0.8 to 1.8; flips at 1.8, 1.9, 2.0; hidden from 2.1
  const Step steps[] = {{0.55f, false}, {0.65f, true}, {0.75f, false}, {1.0f, false},
                        {1.75f, false}, {1.86f, true}, {1.96f, false}, {2.06f, true}, {2.2f, false}};
  // RunTo takes a time on the level's clock, while Run adds to it, so the steps can be written as
  // absolute times.
  rig.RunTo(0.45f);  // before the first flip: as the level set them
  EXPECT_TRUE(rig.Obj("A").ActiveSelf());
  EXPECT_FALSE(rig.Obj("B").ActiveSelf());
  for (const Step& s : steps) {
    rig.RunTo(s.until);
    EXPECT_TRUE(both(s.on)) << "at " << s.until;
  }
}

// The cycle is 1 s opening, 1 s open (timeDelayUp), 1 s shutting and 0.5 s shut (timeDelayDown),
// and it starts at once. The door therefore opens at 0, starts to shut at 2.0, is shut at 3.0 and
// opens again at 3.5 s.
TEST(TrapDoor, OpensFirstPausesShutsAndKeepsItsColliderSolidWhileShut) {
  LevelRig rig;
  json door = {{"type", "TrapDoor"}, {"pos1", "/Open"}, {"pos2", "/Shut"}, {"trapMove", "/Door"}, {"doorCollider", "/Door"},
               {"switchObj", "/Lamp"}, {"timeMove", 1.0}, {"timeDelayUp", 1.0}, {"timeDelayDown", 0.5}};
  rig.Build({Node("Open", {0, 3}), Node("Shut", {0, 0}), Node("Lamp"),
             Node("Door", {0, 0}, {{{"type", "BoxCollider"}, {"size", {2, 0.5, 1}}}}), Node("Mover", {0, 0}, {door})});
  auto& col = rig.Get<BoxCollider>("Door");
  GameObject& d = rig.Obj("Door");
  GameObject& lamp = rig.Obj("Lamp");
  rig.Run(0.5f);  // opening
  EXPECT_TRUE(rig.Get<TrapDoor>("Mover").up);
  EXPECT_FALSE(lamp.ActiveSelf());
  EXPECT_TRUE(col.Enabled());
  EXPECT_NEAR(d.GetTransform().Position().y, 1.5f, 0.1f);  // linear
  rig.Run(0.6f);  // 1.1 s: open
  EXPECT_NEAR(d.GetTransform().Position().y, 3.0f, 1e-3f);
  EXPECT_FALSE(col.Enabled());
  rig.Run(1.0f);  // 2.1 s: shutting
  EXPECT_TRUE(lamp.ActiveSelf());
  // The collider comes back when the door starts to shut, not when it has shut. It is off only
  // while the door stands open.
  EXPECT_TRUE(col.Enabled());
  EXPECT_LT(d.GetTransform().Position().y, 3.0f);
  rig.Run(1.0f);  // 3.1 s: shut, pausing
  EXPECT_NEAR(d.GetTransform().Position().y, 0.0f, 1e-3f);
  rig.Run(0.6f);  // 3.7 s: opening again
  EXPECT_FALSE(lamp.ActiveSelf());
  EXPECT_GT(d.GetTransform().Position().y, 0.1f);
}

// The ends are 2 units apart, so at speed 2 a crossing takes 1 s. With the 0.5 s pauses the blade
// leaves at 0.5, arrives at 1.5 and sets off back at 2.0 s.
TEST(MoveTrap, ShuttlesBetweenItsEndsPausingAndMirroringAtEach) {
  LevelRig rig;
  json mover = {{"type", "MoveTrap"}, {"pos1", "/L"}, {"pos2", "/R"}, {"speed", 2.0}, {"timeDelay", 0.5},
                {"contacScale", true}, {"objectScale", "./Blade"}, {"traffiLight", "/Light"}};
  rig.Build({Node("L", {0, 0}), Node("R", {2, 0}), Node("Light"), Node("Rail", {0, 0}, {mover}, {Node("Blade")})});
  auto& m = rig.Get<MoveTrap>("Rail");
  GameObject& blade = rig.Obj("Rail/Blade");
  rig.Run(0.4f);  // waiting to set off
  EXPECT_NEAR(X(blade), 0.0f, 1e-4f);
  rig.Run(0.6f);  // 1.0 s: half way to R
  // The level data names no trapMove; the trap has taken its child Blade by itself.
  EXPECT_EQ(m.trapMove.Get(), &blade);
  EXPECT_TRUE(rig.Obj("Light").ActiveSelf());
  EXPECT_NEAR(X(blade), 1.0f, 0.1f);
  rig.Run(0.7f);  // 1.7 s: at R, pausing
  EXPECT_NEAR(X(blade), 2.0f, 1e-3f);
  // Direction and target turn over on arrival, before the pause, so they already describe the way
  // back while the blade stands still.
  EXPECT_EQ(m.dir, -1);
  EXPECT_EQ(m.target.Get(), &rig.Obj("L"));
  EXPECT_FALSE(rig.Obj("Light").ActiveSelf());
  EXPECT_LT(blade.GetTransform().LocalScale().x, 0.0f);  // mirrored
  rig.Run(1.0f);  // 2.7 s: on its way back
  EXPECT_TRUE(rig.Obj("Light").ActiveSelf());
  EXPECT_LT(X(blade), 1.5f);
  EXPECT_EQ(blade.GetTransform().Position().z, 0.0f);
}

TEST(MoveTrap, SpinsWithoutMovingWhenMovingIsOff) {
  LevelRig rig;
  json mover = {{"type", "MoveTrap"}, {"pos1", "/L"}, {"pos2", "/R"}, {"speed", 1.0}, {"contacMove", false},
                {"contacRotate", true}, {"trapMove", "./Saw"}};
  rig.Build({Node("L", {0, 0}), Node("R", {5, 0}), Node("Rail", {0, 0}, {mover}, {Node("Saw")})});
  GameObject& saw = rig.Obj("Rail/Saw");
  rig.Run(0.2f);
  float z = saw.GetTransform().LocalEulerAngles().z;
  // 0.2 s at 250 degrees a second is 50, and the margin is 0.02 s of spin. Keep the run short: a
  // longer one could carry the angle past a full turn, where it no longer grows with time.
  EXPECT_NEAR(z, 50.0f, 5.0f);  // 250 degrees a second at speed 1
  EXPECT_NEAR(X(saw), 0.0f, 1e-5f);
}

// A game controller and a level root, asleep, so the two-set trap can read BlockLv.
struct FakeFlow {
  GameObject* holder;
  GameController* gc;
  LevelContent* level;
  explicit FakeFlow(Scene& scene) {
    holder = scene.CreateObject("Flow");
    // Put to sleep before the components are added, so that neither of them starts up a real game.
    holder->SetActive(false);
    gc = holder->AddComponent<GameController>();
    level = holder->AddComponent<LevelContent>();
    gc->currentLevel = level;
    GameController::instance = gc;
  }
  // The instance is static and outlives the test. Declare FakeFlow after the rig, so that it is
  // destroyed first and clears the pointer before the scene frees the controller.
  ~FakeFlow() { GameController::instance = nullptr; }
};

// The first turn comes after delay, at 0.5 s, and the second a loopTime later, at 1.5 s. The trap
// starts open, so the first turn hides showObjs and shows hideObjs, and the second does the
// reverse.
TEST(TrapConTraiDongMo, SwapsItsSetsOnATimerAndFreezesOnceTheLevelIsOver) {
  LevelRig rig;
  FakeFlow flow(rig.engine.GetScene());
  json swap = {{"type", "TrapConTraiDongMo"}, {"showObjs", {"/Bridge"}}, {"hideObjs", {"/Gap"}}, {"showHideCollider", {"/Gap"}},
               {"delay", 0.5}, {"loopTime", 1.0}};
  rig.Build({Node("Bridge"), Node("Gap", {0, 0}, {{{"type", "BoxCollider"}}}), Node("Swap", {0, 0}, {swap})});
  // Switched off beforehand, so that finding it on after the first turn shows the trap did it.
  rig.Get<BoxCollider>("Gap").SetEnabled(false);
  rig.Run(0.6f);  // first turn: open becomes false
  EXPECT_FALSE(rig.Obj("Bridge").ActiveSelf());
  EXPECT_TRUE(rig.Obj("Gap").ActiveSelf());
  EXPECT_TRUE(rig.Get<BoxCollider>("Gap").Enabled());
  rig.Run(1.0f);  // second turn
  EXPECT_TRUE(rig.Obj("Bridge").ActiveSelf());
  EXPECT_FALSE(rig.Obj("Gap").ActiveSelf());
  flow.level->BlockLv = true;  // won or lost
  rig.Run(2.0f);
  EXPECT_TRUE(rig.Obj("Bridge").ActiveSelf());
  EXPECT_FALSE(rig.Obj("Gap").ActiveSelf());
}

TEST(TrapConTraiDongMo, NeverTurnsWhenTheLevelEndedBeforeItsFirstTurn) {
  LevelRig rig;
  FakeFlow flow(rig.engine.GetScene());
  // Set before the trap exists, so the level is already over when the first turn falls due at 0.2
  // s.
  flow.level->BlockLv = true;
  rig.Build({Node("Bridge"), Node("Swap", {0, 0}, {{{"type", "TrapConTraiDongMo"}, {"showObjs", {"/Bridge"}}, {"delay", 0.2}}})});
  rig.Run(1.0f);
  EXPECT_TRUE(rig.Obj("Bridge").ActiveSelf());
  EXPECT_TRUE(rig.Get<TrapConTraiDongMo>("Swap").open);
}

}  // namespace
}  // namespace yoink
