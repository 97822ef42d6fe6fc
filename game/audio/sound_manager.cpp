/*
 * Plays the game's effects and music through two audio sources, each kind with its own switch. The
 * named effect players all end in PlayAudioClip. Music requests go to PlayBackgroundSound, which
 * notes the playlist and either starts a track at once or gives the change to StartFade. StartFade
 * keeps one IEFadeInSound routine, which runs the track change as its midpoint callback.
 * SetMusicEnable changes only the flag and the saved value, so UpdateMusicBG must follow it for
 * the music to react.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/section_settings.h"

#include <algorithm>

namespace yoink {

// Null until the first manager wakes and again after it is destroyed, so users test it before each
// use.
SoundManager* SoundManager::instance = nullptr;

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
  t.Field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
      .Field("listMusicMainMenu", &SoundManager::listMusicMainMenu)
      .Field("listMusicSelectLevel", &SoundManager::listMusicSelectLevel)
      .Field("listDialogWin", &SoundManager::listDialogWin)
      .Field("listDialogLose", &SoundManager::listDialogLose)
      .Field("audioSource", &SoundManager::audioSource)
      .Field("backgroundSound", &SoundManager::backgroundSound)
      .Field("choiceLevel", &SoundManager::choiceLevel)
      .Field("hintButton", &SoundManager::hintButton)
      .Field("trueSound", &SoundManager::trueSound)
      .Field("soundFail", &SoundManager::soundFail)
      .Field("mainButton", &SoundManager::mainButton)
      .Field("rollBack", &SoundManager::rollBack)
      .Field("slide", &SoundManager::slide)
      .Field("touchFailer", &SoundManager::touchFailer)
      .Field("touchTrap", &SoundManager::touchTrap)
      .Field("volSound", &SoundManager::volSound)
      .Field("currentMusicList", &SoundManager::currentMusicList)
      .Field("currentPlayAudioClip", &SoundManager::currentPlayAudioClip)
      .Method("PlayAudioClip", &SoundManager::PlayAudioClip)
      .Method("PlaySoundFail", &SoundManager::PlaySoundFail)
      .Method("PlayTrueSound", &SoundManager::PlayTrueSound)
      .Method("PlayRollBack", &SoundManager::PlayRollBack)
      .Method("PlayTouchFailer", &SoundManager::PlayTouchFailer)
      .Method("PlayTouchTrap", &SoundManager::PlayTouchTrap)
      .Method("PlayMainButton", &SoundManager::PlayMainButton)
      .Method("PlayChoiceLevel", &SoundManager::PlayChoiceLevel)
      .Method("PlayHintButton", &SoundManager::PlayHintButton)
      .Method("PlayWin", &SoundManager::PlayWin)
      .Method("PlayLose", &SoundManager::PlayLose)
      .Method("PlaySlide", &SoundManager::PlaySlide)
      .Method("StopMusicSound", &SoundManager::StopMusicSound)
      .Method("PauseMusicSound", &SoundManager::PauseMusicSound)
      .Method("UpdateMusicBG", &SoundManager::UpdateMusicBG)
      .Method("PlayMusicGamePlay", &SoundManager::PlayMusicGamePlay)
      .Method("PlayMusicMainMenu", &SoundManager::PlayMusicMainMenu)
      .Method("PlayMusicSelectLevel", &SoundManager::PlayMusicSelectLevel)
      .Method("UpdateVolume", &SoundManager::UpdateVolume)
      .Method("SoundBackground", &SoundManager::SoundBackground);
}

void SoundManager::Awake() {
  // The first manager to wake stays; any other removes itself. The game's one
  // scene is never reloaded, so the manager lives for the whole run.
  if (instance && instance != this) {
    GetScene().Destroy(&Object());
    // Leaves before the clip check, so a duplicate neither reads the switches nor reports its
    // clips.
    return;
  }
  instance = this;
  soundEnable = SectionSettings::SoundEnable();
  musicEnable = SectionSettings::MusicEnable();
  CheckClips();
}

// Replaces any volume the scene gave volSound or the music source with 1.
void SoundManager::Start() {
  volSound = 1.0f;
  if (backgroundSound) backgroundSound->SetVolume(1.0f);
}

void SoundManager::OnDestroy() {
  // A duplicate that destroys itself also gets here; the test keeps it from clearing the pointer
  // to the manager that stays.
  if (instance == this) instance = nullptr;
}

// Only reports: a failed check disables nothing, and the players test their sources and paths
// themselves.
void SoundManager::CheckClips() {
  Log& log = GetEngine().GetLog();
  if (!audioSource) log.Error("SoundManager on \"{}\": audioSource is not set; effects stay silent", Object().Name());
  if (!backgroundSound)
    log.Error("SoundManager on \"{}\": backgroundSound is not set; music stays silent", Object().Name());
  Audio* audio = GetEngine().GetSystem<Audio>();
  if (!audio) return;  // the sources report a missing Audio system themselves
  auto check = [&](const std::string& field, const std::string& path) {
    if (!path.empty() && !audio->LoadClip(path))
      log.Error("SoundManager on \"{}\": {} names clip \"{}\", which did not load", Object().Name(), field, path);
  };
  auto checkList = [&](const char* field, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      // An empty list entry is an error because PickRandom could draw it and play silence. An
      // empty single clip, such as slide, is passed over without a message.
      if (list[i].empty()) log.Error("SoundManager on \"{}\": {}[{}] is empty", Object().Name(), field, i);
      check(fmt::format("{}[{}]", field, i), list[i]);
    }
  };
  checkList("listMusicGamePlay", listMusicGamePlay);
  checkList("listMusicMainMenu", listMusicMainMenu);
  checkList("listMusicSelectLevel", listMusicSelectLevel);
  checkList("listDialogWin", listDialogWin);
  checkList("listDialogLose", listDialogLose);
  const std::pair<const char*, const std::string*> clips[] = {
      {"choiceLevel", &choiceLevel}, {"hintButton", &hintButton}, {"trueSound", &trueSound},
      {"soundFail", &soundFail},     {"mainButton", &mainButton}, {"rollBack", &rollBack},
      {"slide", &slide},             {"touchFailer", &touchFailer}, {"touchTrap", &touchTrap}};
  for (const auto& [field, path] : clips) check(field, *path);
}

// Stops new effects only; one that is already sounding is not cut off here.
void SoundManager::SetSoundEnable(bool v) {
  soundEnable = v;
  SectionSettings::SetSoundEnable(v);
}

void SoundManager::SetMusicEnable(bool v) {
  musicEnable = v;
  SectionSettings::SetMusicEnable(v);
}

std::string SoundManager::PickRandom(const std::vector<std::string>& list) {
  if (list.empty()) return {};
  // The upper bound is taken as exclusive: three entries ask for Range(0, 3) and give index 0, 1
  // or 2. An empty list has no valid index, hence the return above.
  return list[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))];
}

void SoundManager::PlayAudioClip(const std::string& audio) {
  if (!soundEnable || !audioSource || audio.empty()) return;
  if (Audio* a = GetEngine().GetSystem<Audio>()) audioSource->PlayOneShot(a->LoadClip(audio), volSound);
  else audioSource->PlayOneShot(audio, volSound);  // the source reports the missing system
  // Records the request, even when the clip could not be loaded.
  currentPlayAudioClip = audio;
}

void SoundManager::PlayRandomAudioClip(const std::vector<std::string>& list) {
  // Tested before the draw, so no random number is used up while effects are off.
  if (!soundEnable) return;
  PlayAudioClip(PickRandom(list));
}

void SoundManager::PlaySlide() {
  if (audioSource && audioSource->IsPlaying()) return;
  PlayAudioClip(slide);
}

// The path is taken by value because the routine outlives the call that made it. The effects
// switch is tested when the delay ends, not when it starts.
Routine SoundManager::PlaySoundDelay(float timeDelay, std::string audio) {
  co_await WaitSeconds{timeDelay};
  PlayAudioClip(audio);
}

Routine SoundManager::IEFadeInSound(Ref<AudioSource> source, float duration, std::function<void()> callback) {
  const float h = duration / 2.0f;
  // The test on h avoids dividing by zero. With duration 0 both loops are skipped, and the
  // callback runs without waiting a frame.
  auto share = [h](float t) { return h > 0 ? std::clamp(t / h, 0.0f, 1.0f) : 1.0f; };
  float t = 0;
  while (t < h) {
    if (source) source->SetVolume(volSound * (1.0f - share(t)));
    co_await WaitFrame{};
    t += GetEngine().GetTime().deltaTime;
  }
  // The loop's last step usually falls short of h, so the volume is put to exactly 0 before the
  // callback changes the track.
  if (source) source->SetVolume(0.0f);
  if (callback) callback();
  // Restarting from 0 drops any overshoot of the first half, so the rise begins from silence.
  t = 0;
  while (t < h) {
    if (source) source->SetVolume(volSound * share(t));
    co_await WaitFrame{};
    t += GetEngine().GetTime().deltaTime;
  }
  if (source) source->SetVolume(1.0f);
}

// A fade stopped before its midpoint never runs its callback, so its track change is dropped and
// the newer request decides what plays.
void SoundManager::StartFade(std::function<void()> midpoint) {
  if (coFadeBackgroundSound) StopRoutine(coFadeBackgroundSound);
  // Cleared first, so the early return below does not leave a handle to a stopped routine.
  coFadeBackgroundSound = {};
  // On an inactive manager the midpoint is dropped as well: no fade and no track change.
  if (!IsActiveAndEnabled()) return;
  coFadeBackgroundSound = StartRoutine(IEFadeInSound(backgroundSound, 2.0f, std::move(midpoint)));
}

// The playlists are compared by content, in the order written: if two hold the same clips, the
// first one's name is recorded.
void SoundManager::PlayBackgroundSound(const std::vector<std::string>& listBg) {
  // Kept with music off too: the switch turned on later plays what this screen asked for.
  currentMusicList = listBg == listMusicGamePlay      ? "listMusicGamePlay"
                     : listBg == listMusicMainMenu    ? "listMusicMainMenu"
                     : listBg == listMusicSelectLevel ? "listMusicSelectLevel"
                                                      : "";
  if (!musicEnable || !backgroundSound) return;
  if (listBg.empty()) GetEngine().GetLog().Warning("SoundManager: the playlist is empty; no new music");
  // With no clip loaded there is nothing to fade out, so the track starts at once. This is also
  // the path after a finished StopMusicSound, which clears the clip.
  if (backgroundSound->clip.empty()) {
    backgroundSound->SetClip(PickRandom(listBg));
    backgroundSound->Play();
    return;
  }
  // The list is copied: the caller's may be gone by the midpoint.
  StartFade([this, listBg] {
    // Tested again because the source may have gone in the second between the request and the
    // midpoint.
    if (!backgroundSound) return;
    std::string next = PickRandom(listBg);
    // An empty playlist leaves the old track in place: it dips to silence and comes back.
    if (next.empty()) return;
    backgroundSound->SetClip(next);
    backgroundSound->Play();
  });
}

// currentMusicList is left as it is, so UpdateMusicBG can return to the same playlist later.
void SoundManager::StopMusicSound() {
  if (!backgroundSound) return;
  StartFade([this] {
    if (!backgroundSound) return;
    backgroundSound->Stop();
    backgroundSound->SetClip(std::string());
  });
}

// Only the volume moves; the track runs on in silence and is further along when it returns. The
// volume is at half 1 s after the call and again at 4.5 s.
void SoundManager::PauseMusicSound() {
  if (!backgroundSound) return;
  Ref<AudioSource> source = backgroundSound;
  auto set = [source](float v) {
    if (source) source->SetVolume(v);
  };
  TweenManager& tweens = GetEngine().Tweens();
  tweens.Value(1.0f, 0.0f, 2.0f, set).SetEase(Ease::Linear).SetTarget(source.Get());
  tweens.Value(0.0f, 1.0f, 1.0f, set).SetDelay(4.0f).SetEase(Ease::Linear).SetTarget(source.Get());
}

void SoundManager::UpdateMusicBG() {
  if (!musicEnable) {
    StopMusicSound();
    return;
  }
  // The playlist of the screen showing (the one it last asked for), so the switch
  // flipped in a level or the level grid does not bring the home screen's music.
  const std::vector<std::string>* list = currentMusicList == "listMusicGamePlay"      ? &listMusicGamePlay
                                         : currentMusicList == "listMusicSelectLevel" ? &listMusicSelectLevel
                                                                                      : &listMusicMainMenu;
  // Draws a new random track from the list, so switching music off and on may bring a different
  // one.
  PlayBackgroundSound(*list);
}

void SoundManager::UpdateVolume() {
  volSound = 1.0f;
  if (backgroundSound) backgroundSound->SetVolume(volSound);
}

// Only resets the volume, as UpdateVolume does; it starts no track.
void SoundManager::SoundBackground() { UpdateVolume(); }

}  // namespace yoink
