#pragma once
// Pixel probes for pictures of the game's screens: after a screenshot, whether
// the picture is more than a blank fill, and whether a widget shows where its
// rectangle is: inside the picture, drawn on (its pixels are not the screen's
// plain backdrop) and not covered (the topmost pointer target at its centre is
// part of the widget's own screen, not of another screen or popup).

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace yoink::testing {

// Where the look tests put their pictures: <build folder>/look/<folder>/.
inline std::filesystem::path LookDir(const std::string& folder) {
  std::filesystem::path dir = std::filesystem::path(YOINK_LOOK_DIR) / folder;
  std::filesystem::create_directories(dir);
  return dir;
}

class ScreenProbes {
 public:
  ScreenProbes(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {}

  // A 12 x 12 grid of samples over the last picture holds at least `colours`
  // distinct colours: a blank or single-fill picture has one or two.
  ::testing::AssertionResult NotBlank(int colours = 3) const {
    std::set<std::string> seen;
    const glm::ivec2 size = renderer_.OutputSize();
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) seen.insert(renderer_.PixelAt((2 * i + 1) * size.x / 24, (2 * j + 1) * size.y / 24).ToHex());
    if (int(seen.size()) >= colours) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the picture holds only " << seen.size() << " colours in 144 samples";
  }

  // `widget` shows in the last picture: see the header comment. `backdrop` is
  // the colour of the plain screen behind it (sampled by the caller, or the
  // picture's top-left pixel when not given).
  ::testing::AssertionResult Shows(const GameObject* widget, std::optional<Color> backdrop = std::nullopt) const {
    if (!widget) return ::testing::AssertionFailure() << "no such widget";
    const std::string name = widget->Name();
    if (!widget->ActiveInHierarchy()) return ::testing::AssertionFailure() << name << " is hidden";
    const RectTransform* rect = widget->GetComponent<RectTransform>();
    if (!rect) return ::testing::AssertionFailure() << name << " has no rectangle";
    UiSystem* ui = engine_.GetSystem<UiSystem>();
    const auto corners = rect->WorldCorners();
    const glm::vec2 lo = ui->UiToScreen(glm::vec2(corners[1])), hi = ui->UiToScreen(glm::vec2(corners[3]));
    const glm::vec2 min = glm::min(lo, hi), max = glm::max(lo, hi);
    const glm::ivec2 size = renderer_.OutputSize();
    const glm::vec2 centre = (min + max) * 0.5f;
    if (centre.x < 0 || centre.y < 0 || centre.x >= size.x || centre.y >= size.y)
      return ::testing::AssertionFailure() << name << " has its centre at " << centre.x << "," << centre.y
                                           << ", off the " << size.x << "x" << size.y << " picture";
    const Color back = backdrop ? *backdrop : renderer_.PixelAt(0, 0);
    int drawn = 0;
    for (float fx : {0.3f, 0.5f, 0.7f})
      for (float fy : {0.3f, 0.5f, 0.7f}) {
        const glm::vec2 p = min + (max - min) * glm::vec2(fx, fy);
        const Color c = renderer_.PixelAt(int(p.x), int(p.y));
        drawn += c.ToHex() != back.ToHex();
      }
    if (drawn < 5)
      return ::testing::AssertionFailure() << name << ": only " << drawn << " of 9 samples inside it differ from the backdrop "
                                           << back.ToHex();
    if (EventSystem* events = engine_.GetSystem<EventSystem>()) {
      if (const Graphic* top = events->Raycast(ui->ScreenToUi(centre))) {
        const GameObject* hit = &top->Object();
        if (!Related(hit, widget))
          return ::testing::AssertionFailure() << name << " is covered at its centre by " << hit->Name();
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  // The screen or popup `o` belongs to: its ancestor just below the canvas.
  static const GameObject* ScreenOf(const GameObject* o) {
    const Transform* t = &o->GetTransform();
    while (t->Parent() && t->Parent()->Parent()) t = t->Parent();
    return &t->Owner();
  }
  // `hit` belongs to the same screen as `widget`: nothing of another screen or
  // popup (or a popup's dimming backdrop) lies over it.
  static bool Related(const GameObject* hit, const GameObject* widget) { return ScreenOf(hit) == ScreenOf(widget); }

  Engine& engine_;
  Renderer& renderer_;
};

}  // namespace yoink::testing
