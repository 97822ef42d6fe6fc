#pragma once
// How much thinking a level's answer takes, read from its shapes and the route
// that wins it: which posts the arm must be wound round and how far, the holds
// and how narrow their timing windows are, and the steps that must come in order
// (a button before its laser, the pickups before the walk back). Length counts a
// little; a route that circles a post completely is not an answer a player would
// find and is reported as a loop instead of scoring.

#include "game/bot/bot.h"
#include "tools/level_gen/level_shapes.h"

#include <string>
#include <vector>

namespace yoink::levelgen {

struct Thought {
  int postsWound = 0;          // compact solids (posts, blocks) the drag turns round by 45 degrees or more
  float wrapAngle = 0;         // total turn round them, radians
  int bends = 0;               // route points between the hand and the target
  int holds = 0;
  float tightestWindow = 0;    // seconds: the narrowest hold window measured (0: not measured or no hold)
  int orderSteps = 0;          // buttons pressed on the way and pickups swept up
  float length = 0;            // of the drag, world units
  std::vector<std::string> loops;  // names of the solids the drag circles completely
  float score = 0;
};

// A solid the arm can be wound round: a post or a block (its circles lie close
// together; a wall is turned at its ends instead).
struct WindableSolid {
  std::string name;
  glm::vec2 centre{0.0f};
  float radius = 0;
};
std::vector<WindableSolid> WindableSolids(const LevelShapes& s);

// `windows` are the measured widths (seconds) of the hold windows, one per hold, or empty.
Thought MeasureThought(const LevelShapes& s, const std::vector<BotStep>& route, const std::vector<float>& windows = {});

// The route's turn round a point, radians (signed: counter-clockwise positive),
// from the hand along the drag.
float TurnAround(glm::vec2 centre, glm::vec2 hand, const std::vector<BotStep>& route);

}  // namespace yoink::levelgen
