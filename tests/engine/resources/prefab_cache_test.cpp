// The prefab cache keeps the prefabs used last: a long session opens hundreds of
// levels, each parsed once. What it drops is read again from its file; prefabs
// an instantiation is building from stay valid to its end.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace yoink {
namespace {

namespace fs = std::filesystem;

struct PrefabCacheTest : ::testing::Test {
  PrefabCacheTest() : content("yoink-prefab-cache"), engine(Options(content.String())) {}
  static EngineOptions Options(const std::string& dir) {
    EngineOptions o;
    o.logToStderr = false;
    o.contentDir = dir;
    return o;
  }
  void Write(const std::string& path, const std::string& json) {
    fs::create_directories((content.Path() / path).parent_path());
    std::ofstream(content.Path() / (path + ".json")) << json;
  }
  // The name of the root the prefab builds.
  std::string Built(const std::string& path) {
    GameObject* o = engine.GetResources().Instantiate(path);
    return o ? o->Name() : "";
  }

  test::TempFolder content;
  Engine engine;
};

TEST_F(PrefabCacheTest, ThePrefabsUsedLongestAgoAreReadAgainFromTheirFiles) {
  const size_t n = Resources::kCachedPrefabs + 8;
  for (size_t i = 0; i < n; ++i) Write("Level/lv" + std::to_string(i), R"({"name": "old)" + std::to_string(i) + "\"}");
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(Built("Level/lv" + std::to_string(i)), "old" + std::to_string(i));
    EXPECT_EQ(Built("Level/lv1"), "old1");  // in use all along: it stays
  }
  // Changed files show only where the cached copy was dropped.
  for (size_t i : {0, 1, 2}) Write("Level/lv" + std::to_string(i), R"({"name": "new)" + std::to_string(i) + "\"}");
  Write("Level/lv" + std::to_string(n - 1), R"({"name": "newest"})");
  EXPECT_EQ(Built("Level/lv0"), "new0");
  EXPECT_EQ(Built("Level/lv2"), "new2");
  EXPECT_EQ(Built("Level/lv1"), "old1");
  EXPECT_EQ(Built("Level/lv" + std::to_string(n - 1)), "old" + std::to_string(n - 1));
}

TEST_F(PrefabCacheTest, AFullCacheDropsNothingAnInstantiationIsBuildingFrom) {
  // A level nesting more prefabs than the cache holds, each nesting another.
  std::string children;
  for (size_t i = 0; i < Resources::kCachedPrefabs + 4; ++i) {
    const std::string id = std::to_string(i);
    Write("Prefabs/Leaf" + id, R"({"name": "Leaf)" + id + "\"}");
    Write("Prefabs/Post" + id, R"({"name": "Post)" + id + R"(", "children": [{"prefab": "Prefabs/Leaf)" + id + "\"}]}");
    children += std::string(i ? "," : "") + R"({"prefab": "Prefabs/Post)" + id + "\"}";
  }
  Write("Level/big", R"({"name": "Big", "children": [)" + children + "]}");
  for (size_t i = 0; i < Resources::kCachedPrefabs; ++i) Write("Level/f" + std::to_string(i), R"({"name": "F"})");
  for (size_t i = 0; i < Resources::kCachedPrefabs; ++i) Built("Level/f" + std::to_string(i));  // the cache is full

  GameObject* big = engine.GetResources().Instantiate("Level/big");
  ASSERT_NE(big, nullptr);
  const auto& posts = big->GetTransform().Children();
  ASSERT_EQ(posts.size(), Resources::kCachedPrefabs + 4);
  for (size_t i = 0; i < posts.size(); ++i) {
    EXPECT_EQ(posts[i]->Owner().Name(), "Post" + std::to_string(i));
    ASSERT_EQ(posts[i]->Children().size(), 1u);
    EXPECT_EQ(posts[i]->Children()[0]->Owner().Name(), "Leaf" + std::to_string(i));
  }
}

}  // namespace
}  // namespace yoink
