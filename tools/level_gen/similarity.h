#pragma once
// How alike two levels play. Dressing (backdrop, props, characters, which
// picture the target wears) is left out: two levels that differ only in their
// kit play the same. What counts is what the player meets and the way through:
//
//   layout  = 2 m / (|A| + |B|), where A and B are the levels' gameplay pieces
//             (walls, posts, each kind of trap, buttons, the target, pickups,
//             shuttles) and m counts the pieces of A matched one-to-one with a
//             piece of B of the same kind less than 1 unit away;
//   route   = max(0, 1 - d / 2), where d is the mean distance (world units)
//             between the two hint paths, each resampled to 16 points evenly
//             spaced along its length;
//   similarity = 0.6 layout + 0.4 route, in [0, 1].
//
// Two levels are near-duplicates when their similarity is 0.85 or more. Ideas
// are compared as well as places: two levels with the same gameplay pieces (the
// same count of each kind) are near-duplicates when their loose similarity (the
// same formula with pieces matched up to 2.5 units apart and routes compared
// over 4 units) reaches 0.9, and two made from the same recipe when it reaches
// 0.85: a lone door moved a little is the same lone door.

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace yoink::levelgen {

constexpr float kNearDuplicate = 0.85f;

struct LevelSignature {
  std::string name;
  std::vector<std::pair<std::string, glm::vec2>> pieces;
  std::vector<glm::vec2> route;      // 16 points
  std::string recipe;                // the recipe it was made from ("" for a hand-made level)
};

LevelSignature Signature(const nlohmann::json& level, const std::string& name, const std::string& contentDir);
float Similarity(const LevelSignature& a, const LevelSignature& b);
float LooseSimilarity(const LevelSignature& a, const LevelSignature& b);
// The same count of each kind of gameplay piece.
bool SamePieces(const LevelSignature& a, const LevelSignature& b);
constexpr float kSameIdea = 0.9f;      // loose similarity of two levels with the same pieces
constexpr float kSameRecipe = 0.85f;   // loose similarity of two levels of one recipe

// Why two levels count as near-duplicates, or "" when they do not.
std::string NearDuplicate(const LevelSignature& a, const LevelSignature& b, float* similarity = nullptr);

struct SimilarPair {
  std::string a, b;
  float similarity = 0;
  std::string why;                     // "position", "same pieces", "same recipe"
};

struct SimilarityReport {
  size_t levels = 0;
  size_t pairs = 0;
  std::vector<SimilarPair> closest;    // the closest pairs, most alike first
  std::vector<SimilarPair> duplicates; // pairs at or above kNearDuplicate
  std::vector<size_t> histogram;       // pairs per tenth of similarity, 0-0.1 ... 0.9-1
};

// Compares every pair, except a level with its own rebalanced variant (`sameLevel` says which).
SimilarityReport CompareAll(const std::vector<LevelSignature>& sigs,
                            bool (*sameLevel)(const std::string&, const std::string&) = nullptr);
std::string FormatReport(const SimilarityReport& r);

}  // namespace yoink::levelgen
