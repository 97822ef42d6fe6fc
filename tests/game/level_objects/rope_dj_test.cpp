// The jointed rope on a real headless scene: a straight rope stays one segment,
// an obstacle in the way hooks it, a nearly straight rope with a clear line lets
// go of its hook, and obstacles near either end are not seen.

#include "game/level_objects/rope_dj.h"

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace yoink {
namespace {

// A rope from (0, 0) to a kinematic body (moved by code), in a world without gravity.
struct RopeRig {
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
  }
  Engine engine{Quiet()};
  Physics& physics = engine.AddSystem(std::make_unique<Physics>(engine));
  Scene& scene = engine.GetScene();
  Rigidbody2D* body = nullptr;
  RopeDJ* rope = nullptr;
  LineRenderer* line = nullptr;

  Ref<GameObject> leftover;  // a child the rope's object had before the rope woke

  explicit RopeRig(glm::vec2 bodyAt, float tolerance = 1.0f, float thickness = 0.0f) {
    physics.SetGravity2D({0, 0});
    GameObject* b = scene.CreateObject("Body");
    b->GetTransform().SetPosition({bodyAt, 0.0f});
    body = b->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    b->AddComponent<CircleCollider2D>()->radius = 0.3f;  // the body's own collider never hooks the rope
    GameObject* r = scene.CreateObject("Rope");
    leftover = scene.CreateObject("Old", r);
    line = r->AddComponent<LineRenderer>();
    rope = r->AddComponent<RopeDJ>();
    rope->connectedObject = body;
    rope->collisionTolerance = tolerance;
    rope->thickness = thickness;
  }
  BoxCollider2D* Obstacle(glm::vec2 at, glm::vec2 size) {
    GameObject* o = scene.CreateObject("Post");
    o->GetTransform().SetPosition({at, 0.0f});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  void MoveBody(glm::vec2 to) { body->GetTransform().SetPosition({to, 0.0f}); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(engine.GetTime().fixedDeltaTime);
  }
  size_t Points() const { return rope->joints.size(); }
};

void ExpectPoints(const LineRenderer& line, const std::vector<glm::vec2>& want) {
  ASSERT_EQ(line.positions.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(line.positions[i].x, want[i].x, 1e-3f) << "point " << i;
    EXPECT_NEAR(line.positions[i].y, want[i].y, 1e-3f) << "point " << i;
    EXPECT_EQ(line.positions[i].z, 0.0f);
  }
}

TEST(RopeDJ, StraightRopeKeepsOneSegmentAndDrawsTwoPoints) {
  RopeRig rig({10, 0});
  rig.Steps(10);
  EXPECT_FALSE(rig.leftover);  // cleared when the rope woke
  ASSERT_EQ(rig.Points(), 1u);
  GameObject& elem = rig.rope->joints[0].dj->Object();
  EXPECT_EQ(elem.Name(), "RopeElem");
  EXPECT_EQ(elem.Parent(), &rig.rope->Object());
  EXPECT_EQ(elem.GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Static);
  EXPECT_TRUE(rig.rope->joints[0].dj->IsJoined());
  EXPECT_NEAR(rig.rope->joints[0].dj->distance, 10.0f, 1e-3f);
  ExpectPoints(*rig.line, {{0, 0}, {10, 0}});
}

TEST(RopeDJ, HooksOnAnObstacleAndLetsGoOnceStraightAndClear) {
  RopeRig rig({10, 0});
  rig.Obstacle({5, 2}, {1, 1});  // x 4.5..5.5, y 1.5..2.5
  rig.Steps(3);
  ASSERT_EQ(rig.Points(), 1u);

  // The body swings up: the rope now crosses the post and hooks on its face
  // where the line from the body meets it.
  rig.MoveBody({10, 4});
  rig.Steps(1);
  ASSERT_EQ(rig.Points(), 2u);
  auto& first = rig.rope->joints[0];
  EXPECT_FALSE(first.dj->Enabled());
  ASSERT_TRUE(first.fj);
  GameObject& hook = rig.rope->joints[1].dj->Object();
  EXPECT_EQ(first.fj->connectedBody.Get(), hook.GetComponent<Rigidbody2D>());
  EXPECT_EQ(first.dj->connectedBody.Get(), hook.GetComponent<Rigidbody2D>());
  glm::vec3 at = hook.GetTransform().Position();
  EXPECT_NEAR(at.x, 5.5f, 1e-3f);
  EXPECT_NEAR(at.y, 2.2f, 1e-3f);
  rig.Steps(5);  // stays hooked: the straight line still crosses the post
  EXPECT_EQ(rig.Points(), 2u);
  ExpectPoints(*rig.line, {{0, 0}, {5.5f, 2.2f}, {10, 4}});

  // Clear of the post but bent by about 48 degrees at the hook: it holds on.
  rig.MoveBody({10, 0});
  rig.Steps(3);
  EXPECT_EQ(rig.Points(), 2u);

  // Bent by about 17 degrees with a clear line from the start: it lets go.
  Ref<GameObject> hookRef(&hook);
  rig.MoveBody({40, 5});
  rig.Steps(1);
  ASSERT_EQ(rig.Points(), 1u);
  EXPECT_FALSE(hookRef);
  EXPECT_FALSE(first.fj);
  EXPECT_TRUE(first.dj->Enabled());
  EXPECT_EQ(first.dj->connectedBody.Get(), rig.body);
  rig.Steps(1);
  EXPECT_TRUE(first.dj->IsJoined());
  ExpectPoints(*rig.line, {{0, 0}, {40, 5}});
}

TEST(RopeDJ, ObstaclesWithinTheToleranceOfEitherEndAreIgnored) {
  struct Case {
    glm::vec2 post;
    float tolerance;
    size_t points;
  } cases[] = {
      {{9.4f, 0}, 1.0f, 1},   // near the body
      {{0.6f, 0}, 1.0f, 1},   // near the start
      {{9.4f, 0}, 0.2f, 2},   // the same post with a smaller tolerance
      {{5.0f, 0}, 1.0f, 2},   // in the middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "post at " << c.post.x << ", tolerance " << c.tolerance);
    RopeRig rig({10, 0}, c.tolerance);
    rig.Obstacle(c.post, {0.4f, 0.4f});
    rig.Steps(5);
    EXPECT_EQ(rig.Points(), c.points);
  }
}

TEST(RopeDJ, AThickRopeCatchesWhatAThinOneMisses) {
  for (float thickness : {0.0f, 0.4f}) {
    SCOPED_TRACE(testing::Message() << "thickness " << thickness);
    RopeRig rig({10, 0}, 1.0f, thickness);
    rig.Obstacle({5, 0.5f}, {1, 0.4f});  // its lower face 0.3 above the rope
    rig.Steps(5);
    ASSERT_EQ(rig.Points(), thickness > 0 ? 2u : 1u);
    if (thickness > 0) {
      // The hook sits where the rope's circle, sent from the body, first grazes the post's corner.
      glm::vec3 at = rig.rope->joints[1].dj->Object().GetTransform().Position();
      EXPECT_NEAR(at.x, 5.5f + std::sqrt(0.16f - 0.09f), 0.02f);
      EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    }
  }
}

TEST(RopeDJ, NoLineRendererDrawsNothingAndRopeStillWorks) {
  RopeRig rig({10, 0});
  rig.scene.Destroy(rig.line);
  rig.line = nullptr;
  rig.Obstacle({5, 0}, {1, 1});
  rig.Steps(3);
  EXPECT_EQ(rig.Points(), 2u);
  EXPECT_EQ(rig.rope->Object().GetComponent<LineRenderer>(), nullptr);  // it adds none of its own
}

}  // namespace
}  // namespace yoink
