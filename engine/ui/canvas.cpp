/*
 * Works out how many screen pixels a canvas unit covers and fits root canvases to the view.
 * Enabling a canvas registers it with the UiSystem and, for a root, fits it at once. FitToScreen
 * asks ScaleFactor, which asks the CanvasScaler on the same object, and keeps the result in
 * appliedScale_ for the point conversions.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace yoink {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Sizes of zero or less would give ratios that the division and log2 below cannot take.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(rx, ry);
    case ScreenMatchMode::Shrink: return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // In logs, doubling and halving are equal steps: rx 2 and ry 0.5 at match 0.5 give 0.5 - 0.5 = 0
  // and a factor of 1, where a plain average gives 1.25.
  float logWeighted = std::log2(rx) * (1.0f - m) + std::log2(ry) * m;
  return std::exp2(logWeighted);
}

float CanvasScaler::ScaleFactor() const {
  UiSystem* ui = GetEngine().GetSystem<UiSystem>();
  return ScaleFactorFor(ui ? ui->ScreenSize() : glm::vec2(1080.0f, 1920.0f));
}

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder_); }

void Canvas::Awake() { ui_ = GetEngine().GetSystem<UiSystem>(); }

void Canvas::OnEnable() {
  static uint64_t serial = 0;
  // The count is shared by all canvases, so one that is enabled again gets a higher serial and
  // counts as the latest.
  enableSerial_ = ++serial;
  if (ui_) {
    ui_->AddCanvas(this);
    if (IsRoot()) FitToScreen(ui_->ScreenSize());
  }
}

void Canvas::OnDisable() {
  if (ui_) ui_->RemoveCanvas(this);
}

bool Canvas::IsRoot() const {
  const Transform* p = GetTransform().Parent();
  return !p || !p->Owner().GetComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
  if (!IsRoot()) {
    const Transform* p = GetTransform().Parent();
    // A nested canvas takes the scale of the canvas above it; its own scaler matters only when
    // none is found.
    if (auto* outer = p ? p->Owner().GetComponentInParent<Canvas>() : nullptr) return outer->ScaleFactor();
  }
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactor() : 1.0f;
}

RectTransform* Canvas::Rect() const { return GetComponent<RectTransform>(); }

glm::vec2 Canvas::Size() const {
  RectTransform* rt = Rect();
  return rt ? rt->Rect().size : glm::vec2(0.0f);
}

glm::vec2 Canvas::CanvasToWorld(glm::vec2 p) const { return p * appliedScale_; }
glm::vec2 Canvas::WorldToCanvas(glm::vec2 p) const { return appliedScale_ > 0 ? p / appliedScale_ : p; }

void Canvas::FitToScreen(glm::vec2 screen) {
  RectTransform* rt = Rect();
  if (!rt) return;  // a canvas without a RectTransform has nothing to size
  float s = ScaleFactor();
  // The negated test also catches NaN, which fails every comparison.
  if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
  appliedScale_ = s;
  rt->SetPivot({0.5f, 0.5f});
  // At 540x960 with the default scaler, s is 0.5 and the size 1080x1920 units.
  rt->SetSizeDelta(screen / s);
  Transform& t = Object().GetTransform();
  glm::vec3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
  if (t.Position() != centre) t.SetPosition(centre);
  if (t.LocalScale() != glm::vec3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
}

}  // namespace yoink
