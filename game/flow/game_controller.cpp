#include "game/flow/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/dark_mode/dark_mode_controller.h"
#include "game/flow/game_config.h"
#include "game/flow/level_content.h"
#include "game/flow/level_numbering.h"
#include "game/flow/level_tree_check.h"
#include "game/flow/section_settings.h"
#include "game/flow/task_util.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/game_play.h"
#include "game/ui/home.h"
#include "game/ui/list_level.h"
#include "game/ui/lose_popup.h"
#include "game/ui/ui_controller.h"
#include "game/ui/win_popup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yoink {

namespace {

constexpr int kDeepLinkLevel = 80;
constexpr std::string_view kBonusLevelTitle = "BONUS LEVEL";

// The play-time milestones that have an attribution token, in minutes.
constexpr std::array<int, 5> kPlayTimeMilestones = {10, 20, 30, 50, 60};
// Width over height of the reference canvas layout (about 9:16). A taller screen
// scales the canvas by its width and lifts the in-level hint and skip buttons
// by kButtonLiftPerAspect times how far its aspect is below 1; a wider one
// scales by its height.
constexpr float kReferenceAspect = 0.56f;
constexpr float kButtonLiftPerAspect = 250.0f;

PreferenceStore* Prefs() { return SectionSettings::BoundStore(); }

int PrefInt(std::string_view key, int def) { return Prefs() ? Prefs()->GetInt(key, def) : def; }
void SetPrefInt(std::string_view key, int v) {
  if (Prefs()) Prefs()->SetInt(key, v);
}
std::string PrefString(std::string_view key) { return Prefs() ? Prefs()->GetString(key, "") : std::string(); }
void SetPrefString(std::string_view key, std::string_view v) {
  if (Prefs()) Prefs()->SetString(key, v);
}
float SavedPlayTime() { return Prefs() ? Prefs()->GetFloat(SectionSettings::Key::PlayTime, 0.0f) : 0.0f; }

UIController* Ui() { return UIController::instance; }
GamePlay* Hud() { return Ui() && Ui()->gamePlay ? Ui()->gamePlay.Get() : nullptr; }

void SetShown(const Ref<GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Moves an object's local position to (x, y) with z at 0.
void EnableButton(const Ref<Button>& b) {
  if (b) b->SetEnabled(true);
}

void SetLevelTitle(std::string_view title) {
  if (GamePlay* hud = Hud(); hud && hud->levelName) hud->levelName->SetText(std::string(title));
}

BonusProgressionBar* ProgressBar() { return Hud() ? Hud()->bonusProgressionBar.Get() : nullptr; }

// The rewarded videos a level suggests: the skip on every level, the hint from
// level 3 on (the first two levels show their hint for free).
void SuggestRewarded(bool firstTwoLevels) {
  OrvelAnalytics::NewDesignEvent("RVSuggested:SkipLevelRewarded", 0);
  if (!firstTwoLevels) OrvelAnalytics::NewDesignEvent("RVSuggested:HintRewarded", 0);
}

// The next snap-dots bonus (1 to 3) of the connect-the-dots cycle.
constexpr std::string_view kSnapProgression = "SnapProgression";

// A maze, wrap-dots or snap-dots bonus that was just played comes round again
// on the next load of the same level number: its progression counter steps back
// to it and the bonus flag clears, so the bonus slot picks it once more.
bool RewindBonusLevel() {
  if (!SectionSettings::BonusLevelEnabled()) return false;
  const std::string last = PrefString(SectionSettings::Key::LastBonusLevel);
  std::string_view key;
  if (last.rfind("Maze", 0) == 0) key = SectionSettings::Key::MazeProgression;
  else if (last.rfind("Dots", 0) == 0) key = SectionSettings::Key::DotsProgression;
  else if (last.rfind("Snap", 0) == 0) key = kSnapProgression;
  else return false;
  SetPrefInt(key, std::max(1, PrefInt(key, 1) - 1));
  SectionSettings::SetBonusLevelEnabled(false);
  return true;
}

}  // namespace

GameController* GameController::instance = nullptr;

void GameController::Describe(TypeBuilder<GameController>& t) {
  t.Field("currentLevel", &GameController::currentLevel)
      .Field("currentLevelPrefab", &GameController::currentLevelPrefab)
      .Field("levelParent", &GameController::levelParent)
      .Field("canvasScaler", &GameController::canvasScaler)
      .Field("currentLevelID", &GameController::currentLevelID)
      .Field("succeededLvlsInARow", &GameController::succeededLvlsInARow)
      .Field("fileNbs", &GameController::fileNbs)
      .Field("newProgressionLevels", &GameController::newProgressionLevels)
      .Field("balancedLevels", &GameController::balancedLevels)
      .Field("darkModeController", &GameController::darkModeController)
      .Field("enableCheat", &GameController::enableCheat)
      .Field("unlockAllLevel", &GameController::unlockAllLevel)
      .Field("playBeforeLastLevel", &GameController::playBeforeLastLevel)
      .Field("playTime", &GameController::playTime)
      .Field("minutesStepForEvents", &GameController::minutesStepForEvents)
      .Field("orvelNotificationCSV", &GameController::orvelNotificationCSV)
      .Field("deepLinkHost", &GameController::deepLinkHost)
      .Field("deepLinkToken", &GameController::deepLinkToken)
      .Field("playTimeTokens", &GameController::playTimeTokens)
      .Method("DoWin", &GameController::DoWin)
      .Method("DoLose", &GameController::DoLose)
      .Method("NextLevel", &GameController::NextLevel)
      .Method("RePlayOnWin", &GameController::RePlayOnWin)
      .Method("RePlayOnLose", &GameController::RePlayOnLose)
      .Method("DestroyLevel", &GameController::DestroyLevel)
      .Method("DeactivateDarkMode", &GameController::DeactivateDarkMode)
      .Method("ActivateMoving", &GameController::ActivateMoving)
      .Method("PlaySoundHint", &GameController::PlaySoundHint);
}

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
  instance = this;
  Log& log = GetEngine().GetLog();
  if (enableCheat) {
    log.Error("BE CAREFUL : Cheat enabled");
    SectionSettings::SetEnableCheat(true);
  }
  if (unlockAllLevel) {
    log.Error("BE CAREFUL : All level are unlocked");
    SectionSettings::SetLastLevel(SectionSettings::TotalLevel());
    SectionSettings::SetCurrentLevel(SectionSettings::TotalLevel());
  }
  for (int m : minutesStepForEvents)
    if (std::find(kPlayTimeMilestones.begin(), kPlayTimeMilestones.end(), m) == kPlayTimeMilestones.end())
      log.Error("BE CAREFUL : minutesStepForEvents holds {} min, which has no event token (10, 20, 30, 50, 60)", m);
  OrvelAppPerformance::Start();
  quitHandler_ = 1;
  GetEngine().OnApplicationQuit() += quitCallback_ = Callback<>([this] { OnApplicationQuit(); });
}

void GameController::OnDestroy() {
  if (quitHandler_) GetEngine().OnApplicationQuit() -= quitCallback_;
  quitHandler_ = 0;
  if (rvSkipHandlerAdded_) OrvelMediation::Callbacks().OnRewardedAdLoaded -= rvSkipLoaded_;
  if (rvHintHandlerAdded_) OrvelMediation::Callbacks().OnRewardedAdLoaded -= rvHintLoaded_;
  if (instance == this) instance = nullptr;
}

void GameController::Start() {
  FitToScreenShape();

  const std::string& url = GetEngine().AbsoluteURL();
  GetEngine().GetLog().Info("[DEBUG] Application.absoluteURL = {}", url);
  HandleDeepLink(url);

  currentLevelID = SectionSettings::CurrentLevel();
  if (currentLevelID < 0 || currentLevelID > SectionSettings::TotalLevel()) {
    // A damaged or hand-edited save: every level sum and grid position below assumes 0..780.
    const int kept = std::clamp(currentLevelID, 0, SectionSettings::TotalLevel());
    GetEngine().GetLog().Warning("GameController: saved current level {} is outside 0..{}; playing level {}",
                                 currentLevelID, SectionSettings::TotalLevel(), kept);
    currentLevelID = kept;
  }
  SectionSettings::SetDarkModeEnabled(false);
  if (newProgressionLevels.empty() && !fileNbs.empty()) {
    try {
      newProgressionLevels = ProgressionList(GetEngine().GetResources().ReadText(fileNbs), fileNbs);
    } catch (const std::exception& e) {
      // A broken list falls back to the plain numbering rather than stopping the game.
      GetEngine().GetLog().Error("GameController: progression list {}: {}", fileNbs, e.what());
      newProgressionLevels.clear();
    }
  }
  playTime = SavedPlayTime();
  StartDayAndSession();
  InitNotificationRequest();
  OrvelAppPerformance::MarkStartupEnd();
}

void GameController::FitToScreenShape() {
  const float a = CurrentScreenAspect();
  UIController* ui = Ui();
  if (a < kReferenceAspect) {
    if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(0);
    if (ui) {
      const float up = (1.0f - a) * kButtonLiftPerAspect;
      for (const Ref<GameObject>* o : {&ui->hintObjAnimated, &ui->skipObjAnimated, &ui->hintObj, &ui->skipObj}) {
        if (!*o) continue;
        glm::vec3 p = (*o)->GetTransform().LocalPosition();
        (*o)->GetTransform().SetLocalPosition({p.x, p.y + up, 0.0f});
      }
    }
  } else if (a > kReferenceAspect) {
    if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(1);
  }
}

void GameController::HandleDeepLink(const std::string& url) {
  const bool wanted = (!deepLinkHost.empty() && url.find(deepLinkHost) != std::string::npos) ||
                      url.find("level80") != std::string::npos || url.find("adjust") != std::string::npos;
  if (!wanted) return;
  if (SectionSettings::LastLevel() < kDeepLinkLevel) SectionSettings::SetLastLevel(kDeepLinkLevel);
  SectionSettings::SetCurrentLevel(kDeepLinkLevel);
  if (deepLinkToken.empty()) GetEngine().GetLog().Warning("GameController: no deep-link attribution token set; not sent");
  else OrvelAttribution::TrackEvent(deepLinkToken);
}

void GameController::StartDayAndSession() {
  const LocalDateTime now = GetEngine().GetClock().Now();
  const int32_t sessions = SectionSettings::NbSessionPlayed();  // saturates rather than wrapping negative
  SectionSettings::SetNbSessionPlayed(sessions < std::numeric_limits<int32_t>::max() ? sessions + 1 : sessions);
  if (SectionSettings::FirstOpenDate().empty()) SectionSettings::SetFirstOpenDateTime(now);
  // A saved date that does not parse counts as no date: the launch is not a new day.
  const LocalDateTime previous = SectionSettings::LastOpenDateTime().value_or(now);
  SectionSettings::SetLastOpenDateTime(now);

  const bool newDay = enableCheat ? now.minute != previous.minute : now.day != previous.day;
  if (!newDay) return;
  SectionSettings::ResetDailyBonuses();
  if (enableCheat && Ui() && Ui()->home && Ui()->home->nbDaysText)
    Ui()->home->nbDaysText->SetText(fmt::format("Nb Days: {}", SectionSettings::NbDaysPlayed()));
}

void GameController::InitNotificationRequest() {
  OrvelLocalNotifications::OnInitialized() += Callback<bool>::Member(this, &GameController::ActivateNotificationCsv);
  OrvelLocalNotifications::Initialize();
  OrvelAnalytics::NewDesignEvent("Notification:AskPermissionOnFirstLaunch", 0);
}

void GameController::ActivateNotificationCsv(bool) {
  if (!orvelNotificationCSV) {
    GetEngine().GetLog().Error("orvelNotificationCSV is null");
    return;
  }
  orvelNotificationCSV->SetActive(true);
}

float GameController::CurrentScreenAspect() const {
  const Camera* cam = Camera::Main(GetScene());
  const float aspect = cam ? cam->Aspect() : 9.0f / 16.0f;
  return static_cast<float>(Round(aspect, 2));
}

double GameController::Round(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::nearbyint(value * scale) / scale;  // the default rounding mode sends halves to even
}

// ---------------------------------------------------------------- play time

void GameController::Update() { playTime += GetEngine().GetTime().deltaTime; }

void GameController::OnApplicationQuit() {
  const float previous = SavedPlayTime();
  for (int m : minutesStepForEvents) {
    const float at = static_cast<float>(m) * 60.0f;
    if (!(previous <= at && at < playTime)) continue;
    auto it = std::find(kPlayTimeMilestones.begin(), kPlayTimeMilestones.end(), m);
    const size_t index = static_cast<size_t>(it - kPlayTimeMilestones.begin());
    if (it == kPlayTimeMilestones.end() || index >= playTimeTokens.size() || playTimeTokens[index].empty())
      GetEngine().GetLog().Warning("GameController: no play-time token for {} min; not sent", m);
    else
      OrvelAttribution::TrackEvent(playTimeTokens[index]);
  }
  if (Prefs()) Prefs()->SetFloat(SectionSettings::Key::PlayTime, playTime);
}

// ---------------------------------------------------------------- loading

int GameController::ResourceNumber(int id) const {
  const int version = GameConfig::inst ? GameConfig::inst->balancingVersion : 0;
  // No list entry for this level: the plain numbering, rather than reading past the list.
  if (PlaysProgressionList(version) && !ListHasLevel(newProgressionLevels, id))
    GetEngine().GetLog().Error("GameController: the progression list has no entry for level {} ({} entries)", id,
                               newProgressionLevels.size());
  return PlayedResourceNumber(version, newProgressionLevels, id);
}

std::string GameController::ChooseBonusLevel() {
  SectionSettings::SetBonusLevelEnabled(true);
  SetLevelTitle(kBonusLevelTitle);
  if (BonusProgressionBar* bar = ProgressBar()) bar->DisableBar();

  // The publisher's own switch for the connect-the-dots cycle (snap-dots 1 to 3
  // and again) takes the place of the bonusLevels cycle.
  if (GameConfig::inst && GameConfig::inst->useSnapDotsLevels) {
    int s = PrefInt(kSnapProgression, 1);
    if (s < 1 || s > kSnapDotsBonusLevels) s = 1;
    SetPrefString(SectionSettings::Key::LastBonusLevel, "Snap" + std::to_string(s));
    SetPrefInt(kSnapProgression, s + 1);
    return BonusLevelPath(BonusKind::SnapDots, s);
  }

  int m = PrefInt(SectionSettings::Key::MazeProgression, 1);
  int d = PrefInt(SectionSettings::Key::DotsProgression, 1);
  if (BonusCycleDone(m, d)) {
    m = d = 1;
    SetPrefInt(SectionSettings::Key::MazeProgression, 1);
    SetPrefInt(SectionSettings::Key::DotsProgression, 1);
  }
  if (BonusSlotPlaysMaze(GameConfig::inst ? GameConfig::inst->bonusLevels : 0, m, d)) {
    SetPrefString(SectionSettings::Key::LastBonusLevel, "Maze" + std::to_string(m));
    SetPrefInt(SectionSettings::Key::MazeProgression, PrefInt(SectionSettings::Key::MazeProgression, 1) + 1);
    return BonusLevelPath(BonusKind::Maze, m);
  }
  SetPrefString(SectionSettings::Key::LastBonusLevel, "Dots" + std::to_string(d));
  SetPrefInt(SectionSettings::Key::DotsProgression, PrefInt(SectionSettings::Key::DotsProgression, 1) + 1);
  return BonusLevelPath(BonusKind::WrapDots, d);
}

void GameController::LoadLevel(int id, bool startLevel) {
  GameConfig* config = GameConfig::inst;
  UIController* ui = Ui();
  GamePlay* hud = Hud();

  SetLevelTitle("LEVEL " + std::to_string(id));
  if (ui) ui->currentState = UIController::State::Play;
  if (hud) {
    EnableButton(hud->btnBack);
    EnableButton(hud->btnHintAnimated);
    EnableButton(hud->btnSkipAnimated);
  }
  if (ui) {
    const bool anchor = config && config->useAnchorPointReward;
    SetShown(ui->hintObj, !anchor);
    SetShown(ui->skipObj, !anchor);
  }

  const int n = ResourceNumber(id);
  std::string path = std::string(LevelPath) + std::to_string(n);
  if (config && config->useBalancedLevels && std::find(balancedLevels.begin(), balancedLevels.end(), n) != balancedLevels.end())
    path = "BalancedLevels/lv" + std::to_string(n);

  const int bonusLevels = config ? config->bonusLevels : 0;
  // The dark series plays its levels without the classic series' bonus levels.
  const bool dark = SectionSettings::DarkModeEnabled();
  bool flame = false;
  if (!dark && config && config->useFlameLevel && n == kFlameLevelResource &&
      PrefString(SectionSettings::Key::LastBonusLevel) != kFlameLevelDone && !SectionSettings::BonusLevelEnabled()) {
    SectionSettings::SetBonusLevelEnabled(true);
    SetLevelTitle(kBonusLevelTitle);
    path = std::string(kFlameLevelPath);
    flame = true;
  } else if (!dark && IsBonusSlot(n) && bonusLevels != 0 && !SectionSettings::BonusLevelEnabled()) {
    path = ChooseBonusLevel();
  } else {
    if (BonusProgressionBar* bar = ProgressBar()) {
      // The dark series has no bonus levels, so nothing to count towards.
      if (!dark && ShowsBonusBar(n) && bonusLevels != 0) {
        bar->EnableBar();
        bar->UpdateBar(BonusBarStep(n));
      } else {
        bar->DisableBar();
      }
    }
    SectionSettings::SetBonusLevelEnabled(false);
  }

  DestroyLevel();
  GameObject* level = nullptr;
  try {
    level = GetEngine().GetResources().Instantiate(path, levelParent ? levelParent.Get() : nullptr, CheckLevelTree);
  } catch (const std::exception& e) {
    FailToLoad(path, e.what());
    return;
  }
  currentLevelPrefab = Ref<GameObject>(level);
  currentLevel = Ref<LevelContent>(level->GetComponent<LevelContent>());
  if (!currentLevel) GetEngine().GetLog().Warning("GameController: {} has no LevelContent at its root", path);
  currentLevelID = id;
  playBeforeLastLevel = id == kLevelBeforeLast;
  playingFlame_ = flame;

  UpdateRewardedButtons(id);
  LayOutHintAndSkip(id);
  if (startLevel)
    if (Bridge* bridge = Bridge::instance()) bridge->SendEventLoadLevel(currentLevelID);
}

void GameController::FailToLoad(const std::string& path, const std::string& why) {
  // A content fault: say which file, keep the player's progress, and put them
  // somewhere they can go on from (the level grid) instead of an empty level.
  GetEngine().GetLog().Error("GameController: level {} could not be loaded: {}", path, why);
  currentLevel = {};
  currentLevelPrefab = {};
  UIController* ui = Ui();
  if (!ui) return;
  ui->currentState = UIController::State::None;
  if (ui->gamePlay) ui->gamePlay->OnClose();
  ui->OpenLevelGrid(false);
}

void GameController::UpdateRewardedButtons(int id) {
  const bool ready = OrvelMediation::IsRewardedReady();
  const bool early = FreeHintLevel(id);
  if (ready) {
    SuggestRewarded(early);
    if (GamePlay* hud = Hud()) hud->GrayRVButton(false);
    return;
  }
  if (GamePlay* hud = Hud()) hud->GrayRVButton(true);
  bool& added = early ? rvSkipHandlerAdded_ : rvHintHandlerAdded_;
  if (added) return;
  added = true;
  // One handler for each of the two kinds of level (first two levels, and the rest).
  Callback<OrvelAdInfo> handler([early](const OrvelAdInfo&) {
    SuggestRewarded(early);
    if (GamePlay* hud = Hud()) hud->GrayRVButton(false);
  });
  (early ? rvSkipLoaded_ : rvHintLoaded_) = handler;
  OrvelMediation::Callbacks().OnRewardedAdLoaded += handler;
}

bool GameController::FreeHintLevel(int id) {
  // The first two classic levels teach the drag with their hint path shown; the
  // dark series has no such lesson, so every dark level has its hint button.
  return id <= 2 && !SectionSettings::DarkModeEnabled();
}

void GameController::LayOutHintAndSkip(int id) {
  UIController* ui = Ui();
  // The skip button keeps its own corner at every level: it is anchored to the
  // HUD's bottom-right, away from the hand that rests at the bottom centre.
  if (FreeHintLevel(id)) {
    if (ui) SetShown(ui->hintObj, false);
    if (currentLevel) currentLevel->Hint(true);
    return;
  }
  if (!ui) return;
  SetShown(ui->hintObj, true);
  SetShown(ui->skipObj, true);
  SetShown(ui->hintObjAnimated, false);
  SetShown(ui->skipObjAnimated, false);
}

void GameController::DestroyLevel() {
  if (currentLevelPrefab) GetScene().Destroy(currentLevelPrefab.Get());
  currentLevelPrefab = {};
  currentLevel = {};
  playingFlame_ = false;
}

// ---------------------------------------------------------------- outcome

void GameController::EndPlay() {
  if (SoundManager::instance) SoundManager::instance->PauseMusicSound();
  UIController* ui = Ui();
  if (!ui) return;
  ui->currentState = UIController::State::None;
  for (const Ref<GameObject>* o : {&ui->hintObjAnimated, &ui->skipObjAnimated, &ui->hintObj, &ui->skipObj})
    SetShown(*o, false);
}

void GameController::DoWin() {
  // A won flame level is done for good, and its win is reported under its own name.
  if (playingFlame_) SetPrefString(SectionSettings::Key::LastBonusLevel, kFlameLevelDone);
  EndPlay();
  Callback<> staged([this] { OnOutcomeStaged(true); });
  if (currentLevel) currentLevel->Win(staged);
  else staged();
}

void GameController::DoLose() {
  succeededLvlsInARow = 0;
  EndPlay();
  Callback<> staged([this] { OnOutcomeStaged(false); });
  if (currentLevel) currentLevel->Lose(staged);
  else staged();
}

void GameController::OnOutcomeStaged(bool won) {
  TaskUtil::Delay(this, [won] {
    UIController* ui = Ui();
    if (!ui) return;
    if (ui->gamePlay) ui->gamePlay->OnClose();
    if (won && ui->winPopup) ui->winPopup->OnOpen();
    if (!won && ui->losePopup) ui->losePopup->OnOpen();
  }, 0.5f);
  if (Bridge* bridge = Bridge::instance()) {
    if (won) bridge->SendEventLevelComplete(currentLevelID);
    else bridge->SendEventLevelFail(currentLevelID);
  }
}

void GameController::NextLevel() {
  LoadLevel(SectionSettings::DarkModeEnabled() ? SectionSettings::CurrentDarkLevel() : currentLevelID, true);
}

bool GameController::ResetFlameLevelIfJustPlayed() {
  if (!playingFlame_) return false;
  SectionSettings::SetBonusLevelEnabled(false);
  SetPrefString(SectionSettings::Key::LastBonusLevel, "");
  return true;
}

void GameController::RePlayOnWin() {
  if (SectionSettings::DarkModeEnabled()) {
    // The win moved CurrentDarkLevel on to the next dark level; the one just won
    // is the one loaded (which also holds at dark level 780, where it stays).
    SectionSettings::SetCurrentDarkLevel(currentLevelID);
    LoadLevel(currentLevelID, true);
    return;
  }
  // The flame level won: it comes round again under the same level number.
  if (ResetFlameLevelIfJustPlayed()) {
    LoadLevel(currentLevelID, true);
    return;
  }
  // A won bonus did not move the level number on: replay the bonus itself.
  if (RewindBonusLevel()) {
    LoadLevel(currentLevelID, true);
    return;
  }
  const bool lastStays = currentLevelID == SectionSettings::TotalLevel() && !playBeforeLastLevel;
  LoadLevel(lastStays ? currentLevelID : currentLevelID - 1, true);
}

void GameController::RePlayOnLose() {
  // A dark level is replayed as it is: the classic bonus state is not its own.
  // A lost flame or other bonus level is played again, not skipped.
  if (!SectionSettings::DarkModeEnabled() && !ResetFlameLevelIfJustPlayed()) RewindBonusLevel();
  LoadLevel(currentLevelID, true);
}

void GameController::LeaveDarkMode() {
  if (!SectionSettings::DarkModeEnabled()) return;
  SectionSettings::SetDarkModeEnabled(false);
  currentLevelID = SectionSettings::CurrentLevel();
}

void GameController::DeactivateDarkMode() {
  if (darkModeController) darkModeController->DeactivateDarkModeOnLevel();
}

void GameController::ActivateMoving() {
  if (currentLevel) currentLevel->BlockLv = false;
}

void GameController::PlaySoundHint() {
  if (SoundManager::instance) SoundManager::instance->PlayAudioClip(SoundManager::instance->hintButton);
}

}  // namespace yoink
