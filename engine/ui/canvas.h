#pragma once
// Canvas: the root of a UI tree, drawn over the world and covering the game view.
// CanvasScaler: how big a canvas unit is on screen.
//
// A root canvas (one whose parent has no RectTransform) spans the game view: its
// RectTransform is sized to screen size / scale factor, its Transform sits at the
// view's centre with the scale factor as its scale, so positions below it are
// in canvas units locally and in screen pixels in the world. Root canvases are
// drawn and hit lowest sortingOrder first (ties: the one enabled first); a canvas
// nested in another is drawn as part of its parent's tree.
//
// The scaler, when it scales with the screen size, blends the width ratio and the
// height ratio to the reference resolution logarithmically: match 0 keeps the
// reference width (a tall phone shows more canvas height), match 1 keeps the
// reference height, 0.5 splits the difference evenly in log space.

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace yoink {

class RectTransform;
class UiSystem;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

}  // namespace yoink

YOINK_ENUM(yoink::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
YOINK_ENUM(yoink::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

namespace yoink {

class CanvasScaler : public Component {
  YOINK_COMPONENT(CanvasScaler)
 public:
  static void Describe(TypeBuilder<CanvasScaler>& t);

  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height
  float scaleFactor = 1.0f;         // for ConstantPixelSize

  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = m; }
  // The scale factor for a game view of `screen` pixels.
  float ScaleFactorFor(glm::vec2 screen) const;
  // The scale factor the canvas uses now.
  float ScaleFactor() const;
};

class Canvas : public Component {
  YOINK_COMPONENT(Canvas)
 public:
  static void Describe(TypeBuilder<Canvas>& t);

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // True when its parent has no RectTransform: it spans the view.
  bool IsRoot() const;
  // Screen pixels per canvas unit (1 without a scaler).
  float ScaleFactor() const;
  // Its size in canvas units (screen size / scale factor for a root canvas).
  glm::vec2 Size() const;
  RectTransform* Rect() const;

  // Canvas units (origin bottom-left, y up) <-> UI world (view pixels) for a root canvas.
  glm::vec2 CanvasToWorld(glm::vec2 canvasPoint) const;
  glm::vec2 WorldToCanvas(glm::vec2 worldPoint) const;

  // Fits a root canvas to a view of `screen` pixels. Called by the UI system's frame pass.
  void FitToScreen(glm::vec2 screen);

  uint64_t EnableSerial() const { return enableSerial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  UiSystem* ui_ = nullptr;
  uint64_t enableSerial_ = 0;
  float appliedScale_ = 1.0f;
};

}  // namespace yoink
