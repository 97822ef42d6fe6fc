#pragma once
// CrossPromoBanner: the cross-promotion strip along the bottom of the screen,
// shown while the publisher services' cross-promotion plays (OrvelCrosspromo::Play
// until Close). It advertises the studio's other games; its "Play" button opens the
// developer's store page through the services, which open only the https pages of
// their settings. It draws above the game's canvases and below the house ad and the
// consent dialog.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class Button;
class Scene;

class CrossPromoBanner : public Component {
  YOINK_COMPONENT(CrossPromoBanner)
 public:
  static void Describe(TypeBuilder<CrossPromoBanner>& t);

  static constexpr int kSortingOrder = 31000;

  // Builds the banner as a new root object.
  static CrossPromoBanner* Create(Scene& scene);

  Button* PlayButton() const;

 private:
  void OnClickPlay();

  Ref<Button> play_;
};

}  // namespace yoink
