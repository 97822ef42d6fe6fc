/*
 * Puts a promotion strip on a canvas of its own, built from the shared overlay widgets, and ties
 * its button to the store page. The whole tree is made inside one construction batch, and the
 * click listener is attached after the commit. A click looks up the services installed at that
 * moment, so without any it does nothing.
 */
#include "game/publisher_sdk/cross_promo_banner.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/publisher_sdk/overlay_widgets.h"
#include "game/publisher_sdk/publisher_services.h"

namespace yoink {

using namespace overlay;

Button* CrossPromoBanner::PlayButton() const { return play_.Get(); }

void CrossPromoBanner::Describe(TypeBuilder<CrossPromoBanner>& t) { t.Method("Play", &CrossPromoBanner::OnClickPlay); }

CrossPromoBanner* CrossPromoBanner::Create(Scene& scene) {
  scene.BeginConstruction();
  GameObject* root = MakeCanvas(scene, "CrossPromo", kSortingOrder);
  auto* self = root->AddComponent<CrossPromoBanner>();
  // Anchored at the bottom centre: the strip's centre is 130 up and it is 170 tall, so its face
  // spans 45 to 215 units above the edge.
  GameObject* strip = MakePanel(scene, root, "Strip", At({0, 130}, {1000, 170}, {0.5f, 0}));
  GameObject* icon = MakePanel(scene, strip, "Icon", At({95, 0}, {120, 120}, {0, 0.5f}), kSky);
  GameObject* gem = MakeBlock(scene, icon, "GemOutline", At({0, 0}, {70, 70}), kPlum, false);
  gem->GetTransform().SetLocalEulerAngles({0, 0, 45});
  // A child of the outline, so it shares the 45 degree turn; 70 against 56 leaves a 7-unit rim.
  MakeBlock(scene, gem, "Gem", At({0, 0}, {56, 56}), kYellow, false);
  MakeLabel(scene, strip, "Title", At({445, 28}, {520, 70}, {0, 0.5f}), "More puzzles!", 50, kPlum, true,
            TextAnchor::MiddleLeft);
  MakeLabel(scene, strip, "Line", At({445, -30}, {520, 60}, {0, 0.5f}), "Free games from our studio", 38, kPlum, false,
            TextAnchor::MiddleLeft, "Quicksand");
  self->play_ = MakeButton(scene, strip, "Play", At({-135, 0}, {210, 110}, {1, 0.5f}), "Play", kOrange, Color::White(), 52);
  scene.CommitConstruction();
  self->play_->onClick.AddListener([self] { self->OnClickPlay(); });
  return self;
}

void CrossPromoBanner::OnClickPlay() {
  PublisherServices* s = PublisherServices::Current();
  if (s) s->OpenUrl(s->Settings().developerStorePage);
}

}  // namespace yoink
