/*
 * Measures how alike levels are and picks out pairs that come too close. Each level is first
 * reduced to a signature: its pieces with their positions, a fixed-size route and its recipe name.
 * Two signatures give a score from 0 to 1, under strict or loose distances, and a shared recipe or
 * equal set of pieces brings in the loose one. The batch comparison runs this over the pairs and
 * gathers counts, duplicates and the closest others, which the report turns into text.
 */
#include "tools/level_gen/similarity.h"

#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/recipes.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>

namespace yoink::levelgen {

namespace {

constexpr size_t kRoutePoints = 16;

// Walks the path by arc length and takes kRoutePoints evenly spaced points, so routes drawn with
// different numbers of points compare index by index. On a path 30 long, point k lies 2k along it.
std::vector<glm::vec2> Resample(const std::vector<glm::vec2>& path) {
  std::vector<glm::vec2> out;
  if (path.empty()) return std::vector<glm::vec2>(kRoutePoints, glm::vec2(0));
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  size_t seg = 1;
  float walked = 0;
  for (size_t k = 0; k < kRoutePoints; ++k) {
    float want = total * static_cast<float>(k) / (kRoutePoints - 1);
    while (seg < path.size() && walked + glm::length(path[seg] - path[seg - 1]) < want - 1e-5f) {
      walked += glm::length(path[seg] - path[seg - 1]);
      ++seg;
    }
    // A one-point path has no segment to walk, so its point is repeated to fill the route.
    if (seg >= path.size()) {
      out.push_back(path.back());
      continue;
    }
    float len = glm::length(path[seg] - path[seg - 1]);
    // Repeated points make a segment of no length, which must not be divided by.
    float t = len < 1e-6f ? 0 : (want - walked) / len;
    out.push_back(glm::mix(path[seg - 1], path[seg], std::clamp(t, 0.0f, 1.0f)));
  }
  return out;
}

// Gives target features the same kind as the target point that Signature adds, so the two can
// match.
std::string PieceKind(const std::string& kind) {
  if (kind.rfind("Target_", 0) == 0) return "target";
  return kind;
}

}  // namespace

LevelSignature Signature(const nlohmann::json& level, const std::string& name, const std::string& contentDir) {
  LevelShapes s = ReadShapes(level, name, contentDir);
  LevelSignature sig;
  sig.name = name;
  for (const Feature& f : s.features) sig.pieces.push_back({PieceKind(f.kind), f.at});
  if (s.hasTarget) sig.pieces.push_back({"target", s.target});
  for (glm::vec2 p : s.pickups) sig.pieces.push_back({"pickup", p});
  sig.route = Resample(s.hint);
  sig.recipe = RecipeOf(level);
  return sig;
}

namespace {

float Compare(const LevelSignature& a, const LevelSignature& b, float matchWithin, float routeScale) {
  std::vector<bool> used(b.pieces.size(), false);
  size_t matched = 0;
  for (const auto& [kind, at] : a.pieces) {
    size_t best = SIZE_MAX;
    float bestD = matchWithin;
    for (size_t j = 0; j < b.pieces.size(); ++j) {
      // A piece of b can be matched only once, so a cluster in a cannot all claim the same one.
      if (used[j] || b.pieces[j].first != kind) continue;
      float d = glm::length(b.pieces[j].second - at);
      if (d < bestD) {
        bestD = d;
        best = j;
      }
    }
    if (best != SIZE_MAX) {
      used[best] = true;
      ++matched;
    }
  }
  size_t total = a.pieces.size() + b.pieces.size();
  // Two levels without pieces count as the same layout, which also avoids dividing by zero.
  float layout = total == 0 ? 1.0f : 2.0f * static_cast<float>(matched) / static_cast<float>(total);
  float d = 0;
  for (size_t i = 0; i < kRoutePoints; ++i) d += glm::length(a.route[i] - b.route[i]);
  d /= kRoutePoints;
  float route = std::max(0.0f, 1.0f - d / routeScale);
  return 0.6f * layout + 0.4f * route;
}

}  // namespace

float Similarity(const LevelSignature& a, const LevelSignature& b) { return Compare(a, b, 1.0f, 2.0f); }
float LooseSimilarity(const LevelSignature& a, const LevelSignature& b) { return Compare(a, b, 2.5f, 4.0f); }

// Compares kinds with their counts and ignores positions; sorting the copies makes listing order
// irrelevant.
bool SamePieces(const LevelSignature& a, const LevelSignature& b) {
  if (a.pieces.size() != b.pieces.size()) return false;
  std::vector<std::string> ka, kb;
  for (const auto& p : a.pieces) ka.push_back(p.first);
  for (const auto& p : b.pieces) kb.push_back(p.first);
  std::sort(ka.begin(), ka.end());
  std::sort(kb.begin(), kb.end());
  return ka == kb;
}

// Returns the reason, or "" for no duplicate. The optional output holds the score behind that
// answer: loose for the two idea checks, strict otherwise.
std::string NearDuplicate(const LevelSignature& a, const LevelSignature& b, float* similarity) {
  float s = Similarity(a, b);
  if (similarity) *similarity = s;
  if (s >= kNearDuplicate) return "position";
  const bool sameRecipe = !a.recipe.empty() && a.recipe == b.recipe;
  const bool samePieces = SamePieces(a, b);
  if (!sameRecipe && !samePieces) return "";
  float loose = LooseSimilarity(a, b);
  if (similarity) *similarity = loose;
  if (samePieces && loose >= kSameIdea) return "same pieces";
  if (sameRecipe && loose >= kSameRecipe) return "same recipe";
  if (similarity) *similarity = s;
  return "";
}

SimilarityReport CompareAll(const std::vector<LevelSignature>& sigs,
                            bool (*sameLevel)(const std::string&, const std::string&)) {
  SimilarityReport r;
  r.levels = sigs.size();
  r.histogram.assign(10, 0);
  for (size_t i = 0; i < sigs.size(); ++i)
    for (size_t j = i + 1; j < sigs.size(); ++j) {
      // Pairs the callback calls one level are left out of every count; a null callback compares
      // all pairs.
      if (sameLevel && sameLevel(sigs[i].name, sigs[j].name)) continue;
      float s = Similarity(sigs[i], sigs[j]), why = 0;
      ++r.pairs;
      // A score of 1.0 would index bin 10, so it is held in the last bin; 0.73 goes to bin 7.
      r.histogram[std::min<size_t>(9, static_cast<size_t>(s * 10))]++;
      SimilarPair p{sigs[i].name, sigs[j].name, s, ""};
      p.why = NearDuplicate(sigs[i], sigs[j], &why);
      if (!p.why.empty()) {
        p.similarity = why;
        r.duplicates.push_back(p);
        continue;
      }
      // The list stays sorted from most to least alike, so its back is the one to beat. The size
      // test comes first because back() needs a non-empty list.
      if (r.closest.size() < 8 || s > r.closest.back().similarity) {
        r.closest.push_back(p);
        std::sort(r.closest.begin(), r.closest.end(),
                  [](const SimilarPair& x, const SimilarPair& y) { return x.similarity > y.similarity; });
        if (r.closest.size() > 8) r.closest.pop_back();
      }
    }
  return r;
}

std::string FormatReport(const SimilarityReport& r) {
  std::string out = fmt::format("similarity: {} levels, {} pairs, {} near-duplicates (>= {:.2f})\n", r.levels, r.pairs,
                                r.duplicates.size(), kNearDuplicate);
  out += "  pairs by similarity:";
  for (size_t i = 0; i < r.histogram.size(); ++i) out += fmt::format(" {:.1f}-{:.1f}:{}", i / 10.0, (i + 1) / 10.0, r.histogram[i]);
  out += "\n  closest:";
  for (const SimilarPair& p : r.closest) out += fmt::format(" {}~{} {:.2f};", p.a, p.b, p.similarity);
  out += "\n";
  for (const SimilarPair& p : r.duplicates)
    out += fmt::format("  near-duplicate: {} and {} ({}, {:.2f})\n", p.a, p.b, p.why, p.similarity);
  return out;
}

}  // namespace yoink::levelgen
