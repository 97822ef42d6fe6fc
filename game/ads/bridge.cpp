/*
 * Turns game calls into analytics events, attribution tokens, page openings, reward requests and
 * popup hooks. A reward request goes through AdsManager and comes back into a lambda that raises
 * the stored watch count, checks it against the milestones and then runs the caller's callback.
 * Level events build a label, log it and send it on. Publisher settings and the bound preference
 * store are fetched anew at each use, and either may be null.
 */
#include "game/ads/bridge.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/publisher_sdk/publisher_services.h"

#include <array>
#include <limits>

namespace yoink {

namespace {

// Level numbers that send level tokens 1..16, and paid-video counts that send
// rewarded tokens 1..6. Only an exact match sends.
constexpr std::array<int, 16> kLevelMilestones = {10, 20, 30, 40, 50, 100, 150, 200, 250, 300, 350, 400, 500, 600, 700, 760};
constexpr std::array<int, 6> kRewardedMilestones = {15, 20, 25, 30, 40, 50};

// Sends at most one token per call. A rewarded count of 25 matches index 2, so the third token
// goes out; 26 matches nothing and is silent. An empty token is reported by its 1-based number.
// Sharing N makes milestone and token lists of different lengths fail to compile.
template <size_t N>
void SendMilestone(const std::array<int, N>& milestones, const std::array<std::string, N>& tokens, int count,
                   const char* what, Log& log) {
  for (size_t i = 0; i < N; ++i) {
    if (milestones[i] != count) continue;
    if (tokens[i].empty()) log.Warning("Attribution: no {} token {} in the publisher settings; not sent", what, i + 1);
    else OrvelAttribution::TrackEvent(tokens[i]);
    return;
  }
}

}  // namespace

Bridge* Bridge::mInstance = nullptr;

void Bridge::Describe(TypeBuilder<Bridge>& t) {
  t.Field("g_container", &Bridge::g_container)
      .Method("OpenRate", &Bridge::OpenRate)
      .Method("OpenKorvoStorePage", &Bridge::OpenKorvoStorePage)
      .Method("OpenPrivacyPage", &Bridge::OpenPrivacyPage)
      .Method("MoreGame", &Bridge::MoreGame)
      .Method("ShowPrivacyPolicyPopup", &Bridge::ShowPrivacyPolicyPopup)
      .Method("HideCrossAds", &Bridge::HideCrossAds)
      .Method("SkipLevels", &Bridge::SkipLevels)
      .Method("SendEventLoadLevel", &Bridge::SendEventLoadLevel)
      .Method("SendEventLevelFail", &Bridge::SendEventLevelFail)
      .Method("SendEventLevelComplete", &Bridge::SendEventLevelComplete);
}

Bridge* Bridge::instance() { return mInstance; }

// A Bridge found here is cached possibly before its own Awake, and any other Bridge that wakes
// later then counts as the duplicate. A failed search leaves null, so the next call searches
// again.
Bridge* Bridge::instance(const Scene& scene) {
  if (!mInstance) mInstance = scene.FindObjectOfType<Bridge>();
  return mInstance;
}

void Bridge::Awake() {
  // The first Bridge to wake stays; any other removes itself (two Bridges that
  // both saw a duplicate would otherwise both go).
  if (mInstance && mInstance != this) {
    GetScene().Destroy(&Object());
    return;
  }
  mInstance = this;
}

void Bridge::OnDestroy() {
  // Only the holder clears the pointer, so a duplicate being destroyed leaves the live Bridge in
  // place.
  if (mInstance == this) mInstance = nullptr;
}

// The sign test keeps negative numbers unpadded: -3 gives "-3", not "0-3".
std::string Bridge::LevelLabel(int lv) { return lv < 10 && lv >= 0 ? "0" + std::to_string(lv) : std::to_string(lv); }

void Bridge::ShowReward(Callback<> e, const std::string& rewardName) {
  Log& log = GetEngine().GetLog();
  log.Info("ShowReward {}", rewardName);
  if (!AdsManager::instance) {
    log.Error("ShowReward {}: no AdsManager in the scene", rewardName);
    return;
  }
  // The request can outlast this Bridge, so the lambda holds a Ref and checks it. If the Bridge is
  // gone when the reward arrives, nothing is counted and e does not run.
  Ref<Bridge> self(this);
  AdsManager::instance->ShowRewardedAd(
      [self, e](bool result) {
        Bridge* me = self.Get();
        if (!me) return;
        Log& l = me->GetEngine().GetLog();
        if (!result) {
          l.Info("Rewarded Fail");
          return;
        }
        l.Info("Rewarded OK");
        // Without a bound store the count stays 0, which matches no milestone, and e still runs.
        int watched = 0;
        if (PreferenceStore* prefs = SectionSettings::BoundStore()) {
          watched = prefs->GetInt(SectionSettings::Key::NbWatchedRV, 0);
          // Holds at the 32-bit maximum, since one more would overflow a signed int.
          if (watched < std::numeric_limits<int32_t>::max()) ++watched;
          prefs->SetInt(SectionSettings::Key::NbWatchedRV, watched);
        }
        if (PublisherServices* s = PublisherServices::Current())
          SendMilestone(kRewardedMilestones, s->Settings().rewardedTokens, watched, "rewarded", l);
        e();
      },
      rewardName);
}

void Bridge::SendEventLoadLevel(int lv) {
  const std::string label = LevelLabel(lv);
  GetEngine().GetLog().Info("Load {}", label);
  OrvelAnalytics::NewProgressionEvent(LevelStatus::Start, label, -1);
}

void Bridge::SendEventLevelFail(int lv) {
  const std::string label = LevelLabel(lv);
  GetEngine().GetLog().Info("Fail {}", label);
  OrvelAnalytics::NewProgressionEvent(LevelStatus::Fail, label, -1);
}

void Bridge::SendEventLevelComplete(int lv) {
  Log& log = GetEngine().GetLog();
  std::string label = LevelLabel(lv);
  if (SectionSettings::BonusLevelEnabled()) {
    PreferenceStore* prefs = SectionSettings::BoundStore();
    // The bonus label uses the plain number, unlike LevelLabel: level 7 with no saved bonus level
    // gives "7_Maze1", not "07_Maze1".
    label = std::to_string(lv) + "_" + (prefs ? prefs->GetString(SectionSettings::Key::LastBonusLevel, "Maze1") : std::string("Maze1"));
  }
  log.Info("LevelComplete {}", label);
  OrvelAnalytics::NewProgressionEvent(LevelStatus::Complete, label, -1);
  // Milestones go by lv alone, whatever the label says: lv 50 picks the fifth level token.
  if (PublisherServices* s = PublisherServices::Current())
    SendMilestone(kLevelMilestones, s->Settings().levelTokens, lv, "level", log);
}

void Bridge::OpenPage(const std::string& url, const char* what) {
  // Callers pass an empty address when there are no publisher services, so that case ends in this
  // warning too.
  if (url.empty()) {
    GetEngine().GetLog().Warning("No {} address in the publisher settings", what);
    return;
  }
  if (PublisherServices* s = PublisherServices::Current()) s->OpenUrl(url);
}

void Bridge::OpenRate() {
  PublisherServices* s = PublisherServices::Current();
  OpenPage(s ? s->Settings().gameStorePage : std::string(), "store page");
}

void Bridge::OpenKorvoStorePage() {
  PublisherServices* s = PublisherServices::Current();
  OpenPage(s ? s->Settings().developerStorePage : std::string(), "developer page");
}

void Bridge::OpenPrivacyPage() {
  PublisherServices* s = PublisherServices::Current();
  OpenPage(s ? s->Settings().privacyPage : std::string(), "privacy page");
}

void Bridge::MoreGame() {
  if (onMoreGame) onMoreGame();
  else GetEngine().GetLog().Warning("MoreGame: no check-games popup connected");
}

void Bridge::ShowPrivacyPolicyPopup() {
  if (onShowPrivacyPolicyPopup) onShowPrivacyPolicyPopup();
  else GetEngine().GetLog().Warning("ShowPrivacyPolicyPopup: no privacy popup connected");
}

void Bridge::SkipLevels() {
  GetEngine().GetLog().Info("Skip levels for fast progression");
  if (onSkipLevels) onSkipLevels();
  else GetEngine().GetLog().Warning("SkipLevels: no screen controller connected");
}

void Bridge::ShowCrossAds(RectTransform* container, float) {
  GetEngine().GetLog().Info("ShowCrossAds");
  g_container = container;
  if (!container) return;
  float factor = 1.0f;
  CanvasScaler* scaler = container->Object().GetComponentInParent<CanvasScaler>();
  if (scaler && scaler->uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
    const glm::vec2 ref = scaler->referenceResolution;
    // The zero test avoids dividing by zero; a square or zero-height reference counts as portrait.
    // 1920x1080 gives 1920/1280 = 1.5, and 1080x1920 gives 1080/720 = 1.5.
    const bool landscape = ref.y != 0 && ref.x / ref.y > 1.0f;
    factor = ref.x / (landscape ? 1280.0f : 720.0f);
  }
  container->GetTransform().SetLocalScale(glm::vec3(factor));
  if (Image* image = container->GetComponent<Image>()) GetScene().Destroy(image);
}

void Bridge::HideCrossAds() { GetEngine().GetLog().Info("HideCrossAds"); }

}  // namespace yoink
