// Where a launch finds the game's content: a folder it names, else beside the
// program (unpacked or installed), else the source tree.

#include "engine/resources/content_dir.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace yoink {
namespace {

namespace fs = std::filesystem;

// Lays out small folder trees in a temp folder and hands their paths to FindContentDir: the folder
// named at launch, the program's folder and the source tree, in that order. MakeContent makes a
// folder that counts as content and At one that merely exists, so a test decides which places
// qualify. On success error is empty; on failure dir is empty and error tells where the search
// looked.
class ContentDirTest : public ::testing::Test {
 protected:

  // A folder holding a main scene, as content does.
  std::string MakeContent(const fs::path& dir) {
    fs::create_directories(root_ / dir / "Scenes");
    std::ofstream(root_ / dir / "Scenes" / "Main.json") << "{}";
    return (root_ / dir).string();
  }
  std::string At(const fs::path& dir) {
    fs::create_directories(root_ / dir);
    return (root_ / dir).string();
  }

  // Must stay above root_, which is initialized from it: members are built in declaration order.
  const test::TempFolder folder_{"yoink-content-dir"};
  const fs::path root_ = folder_.Path();
};

TEST_F(ContentDirTest, SearchOrder) {
  const std::string tree = MakeContent("src/content");
  const std::string installed = MakeContent("usr/share/yoink");
  const std::string games = At("usr/games");
  const std::string unpacked = MakeContent("archive/content");
  const std::string archive = At("archive");
  const std::string named = MakeContent("mine");

  struct Case {
    const char* what;
    std::string given, programDir, expected;
  };
  // The source tree is passed in every case and holds content, so a result near the program shows
  // that place comes before the tree.
  const Case cases[] = {
      {"a folder named wins over all", named, archive, named},
      {"content/ beside the program", "", archive, unpacked},
      {"the installed data from /usr/games", "", games, installed},
      {"the source tree when the program is elsewhere", "", At("elsewhere"), tree},
      {"the source tree when the program's folder is unknown", "", "", tree},
      {"a named folder given with ..", (root_ / "usr" / "games" / ".." / "share" / "yoink").string(), "", installed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case passes a path with ".." but expects the plain one, and strings are compared,
    // so the returned dir has to be normalized.
    ContentSearch s = FindContentDir(c.given, c.programDir, tree);
    EXPECT_EQ(s.dir, c.expected) << s.error;
    EXPECT_TRUE(s.error.empty());
  }
}

TEST_F(ContentDirTest, NamedFolderWithoutContentIsAnErrorNotAFallback) {
  const std::string tree = MakeContent("src/content");
  const std::string empty = At("empty");
  ContentSearch s = FindContentDir(empty, At("bin"), tree);
  EXPECT_EQ(s.dir, "");
  // Only the named folder was tried, although the tree passed in does hold content.
  ASSERT_EQ(s.tried.size(), 1u);
  EXPECT_NE(s.error.find("no game content in the folder given"), std::string::npos) << s.error;
  EXPECT_NE(s.error.find(empty + " (no Scenes/Main.json)"), std::string::npos) << s.error;
}

TEST_F(ContentDirTest, NothingFoundNamesEveryPlaceLooked) {
  const std::string program = At("opt/yoink/bin");
  ContentSearch s = FindContentDir("", program, (root_ / "gone").string());
  EXPECT_EQ(s.dir, "");
  // From opt/yoink/bin the installed data is ../share/yoink, which the message must show with the
  // ".." resolved.
  for (const fs::path& p : {fs::path("opt/yoink/bin/content"), fs::path("opt/yoink/share/yoink"), fs::path("gone")})
    EXPECT_NE(s.error.find((root_ / p).string()), std::string::npos) << s.error;
  EXPECT_NE(s.error.find("--content"), std::string::npos) << s.error;
  EXPECT_FALSE(IsContentDir(program));
}

}  // namespace
}  // namespace yoink
