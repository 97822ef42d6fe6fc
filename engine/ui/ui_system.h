#pragma once
// UiSystem: the engine system behind the UI widgets. It knows the game view's
// size, keeps the root canvases sized to it, runs the layout pass (layout
// groups that changed, then the positions of everything whose parent changed
// size), steps the buttons' colour fades, and draws every root canvas through
// the renderer as an overlay above the world.
//
//   InstallUi(engine);   // after the Input and Renderer systems, if any
//
// The frame pass runs in the Render phase, before the UI is drawn; code that
// needs positions earlier calls UpdateLayout() (or LayoutRebuilder::ForceRebuild).
//
// Screen size: set by hand (tests, tools), else the renderer's view, else the
// Input system's screen, else 1080x1920.

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <vector>

namespace yoink {

class Button;
class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;
class RenderContext;

// One thing to draw, in UI world space (view pixels, y up).
struct UiDrawItem {
  const Graphic* graphic = nullptr;
  std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
  Color color;                         // colour x tint x canvas group alpha
  std::optional<std::array<glm::vec2, 2>> clip;  // min, max: only this part shows
  float uiScale = 1.0f;                // view pixels per canvas unit here (font sizes)
};

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void SetScreenSize(glm::vec2 pixels);
  void ClearScreenSize() { screenOverride_.reset(); }
  glm::vec2 ScreenSize() const;

  // Screen pixels (origin top-left, y down, as Input and the renderer give them)
  // to UI world space and back.
  glm::vec2 ScreenToUi(glm::vec2 screen) const;
  glm::vec2 UiToScreen(glm::vec2 ui) const;

  // The frame pass, now. Cheap when nothing changed.
  void UpdateLayout();

  // Root canvases, in drawing order (lowest sortingOrder first).
  std::vector<Canvas*> SortedCanvases() const;
  // What would be drawn now, in order.
  void CollectDrawItems(std::vector<UiDrawItem>& out);
  void Draw(RenderContext& rc);

  void BeginFrame() override;
  void Render() override;

  // ---- for the widgets
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddLayoutGroup(LayoutGroup* g);
  void RemoveLayoutGroup(LayoutGroup* g);
  // `rect` changed size: its children's positions follow in the next pass.
  void QueueChildren(const RectTransform* rect);
  void AddFading(Button* b);

  Engine& GetEngine() const { return engine_; }

 private:
  void PrepareFrame();
  void StepFades(float dt);
  void EnsureOverlay();

  Engine& engine_;
  std::optional<glm::vec2> screenOverride_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<LayoutGroup>> groups_;
  std::vector<Ref<RectTransform>> changed_;
  std::vector<Ref<Button>> fading_;
  bool inLayout_ = false;
  uint64_t preparedFrame_ = ~uint64_t{0};
  int overlayId_ = -1;
  std::vector<UiDrawItem> drawItems_;
};

// Registers the UI component types and adds the UiSystem and the EventSystem to
// the engine. Call once, after the Input and Renderer systems (when there are
// any), so pointer events are read after Input has taken in the frame's events.
UiSystem& InstallUi(Engine& engine);

}  // namespace yoink
