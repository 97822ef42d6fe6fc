// The renderer's cache bookkeeping: raster sizes snapped to a few steps, and the
// trim to a budget that drops the entries drawn longest ago first.

#include "engine/render/render_caches.h"

#include <gtest/gtest.h>

#include <map>

namespace yoink {
namespace {

TEST(RenderCaches, RasterSizesKeepWholeSizesAndSnapTheRestUpToSixteenthSteps) {
  struct Case {
    float pixels;
    int bucket;
  } cases[] = {{1.0f, 1}, {37.02f, 37}, {4096.0f, 4096}, {0.2f, 1}, {37.5f, 38}, {100.3f, 104}, {129.0f, 129},
               {130.4f, 136}, {5000.0f, 4096}};
  for (const Case& c : cases) EXPECT_EQ(Bucket(c.pixels), c.bucket) << c.pixels;
}

struct Entry {
  size_t bytes;
  uint64_t lastFrame;
};

TEST(RenderCaches, TrimDropsTheLongestUndrawnFirstAndNeverTheLastFramesEntries) {
  std::map<int, Entry> cache{{1, {40, 10}}, {2, {40, 3}}, {3, {40, 7}}, {4, {40, 11}}};
  std::vector<int> dropped;
  auto trim = [&](size_t budget) {
    TrimToBudget(cache, budget, 12, [](const Entry& e) { return e.bytes; },
                 [&](Entry& e) { dropped.push_back(int(e.lastFrame)); });
  };
  trim(160);  // fits: nothing goes
  EXPECT_TRUE(dropped.empty());
  trim(100);  // the two drawn longest ago
  EXPECT_EQ(dropped, (std::vector<int>{3, 7}));
  EXPECT_EQ(cache.size(), 2u);
  trim(0);  // frame 11 was the last frame drawn: it stays over budget
  EXPECT_EQ(dropped, (std::vector<int>{3, 7, 10}));
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.begin()->first, 4);
}

}  // namespace
}  // namespace yoink
