// Hint authoring end to end: a level whose hand is in authoring mode is played
// round a post, the walked route is written back into its file as the hint, and
// the bot then wins the level from that recorded hint.

#include "game/bot/bot.h"
#include "game/hand/hint_recorder.h"
#include "tests/game/hand/hand_fixture.h"

#include <nlohmann/json.hpp>

namespace yoink {
namespace {

class HintRecorderTest : public HandLevel {};

nlohmann::json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST_F(HintRecorderTest, TheWalkedRouteBecomesTheLevelFilesHint) {
  const std::string original = std::string(YOINK_FIXTURES_DIR) + "/levels/HandWind.json";
  const std::string file = profile_ + "/HandWind.json";
  std::filesystem::create_directories(profile_);
  std::filesystem::copy_file(original, file);

  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  level_ = E().GetResources().InstantiateJson(Resources::ParseJson(ss.str(), file), file);
  hand_ = S().FindObjectOfType<DragHand>();
  ASSERT_NE(hand_, nullptr);
  hand_->CreatHint = true;
  HintRecorder* recorder = level_->AddComponent<HintRecorder>();
  recorder->levelFile = file;
  Wait(0.2f);

  // Round the post the way its designer would, then let go over the target.
  const nlohmann::json before = ReadJson(file);
  const glm::vec2 start = HandPos();
  const glm::vec2 target = glm::vec2(Find("target")->GetTransform().Position());
  std::vector<glm::vec2> route;
  for (Transform* p : Find("Hint")->GetTransform().Children()) route.push_back(glm::vec2(p->Position()));
  ASSERT_GE(route.size(), 3u);
  PressOnHand();
  for (glm::vec2 p : route) DragTo(p);
  Settle();
  Release();
  ASSERT_TRUE(WaitFor([&] { return recorder->savedRoutes == 1; }, 3.0f));

  const nlohmann::json after = ReadJson(file);
  EXPECT_EQ(after["name"], before["name"]);
  EXPECT_EQ(after["children"].size(), before["children"].size()) << "only the hint's points change";
  const nlohmann::json* hint = nullptr;
  for (const nlohmann::json& c : after["children"])
    if (c.value("name", "") == "Hint") hint = &c;
  ASSERT_NE(hint, nullptr);
  const nlohmann::json& points = (*hint)["children"];
  ASSERT_GE(points.size(), 3u) << "the arm was wound round the post, so the route bends";
  glm::vec2 first{points.front()["position"][0].get<float>(), points.front()["position"][1].get<float>()};
  glm::vec2 last{points.back()["position"][0].get<float>(), points.back()["position"][1].get<float>()};
  // The hint object sits at the level's origin, so its points are world points.
  // It starts at the arm's root, just below the palm.
  EXPECT_LT(glm::length(first - start), 0.8f) << "the route starts where the hand did: " << points.dump();
  EXPECT_LT(glm::length(last - target), 0.3f) << "and ends on the target";

  BotLevel replay;
  replay.name = "recorded";
  replay.file = file;
  BotResult r = PlayLevel(replay, BotOptions{});
  EXPECT_TRUE(r.won) << r.detail;
}

TEST_F(HintRecorderTest, AFileItCannotUseIsReportedAndLeftAlone) {
  Load("HandBasic");
  HintRecorder* recorder = level_->AddComponent<HintRecorder>();
  recorder->levelFile = profile_ + "/missing.json";
  Frame();
  LogCapture capture(E().GetLog());
  EXPECT_FALSE(recorder->SaveRoute());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing.json: cannot be read"));
  EXPECT_FALSE(std::filesystem::exists(recorder->levelFile));
}

}  // namespace
}  // namespace yoink
