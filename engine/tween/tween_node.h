#pragma once
// The storage of one tween or sequence inside the TweenManager. Private to
// engine/tween: game code uses handles (tween_handle.h).

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace yoink {

class ColorTarget;

namespace tween_internal {

inline constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// What a tween reads and writes. Built-in channels reach transforms and colours
// directly, with no callable per tween.
enum class Channel : uint8_t {
  Custom,            // a getter and a setter
  Position,          // world position
  LocalPosition,
  LocalX, LocalY, LocalZ,
  LocalScale,
  Euler,             // world Euler angles, degrees
  LocalEuler,
  Color,             // ColorTarget colour
  Alpha,             // ColorTarget alpha only
};

enum class Shape : uint8_t {
  Plain,     // start to end
  Punch,     // swings around the start and comes back to it
  Shake,     // random offsets from the start, back to it at the end
  Sequence,  // a timeline of other nodes and callbacks
};

struct SequenceItem {
  double start = 0;
  uint32_t child = kNone;          // a node, or kNone for a callback
  std::function<void()> callback;
};

// Every value travels as a vec4 (floats use x, vec2 x and y, vec3 x to z,
// colours r, g, b, a). The fields every step reads come first, so stepping a
// plain tween touches two cache lines of it.
struct TweenNode {
  // ---- slot
  uint32_t generation = 1;   // bumped when the tween dies; handles compare it
  uint32_t version = 0;      // bumped by kills, restarts and jumps, so a step interrupted by a callback stops
  uint32_t parent = kNone;   // the sequence that owns this node
  bool alive = false;
  bool inFreeList = false;

  // ---- play state
  bool fresh = true;        // not yet stepped since created or restarted
  bool paused = false;
  bool captured = false;    // start and end values known
  bool fromApplied = false;
  bool startFired = false;
  bool completed = false;

  // ---- what it animates, and the target (kill by target, quiet death)
  Shape shape = Shape::Plain;
  Channel channel = Channel::Custom;
  enum class TargetKind : uint8_t { None, Object, Component } targetKind = TargetKind::None;
  bool targetIsBinding = false;  // the target is what the tween animates: one check covers both

  // ---- settings
  bool relative = false;
  bool hasFrom = false;
  bool autoKill = true;
  bool unscaled = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float delay = 0;
  float duration = 0;
  int loops = 1;
  int completedLoops = 0;
  double time = 0;          // on its own timeline, delay included
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  Ref<GameObject> bindObject;        // transform channels
  std::function<void()> onUpdate;

  // ---- the rest of what it animates
  Ref<Component> bindComponent;      // colour channels (with `color`, valid while it is)
  ColorTarget* color = nullptr;
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  Ref<GameObject> targetObject;
  Ref<Component> targetComponent;
  glm::vec4 endSetting{0.0f};  // as given: end value, offset, punch or shake strength
  glm::vec4 fromValue{0.0f};
  int vibrato = 10;
  float elasticity = 1;
  std::vector<glm::vec3> shakePoints;  // offsets, first and last zero

  // ---- identity
  std::string stringId;
  int intId = 0;
  bool hasIntId = false;

  // ---- other callbacks
  std::function<void()> onStart, onStepComplete, onComplete;

  // ---- sequence
  std::vector<SequenceItem> items;  // by start time; fixed once the sequence has played
  double extent = 0;                // end of intervals and items as added
  double lastItemStart = 0;         // where Join puts the next tween
  double lockedDuration = 0;
  bool locked = false;
  double position = -1;             // in the current loop; -1 before it began
  int loop = 0;                     // the loop being played
};

}  // namespace tween_internal
}  // namespace yoink
