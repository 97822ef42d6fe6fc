#pragma once
// The solver: finds a hand route for a level by playing it in the real headless
// game. It reads the level's shapes (walls and posts the arm winds round, traps,
// buttons, pickups), lays candidate waypoints round them, ranks routes through
// them by length and by how close they pass to danger, and tries the best ones
// with the bot, each also with holds before the timed traps, until one wins.
//
// Effort (the number of games played before the win) and the winning route's
// length, windings and holds make the level's difficulty score.

#include "game/bot/bot.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace yoink::levelgen {

struct SolveOptions {
  int maxTrials = 90;          // games played before giving up
  size_t candidates = 24;      // planned routes tried, best first (each also with holds)
  std::string contentDir;      // empty: the build's content folder
  // Holds tried before the first timed trap on a route (seconds); empty: the usual few.
  std::vector<float> holds;
  bool holdAtEveryPoint = false;  // also try each hold at every other route point
  std::ostream* log = nullptr; // when given: one line per game played, its route and outcome
  // When given: a won route is kept only when this finds no fault in it ("" for
  // none), e.g. that it also wins dragged the moment the level opens.
  std::function<std::string(const std::vector<BotStep>&)> alsoWins;
};

struct SolveResult {
  bool won = false;
  std::vector<BotStep> route;  // the winning drag (its first point is just above the hand)
  int trials = 0;              // games played, the winning one included
  float length = 0;            // of the route, world units
  int wraps = 0;               // most wrap points the arm held
  float waited = 0;            // seconds held
  std::string lastFailure;     // the bot's reason for the last lost game
};

// `name` labels errors. The level is played from its JSON, never written.
SolveResult Solve(const nlohmann::json& level, const std::string& name, const SolveOptions& o);

// Plays one drag of a level; `straight` ignores the route and drags straight to the target.
BotResult TryRoute(const nlohmann::json& level, const std::string& name, const std::vector<BotStep>& route,
                   bool straight, const std::string& contentDir);

// The difficulty score of a solved level: grows with the solver's effort, the
// route's length, the arm's windings and the holds.
float DifficultyScore(const SolveResult& r);

}  // namespace yoink::levelgen
