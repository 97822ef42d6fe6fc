#pragma once
// Image: a sprite (or a plain colour block when it has none) filling its
// rectangle. Types:
//   Simple   the sprite stretched over the rectangle (preserveAspect fits it
//            inside, centred, keeping its proportions)
//   Sliced   drawn as Simple for now (no border data on sprites yet)
//   Filled   only a part is shown, by fillAmount 0..1: Horizontal and Vertical
//            reveal from the fillOrigin edge (0 left/bottom, 1 right/top),
//            Radial360 sweeps round the centre from the top (progress rings)

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace yoink {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace yoink

YOINK_ENUM(yoink::ImageType, "Simple", "Sliced", "Filled");
YOINK_ENUM(yoink::FillMethod, "Horizontal", "Vertical", "Radial360");

namespace yoink {

class Image : public Graphic {
  YOINK_COMPONENT(Image)
 public:
  static void Describe(TypeBuilder<Image>& t);

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  ImageType GetImageType() const { return type_; }
  void SetImageType(ImageType t) { type_ = t; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);  // clamped to 0..1
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }

  Kind GraphicKind() const override { return Kind::Image; }

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
};

}  // namespace yoink
