/*
 * The privacy question is built as a canvas of its own, and the player's choice goes to the
 * publisher services. Create lays out the widgets between BeginConstruction and
 * CommitConstruction, then connects the two buttons. Answer accepts one choice, forwards it and
 * destroys the object that carries the dialog.
 */
#include "game/publisher_sdk/consent_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/publisher_sdk/overlay_widgets.h"
#include "game/publisher_sdk/publisher_services.h"

namespace yoink {

using namespace overlay;

Button* ConsentDialog::AcceptButton() const { return accept_.Get(); }
Button* ConsentDialog::DeclineButton() const { return decline_.Get(); }

void ConsentDialog::Describe(TypeBuilder<ConsentDialog>& t) {
  t.Field("answered", &ConsentDialog::answered_)
      .Method("Accept", &ConsentDialog::Accept)
      .Method("Decline", &ConsentDialog::Decline);
}

ConsentDialog* ConsentDialog::Create(Scene& scene) {
  scene.BeginConstruction();
  GameObject* root = MakeCanvas(scene, "Consent", kSortingOrder);
  auto* self = root->AddComponent<ConsentDialog>();
  // Stretched over the canvas and created before the panel; an alpha of 190 out of 255 is about 75
  // % opaque, so the game stays dimly visible.
  MakeBlock(scene, root, "Backdrop", Stretch(), Color::FromBytes(0x3D, 0x2B, 0x4F, 190));

  GameObject* panel = MakePanel(scene, root, "Panel", At({0, 0}, {900, 860}));
  MakeLabel(scene, panel, "Title", At({0, -110}, {800, 120}, {0.5f, 1}), "Your privacy", 84, kPlum);
  Text* body = MakeLabel(scene, panel, "Body", At({0, -340}, {760, 320}, {0.5f, 1}),
                         "May we collect anonymous analytics about how you play, to make the game better?\n\n"
                         "You can play either way.",
                         50, kPlum, false, TextAnchor::UpperCenter, "Quicksand");
  body->SetWrap(true);
  // The buttons are 340 wide and centred 200 to either side, which leaves a gap of 60 between
  // them, from -30 to 30.
  self->decline_ = MakeButton(scene, panel, "Decline", At({-200, 140}, {340, 150}, {0.5f, 0}), "Decline", kCream, kPlum, 60);
  self->accept_ = MakeButton(scene, panel, "Accept", At({200, 140}, {340, 150}, {0.5f, 0}), "Accept", kOrange,
                             Color::White(), 60);
  scene.CommitConstruction();

  self->accept_->onClick.AddListener([self] { self->Accept(); });
  self->decline_->onClick.AddListener([self] { self->Decline(); });
  return self;
}

void ConsentDialog::Answer(bool accepted) {
  if (answered_) return;  // one answer; a second tap before it goes changes nothing
  PublisherServices* s = PublisherServices::Current();
  // Leaves before `answered_` is set, so the dialog stays up and a later tap can still answer.
  if (!s) return;
  // Set ahead of the call, so anything it triggers that leads back here stops at the first test.
  answered_ = true;
  s->AnswerConsent(accepted);
  GetScene().Destroy(&Object());
}

}  // namespace yoink
