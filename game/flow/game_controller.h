#pragma once
// GameController: the heart of play. At start-up it fits the HUD to the screen
// shape, honours a launch deep link, restores the current level, builds the level
// progression list, counts sessions and days and asks for notification permission.
// During play it turns a level number into a level resource (balanced variants,
// bonus levels every five levels, the flame level), instantiates it under
// levelParent, lays out the hint and skip buttons and reports the start; on a win or
// a loss it runs the level's ending and opens the matching popup. It also keeps the
// total play time and reports its milestones when the game quits.
//
// One instance, GameController::instance, set when it wakes. Screens are reached
// through UIController::instance; remote switches through GameConfig::inst.
//
// A level resource that is missing or broken is a content error: it is logged with
// its path, nothing is instantiated, the HUD closes and the level grid opens; saved
// progress is untouched.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/publisher_sdk/house_ad_mediation.h"

#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class CanvasScaler;
class LevelContent;
class DarkModeController;

class GameController : public Component {
  YOINK_COMPONENT(GameController)
 public:
  static void Describe(TypeBuilder<GameController>& t);

  static GameController* instance;

  Ref<LevelContent> currentLevel;
  Ref<GameObject> currentLevelPrefab;
  Ref<GameObject> levelParent;
  Ref<CanvasScaler> canvasScaler;
  int currentLevelID = 0;
  int succeededLvlsInARow = 0;
  static constexpr std::string_view LevelPath = "Level/lv";
  // Resource path of the progression text ("Config/progression" reads
  // content/Config/progression.txt); empty: none.
  std::string fileNbs;
  // The list as played (ProgressionList: its lines, then lines 21 on again).
  std::vector<int> newProgressionLevels;
  std::vector<int> balancedLevels;
  Ref<DarkModeController> darkModeController;
  bool enableCheat = false;
  bool unlockAllLevel = false;
  bool playBeforeLastLevel = false;
  float playTime = 0;
  std::vector<int> minutesStepForEvents;
  Ref<GameObject> orvelNotificationCSV;
  // Attribution settings (set in the main scene): the deep-link host, the token
  // sent on a deep-link launch, and one token per play-time milestone of 10, 20,
  // 30, 50 and 60 minutes, in that order.
  std::string deepLinkHost;
  std::string deepLinkToken;
  std::vector<std::string> playTimeTokens;

  // ---- play
  void LoadLevel(int id, bool startLevel);
  void DoWin();
  void DoLose();
  void NextLevel();
  void RePlayOnWin();
  void RePlayOnLose();
  void DestroyLevel();
  void DeactivateDarkMode();
  // Leaving the dark series (the home screen or the classic page opens): dark
  // mode goes off and the level number is the classic current level again.
  void LeaveDarkMode();
  // The level on screen is the flame bonus level.
  bool PlayingFlameLevel() const { return playingFlame_; }
  // Levels whose hint path is shown for free, without a hint button.
  static bool FreeHintLevel(int id);
  void ActivateMoving();
  void PlaySoundHint();

  // ---- start-up helpers
  void InitNotificationRequest();
  void ActivateNotificationCsv(bool status);
  float CurrentScreenAspect() const;
  // value × 10^digits rounded half to even, divided back.
  static double Round(double value, int digits);

  // Level number to resource number, from the balancing version and the
  // progression list (PlayedResourceNumber, game/flow/level_numbering.h); a
  // level the list has no entry for is logged.
  int ResourceNumber(int id) const;
  // Runs the deep-link activation when `url` asks for it (LastLevel and
  // CurrentLevel to 80, attribution event).
  void HandleDeepLink(const std::string& url);

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The app is quitting: play-time milestones and the saved play time.
  void OnApplicationQuit();

 private:
  void FitToScreenShape();
  void StartDayAndSession();
  std::string ChooseBonusLevel();
  void UpdateRewardedButtons(int id);
  void LayOutHintAndSkip(int id);
  // The level ends either way: the music dips, input stops, hint and skip go.
  void EndPlay();
  void OnOutcomeStaged(bool won);
  void FailToLoad(const std::string& path, const std::string& why);
  // When the flame level was just played, a replay brings it back: the bonus
  // flag clears and "LastBonusLevel" empties. Returns whether it did.
  bool ResetFlameLevelIfJustPlayed();
  bool playingFlame_ = false;
  int quitHandler_ = 0;
  Callback<> quitCallback_;
  Callback<OrvelAdInfo> rvSkipLoaded_;  // the handler of the first two levels
  Callback<OrvelAdInfo> rvHintLoaded_;  // the handler of the later levels
  bool rvSkipHandlerAdded_ = false;
  bool rvHintHandlerAdded_ = false;
};

}  // namespace yoink
