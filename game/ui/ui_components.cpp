#include "game/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "game/ui/ui_controller.h"
#include "game/ui/game_play.h"
#include "game/ui/win_popup.h"
#include "game/ui/lose_popup.h"
#include "game/ui/home.h"
#include "game/ui/list_level.h"
#include "game/ui/list_level_with_dark_mode.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/back_button.h"
#include "game/ui/base_button.h"
#include "game/ui/cross_ads_event.h"
#include "game/ui/icon_shaker.h"
#include "game/ui/item_level.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/loading_screen.h"
#include "game/ui/locked_tap_feedback.h"
#include "game/ui/panel_popups.h"
#include "game/ui/save_problem_notice.h"
#include "game/ui/video_icon_bouncer.h"

namespace yoink {

void RegisterUiScreenComponents(ComponentRegistry& registry) {
  registry.Register<UIController>();
  registry.Register<GamePlay>();
  registry.Register<WinPopup>();
  registry.Register<LosePopup>();
  registry.Register<Home>();
  registry.Register<ListLevel>();
  registry.Register<ListLevelWithDarkMode>();
  registry.Register<ItemLevel>();
  registry.Register<BonusProgressionBar>();
  registry.Register<VideoIconBouncer>();
  registry.Register<BaseButton>();
  registry.Register<IconShaker>();
  registry.Register<LockedTapFeedback>();
  registry.Register<CrossAdsEvent>();
  registry.Register<SkipLevelsPopup>();
  registry.Register<UnlockMoreLevelPopup>();
  registry.Register<PrivacyPolicyPopup>();
  registry.Register<SaveProblemNotice>();
  registry.Register<CheckGamesPopup>();
  registry.Register<BackButton>();
  registry.Register<LoadingAdsPopup>();
  registry.Register<LoadingScreen>();
}

}  // namespace yoink
