// The arm manager on a real wound arm: the length bands, anchors raising and
// lowering the limit with their highlight, and the arm crossing a trap.

#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "game/hand/manager_light.h"
#include "tests/game/hand/hand_fixture.h"

#include <cmath>

namespace yoink {
namespace {

constexpr float kPi = 3.14159265358979f;

class ArmLimit : public HandLevel {
 protected:
  void LoadWind() {
    Load("HandWind");
    manager_ = hand_->hand->GetComponent<ManagerLight>();
    ASSERT_NE(manager_, nullptr);
    angle_ = -kPi / 2;
    Place(angle_);
    Frame();
    hand_->hand->Straighten();
    Frame();
  }
  // The hand carried round the post at the centre, with no finger on the screen.
  void Place(float a) { hand_->GetTransform().SetPosition({kOrbit * std::cos(a), kOrbit * std::sin(a), 0}); }
  // Winds (or, with `back`, unwinds) a frame at a time until `done` holds.
  template <typename F>
  bool Wind(F done, bool back = false, int limit = 2400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      angle_ += (back ? -3.0f : 3.0f) * kPi / 180.0f;
      Place(angle_);
      Frame();
    }
    return false;
  }
  int Pieces() const { return static_cast<int>(hand_->hand->PieceCount()); }

  static constexpr float kOrbit = 1.6f;
  ManagerLight* manager_ = nullptr;
  float angle_ = 0;
};

struct Band {
  int pieces;
  float red;     // how far the tint has gone from the rest colour to red (0..1), or -1 for the rest colour
  bool snaps;
};

class ArmBands : public ArmLimit, public ::testing::WithParamInterface<Band> {};

TEST_P(ArmBands, TheArmReddensPastItsLimitAndSnapsBackPastTheBand) {
  const Band& b = GetParam();
  LoadWind();
  ASSERT_TRUE(Wind([&] { return Pieces() == b.pieces; }));
  Frame();  // the manager sees this frame's count
  EXPECT_EQ(manager_->gioihan, 70) << "one post, wound outside the band, raises nothing";
  Color c = hand_->meshHand->MaterialColor();
  if (b.snaps) {
    Frame();
    // Back to the first two pieces (the rope may let go of the second's corner at once).
    EXPECT_LE(Pieces(), 2);
    EXPECT_EQ(c, hand_->mautay);
    EXPECT_FALSE(manager_->isMaxPoint);
  } else if (b.red < 0) {
    EXPECT_EQ(c, hand_->mautay);
    EXPECT_FALSE(manager_->isMaxPoint);
  } else {
    // A blend from the arm's own colour towards red, never through black.
    const Color rest = hand_->mautay;
    EXPECT_NEAR(c.r, rest.r + (1.0f - rest.r) * b.red, 1e-4f);
    EXPECT_NEAR(c.g, rest.g * (1.0f - b.red), 1e-4f);
    EXPECT_NEAR(c.b, rest.b * (1.0f - b.red), 1e-4f);
    EXPECT_TRUE(manager_->chekGioiHan);
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, ArmBands,
                         ::testing::Values(Band{70, -1, false}, Band{71, 1.0f / 30, false}, Band{85, 0.5f, false},
                                           Band{100, 1.0f, false}, Band{101, -1, true}));

TEST_F(ArmLimit, AnAnchorWoundInTheBandRaisesTheLimitAndUnwindingLowersItToNoLessThan70) {
  LoadWind();
  SpriteRenderer* post = Find("Post")->GetComponent<SpriteRenderer>();
  // A limit of 1 puts the arm's second piece in the warning band.
  manager_->gioihan = 1;
  ASSERT_TRUE(Wind([&] { return Pieces() >= 2; }));
  Frame();
  EXPECT_EQ(manager_->gioihan, 61);
  EXPECT_EQ(post->GetColor(), manager_->mater) << "the wound post is highlighted";
  // Winding on round the same post registers it once.
  ASSERT_TRUE(Wind([&] { return Pieces() >= 12; }));
  Frame();
  EXPECT_EQ(manager_->gioihan, 61);
  EXPECT_EQ(std::count_if(manager_->neoSave.begin(), manager_->neoSave.end(),
                          [&](const Ref<GameObject>& a) { return a.Get() == Find("Post"); }),
            1);

  ASSERT_TRUE(Wind([&] { return Pieces() == 1; }, true));
  Frame();
  Frame();
  EXPECT_EQ(manager_->gioihan, 70);
  EXPECT_EQ(post->GetColor(), manager_->materStart);
  EXPECT_NE(manager_->materStart, manager_->mater);
}

TEST_F(HandLevel, TheArmCrossingATrapLosesUnlessTheLevelIsAlreadyBlocked) {
  Load("HandBasic");
  auto* manager = hand_->hand->GetComponent<ManagerLight>();
  // Round the right of the spikes: the hand stays clear, the arm runs across them.
  content_->BlockLv = true;
  for (glm::vec2 p : {glm::vec2(4.8f, -3), glm::vec2(4.8f, 1)}) {
    hand_->GetTransform().SetPosition({p, 0});
    Frame();
  }
  Frame();
  EXPECT_TRUE(manager->Check) << "a blocked level ignores the crossing";
  EXPECT_FALSE(hand_->GameOver);

  content_->BlockLv = false;
  Frame();
  Frame();
  EXPECT_FALSE(manager->Check) << "the manager stops after a crossing";
  EXPECT_TRUE(content_->BlockLv);
  EXPECT_TRUE(hand_->GameOver);
  GameObject* impact = Find("Ui/Impact");
  EXPECT_TRUE(impact->ActiveSelf());
  glm::vec2 p(impact->GetTransform().Position());
  EXPECT_NEAR(p.y, -1.15f, 0.5f) << "on the spikes' box";
  ASSERT_TRUE(WaitFor([&] { return hand_->Outcome() == DragHand::HandOutcome::Lost; }, 1.0f));
}

}  // namespace
}  // namespace yoink
