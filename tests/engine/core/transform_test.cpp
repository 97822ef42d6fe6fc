// The transform hierarchy: world and local values, re-parenting, sibling order,
// and the queries that find objects by name, path, tag and type.

#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

// Builds small object trees and checks how placement, activity and lookups follow the hierarchy.
// The fixture gives each test a fresh engine and scene, so names and tags from one test cannot
// turn up in another. This empty component only serves as a type to search for. Vectors are
// compared axis by axis within 1e-4, because rotations and divisions leave small float errors.
class Marker : public Component {
  YOINK_COMPONENT(Marker)
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

struct TransformTest : ::testing::Test {
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
  }
  Engine engine{Quiet()};
  // This refers to a scene inside engine, so engine has to be declared first.
  Scene& scene = engine.GetScene();
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  GameObject* p = scene.CreateObject("p");
  GameObject* c = scene.CreateObject("c", p);
  p->GetTransform().SetLocalPosition({10, 0, 0});
  p->GetTransform().SetLocalEulerAngles({0, 0, 90});
  p->GetTransform().SetLocalScale({2, 2, 1});
  c->GetTransform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0,
  // 2, 0) and lands at (10, 2, 0).
  ExpectNear(c->GetTransform().Position(), {10, 2, 0}, "rotated and scaled child");
  ExpectNear(c->GetTransform().InverseTransformPoint({10, 2, 0}), {0, 0, 0}, "inverse of own position");
  ExpectNear(p->GetTransform().InverseTransformPoint(c->GetTransform().Position()), {1, 0, 0}, "back to local");
  ExpectNear(c->GetTransform().Right(), {0, 1, 0}, "right follows the parent's rotation");
  EXPECT_NEAR(c->GetTransform().EulerAngles().z, 90.0f, 1e-3);

  c->GetTransform().SetPosition({0, 0, 0});
  // The same steps undone: the offset from the parent is (-10, 0, 0), turned back by 90 degrees it
  // is (0, 10, 0), and divided by the scale of 2 it is (0, 5, 0).
  ExpectNear(c->GetTransform().LocalPosition(), {0, 5, 0}, "setting world position solves the local one");
  p->GetTransform().SetLocalPosition({0, 0, 0});
  ExpectNear(c->GetTransform().Position(), {-10, 0, 0}, "moving the parent moves the child");
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  a->GetTransform().SetLocalPosition({5, 5, 0});
  a->GetTransform().SetLocalScale({2, 2, 2});
  b->GetTransform().SetLocalPosition({1, 1, 0});

  // To stay in place under a parent at (5, 5, 0) with scale 2, the local position becomes (-2, -2,
  // 0) and the local scale 0.5.
  ASSERT_TRUE(b->GetTransform().SetParent(&a->GetTransform(), true));
  ExpectNear(b->GetTransform().Position(), {1, 1, 0}, "world stays");
  ExpectNear(b->GetTransform().LossyScale(), {1, 1, 1}, "scale stays");
  // With false the local values are kept instead, so b now moves in the world to (-2, -2, 0).
  ASSERT_TRUE(b->GetTransform().SetParent(nullptr, false));
  ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition(), "a root's local is its world");
  EXPECT_FALSE(a->GetTransform().SetParent(&a->GetTransform())) << "not under itself";
  // This sets up the next check: with b under a, putting a under b would close a loop with no
  // root.
  b->GetTransform().SetParent(&a->GetTransform());
  EXPECT_FALSE(a->GetTransform().SetParent(&b->GetTransform())) << "not under its own child";
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject* hidden = scene.CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* o = scene.CreateObject("o");
  o->GetTransform().SetParent(&hidden->GetTransform());
  EXPECT_FALSE(o->ActiveInHierarchy());
  EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(TransformTest, SiblingOrderAndPathFind) {
  GameObject* root = scene.CreateObject("Root");
  GameObject* a = scene.CreateObject("A", root);
  GameObject* b = scene.CreateObject("B", root);
  scene.CreateObject("Leaf", b);
  // B was created second, so moving it to the front pushes A from index 0 to 1.
  b->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(root->GetTransform().GetChild(0), &b->GetTransform());
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 1u);
  // The path starts below the transform it is called on and so leaves out "Root", while the
  // scene's Find further down takes a path that begins with the root object.
  EXPECT_EQ(&root->GetTransform().Find("B/Leaf")->Owner(), &b->GetTransform().GetChild(0)->Owner());
  EXPECT_EQ(root->GetTransform().Find("B/Nope"), nullptr);
}

TEST_F(TransformTest, FindSeesActiveObjectsOnly) {
  GameObject* root = scene.CreateObject("Root");
  GameObject* hand = scene.CreateObject("Hand", root);
  hand->SetTag("Player");
  hand->AddComponent<Marker>();
  GameObject* trap = scene.CreateObject("Trap", root);
  trap->SetTag("Player");

  EXPECT_EQ(scene.Find("Hand"), hand);
  EXPECT_EQ(scene.Find("Root/Trap"), trap);
  EXPECT_EQ(scene.FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), hand->GetComponent<Marker>());
  hand->SetActive(false);
  EXPECT_EQ(scene.Find("Hand"), nullptr);
  // Both objects carry the tag, so the search has to pass over the hidden hand to reach the trap.
  EXPECT_EQ(scene.FindWithTag("Player"), trap);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  // Passing true includes inactive objects, which shows the marker was hidden from the search and
  // not removed.
  EXPECT_NE(scene.FindObjectOfType<Marker>(true), nullptr);
}

}  // namespace
}  // namespace yoink
