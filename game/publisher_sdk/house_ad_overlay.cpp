/*
 * Shows the open house ad and ends it from the player's side. Create builds the widgets in one
 * batch, hooks up the close button and calls Update once, so the countdown line is not blank at
 * first. Update only reads the session's remaining time, which the mediation keeps, and turns it
 * into text. The timed finish and the close button both call End before telling the mediation, and
 * ended_ stops either from acting twice.
 */
#include "game/publisher_sdk/house_ad_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/publisher_sdk/overlay_widgets.h"
#include "game/publisher_sdk/publisher_services.h"

#include <cmath>

namespace yoink {

using namespace overlay;

Button* HouseAdOverlay::CloseButton() const { return close_.Get(); }

void HouseAdOverlay::Describe(TypeBuilder<HouseAdOverlay>& t) {
  t.Field("countdown", &HouseAdOverlay::countdown_).Method("Close", &HouseAdOverlay::OnClickClose);
}

HouseAdOverlay* HouseAdOverlay::Create(Scene& scene) {
  scene.BeginConstruction();
  GameObject* root = MakeCanvas(scene, "HouseAd", kSortingOrder);
  auto* self = root->AddComponent<HouseAdOverlay>();
  // The dimmed screen behind the ad also keeps the pointer off the game.
  MakeBlock(scene, root, "Backdrop", Stretch(), Color::FromBytes(0x3D, 0x2B, 0x4F, 215));

  GameObject* panel = MakePanel(scene, root, "Panel", At({0, 20}, {880, 1400}));
  GameObject* tag = MakeBlock(scene, panel, "AdTag", At({100, -70}, {130, 76}, {0, 1}), kYellow);
  MakeLabel(scene, tag, "Label", Stretch(), "Ad", 44, kPlum);
  self->close_ = MakeButton(scene, panel, "Close", At({-80, -80}, {110, 110}, {1, 1}), "X", kOrange, Color::White(), 60);

  // The ad itself: a little picture of the game, its name and its promise.
  GameObject* picture = MakePanel(scene, panel, "Picture", At({0, 190}, {700, 620}), kSky);
  // Centred 70 above the picture's bottom and 140 tall, so it rests exactly on the edge.
  MakeBlock(scene, picture, "Ground", At({0, 70}, {700, 140}, {0.5f, 0}), Color::FromBytes(0x6B, 0xBF, 0x59), false);
  GameObject* arm = MakeBlock(scene, picture, "Arm", At({-90, -40}, {380, 54}), kPlum, false);
  arm->GetTransform().SetLocalEulerAngles({0, 0, 32});
  // As a child of the arm it turns along with it, leaving a plum rim of 7 units at the ends and 8
  // along the sides.
  MakeBlock(scene, arm, "Fill", At({0, 0}, {366, 38}), kSkin, false);
  // Covers the arm's upper end: half the length, 190, turned 32 degrees from (-90, -40) reaches
  // about (71, 61). Being made after the arm, the hand draws over it.
  MakeBlock(scene, picture, "HandOutline", At({70, 60}, {132, 132}), kPlum, false);
  MakeBlock(scene, picture, "Hand", At({70, 60}, {116, 116}), kSkin, false);
  GameObject* prize = MakeBlock(scene, picture, "PrizeOutline", At({200, 170}, {118, 118}), kPlum, false);
  prize->GetTransform().SetLocalEulerAngles({0, 0, 45});
  MakeBlock(scene, prize, "Fill", At({0, 0}, {100, 100}), kYellow, false);
  MakeLabel(scene, picture, "Tap", At({-170, 240}, {300, 80}), "Grab it!", 48, Color::White());

  MakeLabel(scene, panel, "Title", At({0, -230}, {760, 150}), "Yoink!", 130, kPlum);
  MakeLabel(scene, panel, "Tagline", At({0, -345}, {760, 90}), "Stretch the arm, grab the prize!", 50, kPlum, false,
            TextAnchor::MiddleCenter, "Quicksand");
  GameObject* pill = MakeBlock(scene, panel, "CountdownPill", At({0, 120}, {560, 130}, {0.5f, 0}), kPlum);
  self->countdownText_ = MakeLabel(scene, pill, "Countdown", Stretch(), "", 62, kCream);
  scene.CommitConstruction();

  self->close_->onClick.AddListener([self] { self->OnClickClose(); });
  self->Update();
  return self;
}

void HouseAdOverlay::Update() {
  PublisherServices* s = PublisherServices::Current();
  if (!s || ended_) return;
  HouseAdMediation& m = s->Mediation();
  const HouseAdState& st = m.State();
  if (!st.active) return;  // the services remove the overlay at the next frame
  if (!st.canClose) {
    // Rounds up, so 2.3 seconds left reads 3. The small subtraction absorbs float error: 3.00005
    // still reads 3, not 4.
    countdown_ = "Reward in " + std::to_string(static_cast<int>(std::ceil(st.secondsLeft - 1e-4f)));
  } else {
    countdown_ = "Reward earned!";
    // Counts only frames seen after the countdown ended, on unscaled time so that a pause does not
    // hold it up.
    earnedFor_ += GetEngine().GetTime().unscaledDeltaTime;
    if (earnedFor_ >= kEarnedSeconds) {
      End();
      m.FinishHouseAd();
    }
  }
  // Also reached in the frame that ended the ad; the text object still exists, since removal waits
  // for the end of the frame.
  if (Text* t = countdownText_.Get()) t->SetText(countdown_);
}

void HouseAdOverlay::OnClickClose() {
  PublisherServices* s = PublisherServices::Current();
  // A click can come after the ad has ended but before the overlay is gone; without this test the
  // mediation would log a close with no ad playing.
  if (!s || ended_ || !s->Mediation().State().active) return;
  End();
  // The mediation decides about the reward, so a click while "Reward earned!" is showing still
  // pays.
  s->Mediation().CloseHouseAd();
}

void HouseAdOverlay::End() {
  // Gone at the end of this frame, not the next: the ad is over once it says so.
  ended_ = true;
  GetScene().Destroy(&Object());
}

}  // namespace yoink
