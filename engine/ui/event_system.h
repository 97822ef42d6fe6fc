#pragma once
// EventSystem: routes the primary pointer to the UI. Each event goes to the
// topmost raycast target under the pointer: root canvases by sortingOrder (the
// highest first), then hierarchy order within a canvas (later siblings and
// children are on top). Inactive objects, disabled graphics, subtrees of canvas
// groups that do not block raycasts, and points outside a clipping viewport are
// passed over. See pointer_handler.h for who hears what.
//
// A press and a release on the same button is a click; a press that moves past
// dragThreshold pixels over a scroll view becomes that view's drag and no longer
// clicks. The pointer is read each frame from the Input system (when there is
// one), or fed by hand with Inject (tests, tools). Positions are in UI world
// space (view pixels, origin bottom-left, y up); UiSystem::ScreenToUi converts.
//
// IsPointerOverUI tells the game whether the pointer is on a raycast target, so
// a world drag that starts on a button can be ignored.

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace yoink {

class Graphic;
class UiSystem;

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Move;
  glm::vec2 position{0.0f};  // UI world space
};

class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);

  // Handles one pointer event now (handlers run inside this call).
  void Inject(const PointerEvent& e);
  // Reads the Input system's pointer for this frame, if there is one.
  void BeginFrame() override;

  // The topmost raycast target at a point of UI world space, or null.
  Graphic* Raycast(glm::vec2 position) const;
  bool IsPointerOverUI() const;
  bool IsPointerOverUI(glm::vec2 position) const { return Raycast(position) != nullptr; }

  // The last button pressed (until a press lands elsewhere), or null.
  GameObject* CurrentSelected() const { return selected_.Get(); }
  void SetSelected(GameObject* obj);

  bool PointerHeld() const { return held_; }
  glm::vec2 PointerPosition() const { return position_; }

  // Pixels of UI world space a press must move to become a drag.
  float dragThreshold = 10.0f;
  // Read the Input system each frame (off when a tool feeds events itself).
  bool readInput = true;

 private:
  struct HandlerRef {
    Ref<Component> component;
    PointerHandler* Get() const;
  };
  // The handlers on `obj` and its ancestors, nearest first.
  std::vector<HandlerRef> HandlersAbove(GameObject* obj) const;
  void UpdateHover(GameObject* hit, const PointerData& data);
  void Down(glm::vec2 p);
  void Move(glm::vec2 p);
  void Up(glm::vec2 p);
  PointerData Data(glm::vec2 p) const;
  void Guard(const char* what, const std::function<void()>& f);

  Engine& engine_;
  UiSystem* ui_ = nullptr;
  bool held_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  glm::vec2 pressPosition_{0.0f};
  std::vector<HandlerRef> hovered_;
  HandlerRef press_;
  HandlerRef drag_;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Ref<GameObject> selected_;
  bool hadInputPointer_ = false;
};

}  // namespace yoink
