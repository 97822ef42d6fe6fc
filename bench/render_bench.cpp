// Drawing cost of a headless 1080x1920 frame: 100 sprites, the arm, a hint line
// and a few lines of text, next to bare SDL doing the same copies from
// ready-made textures (the floor any drawing on the software renderer has).

#include "engine/core/engine.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace yoink {
namespace {

// Same order as the files in the bare SDL benchmark; both pick by i % 4, so sprite i shows the
// same picture in each.
const char* const kSprites[] = {"Sprites/Test/post", "Sprites/Test/star", "Sprites/Test/spike", "Sprites/Test/hand"};

// The world position of sprite i of 100: a loose grid over the view, some turned.
glm::vec3 Spot(int i) {
  // For i = 37, column 7 and row 3 give (2.54, -3.35).
  return {-4.6f + static_cast<float>(i % 10) * 1.02f, -8.6f + static_cast<float>(i / 10) * 1.75f, 0};
}

void BM_RenderFrame100Sprites(benchmark::State& state) {
  EngineOptions o;
  o.logToStderr = false;
  Engine engine(o);
  RegisterRenderComponents(engine.Components());
  Renderer& r = engine.AddSystem(Renderer::Create(engine, RendererOptions{}));
  Scene& scene = engine.GetScene();
  scene.CreateObject("Main Camera")->AddComponent<Camera>();
  for (int i = 0; i < 100; ++i) {
    GameObject* obj = scene.CreateObject("S");
    obj->GetTransform().SetPosition(Spot(i));
    // Turns every copy of the second sprite, 25 in all, by 7 degrees per index: 35 degrees for i =
    // 5.
    if (i % 4 == 1) obj->GetTransform().SetEulerAngles({0, 0, static_cast<float>(i * 7)});
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = r.Sprites().Get(kSprites[i % 4]);
    // Three orders against four sprites repeat only after 12, so the copies of one picture are
    // spread over all three orders.
    sr->orderInLayer = i % 3;
  }
  ArmMeshRenderer* arm = scene.CreateObject("Arm")->AddComponent<ArmMeshRenderer>();
  arm->SetPoints({{0.5f, -9, 0}, {0.2f, -3, 0}, {-2, 1, 0}, {-2.6f, 1.5f, 0}, {-3, 4, 0}});
  LineRenderer* hint = scene.CreateObject("Hint")->AddComponent<LineRenderer>();
  // Starts at (-3, 4), where the arm's last point lies.
  hint->SetPositions({{-3, 4, 0}, {0, 5, 0}, {3, 6, 0}});
  hint->SetColors(Color{0.3f, 0.6f, 0.9f, 0.6f}, Color{0.3f, 0.6f, 0.9f, 0.2f});
  // The callback captures nothing, so it holds no reference to this function's locals.
  r.AddOverlay(0, [](RenderContext& rc) {
    TextStyle title;
    title.font.size = 120;
    title.font.weight = FontWeight::Bold;
    title.align = TextAlign::Center;
    rc.DrawText("Yoink!", title, {0, 80, 1080, 160}, Color::FromBytes(0x3D, 0x2B, 0x4F));
    TextStyle body;
    body.font.family = "Quicksand";
    body.font.size = 48;
    body.align = TextAlign::Center;
    rc.DrawText("Level <b>12</b>\nGrab the star, <color=#E5484D>mind the spikes</color>", body, {60, 1700, 960, 160},
                Color::FromBytes(0x3D, 0x2B, 0x4F));
  });
  engine.Step(1.0f / 60.0f);  // rasterise once; frames after reuse the textures
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    // Reads the middle pixel inside the timed loop, so the cost of the read counts towards the
    // frame.
    benchmark::DoNotOptimize(r.PixelAt(540, 960));
  }
  state.SetLabel("1080x1920 software, 100 sprites + arm + line + 3 text lines");
}
BENCHMARK(BM_RenderFrame100Sprites)->Unit(benchmark::kMillisecond);

// The same 100 sprite copies straight through SDL, textures made beforehand.
void BM_RenderBareSdl100Copies(benchmark::State& state) {
  // The software renderer draws into this surface without owning it, so the surface must outlive
  // the renderer.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  std::vector<SDL_Texture*> textures;
  const char* files[] = {"post", "star", "spike", "hand"};
  for (const char* f : files) {
    std::string path = std::string(YOINK_FIXTURES_DIR) + "/../../content/Sprites/Test/" + f + ".svg";
    SDL_Surface* s = IMG_Load(path.c_str());
    // A failed load still takes its slot as null, which keeps the index in step with i % 4; the
    // draw loop skips that slot.
    textures.push_back(s ? SDL_CreateTextureFromSurface(sdl, s) : nullptr);
    // The texture has its own copy of the pixels, so the surface can go at once.
    if (s) SDL_FreeSurface(s);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 255, 246, 229, 255);
    SDL_RenderClear(sdl);
    for (int i = 0; i < 100; ++i) {
      SDL_Texture* t = textures[static_cast<size_t>(i % 4)];
      if (!t) continue;
      int w = 0, h = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      glm::vec3 p = Spot(i);
      // World to pixels at 100 per unit, with the origin mid-screen and y flipped, then back by
      // half the size because SDL places the top left corner. Spot 0 at (-4.6, -8.6) is centred on
      // pixel (80, 1820).
      SDL_FRect dst{540 + p.x * 100 - static_cast<float>(w) / 2, 960 - p.y * 100 - static_cast<float>(h) / 2,
                    static_cast<float>(w), static_cast<float>(h)};
      // SDL turns clockwise for positive angles, so the angle is negated to turn
      // counter-clockwise; the null centre means turning about the middle of dst.
      if (i % 4 == 1)
        SDL_RenderCopyExF(sdl, t, nullptr, &dst, -i * 7.0, nullptr, SDL_FLIP_NONE);
      else
        SDL_RenderCopyF(sdl, t, nullptr, &dst);
    }
    // SDL may queue draw calls; flushing makes the copies reach the surface within the iteration
    // being timed.
    SDL_RenderFlush(sdl);
    benchmark::DoNotOptimize(target->pixels);
  }
  // Textures go before the renderer, since destroying a renderer also frees its textures and these
  // pointers would then dangle.
  for (SDL_Texture* t : textures)
    if (t) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_RenderBareSdl100Copies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yoink
