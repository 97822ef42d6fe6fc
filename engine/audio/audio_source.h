#pragma once
// AudioSource: plays clips from an object. One main voice (Play/Stop/Pause, its
// clip and loop flag) plus any number of one-shots on top (PlayOneShot), which
// never change the source's clip. A source marked `music` streams its main clip
// through the mixer's music stream and follows the game-wide music switch;
// other sources follow the sound switch.
//
// Playing time is engine time: a non-looping play or a one-shot counts as
// playing until the clip's length has passed in unscaled seconds (pauses not
// counted); a looping play lasts until stopped. This holds with or without a
// sound device. Deactivating the object stops everything the source plays.
//
// Needs the Audio system on the engine; without it the source logs one error
// and stays silent.

#include "engine/audio/audio.h"
#include "engine/core/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class AudioSource : public Component {
  YOINK_COMPONENT(AudioSource)
 public:
  // ---- reflected fields
  std::string clip;         // resource path of the main clip ("" none)
  float volume = 1.0f;      // 0..1
  bool loop = false;
  bool playOnAwake = true;  // plays each time the source becomes enabled
  bool mute = false;
  bool music = false;       // streamed as the game's music

  static void Describe(TypeBuilder<AudioSource>& t);

  // Starts the main clip from its beginning (restarting it if it plays). No clip,
  // or a clip that failed to load: nothing plays. Play and PlayOneShot on a
  // disabled source (or one on an inactive object) log a warning and play nothing.
  void Play();
  // Stops the main voice and every one-shot.
  void Stop();
  // Holds the main voice where it is; its playing time stops running. One-shots go on.
  void Pause();
  void UnPause();
  bool IsPaused() const { return main_.active && main_.paused; }
  // Plays `c` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
  void PlayOneShot(std::string_view clipPath, float volumeScale = 1.0f);
  // The main voice or any one-shot is playing (paused counts as not playing).
  bool IsPlaying() const;

  // The main clip. Changing it stops the main voice; the next Play uses the new one.
  AudioClipPtr Clip() const;
  void SetClip(const AudioClipPtr& c);
  void SetClip(std::string_view clipPath);
  float Volume() const { return volume; }
  void SetVolume(float v);  // clamped to 0..1, applied to what plays now
  bool Mute() const { return mute; }
  void SetMute(bool m);
  bool Loop() const { return loop; }
  void SetLoop(bool l) { loop = l; }  // takes effect at the next Play
  // Seconds into the main clip (wrapped for a looping one); 0 when nothing plays.
  float Time() const;

  // ---- lifecycle
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the Audio system when another source took the music stream.
  void LoseMusic();

 private:
  struct Playback {
    AudioClipPtr clip;
    Audio::Voice voice;
    double startedAt = 0;  // unscaled time when playing time was last resumed
    double elapsed = 0;    // playing time before that
    float volumeScale = 1;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  Audio* System() const;
  double Now() const;
  double Elapsed(const Playback& p) const;
  bool Running(const Playback& p) const;
  float EffectiveVolume(float scale) const;
  void ApplyVolume();
  void StopMain();
  void PruneOneShots() const;
  const AudioClipPtr& Resolve() const;

  Playback main_;
  mutable std::vector<Playback> oneShots_;
  mutable AudioClipPtr loadedClip_;
  mutable std::string loadedPath_;
  mutable bool warnedNoSystem_ = false;
};

}  // namespace yoink
