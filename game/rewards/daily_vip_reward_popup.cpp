/*
 * Plays a gift box in two stages. OnOpen resets the lid, hides the gift icons, blocks the current
 * level and lets SelectThemeAndSkinGift unlock a hand and a theme, noting in handGiven_ and
 * themeGiven_ what came out. OnGiftClicked grants the hint and the skip, then builds one sequence
 * from the Add methods in the order they play; its completion calls OnClose, which unblocks the
 * level. The flags must be set before the tap, because they decide which steps are added, and
 * further taps are ignored until OnOpen or OnClose clears animating_.
 */
#include "game/rewards/daily_vip_reward_popup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/shop/shop_with_theme.h"
#include "game/ui/game_play.h"
#include "game/ui/icon_shaker.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {

// Acts on whichever level is current at the call, and does nothing without a controller or a
// level.
void BlockLevel(bool on) {
  if (GameController::instance && GameController::instance->currentLevel) GameController::instance->currentLevel->BlockLv = on;
}

// Counts one more gift in the saved counter and reports the count before it.
void CountGift(const char* eventName, int32_t (*get)(), void (*set)(int32_t)) {
  // With 4 gifts saved, 5 is stored and the event carries 4.
  const int32_t before = get();
  set(before + 1);
  OrvelAnalytics::NewDesignEvent(eventName, before);
}

// Takes a pointer to member so that one null-checked path serves both the hint and the skip
// button. Null when the HUD or the button is absent.
GameObject* HudButton(Ref<Button> GamePlay::*field) {
  UIController* ui = UIController::instance;
  if (!ui || !ui->gamePlay) return nullptr;
  Button* b = (ui->gamePlay.Get()->*field).Get();
  return b ? &b->Object() : nullptr;
}

}  // namespace

void DailyVIPRewardPopup::Describe(TypeBuilder<DailyVIPRewardPopup>& t) {
  t.Field("container", &DailyVIPRewardPopup::container)
      .Field("confettisFX", &DailyVIPRewardPopup::confettisFX)
      .Field("hintBtn", &DailyVIPRewardPopup::hintBtn)
      .Field("skipBtn", &DailyVIPRewardPopup::skipBtn)
      .Field("shopBtn", &DailyVIPRewardPopup::shopBtn)
      .Field("giftTop", &DailyVIPRewardPopup::giftTop)
      .Field("giftBottom", &DailyVIPRewardPopup::giftBottom)
      .Field("yGiftOffset", &DailyVIPRewardPopup::yGiftOffset)
      .Field("giftOpenDuration", &DailyVIPRewardPopup::giftOpenDuration)
      .Field("themeGift", &DailyVIPRewardPopup::themeGift)
      .Field("themeEndPosition", &DailyVIPRewardPopup::themeEndPosition)
      .Field("themeDisplayDuration", &DailyVIPRewardPopup::themeDisplayDuration)
      .Field("handGift", &DailyVIPRewardPopup::handGift)
      .Field("handEndPosition", &DailyVIPRewardPopup::handEndPosition)
      .Field("handDisplayDuration", &DailyVIPRewardPopup::handDisplayDuration)
      .Field("hintGift", &DailyVIPRewardPopup::hintGift)
      .Field("hintEndPosition", &DailyVIPRewardPopup::hintEndPosition)
      .Field("hintDisplayDuration", &DailyVIPRewardPopup::hintDisplayDuration)
      .Field("skipGift", &DailyVIPRewardPopup::skipGift)
      .Field("skipEndPosition", &DailyVIPRewardPopup::skipEndPosition)
      .Field("skipDisplayDuration", &DailyVIPRewardPopup::skipDisplayDuration)
      .Method("Show", &DailyVIPRewardPopup::Show)
      .Method("OnOpen", &DailyVIPRewardPopup::OnOpen)
      .Method("OnGiftClicked", &DailyVIPRewardPopup::OnGiftClicked)
      .Method("OnClose", &DailyVIPRewardPopup::OnClose);
}

void DailyVIPRewardPopup::Awake() {
  // Taken once, before an opening moves the lid; ResetLid puts the lid back here.
  if (giftTop) lidStart_ = giftTop->GetTransform().LocalPosition();
}

GameObject* DailyVIPRewardPopup::HintButton() const { return hintBtn ? hintBtn.Get() : HudButton(&GamePlay::btnHintWithImage); }
GameObject* DailyVIPRewardPopup::SkipButton() const { return skipBtn ? skipBtn.Get() : HudButton(&GamePlay::btnSkipWithImage); }
GameObject* DailyVIPRewardPopup::ShopButton() const {
  if (shopBtn) return shopBtn.Get();
  // The HUD prefab keeps its shop button at Top/BtnShop.
  UIController* ui = UIController::instance;
  if (!ui || !ui->gamePlay) return nullptr;
  Transform* t = ui->gamePlay->GetTransform().Find("Top/BtnShop");
  return t ? &t->Owner() : nullptr;
}

glm::vec3 DailyVIPRewardPopup::LocalPositionOf(const GameObject& mover, const GameObject* target) const {
  const Transform* parent = mover.GetTransform().Parent();
  if (!target) return mover.GetTransform().LocalPosition();
  const glm::vec3 world = target->GetTransform().Position();
  // Converts into the parent's space because the result feeds LocalMove; a mover without a parent
  // uses the world position as it is. The mover's own z is kept, so the flight does not change its
  // depth.
  glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
  local.z = mover.GetTransform().LocalPosition().z;
  return local;
}

void DailyVIPRewardPopup::Show() {
  Object().SetActive(true);
  OnOpen();
}

// Undoes what AddGiftSequence does to the lid's height, alpha and shaker. Without it a second
// opening would start with an invisible lid.
void DailyVIPRewardPopup::ResetLid() {
  if (!giftTop) return;
  TweenManager& tw = GetEngine().Tweens();
  tw.KillTarget(giftTop.Get());
  giftTop->GetTransform().SetLocalPosition(lidStart_);
  if (auto* image = giftTop->GetComponent<Image>()) {
    // The fade targets the image and the lift targets the object, so each needs its own kill.
    tw.KillTarget(image);
    Color c = image->GetColor();
    c.a = 1.0f;
    image->SetColor(c);
  }
  if (auto* shaker = giftTop->GetComponent<IconShaker>()) shaker->SetEnabled(true);
}

void DailyVIPRewardPopup::OnOpen() {
  Object().SetActive(true);
  animating_ = false;
  ResetLid();
  if (confettisFX) confettisFX->SetActive(false);
  if (container) {
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
    GetEngine().Tweens().Scale(container.Get(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  }
  BlockLevel(true);
  // AddPopOut scales the icons up from this zero, and they stay inactive until their callback in
  // the sequence.
  for (GameObject* gift : {themeGift.Get(), handGift.Get(), hintGift.Get(), skipGift.Get()})
    if (gift) {
      gift->GetTransform().SetLocalScale(glm::vec3(0.0f));
      gift->SetActive(false);
    }
  SelectThemeAndSkinGift();
}

void DailyVIPRewardPopup::SelectThemeAndSkinGift() {
  // Cleared before the shop lookup, so without a shop the tap adds no hand or theme steps.
  handGiven_ = themeGiven_ = false;
  ShopWithTheme* shop = ShopWithTheme::Find();
  if (!shop) {
    GetEngine().GetLog().Error("DailyVIPRewardPopup: no shop in the scene; the gift holds no skin and no theme");
    return;
  }
  if (const HandItem* hand = shop->UnlockRandomUnlockableHand()) {
    handGiven_ = true;
    if (handGift)
      if (auto* image = handGift->GetComponent<Image>()) image->SetSprite(hand->openedHandSprite);
  }
  if (const ThemeItem* theme = shop->UnlockRandomUnlockableTheme()) {
    themeGiven_ = true;
    if (themeGift)
      if (auto* image = themeGift->GetComponent<Image>()) image->SetSprite(theme->themeIcon);
  }
}

void DailyVIPRewardPopup::OnGiftClicked() {
  if (animating_) return;  // one opening per gift
  animating_ = true;
  // A tap during the pop-in finishes it: the flights are aimed in the full-size panel.
  if (container) GetEngine().Tweens().KillTarget(container.Get(), true);
  // The grants come before the animation, so cutting it short loses neither the hint nor the skip.
  SectionSettings::SetRemainingHintBonus(1);
  CountGift("DailyHintCollected", &SectionSettings::DailyHintCollected, &SectionSettings::SetDailyHintCollected);
  SectionSettings::SetRemainingSkipBonus(1);
  CountGift("DailySkipCollected", &SectionSettings::DailySkipCollected, &SectionSettings::SetDailySkipCollected);
  if (confettisFX) {
    confettisFX->SetActive(true);
    if (auto* fx = confettisFX->GetComponent<ParticleEffect>()) fx->Play();
  }

  // With the header's default durations and each gift present, the sequence takes 3 + 1 + 1 + 1.2
  // + 1 + 1 + 1 + 1.5 + 0.5 + 1 = 12.2 seconds: lid, hint, skip, pause, flight to the HUD, theme,
  // hand, pause, flight to the shop, last pause.
  SequenceHandle s = GetEngine().Tweens().Sequence().SetTarget(this);
  AddGiftSequence(s);
  AddHintSkipGiftSequence(s);
  if (themeGiven_) AddThemeGiftSequence(s);
  if (handGiven_) AddHandGiftSequence(s);
  s.AppendInterval(1.5f);
  AddEndGiftSequence(s);
  // Captured as a Ref and tested, since the popup may be gone by the time the sequence ends.
  Ref<DailyVIPRewardPopup> self(this);
  s.AppendInterval(1.0f).OnComplete([self] {
    if (self) self->OnClose();
  });
}

void DailyVIPRewardPopup::AddGiftSequence(SequenceHandle& s) {
  if (!giftTop) return;
  if (auto* shaker = giftTop->GetComponent<IconShaker>()) {
    shaker->shakeSequence.Kill();
    shaker->SetEnabled(false);
  }
  TweenManager& tw = GetEngine().Tweens();
  giftTop->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
  // The goal is relative to the present height: from y 50, the default offset of 400 lifts the lid
  // to 450. ResetLid keeps repeated openings from climbing further each time.
  s.Append(tw.LocalMoveY(giftTop.Get(), giftTop->GetTransform().LocalPosition().y + yGiftOffset, giftOpenDuration));
  if (auto* image = giftTop->GetComponent<Image>()) s.Join(tw.Fade(image, 0.0f, giftOpenDuration));
}

void DailyVIPRewardPopup::AddPopOut(SequenceHandle& s, GameObject* gift, const glm::vec3& end, float duration) {
  TweenManager& tw = GetEngine().Tweens();
  // Scale and position run together as one step of the sequence. Moving x and y in separate tweens
  // leaves the icon's z alone.
  s.Append(tw.Scale(gift, 1.0f, duration).SetEase(Ease::OutBack));
  s.Join(tw.LocalMoveY(gift, end.y, duration));
  s.Join(tw.LocalMoveX(gift, end.x, duration));
}

void DailyVIPRewardPopup::AddHintSkipGiftSequence(SequenceHandle& s) {
  GameObject* hint = hintGift.Get();
  GameObject* skip = skipGift.Get();
  // Only the show is dropped here: the hint and skip were already granted in OnGiftClicked, and
  // the sequence goes on with the other gifts. The HUD counter call at the end of this method is
  // dropped too.
  if (!hint || !skip) {
    GetEngine().GetLog().Error("DailyVIPRewardPopup \"{}\": hintGift and skipGift must be set", Object().Name());
    return;
  }
  Ref<GameObject> hintRef(hint), skipRef(skip);
  s.AppendCallback([hintRef, skipRef] {
    if (hintRef) hintRef->SetActive(true);
    if (skipRef) skipRef->SetActive(true);
  });
  AddPopOut(s, hint, hintEndPosition, hintDisplayDuration);
  AddPopOut(s, skip, skipEndPosition, skipDisplayDuration);
  TweenManager& tw = GetEngine().Tweens();
  // The pause holds back both flights and both shrinks, so the icons reach their
  // buttons before they vanish.
  s.AppendInterval(kHintFlightDelay);
  // Aimed now, while the tap builds the sequence, so a button that moves afterwards is not
  // followed. Without a button, the icon returns to the position it had at the tap.
  s.Append(tw.LocalMove(hint, LocalPositionOf(*hint, HintButton()), hintDisplayDuration));
  s.Join(tw.LocalMove(skip, LocalPositionOf(*skip, SkipButton()), skipDisplayDuration));
  s.Join(tw.Scale(hint, 0.0f, hintDisplayDuration - 0.2f));
  s.Join(tw.Scale(skip, 0.0f, skipDisplayDuration - 0.2f).OnComplete([hintRef, skipRef] {
    if (hintRef) hintRef->SetActive(false);
    if (skipRef) skipRef->SetActive(false);
    if (UIController::instance && UIController::instance->gamePlay) UIController::instance->gamePlay->ShowSkipAndHintCounter();
  }));
}

void DailyVIPRewardPopup::AddThemeGiftSequence(SequenceHandle& s) {
  if (!themeGift) return;
  Ref<GameObject> gift = themeGift;
  s.AppendCallback([gift] {
    if (gift) gift->SetActive(true);
  });
  AddPopOut(s, themeGift.Get(), themeEndPosition, themeDisplayDuration);
}

void DailyVIPRewardPopup::AddHandGiftSequence(SequenceHandle& s) {
  if (!handGift) return;
  Ref<GameObject> gift = handGift;
  s.AppendCallback([gift] {
    if (gift) gift->SetActive(true);
  });
  AddPopOut(s, handGift.Get(), handEndPosition, handDisplayDuration);
}

void DailyVIPRewardPopup::AddEndGiftSequence(SequenceHandle& s) {
  TweenManager& tw = GetEngine().Tweens();
  GameObject* shop = ShopButton();
  std::vector<GameObject*> gifts;
  if (themeGiven_ && themeGift) gifts.push_back(themeGift.Get());
  if (handGiven_ && handGift) gifts.push_back(handGift.Get());
  if (gifts.empty()) return;
  bool first = true;
  for (GameObject* g : gifts) {
    const glm::vec3 to = shop ? shop->GetTransform().Position() : g->GetTransform().Position();
    TweenHandle move = tw.Move(g, to, 0.5f);
    // Append opens a new step for the first icon and Join puts the second beside it, so both fly
    // at once, and either one can fly alone.
    if (first) s.Append(move);
    else s.Join(move);
    first = false;
  }
  for (GameObject* g : gifts) s.Join(tw.Scale(g, 0.0f, 0.4f));
}

void DailyVIPRewardPopup::OnClose() {
  BlockLevel(false);
  animating_ = false;
  // With a container, the popup is deactivated after the 0.1 second shrink; without one there is
  // nothing to shrink, so it goes at once.
  if (!container) {
    Object().SetActive(false);
    return;
  }
  Ref<GameObject> self(&Object());
  GetEngine().Tweens().Scale(container.Get(), 0.0f, 0.1f).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

}  // namespace yoink
