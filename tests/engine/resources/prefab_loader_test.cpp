// Building object trees from prefab files: what a good file makes, and the exact
// message each kind of bad file gives, with nothing left in the scene.

#include "engine/core/engine.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace yoink {
namespace {

// Loads small JSON documents and compares the objects built, or the whole text of the LoadError,
// with what is expected. Probe has fields of the kinds a file can set, and the fixture registers
// it with a fresh engine before a test loads anything. Load parses a text and instantiates the
// result; the depth test also builds documents in memory and skips the parsing. Nested prefabs
// come from the fixtures folder. The tests share gAwakes, a count of woken Probes that the fixture
// sets back to zero.
enum class Mood { Calm, Angry };
}  // namespace
}  // namespace yoink
// Used at global scope, so both namespaces are closed around it. The texts stand in the
// enumerators' order, and the message for an unknown value lists them the same way.
YOINK_ENUM(yoink::Mood, "Calm", "Angry");

namespace yoink {
namespace {

// Global because Awake has no other way to reach the test; it would carry over between tests
// without the reset in the fixture's constructor.
int gAwakes = 0;

class Probe : public Component {
  YOINK_COMPONENT(Probe)
 public:
  float speed = 0;
  std::string label;
  Mood mood = Mood::Calm;
  glm::vec3 offset{0.0f};
  Color tint = Color::White();
  // Files write references as paths: "/" is the root of the file, "/Post2/Cap" goes down from it,
  // "./Hand" is a child of the object holding the component and ".." its parent. A Ref to a
  // component names the object and picks the component by type.
  Ref<GameObject> self, cap, other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  // The names given here are the keys a file may use for this component. "sped" is refused because
  // no Field call has that name.
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("speed", &Probe::speed).Field("label", &Probe::label).Field("mood", &Probe::mood).Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint).Field("self", &Probe::self).Field("cap", &Probe::cap).Field("other", &Probe::other)
        .Field("peer", &Probe::peer).Field("list", &Probe::list);
  }
  void Awake() override { ++gAwakes; }
};

class Plain : public Component {
  YOINK_COMPONENT(Plain)
};

struct PrefabLoaderTest : ::testing::Test {
  // The engine is already built when this body runs, by its member initializer. A component type
  // has to be registered before a file naming it is loaded, else the load ends with an unknown
  // component error.
  PrefabLoaderTest() {
    gAwakes = 0;
    engine.Components().Register<Probe>();
    engine.Components().Register<Plain>();
  }
  static EngineOptions Options() {
    EngineOptions o;
    o.logToStderr = false;
    // YOINK_FIXTURES_DIR must be a string literal, since it is joined to "/prefabs" at compile
    // time. The prefab "Prefabs/Nope" is then looked for at prefabs/Prefabs/Nope.json below it.
    o.contentDir = YOINK_FIXTURES_DIR "/prefabs";
    return o;
  }
  // Syntax and depth errors in the text come from ParseJson, errors about objects and fields from
  // InstantiateJson. Both get the same name, so messages start with "test.json" whichever step
  // fails.
  GameObject* Load(const std::string& text) {
    return engine.GetResources().InstantiateJson(Resources::ParseJson(text, "test.json"), "test.json");
  }
  Engine engine{Options()};
};

TEST_F(PrefabLoaderTest, BuildsTreeWithFieldsReferencesAndNestedInstances) {
  // The root's references name children that stand later in the text, and Hand's ".." names its
  // parent, so resolving a path must not depend on the order in which objects are written.
  GameObject* root = Load(R"({
    "name": "Level", "position": [1, 2], "rotation": 90, "scale": 2,
    "components": [{"type": "Probe", "speed": 3, "label": "hi", "mood": "Angry", "offset": [1, 2, 3],
                    "tint": "#FF000080", "self": "/", "cap": "/Post2/Cap", "other": "./Hand",
                    "peer": "/Hand", "list": ["/Hand", "/Post2"]}],
    "children": [
      {"name": "Hand", "tag": "Player", "layer": 8, "components": [{"type": "Probe", "other": "..", "enabled": false}]},
      {"prefab": "Prefabs/Post", "name": "Post2", "position": [5, 0],
       "overrides": {"Cap": {"Probe": {"label": "red cap"}}, "": {"Probe": {"speed": 9}}},
       "children": [{"name": "Extra", "active": false}]}
    ]})");
  // Stops the test on a null root, which the lines below would dereference.
  ASSERT_NE(root, nullptr);
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->speed, 3);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->self.Get(), root);
  GameObject* hand = &root->GetTransform().Find("Hand")->Owner();
  GameObject* post = &root->GetTransform().Find("Post2")->Owner();
  EXPECT_EQ(p->other.Get(), hand);
  EXPECT_EQ(p->peer.Get(), hand->GetComponent<Probe>());
  EXPECT_EQ(p->cap.Get(), &post->GetTransform().Find("Cap")->Owner());
  ASSERT_EQ(p->list.size(), 2u);
  EXPECT_EQ(p->list[1].Get(), post);
  EXPECT_EQ(hand->Tag(), "Player");
  EXPECT_EQ(hand->Layer(), 8);
  EXPECT_FALSE(hand->GetComponent<Probe>()->Enabled());
  EXPECT_EQ(hand->GetComponent<Probe>()->other.Get(), root);
  EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90.0f, 1e-4);
  EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2.0f));

  // The nested instance: its own references resolve inside its file; overrides apply.
  auto* postProbe = post->GetComponent<Probe>();
  EXPECT_EQ(post->Tag(), "Wall");
  // The 9 comes from the override under the empty path, which means the instance's own root. "Cap"
  // is a path below that root.
  EXPECT_EQ(postProbe->speed, 9);
  EXPECT_EQ(postProbe->self.Get(), post);
  EXPECT_EQ(postProbe->cap.Get(), &post->GetTransform().Find("Cap")->Owner());
  EXPECT_EQ(post->GetTransform().Find("Cap")->Owner().GetComponent<Probe>()->label, "red cap");
  // The file gives [5, 0]; the missing z reads as 0.
  EXPECT_EQ(post->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
  EXPECT_FALSE(post->GetTransform().Find("Extra")->Owner().ActiveSelf());
  // The four are the Probes on Level, Hand, Post2 and Cap. Hand's is disabled and still counts, so
  // waking goes by the object being active, not by the component being enabled.
  EXPECT_EQ(gAwakes, 4) << "every Probe on an active object woke once";
}

// An instance that replaces its prefab's list of references with a longer one: the
// prefab's own entries are queued first and must not be written into the list's
// old storage (freed when the override grows it; the sanitizer run sees the write).
TEST_F(PrefabLoaderTest, OverriddenReferenceListKeepsOnlyTheOverride) {
  // The override is written in the outer file, so its paths start at R: "/" is R itself, not the
  // PostRow instance.
  GameObject* root = Load(R"({"name": "R", "children": [{"name": "Hand"},
    {"prefab": "Prefabs/PostRow", "overrides": {"": {"Probe": {"list": ["/Hand", "/", "/Hand"]}}}}]})");
  ASSERT_NE(root, nullptr);
  auto* row = root->GetTransform().Find("PostRow")->Owner().GetComponent<Probe>();
  GameObject* hand = &root->GetTransform().Find("Hand")->Owner();
  ASSERT_EQ(row->list.size(), 3u);
  EXPECT_EQ(row->list[0].Get(), hand);
  EXPECT_EQ(row->list[1].Get(), root);
  EXPECT_EQ(row->list[2].Get(), hand);
}

// Saves a tree, loads the saved document as a second tree and saves that one too. Equal documents
// mean that neither saving nor loading lost or changed a value the format holds.
TEST_F(PrefabLoaderTest, SavedTreeLoadsBackTheSame) {
  GameObject* root = Load(R"({"name": "R", "children": [{"name": "A", "position": [1, 2, 0],
    "components": [{"type": "Probe", "speed": 2.5, "mood": "Angry", "other": "/B", "list": ["/", "/A"]}]},
    {"name": "B", "rotation": 45}]})");
  nlohmann::json saved = Resources::Save(*root);
  GameObject* again = engine.GetResources().InstantiateJson(saved, "saved.json");
  EXPECT_EQ(Resources::Save(*again), saved);
  auto* probe = again->GetTransform().Find("A")->Owner().GetComponent<Probe>();
  // The first tree is still in the scene with a B of its own, so this shows that the loaded
  // references point into the second tree. Comparing the documents could not tell the two apart.
  EXPECT_EQ(probe->other.Get(), &again->GetTransform().Find("B")->Owner());
  EXPECT_EQ(probe->list[0].Get(), again);
}

// The name becomes part of the test's name, so gtest needs it unique and made of letters and
// digits. The message is the full error text, not a part of it.
struct BadCase {
  const char* name;
  const char* json;
  const char* message;
};

// Adds the parameter to the plain fixture, so each case runs with its own new engine and gAwakes
// at zero.
class PrefabLoaderErrors : public PrefabLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PrefabLoaderErrors, ReportsFileObjectFieldAndLeavesNothing) {
  const BadCase& c = GetParam();
  // Counted before the load, so the check does not rely on a new scene being empty.
  size_t before = engine.GetScene().ObjectCount();
  try {
    Load(c.json);
    // FAIL returns from the test, so the checks below run only after a LoadError was caught.
    FAIL() << "loaded a bad file";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
  EXPECT_EQ(engine.GetScene().ObjectCount(), before);
  EXPECT_EQ(gAwakes, 0) << "nothing of a bad file is woken";
  // Runs a frame after the failed load, so that work still queued for the discarded objects would
  // show up inside this test.
  engine.Step(0.02f);
}

// A message gives the file, the object's path, the component and field, then the reason:
// A/B.Probe.speed is the speed of the Probe on A's child B. Objects without a readable name show
// as "?". Errors in overrides are reported under the outer file, while a prefab containing itself
// is reported under its own. HugeNumber and NumberBeyondADouble fail at different steps: 1e300
// fits a double but not a float field, so the field is named; 1e400 does not even fit a double, so
// parsing fails before there is any object to name.
INSTANTIATE_TEST_SUITE_P(
    Malformed, PrefabLoaderErrors,
    ::testing::Values(
        BadCase{"Syntax", "{\"name\": \"A\",\n \"components\": [}", "test.json: line 2, column 17: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BadCase{"UnknownComponent", R"({"name": "A", "components": [{"type": "Nope"}]})", "test.json: A: unknown component \"Nope\""},
        BadCase{"UnknownField", R"({"name": "A", "components": [{"type": "Probe", "sped": 1}]})", "test.json: A.Probe.sped: Probe has no field \"sped\""},
        BadCase{"WrongType", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "speed": "fast"}]}]})",
                "test.json: A/B.Probe.speed: expected a number, found string \"fast\""},
        BadCase{"BadEnum", R"({"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]})",
                "test.json: A.Probe.mood: unknown value \"Happy\" (one of: Calm, Angry)"},
        BadCase{"BadArrayItem", R"({"name": "A", "components": [{"type": "Probe", "list": ["/", 3]}]})",
                "test.json: A.Probe.list: [1]: expected an object path or null, found number 3"},
        BadCase{"DanglingReference", R"({"name": "A", "components": [{"type": "Probe", "other": "/Missing"}]})",
                "test.json: A.Probe.other: reference \"/Missing\" points at no object"},
        BadCase{"ReferenceWithoutComponent", R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Probe", "peer": "/B"}]})",
                "test.json: A.Probe.peer: object \"/B\" has no Probe"},
        BadCase{"UnknownKey", R"({"name": "A", "colour": 1})", "test.json: A: unknown key \"colour\""},
        BadCase{"BadLayer", R"({"name": "A", "layer": 40})", "test.json: A.layer: layer 40 is outside 0..31"},
        BadCase{"HugeNumber", R"({"name": "A", "components": [{"type": "Probe", "speed": 1e300}]})",
                "test.json: A.Probe.speed: number 1e+300 is out of range for a number"},
        BadCase{"MissingPrefab", R"({"name": "A", "children": [{"prefab": "Prefabs/Nope"}]})",
                "test.json: A/Nope.prefab: " YOINK_FIXTURES_DIR "/prefabs/Prefabs/Nope.json: cannot be read (missing?)"},
        BadCase{"PrefabPathEscapes", R"({"name": "A", "children": [{"prefab": "../secret"}]})",
                "test.json: A/secret.prefab: ../secret: not a valid resource path"},
        BadCase{"SelfContainingPrefab", R"({"name": "A", "children": [{"prefab": "Prefabs/Loop"}]})",
                YOINK_FIXTURES_DIR "/prefabs/Prefabs/Loop.json: Loop/Loop.prefab: prefab \"Prefabs/Loop\" contains itself"},
        BadCase{"BrokenNestedFile", R"({"name": "A", "children": [{"prefab": "Prefabs/Broken"}]})",
                "test.json: A/Broken.prefab: " YOINK_FIXTURES_DIR "/prefabs/Prefabs/Broken.json: line 4, column 34: syntax error while parsing object key - unexpected '}'; expected string literal"},
        BadCase{"OverrideMissingObject", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "overrides": {"Lid": {}}}]})",
                "test.json: A/Post.overrides: no object \"Lid\" inside the prefab"},
        BadCase{"OverrideBadField", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "overrides": {"Cap": {"Probe": {"speed": "fast"}}}}]})",
                "test.json: A/Post/Cap.Probe.speed: expected a number, found string \"fast\""},
        BadCase{"OverrideDanglingReference", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "name": "P", "overrides": {"": {"Probe": {"other": "/Nope"}}}}]})",
                "test.json: A/P.Probe.other: reference \"/Nope\" points at no object"},
        BadCase{"NameNotText", R"({"name": "A", "children": [{"name": "B"}, {"name": 3}]})", "test.json: A/?.name: expected a string, found 3"},
        BadCase{"ReferenceWithEmptyName", R"({"name": "A", "components": [{"type": "Probe", "other": "/Kid//Body"}], "children": [{"name": "Kid", "children": [{"name": "Body"}]}]})",
                "test.json: A.Probe.other: reference \"/Kid//Body\" has an empty name between two \"/\""},
        BadCase{"ReferenceEndingInSlash", R"({"name": "A", "components": [{"type": "Probe", "other": "./Kid/"}], "children": [{"name": "Kid"}]})",
                "test.json: A.Probe.other: reference \"./Kid/\" ends with \"/\""},
        BadCase{"OverridePathFromRoot", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "overrides": {"/Cap": {"Probe": {"speed": 1}}}}]})",
                "test.json: A/Post.overrides: override path \"/Cap\" starts with \"/\" (paths are relative to the instance: \"A/B\")"},
        BadCase{"OverridePathEndingInSlash", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "overrides": {"Cap/": {"Probe": {"speed": 1}}}}]})",
                "test.json: A/Post.overrides: override path \"Cap/\" ends with \"/\" (paths are relative to the instance: \"A/B\")"},
        BadCase{"VectorObjectWithUnknownKey", R"({"name": "A", "components": [{"type": "Probe", "offset": {"x": 1, "Y": 2}}]})",
                "test.json: A.Probe.offset: unknown key \"Y\" in a vector (keys x, y, z)"},
        BadCase{"NumberBeyondADouble", R"({"name": "A", "components": [{"type": "Probe", "speed": 1e400}]})",
                "test.json: number overflow parsing '1e400'"},
        BadCase{"ErrorAfterNestedInstance", R"({"name": "A", "children": [{"prefab": "Prefabs/Post", "children": [{"name": "C", "layer": -1}]}]})",
                "test.json: A/Post/C.layer: layer -1 is outside 0..31"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// Documents far deeper than any level, as a hostile or broken file would be: each
// is refused whole with a message instead of exhausting the stack.
TEST_F(PrefabLoaderTest, DeeplyNestedDocumentsAreRefusedWhole) {
  using nlohmann::json;
  // Wraps the node from the inside out in a loop, so building needs no recursion. A depth of 2
  // gives three objects, N/N/N.
  auto nestedChildren = [](int depth) {
    json node = {{"name", "N"}};
    for (int i = 0; i < depth; ++i) node = json{{"name", "N"}, {"children", json::array({std::move(node)})}};
    return node;
  };
  // A depth of 2 gives [[1]].
  auto nestedArrays = [](int depth) {
    json v = 1;
    for (int i = 0; i < depth; ++i) v = json::array({std::move(v)});
    return v;
  };
  struct Case {
    const char* name;
    std::function<void()> load;
    std::string message;
  };
  // Documents built in memory never pass ParseJson, so instantiation needs limits of its own. For
  // objects, the path in the message has 100 names, the first N and 99 times "/N". For text the
  // limit is 256 open brackets, so in a row of "[" the one at column 257 is refused.
  const std::vector<Case> cases = {
      {"30000 nested children in memory", [&] { engine.GetResources().InstantiateJson(nestedChildren(30'000), "deep.json"); },
       "deep.json: N" + [] { std::string p; for (int i = 0; i < 99; ++i) p += "/N"; return p; }() +
           ": objects nested deeper than 100 levels"},
      {"100000 nested arrays in a field, in memory",
       [&] {
         // The value reaches the speed field at its full depth, and the message has to describe it
         // in short form instead of writing out 100000 brackets.
         json doc = {{"name", "A"}, {"components", json::array({json{{"type", "Probe"}, {"speed", nestedArrays(100'000)}}})}};
         engine.GetResources().InstantiateJson(doc, "field.json");
       },
       "field.json: A.Probe.speed: expected a number, found array [[[... (nested deeper than 32)"},
      {"100000 nested arrays as text", [&] { Load(std::string(100'000, '[') + std::string(100'000, ']')); },
       "test.json: line 1, column 257: nested deeper than 256 levels"},
      {"30000 nested children as text",
       [&] {
         // Each repetition is 27 characters long and opens two levels, "{" and "[". After 128 of
         // them 256 levels are open and 3456 columns used, so the next "{", at column 3457, is the
         // one refused.
         std::string text;
         for (int i = 0; i < 30'000; ++i) text += R"({"name": "N", "children": [)";
         text += "{}";
         for (int i = 0; i < 30'000; ++i) text += "]}";
         Load(text);
       },
       "test.json: line 1, column 3457: nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, since one engine serves them all.
    const size_t before = engine.GetScene().ObjectCount();
    try {
      c.load();
      // Unlike FAIL this does not return, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(engine.GetScene().ObjectCount(), before) << c.name;
    EXPECT_EQ(gAwakes, 0) << c.name;
  }
}

// Segments of letters, digits, "_" and "-" joined by single slashes pass. No dot is accepted,
// which rules out ".." and also a file extension: the loader adds ".json" itself.
TEST(ResourcePath, OnlyPlainSegmentsMakeAPath) {
  for (const char* ok : {"Level/lv12", "BonusLevels/Maze/lv2", "a", "A_b-9"}) EXPECT_TRUE(IsValidResourcePath(ok)) << ok;
  // Empty segments fail wherever they stand: at the start, between two slashes or at the end. A
  // trailing newline is refused like any other character outside the set.
  for (const char* bad : {"", "/etc/passwd", "Level/../x", "..", "Level//lv1", "Level/", "a b", "lv1.json", "C:\\x", "a\n"})
    EXPECT_FALSE(IsValidResourcePath(bad)) << bad;
}

}  // namespace
}  // namespace yoink
