// The plane world on a real headless scene: bodies driven by velocity, contact
// events to both objects, line casts and point queries, colliders that follow
// their objects, and what happens when colliders go away while touching.

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/resources/resources.h"
#include "tests/engine/physics/physics_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace yoink {
namespace {

using physics_test::PhysicsScene;

// Writes down every contact its object is told about.
class ContactLog : public Component {
  YOINK_COMPONENT(ContactLog)
 public:
  struct Entry {
    std::string what;
    std::string other;  // "-" when the other object is gone
    Contact contact;
  };
  std::vector<Entry> entries;
  bool destroyOtherOnEnter = false;
  std::vector<std::string>* journal = nullptr;  // outlives the component

  void OnTriggerEnter(const Contact& c) override {
    Note("enter", c);
    if (destroyOtherOnEnter && c.other) GetScene().Destroy(c.other.Get());
  }
  void OnTriggerExit(const Contact& c) override { Note("exit", c); }
  void OnCollisionEnter(const Contact& c) override { Note("hit", c); }
  void OnTriggerEnter2D(const Contact& c) override { Note("enter2D", c); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  std::string Summary() const {
    std::string s;
    for (const auto& e : entries) s += (s.empty() ? "" : " ") + e.what + ":" + e.other;
    return s;
  }

 private:
  void Note(const char* what, const Contact& c) {
    entries.push_back({what, c.other ? c.other->Name() : "-", c});
    if (journal) journal->push_back(Object().Name() + "." + what + ":" + entries.back().other);
  }
};

// Sets its body's velocity every fixed step, as the hand does while dragged.
class Driver : public Component {
  YOINK_COMPONENT(Driver)
 public:
  glm::vec3 velocity{0.0f};
  void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

struct PhysicsPlane : PhysicsScene {
  // A dynamic ball with a contact log, optionally driven.
  GameObject* Ball(glm::vec2 at, glm::vec3 velocity, float radius = 0.5f, int layer = 0) {
    GameObject* o = Make("Ball", at, layer);
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<ContactLog>();
    o->AddComponent<Driver>()->velocity = velocity;
    return o;
  }
};

TEST_F(PhysicsPlane, VelocityDrivenBodyStopsAtWallAndSlidesAlongIt) {
  BoxCollider* wall = Box<BoxCollider>("Wall", {2.0f, 0.0f}, {1.0f, 20.0f});
  wall->Object().AddComponent<ContactLog>();
  GameObject* ball = Ball({0.0f, 0.0f}, {3.0f, 2.0f, 0.0f});
  ball->GetTransform().SetPosition({0.0f, 0.0f, 0.7f});

  engine.Run(1.0f);

  glm::vec3 p = ball->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.0f, 0.02f);   // the wall's face is at 1.5, the ball's radius 0.5
  EXPECT_NEAR(p.y, 2.0f, 0.05f);   // the motion along the wall is kept
  EXPECT_FLOAT_EQ(p.z, 0.7f);      // depth is left as it was

  auto& log = ball->GetComponent<ContactLog>()->entries;
  ASSERT_EQ(ball->GetComponent<ContactLog>()->Summary(), "hit:Wall");
  const Contact& c = log[0].contact;
  ASSERT_GE(c.pointCount, 1);
  EXPECT_NEAR(c.points[0].x, 1.5f, 0.05f);
  EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f);  // from the wall towards the ball
  EXPECT_EQ(c.ownCollider.Get(), ball->GetComponent<SphereCollider>());
  EXPECT_EQ(c.otherCollider.Get(), wall);

  auto& wallLog = *wall->Object().GetComponent<ContactLog>();
  ASSERT_EQ(wallLog.Summary(), "hit:Ball");
  EXPECT_NEAR(wallLog.entries[0].contact.normal.x, 1.0f, 1e-3f);
}

// A fast body skips over thin triggers between two steps; each one it passed
// still gets its enter and exit, in the order the body met them, and the one it
// ends inside gets its enter after them.
TEST_F(PhysicsPlane, AFastBodyFiresEveryTriggerItCrossesBetweenStepsInOrder) {
  std::vector<std::string> journal;
  for (auto [name, x, w] : {std::tuple{"WireC", 1.3f, 0.2f}, {"WireA", 0.6f, 0.3f}, {"WireB", 1.0f, 0.1f},
                            {"Pad", 1.9f, 0.5f}}) {
    BoxCollider* t = Box<BoxCollider>(name, {x, 0.0f}, {w, 3.0f}, 0, true);
    t->Object().AddComponent<ContactLog>()->journal = &journal;
  }
  GameObject* ball = Ball({0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.3f);
  ball->GetComponent<ContactLog>()->journal = &journal;
  Steps(1);
  ASSERT_TRUE(journal.empty());
  // 1.9 units in one 0.02 s step: past three wires and into the pad.
  ball->GetComponent<Driver>()->velocity = {95.0f, 0.0f, 0.0f};
  Steps(1);
  ball->GetComponent<Driver>()->velocity = {0.0f, 0.0f, 0.0f};
  Steps(1);
  ASSERT_NEAR(ball->GetTransform().Position().x, 1.9f, 0.05f);
  const std::vector<std::string> want = {
      "Ball.enter:WireA", "WireA.enter:Ball", "Ball.exit:WireA", "WireA.exit:Ball",
      "Ball.enter:WireB", "WireB.enter:Ball", "Ball.exit:WireB", "WireB.exit:Ball",
      "Ball.enter:WireC", "WireC.enter:Ball", "Ball.exit:WireC", "WireC.exit:Ball",
      "Ball.enter:Pad",   "Pad.enter:Ball"};
  std::vector<std::string> sorted = journal;
  // The two sides of one event may come either way round; the events themselves in order.
  for (size_t i = 0; i + 1 < sorted.size(); i += 2)
    if (sorted[i].rfind("Ball.", 0) != 0) std::swap(sorted[i], sorted[i + 1]);
  EXPECT_EQ(sorted, want);
  // The enter of a wire passed through says where the body met it.
  const auto& log = ball->GetComponent<ContactLog>()->entries;
  ASSERT_FALSE(log.empty());
  ASSERT_EQ(log[0].contact.pointCount, 1);
  EXPECT_NEAR(log[0].contact.points[0].x, 0.45f, 0.02f);
}

TEST_F(PhysicsPlane, PassingThroughATriggerEntersAndExitsOnceOnBothSides) {
  BoxCollider* gate = Box<BoxCollider>("Gate", {3.0f, 0.0f}, {1.0f, 1.0f}, 0, true);
  gate->Object().AddComponent<ContactLog>();
  // A capsule made of several pieces still counts as one collider.
  GameObject* ball = Make("Ball", {0.0f, 0.0f});
  ball->AddComponent<Rigidbody>();
  auto* capsule = ball->AddComponent<CapsuleCollider>();
  capsule->direction = CapsuleDirection::X;
  capsule->radius = 0.3f;
  capsule->height = 1.5f;
  ball->AddComponent<ContactLog>();
  ball->AddComponent<Driver>()->velocity = {5.0f, 0.0f, 0.0f};

  engine.Run(2.0f);

  EXPECT_GT(ball->GetTransform().Position().x, 6.0f);  // went through
  EXPECT_EQ(ball->GetComponent<ContactLog>()->Summary(), "enter:Gate exit:Gate");
  EXPECT_EQ(gate->Object().GetComponent<ContactLog>()->Summary(), "enter:Ball exit:Ball");
}

TEST_F(PhysicsPlane, KinematicBodyAndStaticTriggerStillMeet) {
  BoxCollider* zone = Box<BoxCollider>("Zone", {2.0f, 0.0f}, {1.0f, 1.0f}, 0, true);
  zone->Object().AddComponent<ContactLog>();
  GameObject* mover = Ball({0.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
  mover->GetComponent<Rigidbody>()->isKinematic = true;
  engine.Run(1.5f);
  EXPECT_EQ(zone->Object().GetComponent<ContactLog>()->Summary(), "enter:Ball exit:Ball");
}

TEST_F(PhysicsPlane, LayerMatrixDecidesWhatTouches) {
  physics.SetLayerCollision(1, 2, false);
  GameObject* a = Ball({0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 0.5f, 1);
  GameObject* b = Ball({3.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 0.5f, 2);
  GameObject* c = Ball({0.0f, 3.0f}, {2.0f, 0.0f, 0.0f}, 0.5f, 1);
  GameObject* d = Ball({3.0f, 3.0f}, {-2.0f, 0.0f, 0.0f}, 0.5f, 1);
  engine.Run(1.0f);
  EXPECT_EQ(a->GetComponent<ContactLog>()->Summary(), "");
  EXPECT_EQ(b->GetComponent<ContactLog>()->Summary(), "");
  EXPECT_EQ(c->GetComponent<ContactLog>()->Summary(), "hit:Ball");
  EXPECT_EQ(d->GetComponent<ContactLog>()->Summary(), "hit:Ball");
  EXPECT_FALSE(physics.LayersCollide(2, 1));
  EXPECT_TRUE(physics.LayersCollide(1, 1));
}

TEST_F(PhysicsPlane, LinecastHonoursMasksAndTriggerRules) {
  Box<BoxCollider>("Sensor", {2.0f, 0.0f}, {1.0f, 1.0f}, 3, true);
  Box<BoxCollider>("TrapWall", {4.0f, 0.0f}, {1.0f, 1.0f}, 3);
  Box<BoxCollider>("OtherWall", {6.0f, 0.0f}, {1.0f, 1.0f}, 5);
  const glm::vec3 from(0, 0, 0), to(10, 0, 0);
  struct Case {
    uint32_t mask;
    QueryTriggers triggers;
    const char* expect;
    float distance;
  } cases[] = {
      {1u << 3, QueryTriggers::UseGlobal, "Sensor", 1.5f},
      {1u << 3, QueryTriggers::Ignore, "TrapWall", 3.5f},
      {1u << 5, QueryTriggers::UseGlobal, "OtherWall", 5.5f},
      {kAllLayers, QueryTriggers::Ignore, "TrapWall", 3.5f},
      {1u << 7, QueryTriggers::UseGlobal, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = physics.Linecast(from, to, c.mask, c.triggers);
    SCOPED_TRACE(c.expect ? c.expect : "none");
    if (!c.expect) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), c.expect);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  }
  physics.queriesHitTriggers = false;
  EXPECT_EQ(physics.Linecast(from, to, 1u << 3)->object->Name(), "TrapWall");
  EXPECT_EQ(physics.Linecast(from, to, 1u << 3, QueryTriggers::Collide)->object->Name(), "Sensor");
  // A line that starts inside a collider does not see it; a line of no length sees nothing.
  EXPECT_EQ(physics.Linecast({4, 0, 0}, {10, 0, 0})->object->Name(), "OtherWall");
  EXPECT_FALSE(physics.Linecast({4, 0, 0}, {4, 0, 0}));
}

TEST_F(PhysicsPlane, RaycastAllAndOverlapsFindEachColliderOnce) {
  // A U shape: one concave collider the ray crosses twice.
  GameObject* u = Make("U", {5.0f, 0.0f});
  u->AddComponent<PolygonCollider>()->points = {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}};
  Box<BoxCollider>("Near", {2.0f, 0.0f}, {1.0f, 1.0f});
  Box<BoxCollider>("Far", {9.0f, 0.0f}, {1.0f, 1.0f});
  auto hits = physics.RaycastAll({0, 0.5f, 0}, {1, 0, 0});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "U", "Far"}));
  EXPECT_NEAR(hits[1].distance, 4.0f, 1e-3f);
  EXPECT_EQ(physics.RaycastAll({0, 0.5f, 0}, {1, 0, 0}, 5.0f).size(), 2u);

  EXPECT_TRUE(physics.OverlapPoint({5.0f, 0.0f, 0}).empty());  // inside the notch
  ASSERT_EQ(physics.OverlapPoint({5.0f, -0.8f, 0}).size(), 1u);
  EXPECT_EQ(physics.OverlapCircle({3.0f, 0.0f, 0}, 1.2f).size(), 2u);  // Near and U
  EXPECT_EQ(physics.OverlapCircle({3.0f, 0.0f, 0}, 1.2f, 0u).size(), 0u);
}

TEST_F(PhysicsPlane, StaticCollidersFollowTheirObjectsWhenMovedScaledOrTurned) {
  BoxCollider* door = Box<BoxCollider>("Door", {2.0f, 0.0f}, {1.0f, 1.0f});
  Transform& t = door->GetTransform();
  auto hitX = [&](float y) {
    auto h = physics.Linecast({0, y, 0}, {20, y, 0});
    return h ? h->point.x : -1.0f;
  };
  EXPECT_NEAR(hitX(0), 1.5f, 1e-3f);

  // Moved frame by frame, as a tween moves it.
  for (int i = 1; i <= 10; ++i) {
    t.SetPosition({2.0f + 0.3f * static_cast<float>(i), 0.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
  }
  EXPECT_NEAR(hitX(0), 4.5f, 1e-3f);
  // Moved by code with no step in between: queries see the new place.
  t.SetPosition({8.0f, 0.0f, 0.0f});
  EXPECT_NEAR(hitX(0), 7.5f, 1e-3f);
  // Through its parent, scaled.
  GameObject* holder = Make("Holder", {0.0f, 0.0f});
  t.SetParent(&holder->GetTransform());
  holder->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  EXPECT_NEAR(hitX(0), 15.0f, 1e-3f);  // centre at 16, half width 1
  EXPECT_NEAR(hitX(0.9f), 15.0f, 1e-3f);
  // Turned by 45 degrees: a diamond, its near corner on the axis.
  holder->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  t.SetEulerAngles({0.0f, 0.0f, 45.0f});
  EXPECT_NEAR(hitX(0), 8.0f - std::sqrt(0.5f), 1e-3f);
  // A field changed by code.
  door->size = {4.0f, 4.0f, 1.0f};
  t.SetEulerAngles({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(hitX(0), 6.0f, 1e-3f);
}

TEST_F(PhysicsPlane, CollidersOnChildrenRideTheirParentsBody) {
  GameObject* hand = Make("Hand", {0.0f, 0.0f});
  hand->AddComponent<Rigidbody>();
  hand->AddComponent<ContactLog>();
  hand->AddComponent<Driver>()->velocity = {0.0f, 3.0f, 0.0f};
  GameObject* palm = scene.CreateObject("Palm", hand);
  palm->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  palm->AddComponent<SphereCollider>()->radius = 0.25f;
  palm->AddComponent<ContactLog>();
  Box<BoxCollider>("Spike", {1.0f, 2.0f}, {0.5f, 0.5f}, 0, true)->Object().SetTag("Player");

  engine.Run(1.0f);

  EXPECT_NEAR(palm->GetTransform().Position().y, 3.0f, 0.05f);
  auto h = physics.Linecast({5, 3, 0}, {-5, 3, 0}, kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->object->Name(), "Palm");
  EXPECT_EQ(h->rigidbody.Get(), hand->GetComponent<Rigidbody>());
  // Both the collider's object and its body's object hear about the spike.
  EXPECT_EQ(palm->GetComponent<ContactLog>()->Summary(), "enter:Spike exit:Spike");
  EXPECT_EQ(hand->GetComponent<ContactLog>()->Summary(), "enter:Spike exit:Spike");
}

TEST_F(PhysicsPlane, ABodyAddedOrRemovedLaterTakesOrReleasesItsColliders) {
  BoxCollider* crate = Box<BoxCollider>("Crate", {0.0f, 0.0f}, {1.0f, 1.0f});
  Steps(1);
  auto* rb = crate->Object().AddComponent<Rigidbody>();
  rb->SetVelocity({2.0f, 0.0f, 0.0f});
  engine.Run(1.0f);
  EXPECT_NEAR(crate->GetTransform().Position().x, 2.0f, 0.05f);
  EXPECT_EQ(physics.Linecast({10, 0, 0}, {0, 0, 0})->rigidbody.Get(), rb);
  // Without its body the crate stays where it got to, as a static collider.
  scene.Destroy(rb);
  engine.Run(0.5f);
  auto hit = physics.Linecast({10, 0, 0}, {0, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, crate->GetTransform().Position().x + 0.5f, 1e-3f);
  EXPECT_FALSE(hit->rigidbody);
}

TEST_F(PhysicsPlane, MovePositionSweepsAKinematicBodyAndStopsIt) {
  BoxCollider* zone = Box<BoxCollider>("Zone", {1.5f, 0.0f}, {0.5f, 0.5f}, 0, true);
  auto* zoneLog = zone->Object().AddComponent<ContactLog>();
  GameObject* o = Make("Mover", {0.0f, 0.0f});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  o->AddComponent<SphereCollider>()->radius = 0.2f;
  Steps(1);
  rb->MovePosition({3.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(o->GetTransform().Position().x, 3.0f, 1e-4f);
  EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f));
  Steps(2);
  EXPECT_NEAR(o->GetTransform().Position().x, 3.0f, 1e-4f);
  EXPECT_EQ(zoneLog->Summary(), "");  // a kinematic sweep does not stop inside triggers on the way
}

TEST_F(PhysicsPlane, DisablingOrDestroyingAColliderInsideATriggerExitsOnce) {
  BoxCollider* zone = Box<BoxCollider>("Zone", {0.0f, 0.0f}, {4.0f, 4.0f}, 0, true);
  auto& zoneLog = *zone->Object().AddComponent<ContactLog>();
  GameObject* a = Ball({-1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  GameObject* b = Ball({1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  Steps(2);
  EXPECT_EQ(zoneLog.Count("enter"), 2);

  // A's collider switched off: both sides hear the exit after the next step.
  a->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(a->GetComponent<ContactLog>()->Summary(), "enter:Zone exit:Zone");
  // The switched-off collider is still there, and still the one that was touched.
  EXPECT_EQ(a->GetComponent<ContactLog>()->entries.back().contact.ownCollider.Get(), a->GetComponent<SphereCollider>());
  // Back on: it enters again.
  a->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(a->GetComponent<ContactLog>()->Summary(), "enter:Zone exit:Zone enter:Zone");

  // B destroyed: the zone hears the exit; B is gone, so its refs are empty.
  scene.Destroy(b);
  Steps(2);
  EXPECT_EQ(zoneLog.Summary(), "enter:Ball enter:Ball exit:Ball enter:Ball exit:-");
}

TEST_F(PhysicsPlane, ObjectsDestroyedInACallbackGoAtTheFlush) {
  // Each side destroys the other when they meet: both still hear the contact,
  // both are gone after the frame, and nothing is told about them afterwards.
  std::vector<std::string> journal;
  BoxCollider* zone = Box<BoxCollider>("Zone", {2.0f, 0.0f}, {1.0f, 1.0f}, 0, true);
  auto* zoneLog = zone->Object().AddComponent<ContactLog>();
  zoneLog->destroyOtherOnEnter = true;
  zoneLog->journal = &journal;
  GameObject* ball = Ball({0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
  ball->GetComponent<ContactLog>()->destroyOtherOnEnter = true;
  ball->GetComponent<ContactLog>()->journal = &journal;
  BoxCollider* wall = Box<BoxCollider>("Wall", {4.0f, 0.0f}, {1.0f, 1.0f});
  auto* wallLog = wall->Object().AddComponent<ContactLog>();
  Ref<GameObject> ballRef(ball);
  Ref<GameObject> zoneRef(&zone->Object());
  engine.Run(1.0f);
  EXPECT_FALSE(ballRef);
  EXPECT_FALSE(zoneRef);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone.enter:Ball", "Ball.enter:Zone"}));
  EXPECT_EQ(wallLog->Summary(), "");
}

TEST_F(PhysicsPlane, LevelFilesAuthorEveryField) {
  RegisterPhysicsComponents(engine.Components());
  nlohmann::json doc = nlohmann::json::parse(R"({
    "name": "Level", "children": [
      { "name": "Hand", "layer": 2, "position": [0, 0],
        "components": [ { "type": "Rigidbody", "mass": 2, "freezeRotation": true, "drag": 0.5 },
                        { "type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": "X", "isTrigger": true } ] },
      { "name": "Post", "position": [3, 0], "scale": 2,
        "components": [ { "type": "CircleCollider", "radius": 0.5, "center": [0, 0, 0] } ] } ] })");
  GameObject* level = engine.GetResources().InstantiateJson(doc, "test.json");
  ASSERT_NE(level, nullptr);
  auto* body = scene.Find("Hand")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 2.0f);
  EXPECT_TRUE(body->freezeRotation);
  EXPECT_EQ(scene.Find("Hand")->GetComponent<CapsuleCollider>()->direction, CapsuleDirection::X);
  auto hit = physics.Linecast({10, 0, 0}, {0, 0, 0}, kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 4.0f, 1e-3f);  // radius 0.5 at scale 2

  nlohmann::json bad = nlohmann::json::parse(R"({ "name": "Bad",
    "components": [ { "type": "CapsuleCollider", "direction": "W" } ] })");
  try {
    engine.GetResources().InstantiateJson(bad, "bad.json");
    FAIL() << "loaded a capsule along W";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("direction"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("W"), std::string::npos) << e.what();
  }
}

TEST(PhysicsWithoutSystem, ComponentsLogOnceAndStayInert) {
  EngineOptions o;
  o.logToStderr = false;
  Engine engine(o);
  LogCapture log(engine.GetLog());
  GameObject* obj = engine.GetScene().CreateObject("Lonely");
  auto* rb = obj->AddComponent<Rigidbody>();
  obj->AddComponent<BoxCollider>();
  rb->SetVelocity({1, 0, 0});
  obj->SetActive(false);
  obj->SetActive(true);
  engine.Run(0.5f);
  EXPECT_EQ(log.Count("no Physics system"), 2u);
  EXPECT_EQ(obj->GetTransform().Position().x, 0.0f);
  EXPECT_EQ(rb->Velocity().x, 1.0f);
}

TEST_F(PhysicsPlane, BadShapesAreReportedAndIgnored) {
  LogCapture log(engine.GetLog());
  GameObject* o = Make("Flat", {0.0f, 0.0f});
  o->AddComponent<PolygonCollider>()->points = {{0, 0}, {1, 0}, {2, 0}};
  Box<BoxCollider>("Thin", {3.0f, 0.0f}, {0.0f, 1.0f});
  EXPECT_FALSE(physics.Linecast({-5, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PolygonCollider on Flat"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "BoxCollider on Thin"));
  Steps(2);
  EXPECT_EQ(log.Count("too small or flat"), 2u);
}

}  // namespace
}  // namespace yoink
