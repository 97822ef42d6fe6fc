#pragma once
// DailyVIPRewardPopup: the daily gift box. Opening it grants a random hand skin and
// a random theme at once (saved through the shop), so they stay owned even if the
// game quits before the box is tapped. Tapping the box grants one free hint and one
// free skip and plays the opening: the lid flies off, the hint and skip icons pop
// out and fly to the HUD's hint and skip buttons, the theme and skin icons pop out,
// pause, and fly to the shop button; then the popup closes by itself.
//
// hintBtn, skipBtn and shopBtn are the HUD buttons the icons fly to; when the scene
// leaves them unset, the screen controller's HUD buttons are used. A gift the shop
// cannot draw (every item authored as unlocked) is simply not shown.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

#include <glm/vec3.hpp>

namespace yoink {

class Image;

class DailyVIPRewardPopup : public Component {
  YOINK_COMPONENT(DailyVIPRewardPopup)
 public:
  static void Describe(TypeBuilder<DailyVIPRewardPopup>& t);

  Ref<GameObject> container;
  Ref<GameObject> confettisFX;
  Ref<GameObject> hintBtn;
  Ref<GameObject> skipBtn;
  Ref<GameObject> shopBtn;
  Ref<GameObject> giftTop;     // the lid, with an IconShaker
  Ref<GameObject> giftBottom;  // the box body
  float yGiftOffset = 400;
  float giftOpenDuration = 3;
  Ref<GameObject> themeGift;
  glm::vec3 themeEndPosition{0.0f};
  float themeDisplayDuration = 1;
  Ref<GameObject> handGift;
  glm::vec3 handEndPosition{0.0f};
  float handDisplayDuration = 1;
  Ref<GameObject> hintGift;
  glm::vec3 hintEndPosition{0.0f};
  float hintDisplayDuration = 1;
  Ref<GameObject> skipGift;
  glm::vec3 skipEndPosition{0.0f};
  float skipDisplayDuration = 1;
  SequenceHandle openingTopGiftSequence;

  // The pause before the hint icon flies to its button.
  static constexpr float kHintFlightDelay = 1.2f;

  void Show();
  void OnOpen();
  void OnGiftClicked();
  void OnClose();
  void SelectThemeAndSkinGift();

  void AddGiftSequence(SequenceHandle& s);
  void AddHintSkipGiftSequence(SequenceHandle& s);
  void AddThemeGiftSequence(SequenceHandle& s);
  void AddHandGiftSequence(SequenceHandle& s);
  void AddEndGiftSequence(SequenceHandle& s);

  // True from the tap until the popup has closed.
  bool Animating() const { return animating_; }

  void Awake() override;

 private:
  GameObject* HintButton() const;
  GameObject* SkipButton() const;
  GameObject* ShopButton() const;
  // `target`'s position in `mover`'s parent space.
  glm::vec3 LocalPositionOf(const GameObject& mover, const GameObject* target) const;
  void AddPopOut(SequenceHandle& s, GameObject* gift, const glm::vec3& end, float duration);
  void ResetLid();

  bool animating_ = false;
  bool handGiven_ = false;
  bool themeGiven_ = false;
  glm::vec3 lidStart_{0.0f};
};

}  // namespace yoink
