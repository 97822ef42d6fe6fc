// level_gen mend on a copy of the content folder: a level whose hint path
// loses gets one that wins, a dry run writes nothing, and a mend changes
// nothing of the level but its hint path and, for a nudge, one piece's place.

#include "game/bot/bot.h"
#include "tests/helpers/temp_folder.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/generator.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/mend.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace yoink::levelgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The content folder without its levels, and the one level under test.
class MendContent {
 public:
  explicit MendContent(const std::string& level) {
    dir_ = test::UniqueTempPath("yoink-mend");
    fs::create_directories(dir_ / "Level");
    const fs::path from = YOINK_CONTENT_DIR;
    for (const auto& e : fs::directory_iterator(from))
      if (e.path().filename() != "Level" && e.path().filename() != "BalancedLevels")
        fs::copy(e.path(), dir_ / e.path().filename(), fs::copy_options::recursive);
    fs::copy(from / "Level" / (level + ".json"), dir_ / "Level" / (level + ".json"));
  }
  ~MendContent() { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  std::string Read(const std::string& level) const {
    std::string text;
    ReadWholeFile((dir_ / "Level" / (level + ".json")).string(), text);
    return text;
  }
  void Write(const std::string& level, const std::string& text) const {
    std::ofstream(dir_ / "Level" / (level + ".json"), std::ios::binary) << text;
  }

 private:
  fs::path dir_;
};

bool WinsFromHint(const std::string& dir, const std::string& level) {
  BotOptions bo;
  bo.contentDir = dir;
  return PlayLevel(BotLevel{level, "Level/" + level, "", "", {}, false}, bo).won;
}

TEST(LevelTools, MendGivesALosingHintPathAWinningOneAndKeepsTheLevel) {
  MendContent content("lv106");
  // A rail saw across the way: the straight drag, its hint path here, loses.
  json doc = json::parse(content.Read("lv106"));
  LevelShapes shapes = ReadShapes(doc, "lv106", content.Dir());
  SetHintPath(doc, {{shapes.hand + glm::vec2(0, 0.5f), 0}, {shapes.target, 0}});
  content.Write("lv106", LevelText(doc));
  const std::string before = content.Read("lv106");
  ASSERT_FALSE(WinsFromHint(content.Dir(), "lv106"));

  MendOptions o;
  o.contentDir = content.Dir();
  o.only = {"Level/lv106"};
  o.write = false;
  std::vector<MendOutcome> dry = MendLevels(o);
  ASSERT_EQ(dry.size(), 1u);
  EXPECT_NE(dry[0].kind, MendKind::Sound);
  EXPECT_NE(dry[0].kind, MendKind::Unmended) << dry[0].detail;
  EXPECT_EQ(content.Read("lv106"), before);

  o.write = true;
  std::vector<MendOutcome> got = MendLevels(o);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0].kind, MendKind::Unmended) << got[0].detail;
  EXPECT_TRUE(WinsFromHint(content.Dir(), "lv106"));
  // Everything but the hint path (and a nudged piece's place) stays as it was.
  json after = json::parse(content.Read("lv106"));
  ASSERT_EQ(after["children"].size(), doc["children"].size());
  int moved = 0;
  for (size_t i = 0; i < doc["children"].size(); ++i) {
    json a = doc["children"][i], b = after["children"][i];
    if (a.value("name", "") == "Hint") continue;
    if (a.contains("position") && a["position"] != b["position"]) {
      ++moved;
      glm::vec2 pa{a["position"][0].get<float>(), a["position"][1].get<float>()};
      glm::vec2 pb{b["position"][0].get<float>(), b["position"][1].get<float>()};
      EXPECT_LE(glm::length(pa - pb), o.maxNudge + 0.01f) << a.value("name", "");
      a.erase("position");
      b.erase("position");
    }
    EXPECT_EQ(a, b) << a.value("name", "");
  }
  EXPECT_EQ(moved, got[0].kind == MendKind::Nudge ? 1 : 0);

  // Once mended there is nothing left to do.
  std::vector<MendOutcome> again = MendLevels(o);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].kind, MendKind::Sound);
}

}  // namespace
}  // namespace yoink::levelgen
