#pragma once
// PointerHandler: what a UI component implements to hear the pointer. The event
// system sends each event to the nearest handler at or above the topmost
// raycast target under the pointer that wants that kind of event:
//   - clicks: the nearest handler with WantsClicks(); it gets Down, Up, and
//     Click when the release is over it again (and no drag took the press);
//   - drags: the nearest handler with WantsDrags() (a scroll view); a press that
//     moves past the drag threshold becomes its drag and stops being a click;
//   - enter and exit: every handler on the hovered object and its ancestors.
// Positions are in UI world space (view pixels, y up).

#include <glm/vec2.hpp>

namespace yoink {

struct PointerData {
  glm::vec2 position{0.0f};       // now
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 delta{0.0f};          // since the previous event
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool WantsClicks() const { return false; }
  virtual bool WantsDrags() const { return false; }

  virtual void OnPointerEnter(const PointerData&) {}
  virtual void OnPointerExit(const PointerData&) {}
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  // A press landed on a drag handler: a moving scroll view stops here.
  virtual void OnInitializePotentialDrag(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
};

}  // namespace yoink
