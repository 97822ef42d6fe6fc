// The 2D world: gravity, joints holding bodies, all-hit casts in order, point
// queries, trigger events with the 2D hooks, and its separation from the plane world.

#include "engine/core/engine.h"
#include "engine/physics/joints_2d.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yoink {
namespace {

using physics_test::PhysicsScene;

// Records each callback it overrides as a "hook:other" string, in arrival order. It listens on the
// 2D hooks and on two of the plane ones, so comparing the whole list also catches an event that
// arrives through the wrong world's hook.
class Log2D : public Component {
  YOINK_COMPONENT(Log2D)
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter2D(const Contact& c) override { seen.push_back("enter2D:" + Name(c)); }
  void OnTriggerExit2D(const Contact& c) override { seen.push_back("exit2D:" + Name(c)); }
  void OnCollisionEnter2D(const Contact& c) override { seen.push_back("hit2D:" + Name(c)); }
  void OnTriggerEnter(const Contact& c) override { seen.push_back("enter:" + Name(c)); }
  void OnCollisionEnter(const Contact& c) override { seen.push_back("hit:" + Name(c)); }

 private:
  // Gives "-" when the other object is gone. A contact not flagged as 2D gets "(plane)" appended,
  // so even one delivered through a 2D hook would spoil an exact match.
  static std::string Name(const Contact& c) { return (c.other ? c.other->Name() : "-") + (c.is2D ? "" : "(plane)"); }
};

struct Physics2D : PhysicsScene {
  // A radius of 0 adds no collider at all, which suits a pin that should only hold a joint and
  // never be bumped into.
  Rigidbody2D* Body(const std::string& name, glm::vec2 at, RigidbodyType2D type, float radius = 0.25f) {
    GameObject* o = Make(name, at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    if (radius > 0) o->AddComponent<CircleCollider2D>()->radius = radius;
    return rb;
  }
  static float Dist(Rigidbody2D* a, Rigidbody2D* b) { return glm::distance(a->Position(), b->Position()); }
};

TEST_F(Physics2D, GravityPullsDynamicBodiesOnly) {
  EXPECT_EQ(physics.Gravity2D(), glm::vec2(0.0f, -9.81f));
  EXPECT_EQ(physics.Gravity(), glm::vec3(0.0f));
  Rigidbody2D* falling = Body("Falling", {0, 0}, RigidbodyType2D::Dynamic);
  Rigidbody2D* floating = Body("Floating", {2, 0}, RigidbodyType2D::Dynamic);
  floating->gravityScale = 0;
  Rigidbody2D* kinematic = Body("Kinematic", {4, 0}, RigidbodyType2D::Kinematic);
  kinematic->SetVelocity({0, 1});
  engine.Run(1.0f);
  // Free fall from rest for 1 s gives 0.5 * 9.81 = 4.905 down. The tolerance is wide because
  // stepping in fixed slices does not land exactly on that formula.
  EXPECT_NEAR(falling->Position().y, -0.5f * 9.81f, 0.3f);
  EXPECT_FLOAT_EQ(floating->Position().y, 0.0f);
  EXPECT_NEAR(kinematic->Position().y, 1.0f, 1e-3f);
}

TEST_F(Physics2D, DistanceJointHoldsTheDistanceItWasMadeWith) {
  Rigidbody2D* pin = Body("Pin", {0, 0}, RigidbodyType2D::Static, 0);
  Rigidbody2D* bob = Body("Bob", {2, 0}, RigidbodyType2D::Dynamic);
  auto* dj = bob->Object().AddComponent<DistanceJoint2D>();
  dj->connectedBody = pin;
  float lowest = 0;
  // The bob starts level with the pin, so it swings like a pendulum. The distance is checked after
  // each of the 120 steps (2 s), since a stretch in mid-swing could be gone again by the end.
  for (int i = 0; i < 120; ++i) {
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(Dist(pin, bob), 2.0f, 0.02f);
    lowest = std::min(lowest, bob->Position().y);
  }
  EXPECT_NEAR(dj->distance, 2.0f, 1e-4f);  // measured when it joined
  EXPECT_LT(lowest, -1.9f);                // it swung down on its rope

  // Switched off, the bob falls free; on again, it is held where it is then.
  dj->SetEnabled(false);
  engine.Run(0.3f);
  EXPECT_GT(Dist(pin, bob), 2.1f);
  dj->SetEnabled(true);
  // The joint gets one step to take hold again before its distance is read. A value above 2.1 then
  // shows that it measured afresh instead of going back to 2.
  Steps(1);
  float held = dj->distance;
  EXPECT_GT(held, 2.1f);
  engine.Run(0.5f);
  EXPECT_NEAR(Dist(pin, bob), held, 0.05f);
}

TEST_F(Physics2D, MaxDistanceOnlyIsARope) {
  Rigidbody2D* pin = Body("Pin", {0, 0}, RigidbodyType2D::Static, 0);
  Rigidbody2D* bob = Body("Bob", {0, -0.5f}, RigidbodyType2D::Dynamic);
  auto* dj = bob->Object().AddComponent<DistanceJoint2D>();
  dj->connectedBody = pin;
  // With automatic measuring left on, the starting gap of 0.5 would replace the 2.0 set below.
  dj->autoConfigureDistance = false;
  dj->distance = 2.0f;
  dj->maxDistanceOnly = true;
  // In 0.2 s the bob falls about 0.2, to a distance near 0.7. It needs roughly 0.55 s to fall the
  // 1.5 that makes the rope taut, so the next second covers that and some settling.
  engine.Run(0.2f);
  EXPECT_LT(Dist(pin, bob), 1.9f);  // slack: it falls freely at first
  engine.Run(1.0f);
  EXPECT_NEAR(Dist(pin, bob), 2.0f, 0.03f);
}

TEST_F(Physics2D, FixedJointKeepsTheBodiesTogether) {
  Rigidbody2D* a = Body("A", {0, 0}, RigidbodyType2D::Dynamic);
  Rigidbody2D* b = Body("B", {1, 0.5f}, RigidbodyType2D::Dynamic);
  b->gravityScale = 0;  // only A is pulled; B must come along
  // Gravity pulls at one end only, which would turn the pair. With rotation frozen, the starting
  // offset of (1, 0.5) must hold in world axes.
  a->freezeRotation = b->freezeRotation = true;
  auto* fj = a->Object().AddComponent<FixedJoint2D>();
  fj->connectedBody = b;
  engine.Run(1.0f);
  EXPECT_TRUE(fj->IsJoined());
  EXPECT_LT(b->Position().y, -1.0f);
  EXPECT_NEAR(b->Position().x - a->Position().x, 1.0f, 0.05f);
  EXPECT_NEAR(b->Position().y - a->Position().y, 0.5f, 0.05f);
}

TEST_F(Physics2D, AJointAddsTheBodyItNeeds) {
  GameObject* o = Make("Elem", {0, 0});
  // The body is looked up with no step in between, so it has to be there as soon as the joint is
  // added.
  o->AddComponent<FixedJoint2D>();
  EXPECT_NE(o->GetComponent<Rigidbody2D>(), nullptr);
}

TEST_F(Physics2D, CastsReturnEveryHitNearestFirst) {
  physics.SetGravity2D({0, 0});
  // C is made before A on purpose: hits returned in creation order would fail. Along y = 0 the
  // near faces lie at x = 1.5 (A), 3.5 (Trigger), 4.75 (Masked) and 5.5 (C).
  Box<BoxCollider2D>("C", {6, 0}, {1, 1});
  Box<BoxCollider2D>("A", {2, 0}, {1, 1});
  Box<BoxCollider2D>("Trigger", {4, 0}, {1, 1}, 0, true);
  Box<BoxCollider2D>("Masked", {5, 0}, {0.5f, 0.5f}, 6);
  Box<BoxCollider2D>("Above", {4, 0.6f}, {1, 0.4f});  // a ray along y = 0 passes under it
  auto names = [](const std::vector<RaycastHit2D>& hits) {
    std::string s;
    for (const auto& h : hits) s += (s.empty() ? "" : " ") + h.object->Name();
    return s;
  };
  // Clears bit 6, the layer Masked is on, and keeps the others.
  uint32_t mask = kAllLayers & ~(1u << 6);
  auto ray = physics.RaycastAll2D({0, 0}, {1, 0}, 10, mask);
  EXPECT_EQ(names(ray), "A Trigger C");
  ASSERT_EQ(ray.size(), 3u);
  EXPECT_NEAR(ray[0].distance, 1.5f, 1e-3f);
  EXPECT_NEAR(ray[1].distance, 3.5f, 1e-3f);
  EXPECT_NEAR(ray[2].distance, 5.5f, 1e-3f);
  // Length 4 reaches Trigger's face at 3.5 but not C's at 5.5.
  EXPECT_EQ(names(physics.RaycastAll2D({0, 0}, {1, 0}, 4, mask)), "A Trigger");
  EXPECT_EQ(names(physics.RaycastAll2D({0, 0}, {1, 0})), "A Trigger Masked C");
  // A ray starting inside a collider hits it at distance 0.
  auto inside = physics.RaycastAll2D({2, 0}, {1, 0}, 3, mask);
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside[0].object->Name(), "A");
  EXPECT_FLOAT_EQ(inside[0].distance, 0.0f);
  physics.queriesStartInColliders2D = false;
  // A is now skipped, though the ray starts in it, and the ray ends at x = 5, short of C.
  EXPECT_EQ(names(physics.RaycastAll2D({2, 0}, {1, 0}, 3, mask)), "Trigger");
  physics.queriesStartInColliders2D = true;

  // A circle of radius 0.5 also meets the box above the line.
  auto swept = physics.CircleCastAll2D({0, 0}, 0.5f, {1, 0}, 10, mask);
  EXPECT_EQ(names(swept), "A Trigger Above C");
  ASSERT_EQ(swept.size(), 4u);
  // Distance is how far the centre travels: A's face at 1.5 less the radius 0.5.
  EXPECT_NEAR(swept[0].distance, 1.0f, 0.02f);
  EXPECT_NEAR(swept[0].centroid.x, 1.0f, 0.02f);
  // The corner is at (3.5, 0.4). A circle of radius 0.5 centred on y = 0 touches it when its
  // centre is sqrt(0.25 - 0.16) = 0.3 before it, at x = 3.2.
  EXPECT_NEAR(swept[2].distance, 3.2f, 0.02f);  // grazing the lower corner of Above
  for (size_t i = 1; i < swept.size(); ++i) EXPECT_LE(swept[i - 1].distance, swept[i].distance);
}

TEST_F(Physics2D, OverlapPointFindsCollidersThere) {
  Box<BoxCollider2D>("Area", {0, 0}, {4, 4}, 0, true);
  Body("Anchor", {1, 1}, RigidbodyType2D::Kinematic, 0.5f);
  std::vector<std::string> names;
  for (Collider2D* c : physics.OverlapPoint2D({1.2f, 1.0f})) names.push_back(c->Object().Name());
  // Sorted so that the test does not depend on the order in which overlaps are returned.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Anchor", "Area"}));
  EXPECT_EQ(physics.OverlapPoint2D({-1.0f, -1.0f}).size(), 1u);
  EXPECT_TRUE(physics.OverlapPoint2D({9.0f, 9.0f}).empty());
}

TEST_F(Physics2D, TriggersReportThroughThe2DHooksAndWorldsStayApart) {
  physics.SetGravity2D({0, 0});
  BoxCollider2D* area = Box<BoxCollider2D>("GameArea", {3, 0}, {2, 2}, 0, true);
  auto* areaLog = area->Object().AddComponent<Log2D>();
  // The anchor: a kinematic body moved by its velocity across the static area.
  Rigidbody2D* anchor = Body("Anchor", {0, 0}, RigidbodyType2D::Kinematic);
  auto* anchorLog = anchor->Object().AddComponent<Log2D>();
  anchor->SetVelocity({4, 0});
  // A plane-world body right on the same path never meets 2D colliders.
  GameObject* ghost = Make("Ghost", {0, 0});
  ghost->AddComponent<Rigidbody>()->SetVelocity({4, 0, 0});
  ghost->AddComponent<SphereCollider>();
  auto* ghostLog = ghost->AddComponent<Log2D>();

  // The area spans x = 2 to 4. At speed 4 the anchor, radius 0.25, enters after about 0.44 s and
  // leaves after about 1.06 s, so both events fall well within the run.
  engine.Run(2.0f);
  EXPECT_EQ(anchorLog->seen, (std::vector<std::string>{"enter2D:GameArea", "exit2D:GameArea"}));
  EXPECT_EQ(areaLog->seen, (std::vector<std::string>{"enter2D:Anchor", "exit2D:Anchor"}));
  EXPECT_TRUE(ghostLog->seen.empty());
  // The 2D area covers this point, yet the plane world's query must not see it.
  EXPECT_TRUE(physics.OverlapPoint({3, 0, 0}).empty());
}

TEST_F(Physics2D, SolidBodiesCollideWithPoints) {
  Box<BoxCollider2D>("Floor", {0, -2}, {10, 1});
  Rigidbody2D* ball = Body("Ball", {0, 0}, RigidbodyType2D::Dynamic);
  auto* log = ball->Object().AddComponent<Log2D>();
  engine.Run(1.5f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"hit2D:Floor"}));
  // The floor's top is at -2 + 0.5 = -1.5, and the ball rests one radius above it. Falling that
  // far takes about 0.5 s, which leaves a second to settle; the single hit above also means that
  // it never left the floor and landed again.
  EXPECT_NEAR(ball->Position().y, -1.5f + 0.25f, 0.03f);
}

}  // namespace
}  // namespace yoink
