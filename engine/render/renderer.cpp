#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/font_library.h"
#include "engine/render/pixels.h"
#include "engine/render/render_caches.h"
#include "engine/render/stroke_raster.h"
#include "engine/render/sprite_library.h"
#include "engine/render/world_clip.h"
#include "engine/resources/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace yoink {

namespace {

constexpr float kDefaultOrthoSize = 9.6f;

using pixels::Byte;

struct Overlay {
  int id;
  int order;
  std::function<void(RenderContext&)> draw;
};

// A fingerprint (64-bit FNV-1a) of everything a frame draws, in order: two
// frames with the same fingerprint show the same picture.
class FrameFingerprint {
 public:
  void Reset() { h_ = 14695981039346656037ull; }
  uint64_t Value() const { return h_; }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  void Text(std::string_view t) {
    Value(t.size());
    Bytes(t.data(), t.size());
  }
  // Plain values only (numbers, pointers, and structs of floats without padding).
  template <class... T>
  void Values(const T&... v) {
    (Value(v), ...);
  }

 private:
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

// The caches (RenderCaches) are a base so the drawing code reads them by name.
struct Renderer::Impl final : RenderContext, RenderCaches {
  Engine& engine;
  RendererOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* target = nullptr;  // headless image
  bool videoStarted = false;
  SpriteLibrary sprites;
  FontLibrary fonts;

  glm::ivec2 output{0};
  Rect view;
  uint64_t frame = 0;

  // Mapping of the current space to output pixels: pixel = offset + scale * p.
  DrawSpace space = DrawSpace::Canvas;
  glm::vec2 scale{1};
  glm::vec2 offset{0};
  glm::vec3 cameraPos{0};
  float orthoSize = kDefaultOrthoSize;
  std::vector<SDL_Rect> clips;

  std::string layoutKey, textKey;  // lookup keys, kept so lookups do not allocate
  std::vector<const SpriteSource*> reportedRasterErrors;

  SDL_Texture* scratch = nullptr;  // stroke pixels, uploaded per stroke
  glm::ivec2 scratchSize{0};
  StrokeRaster strokeRaster;  // the coverage of the stroke being drawn
  std::vector<glm::vec2> polyPoints;
  std::vector<float> polyRadius;
  std::vector<Color> polyColor;
  std::vector<SDL_Vertex> meshVertices;
  std::vector<uint32_t> strokePixels;

  std::vector<Overlay> overlays;
  int nextOverlayId = 1;
  std::vector<Drawable*> drawList;

  // A window redraws only when the picture would change: each frame is first
  // walked without drawing (probing), and drawn and presented only when its
  // fingerprint differs from the one on screen, or the screen lost its picture.
  bool probing = false;
  FrameFingerprint fingerprint;
  std::optional<uint64_t> shown;  // the fingerprint of the picture on screen
  uint64_t skippedFrames = 0;

  Impl(Engine& e, const RendererOptions& o)
      : engine(e),
        options(o),
        sprites(e.GetLog(), e.GetResources().ContentDir()),
        fonts(e.GetLog(), o.fontDirs.empty() ? std::vector<std::string>{"/usr/share/fonts/truetype"} : o.fontDirs) {}

  ~Impl() override {
    ReleaseTextures();  // before the SDL renderer they belong to
    if (scratch) SDL_DestroyTexture(scratch);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Open() {
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384)
      throw std::runtime_error("renderer: output size " + std::to_string(options.width) + "x" +
                               std::to_string(options.height) + " is not usable");
    if (options.canvasSize.x <= 0 || options.canvasSize.y <= 0 || !(options.viewAspect > 0))
      throw std::runtime_error("renderer: canvas size and view aspect must be positive");
    if (options.headless) {
      target = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!target) throw std::runtime_error(std::string("renderer: no image for headless drawing: ") + SDL_GetError());
      sdl = SDL_CreateSoftwareRenderer(target);
      if (!sdl) throw std::runtime_error(std::string("renderer: no software renderer: ") + SDL_GetError());
    } else {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("renderer: video did not start: ") + SDL_GetError());
      videoStarted = true;
      Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
      if (!window) throw std::runtime_error(std::string("renderer: no window: ") + SDL_GetError());
      SDL_SetWindowMinimumSize(window, 90, 160);
      Uint32 rflags = SDL_RENDERER_ACCELERATED;
      if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
      sdl = SDL_CreateRenderer(window, -1, rflags);
      // OpenGL drawn on the CPU (no GPU driver, a virtual display) costs about
      // three times what SDL's own software renderer does for the same frames.
      if (sdl && OpenGlOnCpu()) {
        engine.GetLog().Info("renderer: OpenGL runs on the CPU here; drawing with the software renderer instead");
        SDL_DestroyRenderer(sdl);
        sdl = nullptr;
      }
      if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      if (!sdl) throw std::runtime_error(std::string("renderer: no renderer for the window: ") + SDL_GetError());
    }
    UpdateOutput();
  }

  // True when the renderer just made draws through OpenGL and that OpenGL is a
  // CPU rasteriser (Mesa's llvmpipe, softpipe or swrast).
  bool OpenGlOnCpu() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") == std::string_view::npos)
      return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string_view::npos || n.find("softpipe") != std::string_view::npos ||
           n.find("swrast") != std::string_view::npos;
  }

  void UpdateOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    output = {w, h};
    float aspect = options.viewAspect;
    float vw = static_cast<float>(w), vh = static_cast<float>(h);
    if (vw / std::max(vh, 1.0f) > aspect) {
      vw = std::round(vh * aspect);
    } else {
      vh = std::round(vw / aspect);
    }
    view = {std::floor((static_cast<float>(w) - vw) * 0.5f), std::floor((static_cast<float>(h) - vh) * 0.5f), vw, vh};
  }

  // ---- spaces

  void SetSpace(DrawSpace s) override {
    space = s;
    if (s == DrawSpace::Canvas) {
      scale = {view.w / options.canvasSize.x, view.h / options.canvasSize.y};
      offset = {view.x, view.y};
    } else {
      float ppu = view.h / (2 * orthoSize);
      scale = {ppu, -ppu};
      offset = {view.x + view.w * 0.5f - cameraPos.x * ppu, view.y + view.h * 0.5f + cameraPos.y * ppu};
    }
    if (probing) fingerprint.Values('s', scale, offset);
  }
  DrawSpace Space() const override { return space; }
  float PixelsPerUnit() const override { return std::abs(scale.y); }
  glm::vec2 CanvasSize() const override { return options.canvasSize; }
  glm::vec2 ToPixel(glm::vec2 p) const { return offset + scale * p; }

  // ---- textures

  SDL_Texture* Raster(const Sprite& sprite, int w, int h) {
    RasterEntry* e = RasterEntryFor(sprite, w, h);
    return e ? e->texture : nullptr;
  }

  RasterEntry* RasterEntryFor(const Sprite& sprite, int w, int h) {
    const SpriteSource* src = sprite.Source();
    RasterKey key{src, w, h};
    if (auto it = rasters.find(key); it != rasters.end()) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    SDL_Surface* surf = nullptr;
    if (!src->svg.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(src->svg.data(), static_cast<int>(src->svg.size()));
      if (rw) surf = IMG_LoadSizedSVG_RW(rw, w, h);
      if (rw) SDL_RWclose(rw);
    }
    if (!surf) {
      if (std::find(reportedRasterErrors.begin(), reportedRasterErrors.end(), src) == reportedRasterErrors.end()) {
        reportedRasterErrors.push_back(src);
        engine.GetLog().Error("sprite \"{}\" ({}) could not be drawn: {}", src->path, src->file, IMG_GetError());
      }
      if (!src->placeholder) return RasterEntryFor(SpriteLibrary::Placeholder(), w, h);
      return nullptr;
    }
    RasterEntry e;
    e.w = surf->w;
    e.h = surf->h;
    if (target) e.premultiplied = Premultiply(surf);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, surf);
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    e.keep = sprite.SharedSource();
    e.texture = tex;
    e.lastFrame = frame;
    RasterEntry& in = rasters.emplace(key, std::move(e)).first->second;
    if (!in.premultiplied.empty()) in.spans.Build(in.premultiplied.data() + in.w + 3, in.w + 2, in.w, in.h);
    return &in;
  }

  // The surface's pixels as premultiplied ARGB inside a clear border of one texel.
  static std::vector<uint32_t> Premultiply(SDL_Surface* surf) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    std::vector<uint32_t> out =
        pixels::PremultiplyWithBorder(static_cast<const uint32_t*>(argb->pixels), argb->pitch / 4, argb->w, argb->h);
    SDL_FreeSurface(argb);
    return out;
  }

  static void Modulate(SDL_Texture* tex, const Color& c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
  }

  // ---- sprites

  void DrawSprite(const Sprite& sprite, const glm::mat4& model, Color tint, bool flipX, bool flipY) override {
    if (!sprite || tint.a <= 0) return;
    if (probing) return fingerprint.Values('m', sprite.Source(), sprite.PixelSize(), model, tint, flipX, flipY);
    glm::vec2 size = sprite.WorldSize();
    glm::vec2 pivot = sprite.Pivot();
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    // Image (u right, v down) to sprite-local units, flips mirroring about the pivot.
    auto local = [&](float u, float v) {
      glm::vec2 l{x0 + u * size.x, y0 + (1 - v) * size.y};
      if (flipX) l.x = -l.x;
      if (flipY) l.y = -l.y;
      glm::vec4 w = model * glm::vec4(l, 0, 1);
      return ToPixel({w.x, w.y});
    };
    glm::vec2 o = local(0, 0);
    glm::vec2 a = local(1, 0) - o;
    glm::vec2 b = local(0, 1) - o;
    DrawSpriteAxes(sprite, o, a, b, tint);
  }

  void DrawSprite(const Sprite& sprite, const Rect& dest, Color tint, bool flipX, bool flipY) override {
    if (!sprite || tint.a <= 0) return;
    if (probing) return fingerprint.Values('r', sprite.Source(), sprite.PixelSize(), dest, tint, flipX, flipY);
    glm::vec2 p0 = ToPixel({dest.x, dest.y});
    glm::vec2 p1 = ToPixel({dest.x + dest.w, dest.y + dest.h});
    // The rect's top in pixels is its smaller y on screen, whichever way the space runs.
    glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
    glm::vec2 o = lo, a{hi.x - lo.x, 0}, b{0, hi.y - lo.y};
    if (flipX) {
      o.x += a.x;
      a.x = -a.x;
    }
    if (flipY) {
      o.y += b.y;
      b.y = -b.y;
    }
    DrawSpriteAxes(sprite, o, a, b, tint);
  }

  // Draws the picture with its top-left corner at pixel `o`, its top edge along
  // `a` and its left edge along `b`.
  void DrawSpriteAxes(const Sprite& sprite, glm::vec2 o, glm::vec2 a, glm::vec2 b, Color tint) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 0.25f || lb < 0.25f || !std::isfinite(la) || !std::isfinite(lb)) return;
    if (!Visible(o, a, b)) return;
    const int tw = Bucket(la), th = Bucket(lb);
    RasterEntry* entry = RasterEntryFor(sprite, tw, th);
    if (!entry) return;
    SDL_Texture* tex = entry->texture;
    // A size within rounding of the texture's is drawn at exactly its size, so the
    // software renderer copies 1:1 instead of resampling.
    if (std::abs(la - static_cast<float>(tw)) < 0.05f) la = static_cast<float>(tw);
    if (std::abs(lb - static_cast<float>(th)) < 0.05f) lb = static_cast<float>(th);
    const bool upright = std::abs(a.y) < 1e-3f && std::abs(b.x) < 1e-3f && a.x > 0 && b.y > 0;
    if (target && !entry->premultiplied.empty()) {
      // Headless, pictures are copied here rather than by SDL, whose software
      // renderer turns a picture by making and smoothing new ones every call.
      // The corner snaps to a whole pixel, as SDL's 1:1 copies do.
      const glm::ivec2 at{static_cast<int>(std::round(o.x)), static_cast<int>(std::round(o.y))};
      // (The raster can come out smaller than asked when the picture's shape differs.)
      if (upright && la == static_cast<float>(entry->w) && lb == static_cast<float>(entry->h)) {
        SDL_RenderFlush(sdl);  // what SDL has queued goes under this
        pixels::Blit(entry->spans, at, pixels::Tint::Of(tint), Image());
        return;
      }
      DrawTurned(*entry, RasterKey{sprite.Source(), tw, th}, at, a, b, tint);
      return;
    }
    Modulate(tex, tint);
    bool orthogonal = std::abs(glm::dot(a, b)) <= 1e-3f * la * lb;
    if (!orthogonal) {
      SDL_Vertex v[4];
      glm::vec2 corners[4] = {o, o + a, o + a + b, o + b};
      float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      SDL_Color c{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
      for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i][0], uv[i][1]}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
      return;
    }
    int flip = SDL_FLIP_NONE;
    if (a.x * b.y - a.y * b.x < 0) {
      o += b;
      b = -b;
      flip = SDL_FLIP_VERTICAL;
    }
    double angle = std::atan2(a.y, a.x) * 180.0 / glm::pi<double>();
    if (flip == SDL_FLIP_NONE && std::abs(angle) < 0.01) {
      SDL_FRect dst{std::round(o.x), std::round(o.y), la, lb};
      SDL_RenderCopyF(sdl, tex, nullptr, &dst);
      return;
    }
    glm::vec2 c = o + (a + b) * 0.5f;
    SDL_FRect dst{c.x - la * 0.5f, c.y - lb * 0.5f, la, lb};
    SDL_RenderCopyExF(sdl, tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }

  // Headless: draws a sprite turned, mirrored or resized with its corner at `at`.
  // A turn drawn on two frames is kept: from then on it is copied like an upright
  // sprite. One that changes every frame (spinning) is sampled straight into the
  // image. Both ways give the same pixels.
  void DrawTurned(const RasterEntry& e, const RasterKey& raster, glm::ivec2 at, glm::vec2 a, glm::vec2 b, Color tint) {
    auto q = [](float v) { return static_cast<int32_t>(std::lround(std::clamp(v, -1e6f, 1e6f) * 256.0f)); };
    TurnKey key{raster, q(a.x), q(a.y), q(b.x), q(b.y)};
    a = glm::vec2(static_cast<float>(key.ax), static_cast<float>(key.ay)) / 256.0f;
    b = glm::vec2(static_cast<float>(key.bx), static_cast<float>(key.by)) / 256.0f;
    auto [it, added] = turned.try_emplace(key);
    TurnedEntry& t = it->second;
    if (added) {
      t.keep = e.keep;
      t.firstFrame = frame;
    }
    t.lastFrame = frame;
    if (t.pixels.empty() && t.firstFrame != frame) {
      glm::vec2 lo = glm::min(glm::min(glm::vec2(0), a), glm::min(b, a + b)) - glm::vec2(1);
      glm::vec2 hi = glm::max(glm::max(glm::vec2(0), a), glm::max(b, a + b)) + glm::vec2(1);
      t.origin = {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y))};
      const int w = static_cast<int>(std::ceil(hi.x)) - t.origin.x, h = static_cast<int>(std::ceil(hi.y)) - t.origin.y;
      t.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
      pixels::SampleQuad(Bordered(e), glm::vec2(0), a, b, pixels::Tint::Of(Color::White()),
                         pixels::PixelTarget{t.pixels.data(), w, pixels::PixelRect{t.origin.x, t.origin.y, w, h}, t.origin});
      t.spans.Build(t.pixels.data(), w, w, h);
    }
    SDL_RenderFlush(sdl);  // what SDL has queued goes under this
    if (!t.pixels.empty()) {
      pixels::Blit(t.spans, at + t.origin, pixels::Tint::Of(tint), Image());
      return;
    }
    pixels::SampleQuad(Bordered(e), glm::vec2(at), a, b, pixels::Tint::Of(tint), Image());
  }

  static pixels::BorderedImage Bordered(const RasterEntry& e) { return {e.premultiplied.data(), e.w, e.h}; }

  // Headless: the image as the pixel functions draw on it, within the current clip.
  pixels::PixelTarget Image() const {
    const SDL_Rect c = CurrentClip();
    return {static_cast<uint32_t*>(target->pixels), target->pitch / 4, pixels::PixelRect{c.x, c.y, c.w, c.h}, glm::ivec2(0)};
  }

  // False when the parallelogram lies wholly outside the current clip.
  bool Visible(glm::vec2 o, glm::vec2 a, glm::vec2 b) const {
    glm::vec2 lo = glm::min(glm::min(o, o + a), glm::min(o + b, o + a + b));
    glm::vec2 hi = glm::max(glm::max(o, o + a), glm::max(o + b, o + a + b));
    SDL_Rect c = CurrentClip();
    return hi.x >= static_cast<float>(c.x) && hi.y >= static_cast<float>(c.y) &&
           lo.x <= static_cast<float>(c.x + c.w) && lo.y <= static_cast<float>(c.y + c.h);
  }

  // ---- shapes

  void FillRect(const Rect& rect, Color color) override {
    if (color.a <= 0) return;
    if (probing) return fingerprint.Values('f', rect, color);
    glm::vec2 p0 = ToPixel({rect.x, rect.y}), p1 = ToPixel({rect.x + rect.w, rect.y + rect.h});
    glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
    if (target) {
      // Straight into the image: the software renderer's own blended fill was
      // most of a frame full of panels and backdrops.
      pixels::Fill(Image(), lo, hi, color);
      return;
    }
    SDL_FRect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(sdl, &r);
  }

  void DrawTriangles(std::span<const DrawVertex> vertices, std::span<const int> indices, const Sprite* texture) override {
    if (vertices.empty()) return;
    for (int i : indices)
      if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return;  // a bad mesh draws nothing
    if (probing) {
      fingerprint.Values('t', texture && *texture ? texture->Source() : nullptr, vertices.size(), indices.size());
      for (const DrawVertex& v : vertices) fingerprint.Values(v.position, v.color, v.uv);
      fingerprint.Bytes(indices.data(), indices.size_bytes());
      return;
    }
    std::vector<SDL_Vertex>& v = meshVertices;
    v.resize(vertices.size());
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (size_t i = 0; i < vertices.size(); ++i) {
      glm::vec2 p = ToPixel(vertices[i].position);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      const Color& c = vertices[i].color;
      v[i] = SDL_Vertex{{p.x, p.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {vertices[i].uv.x, vertices[i].uv.y}};
    }
    SDL_Texture* tex = nullptr;
    if (texture && *texture) {
      glm::vec2 px = texture->WorldSize() * PixelsPerUnit();
      if (space == DrawSpace::Canvas) px = texture->PixelSize() * std::abs(scale.y);
      tex = Raster(*texture, Bucket(std::max(px.x, 1.0f)), Bucket(std::max(px.y, 1.0f)));
      if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
      }
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, tex, v.data(), static_cast<int>(v.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
  }

  void DrawPolyline(std::span<const glm::vec2> points, std::span<const float> widths,
                    std::span<const Color> colors) override {
    if (points.empty() || widths.empty() || colors.empty()) return;
    if (probing) {
      fingerprint.Values('p', points.size(), widths.size(), colors.size());
      fingerprint.Bytes(points.data(), points.size_bytes());
      fingerprint.Bytes(widths.data(), widths.size_bytes());
      for (const Color& c : colors) fingerprint.Values(c);
      return;
    }
    bool perPointWidth = widths.size() == points.size() && points.size() > 1;
    bool perPointColor = colors.size() == points.size() && points.size() > 1;
    std::vector<glm::vec2>& px = polyPoints;
    std::vector<float>& radius = polyRadius;
    std::vector<Color>& col = polyColor;
    px.resize(points.size());
    radius.resize(points.size());
    col.resize(points.size());
    float ppu = PixelsPerUnit();
    for (size_t i = 0; i < points.size(); ++i) {
      px[i] = ToPixel(points[i]);
      radius[i] = std::max(0.0f, (perPointWidth ? widths[i] : widths[0]) * ppu * 0.5f);
      col[i] = perPointColor ? colors[i] : colors[0];
      if (!std::isfinite(px[i].x) || !std::isfinite(px[i].y) || !std::isfinite(radius[i])) return;
    }
    Stroke(px, radius, col);
  }

  void FillCircle(glm::vec2 center, float r, Color color) override {
    float w = 2 * r;
    DrawPolyline(std::span<const glm::vec2>(&center, 1), std::span<const float>(&w, 1), std::span<const Color>(&color, 1));
  }

  // Rasterises the union of round-capped segments into the scratch texture and
  // blends it once: each pixel takes the strongest coverage of any segment, so
  // overlaps are not blended twice. Coverage is antialiased over one pixel.
  void Stroke(const std::vector<glm::vec2>& p, const std::vector<float>& r, const std::vector<Color>& c) {
    const SDL_Rect clip = CurrentClip();
    StrokeRaster& st = strokeRaster;
    if (!st.Rasterise(p, r, c, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h)) return;
    const int x0 = st.x0, y0 = st.y0, bw = st.w, bh = st.h;
    const size_t n = static_cast<size_t>(bw) * static_cast<size_t>(bh);
    if (target) {
      // Headless: blended straight into the image, only where there is ink.
      SDL_RenderFlush(sdl);
      st.Blend(Image());
      return;
    }
    strokePixels.resize(n);
    for (size_t k = 0; k < n; ++k) {
      uint8_t a8 = Byte(st.alpha[k]);
      strokePixels[k] = a8 ? (static_cast<uint32_t>(a8) << 24) | st.color[k] : 0u;
    }
    if (!EnsureScratch()) return;
    // Blend in bands of rows, each only as wide as its inked pixels: a long
    // diagonal arm covers a small part of its bounding box.
    constexpr int kBand = 32;
    for (int by = 0; by < bh; by += kBand) {
      int rows = std::min(kBand, bh - by);
      int left = bw, right = -1;
      for (int y = by; y < by + rows; ++y) {
        const uint32_t* row = strokePixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bw);
        int a = 0;
        while (a < left && row[a] == 0) ++a;
        left = std::min(left, a);
        int b = bw - 1;
        while (b > right && row[b] == 0) --b;
        right = std::max(right, b);
      }
      if (right < left) continue;
      SDL_Rect rect{x0 + left, y0 + by, right - left + 1, rows};
      const uint32_t* first = strokePixels.data() + static_cast<size_t>(by) * static_cast<size_t>(bw) + static_cast<size_t>(left);
      SDL_UpdateTexture(scratch, &rect, first, bw * 4);
      SDL_RenderCopy(sdl, scratch, &rect, &rect);
    }
  }

  bool EnsureScratch() {
    if (scratch && scratchSize == output) return true;
    if (scratch) SDL_DestroyTexture(scratch);
    scratch = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, output.x, output.y);
    scratchSize = output;
    if (!scratch) {
      engine.GetLog().Error("renderer: no texture for strokes: {}", SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(scratch, SDL_ScaleModeNearest);
    return true;
  }

  // ---- text

  TextLayout Layout(std::string_view text, const TextStyle& style, glm::vec2 boxSize) override {
    return CachedLayout(text, style, boxSize);
  }

  // Text laid out before in the same style and box is not measured again: labels
  // that do not change cost a lookup a frame.
  const TextLayout& CachedLayout(std::string_view text, const TextStyle& style, glm::vec2 boxSize) {
    const float ppu = PixelsPerUnit();
    layoutKey.clear();
    auto put = [&](const void* p, size_t n) { layoutKey.append(static_cast<const char*>(p), n); };
    const int nums[] = {static_cast<int>(style.font.weight), static_cast<int>(style.align),
                        static_cast<int>(style.valign), style.wrap ? 1 : 0, style.richText ? 1 : 0};
    const float reals[] = {style.font.size, style.lineSpacing, boxSize.x, boxSize.y, ppu};
    put(nums, sizeof nums);
    put(reals, sizeof reals);
    layoutKey += style.font.family;
    layoutKey += '\x1f';
    layoutKey += text;
    if (auto it = layouts.find(layoutKey); it != layouts.end()) {
      it->second.lastFrame = frame;
      return it->second.layout;
    }
    LayoutEntry e{LayoutText(text, style, boxSize, fonts, ppu), frame};
    return layouts.emplace(layoutKey, std::move(e)).first->second.layout;
  }

  void DrawText(std::string_view text, const TextStyle& style, const Rect& box, Color color) override {
    if (color.a <= 0 || text.empty()) return;
    const TextLayout& layout = CachedLayout(text, style, {box.w, box.h});
    DrawText(layout, {box.x, box.y}, color);
  }

  void DrawText(const TextLayout& layout, glm::vec2 topLeft, Color color) override {
    if (probing) {
      // What the layout made of the text and its style is what shows.
      fingerprint.Values('x', topLeft, color, layout.runs.size());
      for (const PlacedRun& run : layout.runs) {
        fingerprint.Text(run.text);
        fingerprint.Text(run.font.family);
        fingerprint.Values(run.font.weight, run.font.size, run.position, run.color.has_value(), run.color.value_or(Color()));
      }
      return;
    }
    glm::vec2 origin = ToPixel(topLeft);
    glm::vec2 k = glm::abs(scale);
    for (const PlacedRun& run : layout.runs) {
      Color c = run.color ? run.color->WithAlpha(run.color->a * color.a) : color;
      if (c.a <= 0) continue;
      int fontPx = static_cast<int>(std::lround(run.font.size * k.y));
      if (fontPx < 1) continue;
      TTF_Font* font = fonts.Get(run.font, fontPx);
      if (!font) continue;
      TextEntry* t = TextTexture(font, run.text, c);
      if (!t) continue;
      SDL_SetTextureAlphaMod(t->texture, Byte(c.a));
      // Whole pixels, as for upright sprites: a run placed between pixels is
      // sampled texel by texel by a window's renderer, which doubles some columns
      // of the glyphs and drops others (a thin stem then shows only its light
      // edge); the headless renderer truncates instead.
      SDL_FRect dst{std::round(origin.x + run.position.x * k.x), std::round(origin.y + run.position.y * k.y),
                    static_cast<float>(t->w), static_cast<float>(t->h)};
      SDL_RenderCopyF(sdl, t->texture, nullptr, &dst);
    }
  }

  // The run drawn in its colour (alpha aside, which is applied when copying): a
  // copy that needs no colour modulation is the software renderer's fast blend.
  TextEntry* TextTexture(TTF_Font* font, const std::string& text, Color color) {
    const SDL_Color rgb{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    std::string& key = textKey;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{:x}/{:02x}{:02x}{:02x}\x1f{}", reinterpret_cast<uintptr_t>(font), rgb.r,
                   rgb.g, rgb.b, text);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), rgb);
    if (!s) return nullptr;
    TextEntry e;
    e.texture = SDL_CreateTextureFromSurface(sdl, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.lastFrame = frame;
    return &texts.emplace(key, e).first->second;
  }

  // ---- clipping

  SDL_Rect ViewClip() const {
    return SDL_Rect{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w), static_cast<int>(view.h)};
  }
  SDL_Rect CurrentClip() const { return clips.empty() ? ViewClip() : clips.back(); }

  void PushClip(const Rect& rect) override {
    glm::vec2 p0 = ToPixel({rect.x, rect.y}), p1 = ToPixel({rect.x + rect.w, rect.y + rect.h});
    glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
    SDL_Rect r{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)), 0, 0};
    r.w = static_cast<int>(std::ceil(hi.x)) - r.x;
    r.h = static_cast<int>(std::ceil(hi.y)) - r.y;
    SDL_Rect outer = CurrentClip(), inter{0, 0, 0, 0};
    if (!SDL_IntersectRect(&outer, &r, &inter)) inter = SDL_Rect{outer.x, outer.y, 0, 0};
    clips.push_back(inter);
    if (probing) fingerprint.Values('c', inter);
    ApplyClip();
  }

  void PopClip() override {
    if (clips.empty()) return;
    clips.pop_back();
    if (probing) fingerprint.Values('o');
    ApplyClip();
  }

  void ApplyClip() {
    SDL_Rect c = CurrentClip();
    if (c.w <= 0 || c.h <= 0) c = SDL_Rect{c.x, c.y, 0, 0};
    // An empty clip rect would mean "no clipping" to SDL; clip to a pixel off screen instead.
    if (c.w == 0 || c.h == 0) c = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl, &c);
  }

  // ---- the frame

  void DrawFrame() {
    UpdateOutput();
    Scene& scene = engine.GetScene();
    Camera* cam = Camera::Main(scene);
    if (cam) cam->SetViewport(view);
    cameraPos = cam ? cam->GetTransform().Position() : glm::vec3(0);
    orthoSize = cam && cam->orthographicSize > 0 ? cam->orthographicSize : kDefaultOrthoSize;

    Color bg = cam ? cam->backgroundColor : Color::FromBytes(0xFF, 0xF6, 0xE5);
    SDL_Rect vr = ViewClip();
    if (probing) {
      fingerprint.Reset();
      fingerprint.Values(output, view, bg);
    } else {
      SDL_RenderSetClipRect(sdl, nullptr);
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
      if (!target || vr.x > 0 || vr.y > 0 || vr.w < output.x || vr.h < output.y) {  // letterbox bars
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
      }
      SDL_SetRenderDrawColor(sdl, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
      SDL_RenderFillRect(sdl, &vr);
    }

    clips.clear();
    ApplyClip();
    drawList.clear();
    scene.ForEachObject([&](GameObject& o) {
      for (const auto& c : o.Components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsActiveAndEnabled()) drawList.push_back(d);
    });
    std::sort(drawList.begin(), drawList.end(), [](const Drawable* a, const Drawable* b) {
      if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
      if (a->orderInLayer != b->orderInLayer) return a->orderInLayer < b->orderInLayer;
      return a->Serial() < b->Serial();
    });
    const bool clipping = WorldClip::AnyEnabled();
    for (Drawable* d : drawList) {
      SetSpace(DrawSpace::World);
      const WorldClip* clip = clipping ? WorldClip::Above(d->Object()) : nullptr;
      if (clip) PushClip(Rect{clip->min.x, clip->min.y, clip->max.x - clip->min.x, clip->max.y - clip->min.y});
      try {
        d->Draw(*this);
      } catch (const std::exception& e) {
        engine.GetLog().Error("{} on {}: drawing failed: {}", d->Type().name, d->Object().Name(), e.what());
      }
      if (clip) PopClip();
      ResetClips(d->Type().name);
    }
    // Overlays may add or remove overlays while drawing: walk a copy.
    std::vector<Overlay> current = overlays;
    for (const Overlay& ov : current) {
      SetSpace(DrawSpace::Canvas);
      try {
        ov.draw(*this);
      } catch (const std::exception& e) {
        engine.GetLog().Error("overlay {}: drawing failed: {}", ov.order, e.what());
      }
      ResetClips("an overlay");
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    if (!probing) SDL_RenderFlush(sdl);
  }

  // True when this frame would show what the screen shows already. Draws nothing.
  bool SameAsShown() {
    probing = true;
    try {
      DrawFrame();
    } catch (...) {
      probing = false;
      throw;
    }
    probing = false;
    const uint64_t now = fingerprint.Value();
    if (shown == now) return true;
    shown = now;
    return false;
  }

  void ResetClips(const std::string& who) {
    if (clips.empty()) return;
    engine.GetLog().Warning("{} left {} clip(s) pushed; they were popped", who, clips.size());
    clips.clear();
    ApplyClip();
  }

  void EndFrame() {
    ++frame;
    Age(frame);
  }
};

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, const RendererOptions& options) {
  auto impl = std::make_unique<Impl>(engine, options);
  impl->Open();
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::Render() {
  if (impl_->target && !impl_->options.drawEveryFrame) {
    // Keep what input and the game read from a frame (the view, the camera's
    // viewport) current without drawing.
    impl_->UpdateOutput();
    if (Camera* cam = Camera::Main(impl_->engine.GetScene())) cam->SetViewport(impl_->view);
    impl_->EndFrame();
    return;
  }
  // A window frame that would draw what is on screen already is neither drawn
  // nor presented, and does not count as a frame (cached pictures age by frames drawn).
  if (impl_->window && impl_->options.skipUnchangedFrames && impl_->SameAsShown()) {
    ++impl_->skippedFrames;
    return;
  }
  impl_->DrawFrame();
  if (impl_->window) SDL_RenderPresent(impl_->sdl);
  impl_->EndFrame();
}

void Renderer::RequestRedraw() { impl_->shown.reset(); }
uint64_t Renderer::SkippedFrames() const { return impl_->skippedFrames; }

bool Renderer::Headless() const { return impl_->target != nullptr; }
glm::ivec2 Renderer::OutputSize() const { return impl_->output; }
Rect Renderer::ViewRect() const { return impl_->view; }
glm::vec2 Renderer::CanvasSize() const { return impl_->options.canvasSize; }

glm::vec2 Renderer::ScreenToCanvas(glm::vec2 s) const {
  const Rect& v = impl_->view;
  glm::vec2 c = impl_->options.canvasSize;
  return {(s.x - v.x) * c.x / v.w, (s.y - v.y) * c.y / v.h};
}

glm::vec2 Renderer::CanvasToScreen(glm::vec2 p) const {
  const Rect& v = impl_->view;
  glm::vec2 c = impl_->options.canvasSize;
  return {v.x + p.x * v.w / c.x, v.y + p.y * v.h / c.y};
}

glm::vec2 Renderer::WindowToScreen(glm::vec2 w) const {
  if (!impl_->window) return w;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return w;
  return {w.x * static_cast<float>(impl_->output.x) / static_cast<float>(ww),
          w.y * static_cast<float>(impl_->output.y) / static_cast<float>(wh)};
}

Camera* Renderer::MainCamera() const {
  Camera* cam = Camera::Main(impl_->engine.GetScene());
  if (cam) cam->SetViewport(impl_->view);  // right before the first frame too
  return cam;
}
SpriteLibrary& Renderer::Sprites() { return impl_->sprites; }
FontLibrary& Renderer::Fonts() { return impl_->fonts; }

int Renderer::AddOverlay(int order, std::function<void(RenderContext&)> draw) {
  int id = impl_->nextOverlayId++;
  auto& list = impl_->overlays;
  auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Overlay& ov) { return o < ov.order; });
  list.insert(at, Overlay{id, order, std::move(draw)});
  return id;
}

void Renderer::RemoveOverlay(int id) {
  std::erase_if(impl_->overlays, [id](const Overlay& o) { return o.id == id; });
}

bool Renderer::CapturePng(const std::string& path) {
  SDL_Surface* shot = impl_->target;
  SDL_Surface* owned = nullptr;
  if (shot && !impl_->options.drawEveryFrame) impl_->DrawFrame();
  if (!shot) {
    // A presented back buffer is undefined: draw the frame again and read it before presenting.
    impl_->DrawFrame();
    owned = SDL_CreateRGBSurfaceWithFormat(0, impl_->output.x, impl_->output.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (owned && SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels, owned->pitch) != 0) {
      SDL_FreeSurface(owned);
      owned = nullptr;
    }
    shot = owned;
  }
  // Encoded in memory first, then written with every step checked: a full disk
  // must be reported, not leave a 0-byte or cut-off PNG behind a success.
  std::string error;
  std::vector<unsigned char> png;
  if (!shot) {
    error = SDL_GetError();
  } else {
    // Room for the pixels stored uncompressed, one filter byte a row and the chunks.
    png.resize(size_t(shot->w) * size_t(shot->h) * 4 + size_t(shot->h) + (1u << 20));
    SDL_RWops* mem = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    if (!mem || IMG_SavePNG_RW(shot, mem, 0) != 0) {
      error = SDL_GetError();
    } else {
      png.resize(static_cast<size_t>(SDL_RWtell(mem)));
    }
    if (mem) SDL_RWclose(mem);
  }
  if (error.empty()) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      error = std::strerror(errno);
    } else {
      const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
      if (!written) error = std::strerror(errno);
      if (std::fclose(f) != 0 && error.empty()) error = std::strerror(errno);
      if (!error.empty()) std::remove(path.c_str());
    }
  }
  if (!error.empty()) impl_->engine.GetLog().Error("screenshot \"{}\" was not written: {}", path, error);
  if (owned) SDL_FreeSurface(owned);
  return error.empty();
}

Color Renderer::PixelAt(int x, int y) const {
  SDL_Surface* s = impl_->target;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::Clear();
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  uint32_t v;
  std::memcpy(&v, row + static_cast<ptrdiff_t>(x) * 4, 4);
  return Color::FromBytes(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                          static_cast<uint8_t>(v >> 24));
}

uint64_t Renderer::FrameCount() const { return impl_->frame; }
uint32_t Renderer::WindowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

}  // namespace yoink
