/*
 * Plays one main clip, as a voice or as the music stream, plus overlapping one-shots. Each play is
 * a Playback record timed by the engine's unscaled clock; Running, IsPlaying and Time answer from
 * these records and never ask the mixer. Play, Pause and Stop change the record and pass the
 * change on to the Audio system. Resolve keeps the loaded clip in step with the clip path, which
 * can be changed directly.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace yoink {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("music", &AudioSource::music)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

// Logs once per source. Stopping, pausing and volume changes call GetSystem directly and so stay
// quiet without a system.
Audio* AudioSource::System() const {
  Audio* a = GetEngine().GetSystem<Audio>();
  if (!a && !warnedNoSystem_) {
    warnedNoSystem_ = true;
    GetEngine().GetLog().Error("audio: AudioSource on \"{}\" found no Audio system on the engine; it plays nothing",
                               Object().Name());
  }
  return a;
}

double AudioSource::Now() const { return GetEngine().GetTime().unscaledTime; }

// Started at 10 and paused at 12, elapsed holds 2; resumed at 20, the result at 21 is 2 + 1 = 3.
double AudioSource::Elapsed(const Playback& p) const { return p.elapsed + (p.paused ? 0.0 : Now() - p.startedAt); }

bool AudioSource::Running(const Playback& p) const {
  if (!p.active || p.paused || !p.clip) return false;
  // A loop has no end, but one of zero length never counts as running.
  if (p.loop) return p.clip->Length() > 0;
  return Elapsed(p) + kTimeEpsilon < p.clip->Length();
}

// Only volume is clamped here: volume 0.5 with scale 1.5 gives 0.75, and MixerVolume limits the
// final product.
float AudioSource::EffectiveVolume(float scale) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }

const AudioClipPtr& AudioSource::Resolve() const {
  // Loads again when the path has changed or the last try gave nothing. Once a missing Audio
  // system has been reported, the same path is not retried.
  if (clip != loadedPath_ || (!loadedClip_ && !clip.empty() && !warnedNoSystem_)) {
    loadedPath_ = clip;
    loadedClip_ = nullptr;
    if (!clip.empty())
      if (Audio* a = System()) loadedClip_ = a->LoadClip(clip);
  }
  return loadedClip_;
}

void AudioSource::Awake() { Resolve(); }  // a missing clip is reported when the object is built

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  // Comes first, so the old playback ends even when the new one cannot start.
  StopMain();
  const AudioClipPtr& c = Resolve();
  Audio* a = System();
  if (!c || !a) return;
  if (!Object().ActiveInHierarchy() || !Enabled()) {
    GetEngine().GetLog().Warning("audio: cannot play \"{}\" on \"{}\": the source is disabled", c->Path(), Object().Name());
    return;
  }
  main_ = {};
  main_.clip = c;
  main_.loop = loop;
  main_.startedAt = Now();
  main_.active = true;
  // Music leaves main_.voice at its default, whose serial 0 makes voice calls on it do nothing.
  if (music) a->StartMusic(*this, *c, loop, EffectiveVolume(1.0f));
  else main_.voice = a->StartVoice(*c, loop, EffectiveVolume(1.0f));
}

void AudioSource::StopMain() {
  if (!main_.active) return;
  if (Audio* a = GetEngine().GetSystem<Audio>()) {
    if (music) a->StopMusic(*this);
    a->StopVoice(main_.voice);
  }
  main_ = {};
}

void AudioSource::Stop() {
  StopMain();
  if (Audio* a = GetEngine().GetSystem<Audio>())
    for (const Playback& p : oneShots_) a->StopVoice(p.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!main_.active || main_.paused) return;
  // Must be taken before paused is set, since Elapsed then stops counting the clock.
  main_.elapsed = Elapsed(main_);
  main_.paused = true;
  if (Audio* a = GetEngine().GetSystem<Audio>()) {
    if (music) a->PauseMusic(*this, true);
    a->PauseVoice(main_.voice, true);
  }
}

void AudioSource::UnPause() {
  if (!main_.active || !main_.paused) return;
  main_.paused = false;
  // Restarts the clock, so the time spent paused is not counted.
  main_.startedAt = Now();
  if (Audio* a = GetEngine().GetSystem<Audio>()) {
    if (music) a->PauseMusic(*this, false);
    a->PauseVoice(main_.voice, false);
  }
}

// Only the record is cleared: StartMusic has already taken ownership away, and one-shots play on.
void AudioSource::LoseMusic() { main_ = {}; }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  Audio* a = System();
  if (!c || !a) return;
  if (!Object().ActiveInHierarchy() || !Enabled()) {
    GetEngine().GetLog().Warning("audio: cannot play \"{}\" on \"{}\": the source is disabled", c->Path(), Object().Name());
    return;
  }
  // Drops finished records on each new shot, so the list does not grow without end.
  PruneOneShots();
  Playback p;
  p.clip = c;
  p.volumeScale = std::max(0.0f, volumeScale);
  p.startedAt = Now();
  p.active = true;
  p.voice = a->StartVoice(*c, false, EffectiveVolume(p.volumeScale));
  oneShots_.push_back(std::move(p));
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
  if (Audio* a = System()) PlayOneShot(a->LoadClip(clipPath), volumeScale);
}

void AudioSource::PruneOneShots() const {
  std::erase_if(oneShots_, [this](const Playback& p) { return !Running(p); });
}

bool AudioSource::IsPlaying() const {
  PruneOneShots();
  return Running(main_) || !oneShots_.empty();
}

AudioClipPtr AudioSource::Clip() const { return Resolve(); }

void AudioSource::SetClip(const AudioClipPtr& c) {
  // Both are compared because the clip field may have been changed since the last load.
  if (c == loadedClip_ && (c ? c->Path() : std::string()) == clip) return;
  StopMain();
  clip = c ? c->Path() : std::string();
  // Keeps Resolve from replacing the given clip with one loaded by path.
  loadedPath_ = clip;
  loadedClip_ = c;
}

void AudioSource::SetClip(std::string_view clipPath) {
  if (clipPath == clip) return;
  StopMain();
  clip = std::string(clipPath);
  Resolve();
}

void AudioSource::ApplyVolume() {
  Audio* a = GetEngine().GetSystem<Audio>();
  if (!a) return;
  if (main_.active) {
    if (music) a->SetMusicSourceVolume(*this, EffectiveVolume(1.0f));
    a->SetVoiceVolume(main_.voice, EffectiveVolume(1.0f));
  }
  for (const Playback& p : oneShots_) a->SetVoiceVolume(p.voice, EffectiveVolume(p.volumeScale));
}

void AudioSource::SetVolume(float v) {
  // clamp would let NaN through, so a non-finite volume becomes 0.
  volume = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

float AudioSource::Time() const {
  if (!main_.active || !main_.clip) return 0.0f;
  double e = Elapsed(main_);
  double len = main_.clip->Length();
  // Guards fmod, which gives NaN for a zero length.
  if (len <= 0) return 0.0f;
  // Five seconds into a 2-second loop gives 1.
  if (main_.loop) return static_cast<float>(std::fmod(e, len));
  return e + kTimeEpsilon < len ? static_cast<float>(e) : 0.0f;
}

}  // namespace yoink
