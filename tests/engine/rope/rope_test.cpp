// The arm on a real headless scene with real physics colliders: wrapping round
// corners and posts, letting go, fast drags, pieces as children, and game code
// destroying pieces, switching the rope off and hiding it.

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace yoink {
namespace {

constexpr float kPi = 3.14159265358979f;

class RopeScene : public ::testing::Test {
 protected:
  RopeScene() : engine_(Quiet()) {
    engine_.AddSystem(std::make_unique<Physics>(engine_));
    arm_ = MakeArm("Arm", {0, 0, 0}, {4, 0, 0});
    rope_ = arm_->GetComponent<Rope>();
    wrist_ = rope_->wristObject.Get();
  }

  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    o.fixedDeltaTime = 1.0f / 60.0f;
    return o;
  }

  Scene& S() { return engine_.GetScene(); }

  GameObject* MakeArm(const std::string& name, glm::vec3 root, glm::vec3 wrist) {
    GameObject* w = S().CreateObject(name + "Wrist");
    w->GetTransform().SetPosition(wrist);
    GameObject* a = S().CreateObject(name);
    a->GetTransform().SetPosition(root);
    auto* r = a->AddComponent<Rope>();
    r->wristObject = w;
    r->radius = 0.1f;
    return a;
  }

  GameObject* Box(glm::vec2 center, glm::vec2 size, int layer = 0) {
    GameObject* o = S().CreateObject("Box");
    o->SetLayer(layer);
    o->GetTransform().SetPosition({center, 0});
    o->AddComponent<BoxCollider>()->size = {size, 1};
    return o;
  }

  // A round post: the collider sits on a child of the post, as in levels.
  GameObject* Post(glm::vec2 center, float radius) {
    GameObject* post = S().CreateObject("Post");
    post->GetTransform().SetPosition({center, 0});
    GameObject* body = S().CreateObject("Collider", post);
    body->AddComponent<CircleCollider>()->radius = radius;
    return body;
  }

  void Frame() { engine_.Step(1.0f / 60.0f); }
  void MoveWrist(glm::vec2 p, GameObject* wrist = nullptr) {
    (wrist ? wrist : wrist_)->GetTransform().SetPosition({p, 0});
    Frame();
  }
  // Drags the wrist in a straight line, `steps` frames.
  void Drag(glm::vec2 to, int steps, GameObject* wrist = nullptr) {
    GameObject* w = wrist ? wrist : wrist_;
    glm::vec2 from(w->GetTransform().Position());
    for (int i = 1; i <= steps; ++i) MoveWrist(from + (to - from) * (static_cast<float>(i) / steps), w);
  }
  // Moves the wrist round `center` at `radius` from angle a0 to a1 (radians), a frame per 3 degrees.
  void Orbit(glm::vec2 center, float radius, float a0, float a1) {
    int steps = static_cast<int>(std::ceil(std::fabs(a1 - a0) / (3.0f * kPi / 180.0f)));
    for (int i = 1; i <= steps; ++i) {
      float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
      MoveWrist(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  }

  // Everything the hand and the arm manager rely on, checked together: pieces are
  // the rope's children in order, named in order, each piece's back is the next
  // one's front, the first front is the root and the last back the wrist, and the
  // polyline runs through the fronts to the wrist.
  static void ExpectConsistent(Rope& rope) {
    GameObject& arm = rope.Object();
    std::vector<RopePiece*> kids;
    for (Transform* t : arm.GetTransform().Children())
      if (!t->Owner().IsDestroyPending()) kids.push_back(t->Owner().GetComponent<RopePiece>());
    ASSERT_EQ(kids.size(), rope.PieceCount());
    ASSERT_EQ(rope.PieceCount(), rope.WrapCount() + 1);
    ASSERT_EQ(rope.Points().size(), rope.PieceCount() + 1);
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE("piece " + std::to_string(i));
      ASSERT_NE(kids[i], nullptr);
      EXPECT_EQ(kids[i], rope.Piece(i));
      EXPECT_EQ(kids[i]->Object().Name(), "Piece" + std::to_string(i));
      EXPECT_EQ(kids[i]->Owner(), &rope);
      EXPECT_LT(glm::distance(kids[i]->Front().Position(), rope.Points()[i]), 1e-4f);
      if (i + 1 < kids.size()) {
        EXPECT_LT(glm::distance(kids[i]->Back().Position(), kids[i + 1]->Front().Position()), 1e-4f);
        EXPECT_EQ(kids[i]->Back().WoundOn(), kids[i + 1]->Front().WoundOn());
      }
    }
    EXPECT_EQ(kids.front()->Front().WoundOn().Get(), &arm);
    EXPECT_LT(glm::distance(kids.front()->Front().Position(), rope.RootPosition()), 1e-4f);
    EXPECT_EQ(kids.back()->Back().WoundOn().Get(), rope.Wrist());
    EXPECT_LT(glm::distance(kids.back()->Back().Position(), rope.Wrist()->GetTransform().Position()), 1e-4f);
  }

  // The closest the arm's centre line comes to a circle's centre.
  static float Clearance(const Rope& rope, glm::vec2 center) {
    float best = 1e9f;
    const auto& pts = rope.Points();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      glm::vec2 a(pts[i]), b(pts[i + 1]);
      glm::vec2 ab = b - a;
      float t = glm::dot(ab, ab) > 0 ? glm::clamp(glm::dot(center - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
      best = std::min(best, glm::distance(a + ab * t, center));
    }
    return best;
  }

  Engine engine_;
  GameObject* arm_ = nullptr;
  Rope* rope_ = nullptr;
  GameObject* wrist_ = nullptr;
};

// ---------------------------------------------------------------- one corner

using RopeWrap = RopeScene;

TEST_F(RopeWrap, StraightArmIsOnePieceFromTheStart) {
  ASSERT_EQ(rope_->PieceCount(), 1u);  // there before the first frame, for whoever wakes next
  Frame();
  EXPECT_EQ(rope_->PieceCount(), 1u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeWrap, BoxCornerAddsOnePieceOnTheCornerPushedOutByTheRadius) {
  GameObject* box = Box({2, 1}, {1, 1});  // bottom-right corner at (2.5, 0.5)
  Frame();
  ASSERT_EQ(rope_->PieceCount(), 1u);

  Drag({4, 3}, 10);
  ASSERT_EQ(rope_->PieceCount(), 2u);
  ExpectConsistent(*rope_);
  const RopeWrapPoint& w = rope_->Piece(1)->Front();
  EXPECT_EQ(w.WoundOn().Get(), box);
  glm::vec2 expected = glm::vec2(2.5f, 0.5f) + 0.1f * glm::normalize(glm::vec2(1, -1));
  EXPECT_LT(glm::distance(glm::vec2(w.Position()), expected), 1e-4f);
  EXPECT_EQ(rope_->Piece(0)->Back().WoundOn().Get(), box);
}

TEST_F(RopeWrap, LetsGoTheMomentTheBendOpensPastStraightAndWrapsAgainOnTheWayBack) {
  Box({2, 1}, {1, 1});
  Drag({4, 3}, 10);
  ASSERT_EQ(rope_->PieceCount(), 2u);
  // The line from the root through the wrap point meets x = 4 at this height.
  glm::vec2 w(rope_->Points()[1]);
  float lineY = w.y / w.x * 4.0f;
  Drag({4, lineY + 0.005f}, 10);  // still turning round the corner
  EXPECT_EQ(rope_->PieceCount(), 2u);
  MoveWrist({4, lineY - 0.005f});  // a hair past straight: let go at once, no slack
  EXPECT_EQ(rope_->PieceCount(), 1u);
  MoveWrist({4, lineY + 0.05f});  // back round the corner: wound on it again
  EXPECT_EQ(rope_->PieceCount(), 2u);
  ExpectConsistent(*rope_);
  Drag({4, 0}, 5);
  EXPECT_EQ(rope_->PieceCount(), 1u);
}

TEST_F(RopeWrap, ObstaclesOffTheMaskAndTriggersAreIgnored) {
  struct Case {
    const char* name;
    int layer;
    uint32_t mask;
    bool trigger;
    size_t pieces;
  };
  const Case cases[] = {
      {"on the mask", 3, 1u << 3, false, 2},
      {"other layer", 3, ~(1u << 3), false, 1},
      {"trigger on the mask", 3, 1u << 3, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* box = Box({2, 1}, {1, 1}, c.layer);
    box->GetComponent<BoxCollider>()->isTrigger = c.trigger;
    rope_->layerMask = c.mask;
    MoveWrist({4, 0});
    rope_->Straighten();
    Drag({4, 3}, 10);
    EXPECT_EQ(rope_->PieceCount(), c.pieces);
    ExpectConsistent(*rope_);
    S().Destroy(box);
    Drag({4, 0}, 2);
  }
}

TEST_F(RopeWrap, WrapPointFollowsAMovingAndTurningCollider) {
  GameObject* box = Box({2, 1}, {1, 1});
  Drag({4, 3}, 10);
  ASSERT_EQ(rope_->PieceCount(), 2u);
  glm::vec3 before = rope_->Piece(1)->Front().Position();

  box->GetTransform().SetPosition({2.2f, 0.9f, 0});
  Frame();
  ASSERT_EQ(rope_->PieceCount(), 2u);
  EXPECT_LT(glm::distance(rope_->Piece(1)->Front().Position(), before + glm::vec3(0.2f, -0.1f, 0)), 1e-4f);
  EXPECT_LT(glm::distance(rope_->Points()[1], before + glm::vec3(0.2f, -0.1f, 0)), 1e-4f);

  // Turned a quarter turn anticlockwise about its centre: the corner that was at
  // (+0.5, -0.5) from the centre is now at (+0.5, +0.5), its bisector turned too.
  box->GetTransform().SetEulerAngles({0, 0, 90});
  Frame();
  glm::vec2 expected = glm::vec2(2.2f, 0.9f) + glm::vec2(0.5f, 0.5f) + 0.1f * glm::normalize(glm::vec2(1, 1));
  EXPECT_LT(glm::distance(glm::vec2(rope_->Piece(1)->Front().Position()), expected), 1e-3f);
  ExpectConsistent(*rope_);
}

// ---------------------------------------------------------------- posts and winding

using RopeWinding = RopeScene;

TEST_F(RopeWinding, EachFullTurnRoundAPostAddsOnePiecePerCorner) {
  const glm::vec2 c(3, 0);
  GameObject* post = Post(c, 0.5f);
  MoveWrist(c + glm::vec2(0, -1.5f));
  rope_->Straighten();
  Frame();
  ASSERT_EQ(rope_->PieceCount(), 1u);

  const float start = -kPi / 2;
  Orbit(c, 1.5f, start, start + 2 * kPi);
  size_t afterOne = rope_->PieceCount();
  Orbit(c, 1.5f, start + 2 * kPi, start + 4 * kPi);
  size_t afterTwo = rope_->PieceCount();
  EXPECT_EQ(afterTwo - afterOne, static_cast<size_t>(rope_->circleSegments));
  ExpectConsistent(*rope_);
  for (size_t i = 1; i < rope_->PieceCount(); ++i) EXPECT_EQ(rope_->Piece(i)->Front().WoundOn().Get(), post);
  // The anchor the arm manager highlights is the parent of what a piece is wound on.
  EXPECT_EQ(rope_->Piece(1)->Front().WoundOn()->Parent()->Name(), "Post");
  EXPECT_GE(Clearance(*rope_, c), 0.5f + 0.1f - 1e-3f);

  // Unwinding both turns takes every piece off again.
  Orbit(c, 1.5f, start + 4 * kPi, start + 2 * kPi);
  EXPECT_EQ(rope_->PieceCount(), afterOne);
  Orbit(c, 1.5f, start + 2 * kPi, start);
  EXPECT_EQ(rope_->PieceCount(), 1u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeWinding, CornersPerTurnFollowCircleSegments) {
  const glm::vec2 c(3, 0);
  Post(c, 0.5f);
  rope_->circleSegments = 12;
  MoveWrist(c + glm::vec2(0, -1.5f));
  rope_->Straighten();
  Orbit(c, 1.5f, -kPi / 2, 3 * kPi / 2);
  size_t one = rope_->PieceCount();
  Orbit(c, 1.5f, 3 * kPi / 2, 7 * kPi / 2);
  EXPECT_EQ(rope_->PieceCount() - one, 12u);
}

// ---------------------------------------------------------------- fast drags

using RopeSweep = RopeScene;

// A drag in one frame ends with the same arm as the same drag over many frames:
// nothing is skipped however far the wrist jumps, and corners come in order.
TEST_F(RopeSweep, OneJumpWrapsWhatASlowDragWraps) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> posts;  // x, y, radius
    glm::vec2 from, to;
  };
  const Case cases[] = {
      {"past a post that both ends of the arm clear", {{3, 0, 0.5f}}, {6, -1.5f}, {6, 1.5f}},
      {"past three posts in a row", {{2, 0.2f, 0.3f}, {4, -0.1f, 0.3f}, {6, 0.3f, 0.3f}}, {8, -3}, {8, 3}},
      {"far round the back of a post", {{3, 0, 0.6f}}, {3, -2}, {5, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine(Quiet());
    engine.AddSystem(std::make_unique<Physics>(engine));
    Scene& s = engine.GetScene();
    for (glm::vec3 p : c.posts) {
      GameObject* o = s.CreateObject("Post");
      o->GetTransform().SetPosition({p.x, p.y, 0});
      o->AddComponent<CircleCollider>()->radius = p.z;
    }
    auto arm = [&](const char* name) {
      GameObject* w = s.CreateObject(std::string(name) + "Wrist");
      w->GetTransform().SetPosition({c.from, 0});
      auto* r = s.CreateObject(name)->AddComponent<Rope>();
      r->wristObject = w;
      return r;
    };
    Rope* jump = arm("Jump");
    Rope* slow = arm("Slow");
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(jump->PieceCount(), 1u);
    jump->Wrist()->GetTransform().SetPosition({c.to, 0});
    engine.Step(1.0f / 60.0f);
    for (int i = 1; i <= 200; ++i) {
      slow->Wrist()->GetTransform().SetPosition({c.from + (c.to - c.from) * (static_cast<float>(i) / 200.0f), 0});
      engine.Step(1.0f / 60.0f);
    }
    EXPECT_GE(jump->WrapCount(), 1u);
    ASSERT_EQ(jump->Points().size(), slow->Points().size());
    for (size_t i = 0; i < jump->Points().size(); ++i)
      EXPECT_LT(glm::distance(jump->Points()[i], slow->Points()[i]), 1e-3f) << "point " << i;
    for (glm::vec3 p : c.posts) EXPECT_GE(Clearance(*jump, {p.x, p.y}), p.z + 0.1f - 1e-3f);
    ExpectConsistent(*jump);
  }
}

// ---------------------------------------------------------------- game code on the pieces

// Snaps the arm back the way the arm manager does, from its Update.
class SnapBack : public Component {
  YOINK_COMPONENT(SnapBack)
 public:
  bool armed = false;
  void Update() override {
    if (!armed) return;
    armed = false;
    auto* rope = GetComponent<Rope>();
    rope->SetEnabled(false);
    auto& kids = GetTransform().Children();
    kids[0]->Owner().GetComponent<RopePiece>()->Back().Attach(rope->Wrist());
    for (size_t i = kids.size(); i-- > 2;) GetScene().Destroy(&kids[i]->Owner());
    rope->SetEnabled(true);
  }
};

using RopeRobustness = RopeScene;

TEST_F(RopeRobustness, SnappedBackByTheArmManagerKeepsItsFirstTwoPieces) {
  const glm::vec2 c(3, 0);
  GameObject* post = Post(c, 0.5f);
  auto* snap = arm_->AddComponent<SnapBack>();
  MoveWrist(c + glm::vec2(0, -1.5f));
  rope_->Straighten();
  Orbit(c, 1.5f, -kPi / 2, kPi);  // three quarters round, the wrist between the root and the post
  ASSERT_GT(rope_->PieceCount(), 10u);
  std::vector<Ref<GameObject>> doomed;
  for (size_t i = 2; i < rope_->PieceCount(); ++i) doomed.emplace_back(&rope_->Piece(i)->Object());
  Ref<GameObject> keep1 = &rope_->Piece(1)->Object();

  snap->armed = true;
  Frame();
  for (auto& d : doomed) EXPECT_FALSE(d);
  EXPECT_EQ(arm_->GetTransform().ChildCount(), rope_->PieceCount());
  ASSERT_EQ(rope_->PieceCount(), 2u);
  EXPECT_EQ(&rope_->Piece(1)->Object(), keep1.Get());
  EXPECT_EQ(rope_->Piece(1)->Front().WoundOn().Get(), post);
  ExpectConsistent(*rope_);

  // It carries on as an arm: winding round again grows it again.
  Orbit(c, 1.5f, kPi, 3 * kPi);
  EXPECT_GT(rope_->PieceCount(), 10u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeRobustness, PiecesDestroyedFromOutsideAreRebuiltFromTheSurvivors) {
  const glm::vec2 c(3, 0);
  Post(c, 0.5f);
  MoveWrist(c + glm::vec2(0, -1.5f));
  rope_->Straighten();
  Orbit(c, 1.5f, -kPi / 2, kPi / 2);
  const size_t n = rope_->PieceCount();
  ASSERT_GT(n, 5u);
  // Destroy the middle of the arm between frames; the last pieces survive.
  std::vector<glm::vec3> survivors;
  for (size_t i = 0; i < n; ++i)
    if (i >= 2 && i < n - 2) S().Destroy(&rope_->Piece(i)->Object());
    else survivors.push_back(rope_->Piece(i)->Front().Position());
  Frame();
  ASSERT_EQ(rope_->PieceCount(), survivors.size());
  for (size_t i = 0; i < survivors.size(); ++i)
    EXPECT_LT(glm::distance(rope_->Piece(i)->Front().Position(), survivors[i]), 1e-4f);
  ExpectConsistent(*rope_);

  // Every piece gone (the walk back destroys them all): a straight arm again.
  for (size_t i = rope_->PieceCount(); i-- > 0;) S().Destroy(&rope_->Piece(i)->Object());
  Frame();
  EXPECT_EQ(rope_->PieceCount(), 1u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeRobustness, SwitchedOffItFreezesAndOnAgainItSweepsOn) {
  const glm::vec2 c(3, 0);
  Post(c, 0.5f);
  MoveWrist({6, -1.5f});
  rope_->SetEnabled(false);
  MoveWrist({6, 1.5f});  // across the post while frozen
  EXPECT_EQ(rope_->PieceCount(), 1u);
  EXPECT_LT(glm::distance(glm::vec2(rope_->Points().back()), glm::vec2(6, -1.5f)), 1e-4f);
  rope_->SetEnabled(true);
  Frame();
  EXPECT_GE(rope_->WrapCount(), 1u);
  EXPECT_GE(Clearance(*rope_, c), 0.6f - 1e-3f);
  ExpectConsistent(*rope_);
}

TEST_F(RopeRobustness, HiddenAndShownItResumesFromItsState) {
  const glm::vec2 c(3, 0);
  Post(c, 0.5f);
  MoveWrist({6, -1.5f});
  Drag({6, 1.5f}, 10);
  const size_t wound = rope_->PieceCount();
  ASSERT_GE(wound, 2u);
  Ref<GameObject> piece1 = &rope_->Piece(1)->Object();

  arm_->SetActive(false);
  Frame();
  arm_->SetActive(true);
  Frame();
  EXPECT_EQ(rope_->PieceCount(), wound);
  EXPECT_EQ(&rope_->Piece(1)->Object(), piece1.Get());
  ExpectConsistent(*rope_);

  // Hidden, every piece destroyed last first, the hand walked back to the root: shown, straight.
  arm_->SetActive(false);
  for (size_t i = rope_->PieceCount(); i-- > 0;) S().Destroy(&rope_->Piece(i)->Object());
  wrist_->GetTransform().SetPosition({1, 0, 0});
  Frame();
  arm_->SetActive(true);
  Frame();
  EXPECT_EQ(rope_->PieceCount(), 1u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeRobustness, AColliderDestroyedUnderTheArmLetsItGo) {
  GameObject* box = Box({2, 1}, {1, 1});
  Drag({4, 3}, 10);
  ASSERT_EQ(rope_->PieceCount(), 2u);
  S().Destroy(box);
  Frame();
  Frame();
  EXPECT_EQ(rope_->PieceCount(), 1u);
  ExpectConsistent(*rope_);
}

TEST_F(RopeRobustness, FeedsTheArmMeshItsPolyline) {
  auto* mesh = arm_->AddComponent<ArmMeshRenderer>();
  Box({2, 1}, {1, 1});
  Drag({4, 3}, 10);
  ASSERT_EQ(mesh->Points().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mesh->Points()[i], rope_->Points()[i]);
}

}  // namespace
}  // namespace yoink
