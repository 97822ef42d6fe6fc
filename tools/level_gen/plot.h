#pragma once
// The difficulty curve as a picture: one dot per level (difficulty against its
// place in the series), a running mean over nine levels, and the rebalanced
// variants as hollow rings. Written as a PNG with no image library (the pixels
// go in stored, uncompressed deflate blocks).

#include <string>
#include <vector>

namespace yoink::levelgen {

struct CurvePoint {
  int level = 0;          // place in the series, 1 ..
  float difficulty = 0;
  bool variant = false;   // a rebalanced variant, drawn at its level's place
  bool hand = false;      // a hand-made level (no measured score: drawn grey)
};

// Returns "" or what went wrong writing `file`.
std::string WriteCurvePng(const std::string& file, const std::vector<CurvePoint>& points);

// An RGB image written as PNG; exposed for the tests.
std::string WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace yoink::levelgen
