/*
 * Keeps canvases laid out and turns them into draw calls. Canvases, layout groups and fading
 * buttons register themselves in lists of weak references. BeginFrame hooks Draw into the renderer
 * as an overlay and settles the layout; Draw then steps the fades, settles the layout again and
 * walks each root canvas into a flat, back-to-front list of items. Each item carries its final
 * colour, corners and clip, so painting needs no knowledge of the tree. Layout works in UI space
 * with y up, drawing in canvas pixels with y down, and CanvasMap converts between them.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

// Also sweeps out references whose object is already gone.
template <typename T>
void RemoveRef(std::vector<Ref<T>>& v, T* p) {
  v.erase(std::remove_if(v.begin(), v.end(), [p](const Ref<T>& r) { return !r || r.Get() == p; }), v.end());
}

// Keeps entries unique, so an object added twice is still laid out or stepped once per round.
template <typename T>
void AddRefOnce(std::vector<Ref<T>>& v, T* p) {
  for (const Ref<T>& r : v)
    if (r.Get() == p) return;
  v.emplace_back(p);
}

using Clip = std::array<glm::vec2, 2>;

// Drops z and returns the lower and upper corners of the upright box around the points; a rotated
// rectangle therefore gets a box larger than itself.
Clip Bounds(const std::array<glm::vec3, 4>& c) {
  glm::vec2 lo(c[0]), hi(c[0]);
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo, hi};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: 0..100 and
// 100..200 give false.
bool Overlaps(const Clip& a, const Clip& b) {
  return a[0].x < b[1].x && b[0].x < a[1].x && a[0].y < b[1].y && b[0].y < a[1].y;
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Walks the tree depth first, parent before children and siblings in order, so later items paint
// over earlier ones. Alpha and clip are handed down as arguments, which keeps one branch from
// affecting its siblings.
struct Collector {
  std::vector<UiDrawItem>& out;

  void Visit(const GameObject& o, float alpha, const std::optional<Clip>& clip) {
    if (!o.ActiveSelf() || o.IsDestroyPending()) return;
    RectTransform* rt = nullptr;
    Graphic* graphics[4];
    int graphicCount = 0;
    for (const auto& c : o.Components()) {
      if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
      Component* p = c.get();
      if (!rt)
        if ((rt = dynamic_cast<RectTransform*>(p))) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(p)) {
        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that
        // ignores its parents starts again at its own 0.5.
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        continue;
      }
      // Graphics are only gathered here and coloured after the loop, so a CanvasGroup listed after
      // them on the same object still counts. The array holds four.
      if (auto* gr = dynamic_cast<Graphic*>(p); gr && graphicCount < 4) graphics[graphicCount++] = gr;
    }
    // Ends the whole branch: children of an object with no active RectTransform, or with no alpha
    // left, are not visited.
    if (!rt || alpha <= 0.0f) return;
    std::optional<Clip> childClip = clip;
    if (graphicCount > 0 || rt->ClipsChildren()) {
      std::array<glm::vec3, 4> corners = rt->WorldCorners();
      Clip box = Bounds(corners);
      for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        Color col = Mul(g->GetColor(), g->Tint());
        col.a *= alpha;
        // Skips this graphic only. The children are still visited, as they may lie outside their
        // parent's box.
        if (col.a <= 0.0f || (clip && !Overlaps(box, *clip))) continue;
        UiDrawItem item;
        item.graphic = g;
        for (int k = 0; k < 4; ++k) item.corners[k] = glm::vec2(corners[k]);
        item.color = col;
        // The clip inherited from above, not the object's own: a clipping rectangle cuts its
        // children but not its own graphics.
        item.clip = clip;
        item.uiScale = std::fabs(o.GetTransform().LossyScale().y);
        out.push_back(item);
      }
      if (rt->ClipsChildren()) {
        Clip c = box;
        // Nested clips intersect: (0,0)-(100,100) with a box of (50,20)-(150,80) leaves
        // (50,20)-(100,80). Each clip thus already includes those of its ancestors.
        if (clip) c = {glm::max(box[0], (*clip)[0]), glm::min(box[1], (*clip)[1])};
        childClip = c;
      }
    }
    for (const Transform* child : o.GetTransform().Children()) Visit(child->Owner(), alpha, childClip);
  }
};

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

// The renderer may already be gone (systems are destroyed in the order they were
// added), so the overlay is not removed here; the renderer draws nothing more
// once the engine is being torn down.
UiSystem::~UiSystem() = default;

// Sizes that are not positive are ignored, leaving an earlier override in force.
void UiSystem::SetScreenSize(glm::vec2 pixels) {
  if (pixels.x > 0 && pixels.y > 0) screenOverride_ = pixels;
}

// Tries the override, the renderer's view, the input's screen and then a fixed size. A source
// counts only when both its sides are above zero, so callers can divide by the result.
glm::vec2 UiSystem::ScreenSize() const {
  if (screenOverride_) return *screenOverride_;
  if (Renderer* r = engine_.GetSystem<Renderer>()) {
    yoink::Rect v = r->ViewRect();
    if (v.w > 0 && v.h > 0) return {v.w, v.h};
  }
  if (Input* in = engine_.GetSystem<Input>()) {
    glm::ivec2 s = in->ScreenSize();
    if (s.x > 0 && s.y > 0) return glm::vec2(s);
  }
  return {1080.0f, 1920.0f};
}

// Maps a y-down screen point to y-up UI space, relative to the renderer's view. With a view at
// (0,100) sized 1080x1920 and an override of 540x960, k is 0.5 and screen (540,100), the middle of
// the top edge, becomes (270,960).
glm::vec2 UiSystem::ScreenToUi(glm::vec2 screen) const {
  glm::vec2 size = ScreenSize();
  glm::vec2 origin(0.0f), extent = size;
  if (Renderer* r = engine_.GetSystem<Renderer>()) {
    yoink::Rect v = r->ViewRect();
    if (v.w > 0 && v.h > 0) origin = {v.x, v.y}, extent = {v.w, v.h};
  }
  glm::vec2 k = size / extent;
  return {(screen.x - origin.x) * k.x, (origin.y + extent.y - screen.y) * k.y};
}

// The inverse of ScreenToUi; the two must change together.
glm::vec2 UiSystem::UiToScreen(glm::vec2 ui) const {
  glm::vec2 size = ScreenSize();
  glm::vec2 origin(0.0f), extent = size;
  if (Renderer* r = engine_.GetSystem<Renderer>()) {
    yoink::Rect v = r->ViewRect();
    if (v.w > 0 && v.h > 0) origin = {v.x, v.y}, extent = {v.w, v.h};
  }
  glm::vec2 k = extent / size;
  return {origin.x + ui.x * k.x, origin.y + extent.y - ui.y * k.y};
}

void UiSystem::AddCanvas(Canvas* c) { AddRefOnce(canvases_, c); }
void UiSystem::RemoveCanvas(Canvas* c) { RemoveRef(canvases_, c); }
void UiSystem::AddLayoutGroup(LayoutGroup* g) { AddRefOnce(groups_, g); }
void UiSystem::RemoveLayoutGroup(LayoutGroup* g) { RemoveRef(groups_, g); }
// Only notes the rectangle; UpdateLayout refreshes its children later. The cast is there because
// the list holds non-const references.
void UiSystem::QueueChildren(const RectTransform* rect) { changed_.emplace_back(const_cast<RectTransform*>(rect)); }
void UiSystem::AddFading(Button* b) { AddRefOnce(fading_, b); }

// Back to front: lower sorting order first, and among equals the lower enable serial first. Nested
// canvases are left out, since the walk reaches them through their root.
std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  out.reserve(canvases_.size());
  for (const Ref<Canvas>& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->EnableSerial() < b->EnableSerial();
  });
  return out;
}

void UiSystem::UpdateLayout() {
  // Rebuild and Refresh run code that may ask for layout again; such a nested call returns at once
  // instead of recursing.
  if (inLayout_) return;
  inLayout_ = true;
  glm::vec2 screen = ScreenSize();
  for (const Ref<Canvas>& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) c->FitToScreen(screen);
  // Groups can resize children that hold groups of their own: repeat until still.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    for (size_t i = 0; i < groups_.size(); ++i) {
      LayoutGroup* g = groups_[i].Get();
      if (g && g->IsActiveAndEnabled() && g->NeedsLayout()) {
        g->Rebuild();
        any = true;
      }
    }
    // Children of rectangles that changed size take their new positions.
    for (size_t i = 0; i < changed_.size(); ++i) {
      RectTransform* rt = changed_[i].Get();
      if (!rt) continue;
      for (const Transform* child : rt->GetTransform().Children())
        if (auto* crt = child->Owner().GetComponent<RectTransform>()) crt->Refresh();
    }
    // Refreshed children may hold groups that now need layout, so another pass has to look.
    if (!changed_.empty()) any = true;
    changed_.clear();
    if (!any) break;
  }
  inLayout_ = false;
}

void UiSystem::StepFades(float dt) {
  for (size_t i = 0; i < fading_.size();) {
    Button* b = fading_[i].Get();
    if (!b || !b->StepFade(dt)) {
      // Removes by moving the last entry into the gap; i stays put so that the moved button gets
      // its step too.
      fading_[i] = fading_.back();
      fading_.pop_back();
    } else {
      ++i;
    }
  }
}

void UiSystem::EnsureOverlay() {
  // Registers once. While there is no renderer the id stays negative and the next frame tries
  // again.
  if (overlayId_ >= 0) return;
  if (Renderer* r = engine_.GetSystem<Renderer>()) overlayId_ = r->AddOverlay(1000, [this](RenderContext& rc) { Draw(rc); });
}

// Both Render and Draw come through here; the frame number makes fades advance once per frame,
// however many calls arrive. Unscaled time keeps them moving while the game is paused.
void UiSystem::PrepareFrame() {
  uint64_t frame = engine_.GetTime().frameCount;
  if (frame == preparedFrame_) return;
  preparedFrame_ = frame;
  StepFades(engine_.GetTime().unscaledDeltaTime);
}

void UiSystem::BeginFrame() {
  EnsureOverlay();
  UpdateLayout();
}

// Without a renderer there is no overlay to call Draw, so fades and layout are brought up to date
// here as well.
void UiSystem::Render() {
  PrepareFrame();
  UpdateLayout();
}

// Layout comes first because the items store world corners, which would otherwise be stale.
void UiSystem::CollectDrawItems(std::vector<UiDrawItem>& out) {
  out.clear();
  UpdateLayout();
  Collector c{out};
  for (Canvas* canvas : SortedCanvases()) c.Visit(canvas->Object(), 1.0f, std::nullopt);
}

// ---- drawing through the renderer (canvas space: canvas pixels, y down)

namespace {

// Scales by k and flips y: with a height of 1920 and k of 0.5, UI y 1920 maps to 0 and y 0 maps to
// 960.
struct CanvasMap {
  glm::vec2 k;
  float height;
  glm::vec2 operator()(glm::vec2 p) const { return {p.x * k.x, (height - p.y) * k.y}; }
};

// A point of the item's quad at u (left to right) and v (bottom to top).
glm::vec2 QuadPoint(const std::array<glm::vec2, 4>& c, float u, float v) {
  // Corners run bottom-left, top-left, top-right, bottom-right, so the bottom edge goes from 0 to
  // 3 and the top edge from 1 to 2.
  glm::vec2 bottom = c[0] + (c[3] - c[0]) * u;
  glm::vec2 top = c[1] + (c[2] - c[1]) * u;
  return bottom + (top - bottom) * v;
}

void DrawQuadPart(RenderContext& rc, const std::array<glm::vec2, 4>& c, const CanvasMap& map, Color color,
                  const Sprite* sprite, const std::vector<glm::vec2>& uvPolygon) {
  // uvPolygon: a convex polygon in quad coordinates (u right, v up), drawn as a fan.
  if (uvPolygon.size() < 3) return;
  std::vector<DrawVertex> verts;
  std::vector<int> idx;
  verts.reserve(uvPolygon.size());
  // Quad v points up while texture v points down, hence 1 - v.
  for (glm::vec2 uv : uvPolygon) verts.push_back({map(QuadPoint(c, uv.x, uv.y)), color, {uv.x, 1.0f - uv.y}});
  // Every triangle shares point 0: five points give (0,1,2), (0,2,3) and (0,3,4).
  for (size_t i = 1; i + 1 < uvPolygon.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  rc.DrawTriangles(verts, idx, sprite && *sprite ? sprite : nullptr);
}

// Returns the visible part in quad coordinates. An amount of zero gives no points, which
// DrawQuadPart takes as nothing to draw.
std::vector<glm::vec2> FillPolygon(const Image& img) {
  float f = std::clamp(img.FillAmount(), 0.0f, 1.0f);
  if (f <= 0.0f) return {};
  switch (img.GetFillMethod()) {
    case FillMethod::Horizontal: {
      // Origin 1 fills from the far side: an amount of 0.25 gives a = 0.75 and b = 1, the
      // rightmost quarter.
      float a = img.FillOrigin() == 1 ? 1.0f - f : 0.0f, b = a + f;
      return {{a, 0}, {a, 1}, {b, 1}, {b, 0}};
    }
    case FillMethod::Vertical: {
      float a = img.FillOrigin() == 1 ? 1.0f - f : 0.0f, b = a + f;
      return {{0, a}, {0, b}, {1, b}, {1, a}};
    }
    case FillMethod::Radial360: {
      // Origin 0 bottom, 1 right, 2 top, 3 left; the sweep goes round by f of a turn.
      static const float kStart[] = {-90.0f, 0.0f, 90.0f, 180.0f};
      float start = glm::radians(kStart[std::clamp(img.FillOrigin(), 0, 3)]);
      float dir = img.FillClockwise() ? -1.0f : 1.0f;
      // One segment per 1/64 turn, and at least two: a quarter turn takes 16.
      int steps = std::max(2, static_cast<int>(std::ceil(f * 64.0f)));
      // The centre is point 0, so the fan stays correct past half a turn, where the outline is no
      // longer convex.
      std::vector<glm::vec2> poly{{0.5f, 0.5f}};
      for (int i = 0; i <= steps; ++i) {
        float a = start + dir * f * 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        glm::vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component stretches the unit direction to the square's border: at
        // 45 degrees (0.707, 0.707) becomes (1, 1), which lands on the corner.
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        poly.push_back(glm::vec2(0.5f) + d / m * 0.5f);  // on the square's edge
      }
      return poly;
    }
  }
  return {};
}

// True for upright rectangles, mirrored ones included. A quarter turn fails, as corners 0 and 1
// then differ in x.
bool AxisAligned(const std::array<glm::vec2, 4>& c) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  return near(c[0].x, c[1].x) && near(c[2].x, c[3].x) && near(c[0].y, c[3].y) && near(c[1].y, c[2].y);
}

void DrawImage(RenderContext& rc, const UiDrawItem& item, const Image& img, const CanvasMap& map) {
  std::array<glm::vec2, 4> c = item.corners;
  const Sprite& sprite = img.GetSprite();
  if (img.PreserveAspect() && sprite && img.GetImageType() != ImageType::Filled) {
    glm::vec2 px = sprite.PixelSize();
    float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
    if (px.x > 0 && px.y > 0 && w > 0 && h > 0) {
      float want = px.x / px.y, have = w / h;
      // Shrinks the axis that is too long and centres the rest. A 100x200 sprite in a 300x200 box
      // has want 0.5 and have 1.5, so su is 1/3 and the image spans the middle 100 units at full
      // height.
      float su = want < have ? want / have : 1.0f, sv = want < have ? 1.0f : have / want;
      float u0 = (1 - su) * 0.5f, v0 = (1 - sv) * 0.5f;
      c = {QuadPoint(item.corners, u0, v0), QuadPoint(item.corners, u0, 1 - v0), QuadPoint(item.corners, 1 - u0, 1 - v0),
           QuadPoint(item.corners, 1 - u0, v0)};
    }
  }
  if (img.GetImageType() == ImageType::Filled) {
    DrawQuadPart(rc, c, map, item.color, &sprite, FillPolygon(img));
    return;
  }
  if (AxisAligned(c)) {
    glm::vec2 a = map(c[0]), b = map(c[2]);
    yoink::Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (sprite)
      rc.DrawSprite(sprite, r, item.color, b.x < a.x, b.y > a.y);
    else
      rc.FillRect(r, item.color);
    return;
  }
  DrawQuadPart(rc, c, map, item.color, &sprite, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

void DrawLabel(RenderContext& rc, const UiDrawItem& item, const Text& text, const CanvasMap& map) {
  if (text.GetText().empty()) return;
  // Text is laid out in the upright box around the mapped corners.
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (glm::vec2 p : item.corners) {
    glm::vec2 q = map(p);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  yoink::Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (box.w <= 0 || box.h <= 0) return;
  TextStyle st;
  st.font.family = text.Font();
  FontStyle fs = text.GetFontStyle();
  st.font.weight = (fs == FontStyle::Bold || fs == FontStyle::BoldAndItalic) ? FontWeight::Bold : FontWeight::Regular;
  float unit = item.uiScale * map.k.y;  // canvas pixels per canvas unit of the text
  st.font.size = static_cast<float>(text.FontSize()) * unit;
  int a = static_cast<int>(text.Alignment());
  // The anchor counts row by row, three to a row: value 5 gives 5 % 3 = 2, right, and 5 / 3 = 1,
  // middle.
  st.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
  st.valign = a / 3 == 0 ? TextVAlign::Top : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
  st.wrap = text.Wrap();
  st.richText = text.RichText();
  st.lineSpacing = text.LineSpacing();
  if (text.BestFit()) {
    // The largest whole size from maxSize down to minSize whose layout fits the box.
    int lo2 = std::max(1, text.MinSize()), hi2 = std::max(lo2, text.MaxSize()), best = lo2;
    // Binary search, relying on larger text never fitting where smaller text did not. From 10 to
    // 48 it tries 29 first, then 39 if that fits or 19 if not. When nothing fits, the minimum
    // stays.
    while (lo2 <= hi2) {
      int mid = (lo2 + hi2) / 2;
      st.font.size = static_cast<float>(mid) * unit;
      TextLayout l = rc.Layout(text.GetText(), st, {box.w, box.h});
      // Half a pixel of slack keeps rounding from rejecting a size that fits.
      if (l.extent.x <= box.w + 0.5f && l.extent.y <= box.h + 0.5f) {
        best = mid;
        lo2 = mid + 1;
      } else {
        hi2 = mid - 1;
      }
    }
    st.font.size = static_cast<float>(best) * unit;
  }
  rc.DrawText(text.GetText(), st, box, item.color);
}

}  // namespace

void UiSystem::Draw(RenderContext& rc) {
  PrepareFrame();
  CollectDrawItems(drawItems_);
  if (drawItems_.empty()) return;
  rc.SetSpace(DrawSpace::Canvas);
  glm::vec2 screen = ScreenSize();
  CanvasMap map{rc.CanvasSize() / screen, screen.y};
  std::optional<Clip> current;
  bool pushed = false;
  for (const UiDrawItem& item : drawItems_) {
    // Items in a row with the same clip share one push. The old clip is popped first, so at most
    // one is on the stack.
    if (item.clip != current) {
      if (pushed) rc.PopClip();
      pushed = false;
      current = item.clip;
      if (current) {
        glm::vec2 a = map((*current)[0]), b = map((*current)[1]);
        rc.PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        pushed = true;
      }
    }
    // Anything that is not an Image is cast to Text, so a new kind of graphic needs its own branch
    // here.
    if (item.graphic->GraphicKind() == Graphic::Kind::Image)
      DrawImage(rc, item, static_cast<const Image&>(*item.graphic), map);
    else
      DrawLabel(rc, item, static_cast<const Text&>(*item.graphic), map);
  }
  if (pushed) rc.PopClip();
}

// Can be called on an engine that already has the systems: existing ones are kept, and missing
// ones are added, UiSystem before EventSystem.
UiSystem& InstallUi(Engine& engine) {
  RegisterUiComponents(engine.Components());
  UiSystem* ui = engine.GetSystem<UiSystem>();
  if (!ui) ui = &engine.AddSystem(std::make_unique<UiSystem>(engine));
  if (!engine.GetSystem<EventSystem>()) engine.AddSystem(std::make_unique<EventSystem>(engine));
  return *ui;
}

}  // namespace yoink
