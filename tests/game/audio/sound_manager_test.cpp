// The sound manager from the shipped prefab on a real headless engine, stepped in
// 1/8 s frames so fade volumes land on exact values: music changes and stops with
// their cross-fade, the level-end dip, the effects switch across every player,
// the slide that waits for silence, and the level's own win and fail sounds.

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "game/audio/impact_play_audio.h"
#include "game/audio/level_sound.h"
#include "game/audio/sound_manager.h"
#include "game/flow/section_settings.h"
#include "game/audio/sound_components.h"
#include "tests/helpers/profile_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace yoink {
namespace {

// Boots the sound manager, drives its public calls and reads back clips, volumes, playing states,
// routine handles, saved settings and log lines. Boot has to run before Music(), Effects() or
// MakeLevel, since it adds the audio system, registers the component types and finds the manager.
// Time passes only through Frames and Seconds, so a test can stop at a chosen point of a fade. One
// eighth is exact in binary, so adding up frames brings no rounding drift.
constexpr float kFrame = 0.125f;

// Playlists hold several tracks and the tests do not fix which one is picked, so they ask for
// membership in the list instead of a given name.
bool In(const std::vector<std::string>& list, const std::string& clip) {
  return std::find(list.begin(), list.end(), clip) != list.end();
}

class SoundTest : public testing::ProfileFixture {
 protected:
  SoundTest() : ProfileFixture("yoink-sound") {}
  void SetUp() override {
    ProfileFixture::SetUp();
    StartEngine();
  }
  // The Audio system (silent unless `device`, which opens the dummy driver) and
  // the shipped manager prefab.
  SoundManager* Boot(bool device = false) {
    AudioOptions ao;
    ao.silent = !device;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = &engine_->AddSystem(std::make_unique<Audio>(*engine_, ao));
    // Both registrations come before the prefab is instantiated, because prefab and level data
    // name their components by type string.
    RegisterAudioComponents(engine_->Components());
    RegisterSoundComponents(engine_->Components());
    root_ = engine_->GetResources().Instantiate("Prefabs/SoundManager");
    Frames(1);
    // Taken from the static instance, not searched for under root_, so it is null if no manager
    // has claimed that place.
    manager_ = SoundManager::instance;
    return manager_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kFrame);
  }
  // Adding one half before the cut rounds to the nearest frame: 0.625 s is 5 frames. Anything
  // under a sixteenth of a second steps no frame at all.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Follows manager_ unchecked, so it is valid only after a successful Boot and while that manager
  // is alive.
  AudioSource& Music() { return *manager_->backgroundSound; }
  AudioSource& Effects() { return *manager_->audioSource; }
  // A level root with a LevelSound and its audio source, built from JSON like a level file.
  LevelSound* MakeLevel(const nlohmann::json& fields) {
    nlohmann::json sound = {{"type", "LevelSound"}, {"audioSource", "."}};
    // The caller's fields are merged over the defaults, so a test may also replace "audioSource".
    sound.update(fields);
    nlohmann::json doc = {{"name", "lv1"},
                          {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}, sound}}};
    GameObject* o = engine_->GetResources().InstantiateJson(doc, "lv1.json");
    return o->GetComponent<LevelSound>();
  }

  // Owned by the engine, which received the unique_ptr in Boot. Null until then.
  Audio* audio_ = nullptr;
  GameObject* root_ = nullptr;
  SoundManager* manager_ = nullptr;
};

TEST_F(SoundTest, ShippedPrefabLoadsEveryClipAndTheMixerDecodesThem) {
  SoundManager* m = Boot(true);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(audio_->DeviceOpen());
  ASSERT_TRUE(m->audioSource && m->backgroundSound);
  // Music and effects need separate sources, or an effect would replace the track that is playing.
  EXPECT_NE(m->audioSource.Get(), m->backgroundSound.Get());
  EXPECT_TRUE(Music().music && Music().loop);
  EXPECT_FALSE(Effects().music);
  EXPECT_EQ(m->listDialogWin.size(), 3u);
  for (const auto* list : {&m->listMusicGamePlay, &m->listMusicMainMenu, &m->listMusicSelectLevel}) {
    ASSERT_GE(list->size(), 2u);
    for (const std::string& track : *list) {
      AudioClipPtr clip = audio_->LoadClip(track);
      // Stops here on a null clip, because the length checks below follow the pointer.
      ASSERT_TRUE(clip) << track;
      EXPECT_GE(clip->Length(), 15.0f) << track;
      EXPECT_LE(clip->Length(), 30.0f) << track;
      Music().SetClip(clip);
      Music().Play();
    }
  }
  for (const auto* list : {&m->listDialogWin, &m->listDialogLose})
    for (const std::string& line : *list) m->PlayAudioClip(line);
  for (const std::string* clip : {&m->choiceLevel, &m->hintButton, &m->trueSound, &m->soundFail, &m->mainButton,
                                  &m->rollBack, &m->slide, &m->touchFailer, &m->touchTrap}) {
    // With an empty name, the comparison with currentPlayAudioClip could pass without any clip
    // having been played.
    ASSERT_FALSE(clip->empty());
    m->PlayAudioClip(*clip);
    EXPECT_EQ(m->currentPlayAudioClip, *clip);
  }
  Frames(2);
  for (const LogLine& line : capture_->Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  // The loop above catches lines at error level only. These two checks find the same trouble
  // logged at a lower level.
  EXPECT_FALSE(capture_->Contains("cannot decode"));
  EXPECT_FALSE(capture_->Contains("cannot stream"));
}

TEST_F(SoundTest, SecondManagerRemovesItselfAndBadClipNamesItsField) {
  Boot();
  // This document serves twice: first as a duplicate that must vanish, later as the only manager,
  // whose bad clip name must be reported.
  nlohmann::json doc = {{"name", "Dup"},
                        {"components", {{{"type", "SoundManager"}, {"mainButton", "Audio/Sfx/nope"}}}}};
  Ref<GameObject> dup(engine_->GetResources().InstantiateJson(doc, "dup.json"));
  Frames(1);
  EXPECT_FALSE(dup);
  EXPECT_EQ(SoundManager::instance, manager_);

  // The first manager has to be gone before the next one is made, or the newcomer would remove
  // itself like the duplicate did.
  engine_->GetScene().Destroy(root_);
  Frames(1);
  EXPECT_EQ(SoundManager::instance, nullptr);
  // No frame is stepped after this, so the instance and both error lines must already be there
  // when instantiation returns.
  engine_->GetResources().InstantiateJson(doc, "dup.json");
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "mainButton names clip \"Audio/Sfx/nope\""));
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "audioSource is not set"));
  SoundManager::instance->PlayMainButton();  // no source: nothing, and no crash
}

TEST_F(SoundTest, MusicOffFromSavedSettingsStartsNothingOnScreenChanges) {
  // Written before Boot so that the manager meets it as a saved setting, not as a change made
  // through SetMusicEnable.
  store_->SetInt("MusicKey", 0);
  SoundManager* m = Boot();
  EXPECT_FALSE(m->MusicEnable());
  EXPECT_TRUE(m->SoundEnable());
  for (const auto* list : {&m->listMusicMainMenu, &m->listMusicGamePlay, &m->listMusicSelectLevel}) {
    m->PlayBackgroundSound(*list);
    // Longer than the 1 s fade-out, after which a playlist change would put in its new track.
    Seconds(1.5f);
    EXPECT_TRUE(Music().clip.empty());
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(engine_->GetRoutines().IsRunning(m->coFadeBackgroundSound));
  }
}

TEST_F(SoundTest, MusicSwitchFadesOutStopsAndClearsThenRestartsAtOnce) {
  SoundManager* m = Boot();
  m->PlayBackgroundSound(m->listMusicMainMenu);
  EXPECT_TRUE(In(m->listMusicMainMenu, Music().clip));
  EXPECT_TRUE(Music().IsPlaying());
  Seconds(1);

  m->SetMusicEnable(false);
  // SetMusicEnable changes the setting and UpdateMusicBG brings the music in line with it, so the
  // tests call them as a pair, in this order.
  m->UpdateMusicBG();
  EXPECT_EQ(store_->GetInt("MusicKey", -1), 0);
  // Four frames into a 1 s fade-out: 1 - 0.5 leaves half the volume, and the track is still
  // running.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.5f);
  EXPECT_TRUE(Music().IsPlaying());
  Seconds(0.5f);
  EXPECT_TRUE(Music().clip.empty());
  EXPECT_FALSE(Music().IsPlaying());
  Seconds(1);
  // The volume is back at full although nothing plays, so a later start is not left silent by the
  // finished fade.
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
  EXPECT_FALSE(Music().IsPlaying());

  m->SetMusicEnable(true);
  m->UpdateMusicBG();
  EXPECT_EQ(store_->GetInt("MusicKey", -1), 1);
  EXPECT_TRUE(In(m->listMusicMainMenu, Music().clip));
  EXPECT_TRUE(Music().IsPlaying());
  // With no old track to fade out, the music returns at full volume in the same call and no fade
  // routine is left running.
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
  EXPECT_FALSE(engine_->GetRoutines().IsRunning(m->coFadeBackgroundSound));
}

// The switch brings back the music of the screen showing, whichever screen it is
// flipped on and whether that screen opened with the music on or off.
TEST_F(SoundTest, MusicSwitchKeepsThePlaylistOfTheScreenShowing) {
  SoundManager* m = Boot();
  // A pointer to member names the playlist, so one loop body can serve all three screens.
  struct Case {
    std::vector<std::string> SoundManager::*screen;
    bool openedWithMusicOff;
  };
  // Home has only the "off when opened" row, because each round begins with the home playlist
  // already playing.
  const Case cases[] = {{&SoundManager::listMusicGamePlay, false}, {&SoundManager::listMusicGamePlay, true},
                        {&SoundManager::listMusicSelectLevel, false}, {&SoundManager::listMusicSelectLevel, true},
                        {&SoundManager::listMusicMainMenu, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.openedWithMusicOff ? "off when opened, " : "on when opened, ") +
                 (c.screen == &SoundManager::listMusicGamePlay      ? "level"
                  : c.screen == &SoundManager::listMusicSelectLevel ? "level grid"
                                                                    : "home"));
    m->SetMusicEnable(true);
    m->PlayBackgroundSound(m->listMusicMainMenu);
    // A full cross-fade takes 2 s, one down and one up, so 2.5 s lets it finish before the next
    // step.
    Seconds(2.5f);
    if (c.openedWithMusicOff) {
      m->SetMusicEnable(false);
      m->UpdateMusicBG();
      Seconds(2.5f);
    }
    // With the music off this call is not heard, yet the manager must remember the list, or the
    // switch would bring back the home music.
    m->PlayBackgroundSound(m->*(c.screen));  // the screen opens
    Seconds(2.5f);
    if (!c.openedWithMusicOff) {
      m->SetMusicEnable(false);
      m->UpdateMusicBG();
      Seconds(2.5f);
    }
    EXPECT_FALSE(Music().IsPlaying());
    m->SetMusicEnable(true);
    m->UpdateMusicBG();
    Seconds(0.25f);
    EXPECT_TRUE(In(m->*(c.screen), Music().clip)) << Music().clip;
    EXPECT_TRUE(Music().IsPlaying());
  }
}

TEST_F(SoundTest, PlaylistChangeCrossFadesThroughSilence) {
  SoundManager* m = Boot();
  m->PlayBackgroundSound(m->listMusicMainMenu);
  const std::string menuTrack = Music().clip;
  Seconds(2);
  m->PlayBackgroundSound(m->listMusicGamePlay);
  struct Mark { float at; float volume; bool newTrack; };
  // The volume falls as 1 - t during the first second and rises as t - 1 during the next: 0.25 s
  // gives 0.75 and 1.5 s gives 0.5. The track is swapped at 1 s, where the volume is zero. Each
  // mark is a multiple of 1/8 s and so falls on a frame.
  const Mark marks[] = {{0.25f, 0.75f, false}, {0.5f, 0.5f, false}, {0.875f, 0.125f, false},
                        {1.0f, 0.0f, true},    {1.5f, 0.5f, true},  {2.0f, 1.0f, true}};
  float now = 0;
  for (const Mark& mark : marks) {
    // Steps only the time since the previous mark, as the fade keeps running between them.
    Seconds(mark.at - now);
    now = mark.at;
    EXPECT_FLOAT_EQ(Music().Volume(), mark.volume) << "at " << mark.at;
    EXPECT_EQ(In(m->listMusicGamePlay, Music().clip), mark.newTrack) << "at " << mark.at;
    if (!mark.newTrack) {
      EXPECT_EQ(Music().clip, menuTrack);
    }
    EXPECT_TRUE(Music().IsPlaying());
  }
  EXPECT_FALSE(engine_->GetRoutines().IsRunning(m->coFadeBackgroundSound));

  // A change in the middle of a fade cancels it and starts over from full.
  m->PlayBackgroundSound(m->listMusicSelectLevel);
  Seconds(0.75f);
  // Copied because the next call stores a new handle in the same field, and the old routine could
  // then no longer be asked about.
  RoutineHandle first = m->coFadeBackgroundSound;
  m->PlayBackgroundSound(m->listMusicMainMenu);
  EXPECT_FALSE(engine_->GetRoutines().IsRunning(first));
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
  // The new fade needs its own full second before the swap. Had the old one lived on, it would
  // have reached its swap after only 0.25 s, with a level-grid track.
  Seconds(1);
  EXPECT_TRUE(In(m->listMusicMainMenu, Music().clip));
}

TEST_F(SoundTest, LevelEndDipSilencesTheMusicUntilFourSeconds) {
  SoundManager* m = Boot();
  m->PlayBackgroundSound(m->listMusicGamePlay);
  Seconds(1);
  m->PauseMusicSound();
  // Called between frames, the tweens start in the next frame's tween phase: the
  // curve runs one frame behind the call.
  Seconds(1 + kFrame);
  // The tween has run for 1 s of a 2 s fall, so it stands halfway.
  EXPECT_NEAR(Music().Volume(), 0.5f, 1e-4);
  Seconds(1);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.0f);
  // 17 frames have passed since the call, and 15 more make 32, which is 4 s.
  for (int i = 0; i < 15; ++i) {  // 2.25 s .. 4 s after the call
    Frames(1);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.0f) << "frame " << i;
    // The dip works on the volume alone. Despite the name PauseMusicSound, the source keeps
    // playing throughout.
    EXPECT_TRUE(Music().IsPlaying());
  }
  // Now 4.625 s after the call, or 4.5 s on the tween's clock: halfway through a 1 s rise that
  // began at 4 s.
  Seconds(0.5f + kFrame);
  EXPECT_NEAR(Music().Volume(), 0.5f, 1e-4);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
  EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundTest, EffectsSwitchSilencesEveryPlayer) {
  SoundManager* m = Boot();
  LevelSound* level = MakeLevel({{"sfxWin", "Audio/Sfx/win"}, {"sfxWin2", "Audio/Sfx/win2"},
                                 {"sfxFail", "Audio/Sfx/lose"}, {"sfxFail2", "Audio/Sfx/lose2"}});
  // Created inactive, so that switching the object on later is what triggers its sound.
  nlohmann::json impactDoc = {{"name", "Splash"}, {"active", false},
                              {"components", {{{"type", "ImpactPlayAudio"}, {"id", 0}}}}};
  GameObject* impact = engine_->GetResources().InstantiateJson(impactDoc, "splash.json");
  AudioSource* levelSource = level->audioSource;
  AudioSource* levelSource2 = level->audioSource2;
  ASSERT_NE(levelSource2, nullptr);
  // Pairs each way of making a sound with a check on the sources where it would be heard.
  struct Player { const char* name; std::function<void()> play; std::function<bool()> heard; };
  auto effects = [&] { return Effects().IsPlaying(); };
  auto levelHeard = [&] { return levelSource->IsPlaying() || levelSource2->IsPlaying(); };
  // The PlaySoundDelay row steps 0.25 s itself, since its clip starts only after the delay. The
  // other rows are checked right after the call, without a frame in between.
  const Player players[] = {
      {"PlayAudioClip", [&] { m->PlayAudioClip(m->mainButton); }, effects},
      {"PlayTrueSound", [&] { m->PlayTrueSound(); }, effects},
      {"PlaySlide", [&] { m->PlaySlide(); }, effects},
      {"PlayWin", [&] { m->PlayWin(); }, effects},
      {"PlayLose", [&] { m->PlayLose(); }, effects},
      {"PlaySoundDelay", [&] { m->StartRoutine(m->PlaySoundDelay(0.25f, m->hintButton)); Seconds(0.25f); }, effects},
      {"PlayWinSound", [&] { level->PlayWinSound(); }, levelHeard},
      {"PlayFailSound", [&] { level->PlayFailSound(); }, levelHeard},
      {"PlayFailSound2", [&] { level->PlayFailSound2(); }, levelHeard},
      {"ImpactPlayAudio", [&] { impact->SetActive(true); }, effects},
  };
  // The pass with effects on comes first and shows that every player can be heard. Without it,
  // silence in the second pass would prove little.
  for (bool on : {true, false}) {
    m->SetSoundEnable(on);
    EXPECT_EQ(store_->GetInt("SoundKey", -1), on ? 1 : 0);
    for (const Player& p : players) {
      p.play();
      EXPECT_EQ(p.heard(), on) << p.name << (on ? " with effects on" : " with effects off");
      // Silence before the next one: everything stops, the impact object goes away.
      Effects().Stop();
      // PlaySlide plays only while no effect is running, so sound left over from an earlier row
      // would make its row fail.
      levelSource->Stop();
      levelSource2->Stop();
      // The object must go inactive again, or the next SetActive(true) would be no change and play
      // nothing.
      impact->SetActive(false);
    }
  }
}

TEST_F(SoundTest, ImpactPlaysItsOwnClipOrTheDefaultOnEachEnable) {
  SoundManager* m = Boot();
  nlohmann::json doc = {{"name", "Splash"}, {"active", false},
                        {"components", {{{"type", "ImpactPlayAudio"}, {"id", 3}, {"soundPlay", "Audio/Sfx/touchFailer"}}}}};
  GameObject* own = engine_->GetResources().InstantiateJson(doc, "splash.json");
  // Only the id changes and soundPlay stays filled in, which shows that id 0 selects the manager's
  // touchTrap even when the component names a clip.
  doc["components"][0]["id"] = 0;
  GameObject* byDefault = engine_->GetResources().InstantiateJson(doc, "splash.json");
  // The second round shows that the sound belongs to every enable, not just the first. The two
  // objects take turns, so each check expects a different clip from the one before.
  for (int round = 0; round < 2; ++round) {
    own->SetActive(true);
    EXPECT_EQ(m->currentPlayAudioClip, "Audio/Sfx/touchFailer");
    byDefault->SetActive(true);
    EXPECT_EQ(m->currentPlayAudioClip, m->touchTrap);
    own->SetActive(false);
    byDefault->SetActive(false);
  }
}

TEST_F(SoundTest, SlideWaitsUntilNoEffectIsPlaying) {
  SoundManager* m = Boot();
  m->PlayTrueSound();  // 0.8 s
  Seconds(0.25f);
  // At 0.25 s the 0.8 s effect is still running, so the request is dropped and the current clip
  // stays as it was.
  m->PlaySlide();
  EXPECT_EQ(m->currentPlayAudioClip, m->trueSound);
  // Brings the total to 0.875 s, just past the end of the effect. The silence that follows shows
  // that the earlier slide was not queued.
  Seconds(0.625f);
  EXPECT_FALSE(Effects().IsPlaying());
  m->PlaySlide();
  EXPECT_EQ(m->currentPlayAudioClip, m->slide);
  EXPECT_TRUE(Effects().IsPlaying());
}

TEST_F(SoundTest, LevelSoundsPickTheirClips) {
  Boot();
  // A level with a second win sound plays it on its own second source instead of sfxWin.
  LevelSound* twoWins = MakeLevel({{"sfxWin", "Audio/Sfx/win"}, {"sfxWin2", "Audio/Sfx/win2"}});
  // The level data lists a single AudioSource, so this second one was added because sfxWin2 is
  // set.
  ASSERT_TRUE(twoWins->audioSource2);
  EXPECT_NE(twoWins->audioSource2.Get(), twoWins->audioSource.Get());
  twoWins->PlayWinSound();
  EXPECT_EQ(twoWins->audioSource2->clip, "Audio/Sfx/win2");
  EXPECT_TRUE(twoWins->audioSource2->IsPlaying());
  EXPECT_FALSE(twoWins->audioSource->IsPlaying());
  // The first source is not even given sfxWin, so nothing is left loaded there to play along.
  EXPECT_NE(twoWins->audioSource->clip, "Audio/Sfx/win");

  LevelSound* oneWin = MakeLevel({{"sfxWin", "Audio/Sfx/win"}});
  EXPECT_FALSE(oneWin->audioSource2);
  // Without sfxWin2 no extra source is added, and the object keeps the one from its data.
  EXPECT_EQ(oneWin->Object().GetComponents<AudioSource>().size(), 1u);
  oneWin->PlayWinSound();
  EXPECT_EQ(oneWin->audioSource->clip, "Audio/Sfx/win");
  EXPECT_TRUE(oneWin->audioSource->IsPlaying());

  // CheckSound3 matters to PlayFailSound2 alone, where it selects sfxFail3 instead of sfxFail2.
  // PlayFailSound uses sfxFail either way.
  struct Case { bool checkSound3; void (LevelSound::*play)(); const char* clip; };
  const Case cases[] = {{false, &LevelSound::PlayFailSound, "Audio/Sfx/lose"},
                        {true, &LevelSound::PlayFailSound, "Audio/Sfx/lose"},
                        {false, &LevelSound::PlayFailSound2, "Audio/Sfx/lose2"},
                        {true, &LevelSound::PlayFailSound2, "Audio/Sfx/lose3"}};
  LevelSound* fails = MakeLevel({{"sfxFail", "Audio/Sfx/lose"}, {"sfxFail2", "Audio/Sfx/lose2"},
                                 {"sfxFail3", "Audio/Sfx/lose3"}});
  for (const Case& c : cases) {
    // The flag is changed on the same component between rows, so it must be read at each play and
    // not once at load.
    fails->CheckSound3 = c.checkSound3;
    fails->audioSource->SetClip("Audio/Sfx/win");  // replaced and restarted from the top
    (fails->*c.play)();
    EXPECT_EQ(fails->audioSource->clip, c.clip);
    EXPECT_TRUE(fails->audioSource->IsPlaying());
    EXPECT_FLOAT_EQ(fails->audioSource->Time(), 0.0f);
  }
}

}  // namespace
}  // namespace yoink
