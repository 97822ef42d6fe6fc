#pragma once
// The sound system: opens the mixer when there is a sound device, loads and
// caches clips, hands out mixer channels to audio sources, and holds the
// game-wide volume and mute for sound effects and for music.
//
// Without a device (the mixer fails to open, or AudioOptions::silent) every call
// behaves the same minus the sound: sources keep their state and their playing
// time. That state never depends on the device: a play lasts the clip's length
// in unscaled engine time, so headless runs and tests see exactly what a player
// would, frame for frame.
//
// Install one per engine before building scenes that carry audio sources:
//   engine.AddSystem(std::make_unique<Audio>(engine));
// Only one Audio at a time owns the sound device; another one made while it is
// open plays silently. Main thread only.

#include "engine/core/engine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class AudioClip;
class AudioSource;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioOptions {
  bool silent = false;  // never open a device (headless front end)
  int frequency = 44100;
  int channels = 32;    // mixer channels for sound effects
};

class Audio : public EngineSystem {
 public:
  explicit Audio(Engine& engine, AudioOptions options = {});
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // True when sounds really reach a device (the dummy driver counts).
  bool DeviceOpen() const { return open_; }

  // The clip at resource path `path` (content/<path>.wav, else .ogg), cached.
  // A missing or unreadable clip logs one error naming the path and returns null;
  // the failure is remembered, so asking again is quiet.
  AudioClipPtr LoadClip(std::string_view path);

  // Game-wide switches, applied at once to everything playing. Volumes 0..1.
  void SetSoundVolume(float v);
  float SoundVolume() const { return soundVolume_; }
  void SetSoundMuted(bool muted);
  bool SoundMuted() const { return soundMuted_; }
  void SetMusicVolume(float v);
  float MusicVolume() const { return musicVolume_; }
  void SetMusicMuted(bool muted);
  bool MusicMuted() const { return musicMuted_; }

  // ---- for AudioSource: voices on mixer channels and the one music stream.
  // A voice handle stays valid only while the mixer plays it for its owner;
  // every call on a stale handle does nothing.
  struct Voice {
    int channel = -1;     // -1: no mixer channel (silent, or none free)
    uint64_t serial = 0;  // 0: no voice
  };
  Voice StartVoice(const AudioClip& clip, bool loop, float volume);
  void StopVoice(Voice v);
  void PauseVoice(Voice v, bool paused);
  void SetVoiceVolume(Voice v, float volume);

  // Music streams one clip at a time; a source taking it over stops the one
  // that had it (that source is told through AudioSource::LoseMusic).
  void StartMusic(AudioSource& owner, const AudioClip& clip, bool loop, float volume);
  void StopMusic(const AudioSource& owner);
  void PauseMusic(const AudioSource& owner, bool paused);
  void SetMusicSourceVolume(const AudioSource& owner, float volume);
  bool OwnsMusic(const AudioSource& owner) const;

  void EndFrame() override;

 private:
  struct ChannelState {
    uint64_t serial = 0;
    float volume = 0;  // the voice's own volume, before the game-wide switches
  };
  bool Live(Voice v) const;
  void ApplyChannelVolume(int channel);
  void ApplyMusicVolume();
  void ReleaseMixerData(AudioClip& clip);

  Engine& engine_;
  AudioOptions options_;
  bool open_ = false;
  bool sdlAudioInit_ = false;
  float soundVolume_ = 1, musicVolume_ = 1;
  bool soundMuted_ = false, musicMuted_ = false;
  uint64_t nextSerial_ = 1;
  std::vector<ChannelState> channels_;
  bool warnedNoChannel_ = false;
  const AudioSource* musicOwner_ = nullptr;
  Ref<Component> musicOwnerRef_;
  float musicSourceVolume_ = 0;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;  // null: failed
};

}  // namespace yoink
