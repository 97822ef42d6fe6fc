#pragma once
// SoundManager: the one player of the game's music and interface sounds. It owns
// two audio sources, `audioSource` for one-shot effects and `backgroundSound` for
// the music, and the bank of clips and playlists the scene sets. Clips are resource
// paths ("Audio/Sfx/mainButton"), loaded through the Audio system.
//
// Switches: soundEnable and musicEnable are read from SectionSettings when the
// manager wakes; SetSoundEnable / SetMusicEnable change them and store them. The
// home screen's music button calls SetMusicEnable and then UpdateMusicBG.
//
// Music changes cross-fade on the music source (IEFadeInSound, 2 s: 1 s out, the
// switch, 1 s in), one fade at a time: a new change or stop cancels the running
// one. PauseMusicSound dips the music at a level's end with two tweens that no
// later change cancels.
//
// One instance (instance), set when it wakes; a second manager destroys its object.
// Every clip the scene names is loaded when the manager wakes, and one that does
// not load is reported with the field that names it. Main thread only.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>
#include <string>
#include <vector>

namespace yoink {

class AudioSource;

class SoundManager : public Component {
  YOINK_COMPONENT(SoundManager)
 public:
  static void Describe(TypeBuilder<SoundManager>& t);

  static SoundManager* instance;

  std::vector<std::string> listMusicGamePlay;     // music during play
  std::vector<std::string> listMusicMainMenu;     // music on the home screen
  std::vector<std::string> listMusicSelectLevel;  // level select, shop and daily reward
  std::vector<std::string> listDialogWin;         // voice lines of the win popup
  std::vector<std::string> listDialogLose;        // voice lines of the lose popup
  Ref<AudioSource> audioSource;                   // effects
  Ref<AudioSource> backgroundSound;               // music
  std::string choiceLevel;  // choosing a level or a shop item
  std::string hintButton;   // using a hint or the anchor point
  std::string trueSound;    // a correct answer
  std::string soundFail;    // a failure
  std::string mainButton;   // ordinary button presses
  std::string rollBack;     // the hand grabbing the target
  std::string slide;        // the hand starting to move
  std::string touchFailer;  // touching a failure
  std::string touchTrap;    // the default impact sound
  float volSound = 1.0f;    // effect and music volume
  bool soundEnable = true;
  bool musicEnable = true;
  std::string currentPlayAudioClip;      // the last effect played
  // The playlist the music was last switched to ("listMusicGamePlay", ...; "" none
  // or another list): what a player hears, readable by scripts and the inspector.
  std::string currentMusicList;
  RoutineHandle coFadeBackgroundSound;   // the running music fade, if any

  // ---- switches: the getter reads the manager's flag, the setter also stores it.
  bool SoundEnable() const { return soundEnable; }
  void SetSoundEnable(bool v);
  bool MusicEnable() const { return musicEnable; }
  void SetMusicEnable(bool v);

  // ---- effects. Nothing plays while effects are off, or for an empty clip path.
  void PlayAudioClip(const std::string& audio);
  void PlayRandomAudioClip(const std::vector<std::string>& list);
  void PlaySoundFail() { PlayAudioClip(soundFail); }
  void PlayTrueSound() { PlayAudioClip(trueSound); }
  void PlayRollBack() { PlayAudioClip(rollBack); }
  void PlayTouchFailer() { PlayAudioClip(touchFailer); }
  void PlayTouchTrap() { PlayAudioClip(touchTrap); }
  void PlayMainButton() { PlayAudioClip(mainButton); }
  void PlayChoiceLevel() { PlayAudioClip(choiceLevel); }
  void PlayHintButton() { PlayAudioClip(hintButton); }
  void PlayWin() { PlayRandomAudioClip(listDialogWin); }
  void PlayLose() { PlayRandomAudioClip(listDialogLose); }
  // The hand starting to move: only when no effect is still playing.
  void PlaySlide();
  // Waits `timeDelay` scaled seconds, then PlayAudioClip(audio). Host it on a
  // component: SoundManager::instance->StartRoutine(m->PlaySoundDelay(0.5f, clip)).
  Routine PlaySoundDelay(float timeDelay, std::string audio);

  // ---- music
  // Starts a random track of `listBg`: at once when no track is loaded, otherwise
  // through a 2 s cross-fade whose midpoint switches the track. Nothing with music off.
  void PlayBackgroundSound(const std::vector<std::string>& listBg);
  // Fades out over 1 s, stops the music and clears its clip, then fades the volume back.
  void StopMusicSound();
  // The level-end dip: 1 -> 0 over 2 s; 4 s after the call 0 -> 1 over 1 s.
  void PauseMusicSound();
  // The music switch: when on, a track of the playlist the showing screen last
  // asked for (the home screen's when none was); when off, a stop.
  void UpdateMusicBG();
  // The by-name players for the three playlists (buttons and scenario scripts).
  void PlayMusicGamePlay() { PlayBackgroundSound(listMusicGamePlay); }
  void PlayMusicMainMenu() { PlayBackgroundSound(listMusicMainMenu); }
  void PlayMusicSelectLevel() { PlayBackgroundSound(listMusicSelectLevel); }
  // volSound back to 1, applied to the music source.
  void UpdateVolume();
  void SoundBackground();

  // The cross-fade itself, one step per frame: the volume goes volSound -> 0 over
  // duration / 2, `callback` runs, then 0 -> volSound over duration / 2, ending at 1.
  Routine IEFadeInSound(Ref<AudioSource> source, float duration, std::function<void()> callback);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A clip picked uniformly from `list`; "" for an empty list.
  std::string PickRandom(const std::vector<std::string>& list);
  void StartFade(std::function<void()> midpoint);
  void CheckClips();
};

}  // namespace yoink
