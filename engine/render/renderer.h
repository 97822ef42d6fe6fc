#pragma once
// Renderer: the engine system that owns the display and draws each frame in its
// Render hook: the main camera's background, the world's drawables (sorted, see
// drawable.h), then the overlays other modules register (the UI canvas), then
// presents.
//
// Two back ends:
//   window    a resizable portrait window, HiDPI aware, with the GPU renderer
//             (software if none); the game's view (9:16) is letterboxed inside
//             whatever size the window has.
//   headless  a software renderer drawing into an image of a fixed size; nothing
//             opens a window. CapturePng writes identical files for identical frames.
//
// Screen coordinates are output pixels (the drawable size on HiDPI screens),
// origin top-left, y down. The canvas covers the letterboxed view with
// CanvasSize() canvas pixels (1080x1920), origin top-left, y down.
//
//   auto& r = engine.AddSystem(Renderer::Create(engine, RendererOptions{}));  // headless 1080x1920
//   int id = r.AddOverlay(100, [](RenderContext& rc) { ... });

#include "engine/core/engine.h"
#include "engine/render/render_context.h"

#include <functional>
#include <memory>
#include <string>

namespace yoink {

class Camera;
class SpriteLibrary;
class FontLibrary;

struct RendererOptions {
  bool headless = true;
  int width = 1080;   // headless image size, or the window's initial size in points
  int height = 1920;
  std::string title = "Yoink";
  bool fullscreen = false;
  bool vsync = true;
  // Headless only: false draws a frame only when a picture is taken (CapturePng
  // draws the scene as it stands then). Scripted runs that take few pictures
  // spend most of their time drawing frames nobody sees otherwise.
  bool drawEveryFrame = true;
  // Window only: a frame that would show the same picture as the one on screen
  // (the same draws, in the same places, in the same colours) is not drawn or
  // presented. The game runs on; an idle screen then costs almost nothing.
  bool skipUnchangedFrames = true;
  glm::vec2 canvasSize{1080, 1920};
  float viewAspect = 9.0f / 16.0f;  // width over height of the game's view
  // Font folders (empty: the system's TrueType folder).
  std::vector<std::string> fontDirs;
};

class Renderer : public EngineSystem {
 public:
  // Throws std::runtime_error when the display cannot be set up (the message
  // says what SDL reported).
  static std::unique_ptr<Renderer> Create(Engine& engine, const RendererOptions& options);
  ~Renderer() override;

  void Render() override;

  bool Headless() const;
  glm::ivec2 OutputSize() const;
  // The letterboxed view in screen pixels.
  Rect ViewRect() const;
  glm::vec2 CanvasSize() const;

  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  // Window coordinates (points, as mouse and touch events give them) to screen pixels.
  glm::vec2 WindowToScreen(glm::vec2 window) const;
  // The main camera of the scene (its viewport set to the view), or null.
  Camera* MainCamera() const;

  SpriteLibrary& Sprites();
  FontLibrary& Fonts();

  // Overlays are drawn after the world, lowest order first (ties: first added
  // first), with the context in canvas space. Returns an id for RemoveOverlay.
  // The callback must stay valid until it is removed or the renderer goes.
  int AddOverlay(int order, std::function<void(RenderContext&)> draw);
  void RemoveOverlay(int id);

  // Writes the last frame drawn to a PNG file. False (and an error in the log) on failure.
  bool CapturePng(const std::string& path);
  // The colour of one pixel of the last frame drawn, headless only (Clear otherwise,
  // or outside the image). For tests and tools that check what the player sees.
  Color PixelAt(int x, int y) const;
  // Number of frames drawn.
  uint64_t FrameCount() const;
  // Window frames left out because they would have shown what was on screen.
  uint64_t SkippedFrames() const;
  // The window lost its picture (uncovered, resized, restored): the next frame
  // is drawn and presented even if nothing in it changed.
  void RequestRedraw();

  // The SDL window id (0 headless), for the input system to match its events.
  uint32_t WindowId() const;

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace yoink
