#include "game/ui/back_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/flow/section_settings.h"
#include "game/shop/shop_with_theme.h"
#include "game/ui/home.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {

// Topmost first: the first of these that is open takes the back key. A null
// method keeps the key from reaching what is below without doing anything: the
// gift box closes itself once its animation has played.
struct BackTarget {
  const char* type;
  const char* method;
  // For screens whose component stays active while they are closed: whether
  // this one is open. None: active means open.
  bool (*isOpen)(const Component&) = nullptr;
};

// The shop keeps its component active and shows or hides its container.
bool ShopOpen(const Component& c) {
  const Ref<GameObject>& container = static_cast<const ShopWithTheme&>(c).container;
  return !container || container->ActiveInHierarchy();
}
constexpr BackTarget kBackTargets[] = {
    {"StoreReviewDialog", "OnNotNowClick"},
    {"RatePopup", "OnBack"},
    {"SkipLevelsPopup", "OnClose"},
    {"UnlockMoreLevelPopup", "OnClose"},
    {"PrivacyPolicyPopup", "OnClose"},
    {"CheckGamesPopup", "OnClose"},
    {"DailyRewardPopup", "OnClose"},
    {"DailyVIPRewardPopup", nullptr},
    {"ShopWithTheme", "OnClickBackToHome", ShopOpen},
    {"WinPopup", "OnClickHome"},
    {"LosePopup", "OnClickHome"},
    {"GamePlay", "OnClickSelectLevel"},
    {"ListLevel", "OnClickBackToHome"},
    {"ListLevelWithDarkMode", "OnClickBackToHome"},
};

// Windows of the publisher's services, answered only through their own buttons.
constexpr const char* kServiceWindows[] = {"ConsentDialog", "HouseAdOverlay"};

}  // namespace

void BackButton::Describe(TypeBuilder<BackButton>& t) {
  t.Method("OnBack", &BackButton::OnBack)
      .Method("ToggleMusic", &BackButton::ToggleMusic)
      .Method("ToggleSound", &BackButton::ToggleSound);
}

void BackButton::Update() {
  const Input* in = GetEngine().GetSystem<Input>();
  if (!in) return;
  if (in->KeyDown(Key::Escape) || in->KeyDown(Key::Back)) OnBack();
  if (in->KeyDown(Key::M)) ToggleMusic();
  if (in->KeyDown(Key::S)) ToggleSound();
}

void BackButton::OnBack() {
  const Scene& scene = GetScene();
  UIController* ui = UIController::instance;
  if (ui && ui->fadeScreen && ui->fadeScreen->Object().ActiveInHierarchy()) return;
  for (const char* window : kServiceWindows)
    if (screens::FindByTypeName(scene, window)) return;
  for (const BackTarget& target : kBackTargets) {
    Component* open = screens::FindByTypeName(scene, target.type);
    if (!open || (target.isOpen && !target.isOpen(*open))) continue;
    if (target.method) screens::CallOn(&open->Object(), target.method, "", target.type, *this);
    return;
  }
  if (screens::FindByTypeName(scene, "Home")) GetEngine().RequestQuit();
}

void BackButton::ToggleMusic() {
  if (UIController* ui = UIController::instance; ui && ui->home) {
    ui->home->OnMusicButtonClick();  // also redraws the home screen's switch
    return;
  }
  if (SoundManager* sm = SoundManager::instance) {
    sm->SetMusicEnable(!sm->MusicEnable());
    SectionSettings::SetMusicEnable(sm->MusicEnable());
    sm->UpdateMusicBG();
  } else {
    SectionSettings::SetMusicEnable(!SectionSettings::MusicEnable());
  }
}

void BackButton::ToggleSound() {
  if (UIController* ui = UIController::instance; ui && ui->home) {
    ui->home->OnSoundButtonClick();
    return;
  }
  if (SoundManager* sm = SoundManager::instance) {
    sm->SetSoundEnable(!sm->SoundEnable());
    SectionSettings::SetSoundEnable(sm->SoundEnable());
  } else {
    SectionSettings::SetSoundEnable(!SectionSettings::SoundEnable());
  }
}

}  // namespace yoink
