// The order in which the scene calls component hooks, across objects created
// together and objects created during a frame, and what deactivation and
// destruction do.

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yoink {
namespace {

// Components write each hook call into one shared journal as "label.hook", and the tests compare
// it with the exact order they expect. The fixture points this global at its own journal for the
// length of a test. Make builds a labelled object, and Take hands over the entries so far and
// empties the journal, so a check sees only what happened since the last Take. The last test
// copies an object tree and checks where the references in the copy lead.
std::vector<std::string>* gJournal = nullptr;

class Recorder : public Component {
  YOINK_COMPONENT(Recorder)
 public:
  std::string label = "?";
  static void Describe(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    // Until a label is set the object's name stands in, so hooks that run inside AddComponent,
    // before the caller can set the label, can still be told apart. The object "late" never gets a
    // label and relies on this.
    if (gJournal) gJournal->push_back((label == "?" ? Object().Name() : label) + "." + hook);
  }
};

// Points at objects and components, to check what a copy points at.
class Linker : public Component {
  YOINK_COMPONENT(Linker)
 public:
  Ref<GameObject> inside, outside;
  Ref<Recorder> recorder;
  std::vector<Ref<GameObject>> many;
  static void Describe(TypeBuilder<Linker>& t) {
    t.Field("inside", &Linker::inside).Field("outside", &Linker::outside).Field("recorder", &Linker::recorder).Field("many", &Linker::many);
  }
};

// Creates another object from its first Update, once.
class Spawner : public Component {
  YOINK_COMPONENT(Spawner)
 public:
  void Update() override {
    // Without this flag each later frame would add another "late" object and another "spawn"
    // entry.
    if (done_) return;
    done_ = true;
    gJournal->push_back("spawn");
    auto* o = GetScene().CreateObject("late");
    o->AddComponent<Recorder>();
  }

 private:
  bool done_ = false;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() : engine_(Quiet()) { gJournal = &journal_; }
  // This body runs before the members are destroyed, so a Recorder hook called while engine_ goes
  // down finds null and writes nothing.
  ~LifecycleTest() override { gJournal = nullptr; }
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    // The fixed step is as long as the frames these tests run, so one Step gives one FixedUpdate
    // and the expected lists can name it once per object.
    o.fixedDeltaTime = 1.0f / 60.0f;
    return o;
  }
  Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
    auto* o = engine_.GetScene().CreateObject(label, parent);
    auto* r = o->AddComponent<Recorder>();
    // Outside a batch, Awake and OnEnable have already run by now under the object's name. The
    // name and the label are the same text, so all entries of one object match.
    r->label = label;
    return r;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap empties the journal but leaves the vector itself in place, so gJournal stays valid.
    out.swap(journal_);
    return out;
  }
  std::vector<std::string> journal_;
  Engine engine_;
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, ObjectsBuiltTogetherAllWakeBeforeAnyStarts) {
  Scene& scene = engine_.GetScene();
  scene.BeginConstruction();
  GameObject* a = scene.CreateObject("a");
  a->AddComponent<Recorder>()->label = "a";
  GameObject* b = scene.CreateObject("b", a);
  b->AddComponent<Recorder>()->label = "b";
  EXPECT_TRUE(journal_.empty()) << "nothing wakes while a batch is being built";
  scene.CommitConstruction();
  engine_.Step(1.0f / 60.0f);
  // The commit wakes one object at a time, parent before child, with OnEnable right after Awake.
  // Both Starts wait for the step and come before its first FixedUpdate.
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.FixedUpdate",
                             "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* o = engine_.GetScene().CreateObject("spawner");
  o->AddComponent<Spawner>();
  Make("x");
  Take();
  engine_.Step(1.0f / 60.0f);
  // The spawner is older than x, so its Update runs first. The new object wakes at once, but gets
  // no Start, Update or LateUpdate in this frame, although x still has its own Update and
  // LateUpdate to come.
  EXPECT_EQ(Take(), (Strings{"x.Start", "x.FixedUpdate", "spawn", "late.Awake", "late.OnEnable", "x.Update", "x.LateUpdate"}));
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(Take(), (Strings{"late.Start", "x.FixedUpdate", "late.FixedUpdate", "x.Update", "late.Update", "x.LateUpdate",
                             "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationOnlyReenables) {
  Recorder* parent = Make("p");
  Make("c", &parent->Object());
  engine_.Step(1.0f / 60.0f);
  Take();
  parent->Object().SetActive(false);
  // Disabling goes from parent to child, the reverse of the order in which destruction takes them.
  EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable"}));
  engine_.Step(1.0f / 60.0f);
  EXPECT_TRUE(Take().empty()) << "inactive objects get no updates";
  parent->Object().SetActive(true);
  EXPECT_EQ(Take(), (Strings{"p.OnEnable", "c.OnEnable"})) << "no second Awake or Start";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  Scene& scene = engine_.GetScene();
  GameObject* o = scene.CreateObject("sleeper");
  // The object is inactive before the component is added, so AddComponent wakes nothing and the
  // label is set in time: the entries read "s", not "sleeper".
  o->SetActive(false);
  o->AddComponent<Recorder>()->label = "s";
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"s.Awake", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->Object());
  engine_.Step(1.0f / 60.0f);
  Take();
  Ref<GameObject> parentRef(&p->Object());
  Ref<Recorder> childRef(c);
  engine_.GetScene().Destroy(&p->Object());
  EXPECT_TRUE(parentRef) << "still there until the flush";
  EXPECT_TRUE(Take().empty());
  engine_.Step(1.0f / 60.0f);
  Strings j = Take();
  // Only the last four entries count, so updates the doomed objects may still get earlier in that
  // frame do not matter. The journal must hold at least four for this range to be valid.
  Strings tail(j.end() - 4, j.end());
  EXPECT_EQ(tail, (Strings{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(engine_.GetScene().RootTransforms().empty());
}

TEST_F(LifecycleTest, HandlesFromRecycledSlotsStayFalse) {
  Recorder* a = Make("a");
  Ref<Recorder> old(a);
  engine_.GetScene().Destroy(&a->Object());
  engine_.Step(1.0f / 60.0f);
  Recorder* b = Make("b");  // takes the freed slot
  // The old handle must not come back to life because another Recorder now sits in its slot, nor
  // compare equal to a handle to that one.
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<Recorder>(b));
  EXPECT_NE(old, Ref<Recorder>(b));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesOnly) {
  Recorder* a = Make("a");
  Make("b");
  engine_.Step(1.0f / 60.0f);
  Take();
  a->SetEnabled(false);
  EXPECT_EQ(Take(), (Strings{"a.OnDisable"}));
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(Take(), (Strings{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
  Scene& scene = engine_.GetScene();
  GameObject* root = scene.CreateObject("Root");
  GameObject* child = scene.CreateObject("Child", root);
  GameObject* outside = scene.CreateObject("Outside");
  root->AddComponent<Recorder>()->label = "orig";
  auto* link = child->AddComponent<Linker>();
  // This reference leads up from the child to the root of the copied tree, so the copy has to
  // resolve links to parents as well as to children. The list below mixes a link to be remapped
  // with one to be kept.
  link->inside = root;
  link->outside = outside;
  link->recorder = root->GetComponent<Recorder>();
  link->many = {Ref<GameObject>(child), Ref<GameObject>(outside)};
  child->GetTransform().SetLocalPosition({1, 2, 0});
  Take();

  GameObject* copy = scene.Instantiate(*root);
  ASSERT_NE(copy, root);
  // The label in these entries shows that fields are copied before Awake runs; otherwise Note
  // would have fallen back to the object's name. The Linker logs nothing, so the child adds no
  // entries.
  EXPECT_EQ(Take(), (Strings{"orig.Awake", "orig.OnEnable"}));
  EXPECT_EQ(copy->GetComponent<Recorder>()->label, "orig");
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
  GameObject* copyChild = &copy->GetTransform().GetChild(0)->Owner();
  EXPECT_EQ(copyChild->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
  auto* copyLink = copyChild->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_EQ(copyLink->inside.Get(), copy) << "a reference inside the copied tree points at the copy";
  EXPECT_EQ(copyLink->outside.Get(), outside) << "a reference outside it is kept";
  EXPECT_EQ(copyLink->recorder.Get(), copy->GetComponent<Recorder>());
  ASSERT_EQ(copyLink->many.size(), 2u);
  EXPECT_EQ(copyLink->many[0].Get(), copyChild);
  EXPECT_EQ(copyLink->many[1].Get(), outside);
}

}  // namespace
}  // namespace yoink
