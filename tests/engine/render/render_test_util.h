/*
 * Builds a complete engine that renders off screen, so a test can place sprites, run a frame and
 * read pixels back. Headless sets up the renderer and the main camera in its constructor; a test
 * then adds sprites or overlays, calls Frame, and only then samples with Pixel or PixelAtWorld.
 * Near compares a sample with the expected colour, and Over works out that colour for a
 * translucent sprite.
 */
#pragma once
// A headless engine with a renderer and a camera, drawing the fixture sprites,
// for tests that check what ends up on screen.

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace yoink::render_test {

inline EngineOptions FixtureOptions(uint64_t seed = 12345) {
  EngineOptions o;
  o.logToStderr = false;
  o.contentDir = YOINK_FIXTURES_DIR "/render";
  o.seed = seed;
  return o;
}

// The colour tests expect inside the view wherever nothing is drawn.
inline const Color kCream = Color::FromBytes(0xFF, 0xF6, 0xE5);

// The engine owns the renderer, the camera and the sprites, so the pointers here and those from
// AddSprite are valid only while this object lives.
struct Headless {
  explicit Headless(int w = 1080, int h = 1920, uint64_t seed = 12345) : engine(FixtureOptions(seed)) {
    RegisterRenderComponents(engine.Components());
    RendererOptions ro;
    ro.width = w;
    ro.height = h;
    renderer = &engine.AddSystem(Renderer::Create(engine, ro));
    GameObject* cam = engine.GetScene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
  }

  SpriteRenderer* AddSprite(const std::string& name, const std::string& path, glm::vec3 pos = {0, 0, 0},
                            Color color = Color::White()) {
    GameObject* o = engine.GetScene().CreateObject(name);
    o->GetTransform().SetPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = renderer->Sprites().Get(path);
    sr->color = color;
    return sr;
  }

  // One fixed step of a 60th of a second. Changes made to the scene show in Pixel only after it.
  void Frame() { engine.Step(1.0f / 60.0f); }
  Color Pixel(int x, int y) const { return renderer->PixelAt(x, y); }
  // The pixel under a world point.
  Color PixelAtWorld(glm::vec2 w) const {
    // Rounding down picks the pixel that contains the point: 540.9 belongs to pixel 540, not 541.
    glm::vec2 s = camera->WorldToScreen({w.x, w.y, 0});
    return Pixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
  }

  Engine engine;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

// Each channel, alpha included, may be off by 2.6 / 255. That forgives two levels of 8-bit
// rounding but not three.
inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 2.6f / 255.0f) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.ToHex() << ", want " << want.ToHex();
}

// `top` blended over an opaque `bottom` with top's alpha.
inline Color Over(const Color& top, const Color& bottom) {
  // With alpha 0.5 and a bottom channel of 0.9, a top channel of 0 gives 0 * 0.5 + 0.9 * 0.5 =
  // 0.45.
  float a = top.a;
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

}  // namespace yoink::render_test
