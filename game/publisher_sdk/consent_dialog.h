#pragma once
// ConsentDialog: the first-launch question whether analytics may be collected, with
// "Accept" and "Decline". The answer goes to the publisher services
// (PublisherServices::AnswerConsent), which keep it, gate the analytics files on it
// and end the consent step; the dialog is then removed. It draws above the game's
// canvases and blocks the pointer from reaching them while it shows.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class Button;
class Scene;

class ConsentDialog : public Component {
  YOINK_COMPONENT(ConsentDialog)
 public:
  static void Describe(TypeBuilder<ConsentDialog>& t);

  static constexpr int kSortingOrder = 32100;

  // Builds the dialog as a new root object.
  static ConsentDialog* Create(Scene& scene);

  Button* AcceptButton() const;
  Button* DeclineButton() const;
  bool Answered() const { return answered_; }
  // What the two buttons do.
  void Accept() { Answer(true); }
  void Decline() { Answer(false); }

 private:
  void Answer(bool accepted);

  Ref<Button> accept_;
  Ref<Button> decline_;
  bool answered_ = false;
};

}  // namespace yoink
