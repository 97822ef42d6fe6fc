/*
 * Plays clips through SDL_mixer and keeps enough state for callers to carry on when no device is
 * open. LoadClip reads a file's bytes and works out its length; the mixer's own objects are built
 * from those bytes later, at the first StartVoice or StartMusic. A voice is a channel number plus
 * a serial, and Live checks that serial against channels_ before a call touches the mixer. The
 * music stream is guarded by its owner instead, held as a raw pointer and a Ref. EndFrame then
 * forgets voices that have ended and music whose owner is gone.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace yoink {

// Both objects are made on demand and may coexist. The music one streams from the clip's bytes_,
// so it must go first; AudioClip declares mixer_ after bytes_, which gives that order.
struct AudioClip::MixerData {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  // Set after a failed decode, so later plays neither retry nor warn again.
  bool chunkFailed = false, musicFailed = false;
  ~MixerData() {
    if (music) Mix_FreeMusic(music);
    if (chunk) Mix_FreeChunk(chunk);
  }
};

AudioClip::AudioClip(std::string path, std::string file, std::string bytes, SoundInfo info)
    : path_(std::move(path)), file_(std::move(file)), bytes_(std::move(bytes)), info_(info) {}
AudioClip::~AudioClip() = default;

namespace {

// The mixer is process-wide: the first Audio to open it owns it until it goes.
const Audio* gDeviceOwner = nullptr;

// Maps 0..1 onto the mixer's 0..128: 0.5 gives 64, and 1.5 is clamped to 128.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Reads a whole file in one go (sized from the end position): clips are megabytes,
// and copying them a character at a time was most of the game's start-up.
// `limit`: read no more than this many bytes from the start; `fileSize` gets the
// whole file's size.
bool ReadBytes(const std::string& file, std::string& out, size_t* fileSize = nullptr,
               size_t limit = std::string::npos) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  if (fileSize) *fileSize = static_cast<size_t>(size);
  // The limit is capped before the signed cast, since npos would otherwise become -1 and win the
  // min. A 10000-byte file with limit 4096 reads 4096 bytes, a 44-byte one reads 44.
  const std::streamoff wanted = std::min<std::streamoff>(size, static_cast<std::streamoff>(std::min<size_t>(limit, PTRDIFF_MAX)));
  out.resize(static_cast<size_t>(wanted));
  in.seekg(0);
  in.read(out.data(), wanted);
  // A short read counts as failure, so a caller never takes a partly filled buffer for the file.
  return static_cast<std::streamoff>(in.gcount()) == wanted;
}

// A silent engine never hands a clip to the mixer: a WAV file's header says all
// it needs (its length), so only the start of the file is read.
constexpr size_t kWavHeaderBytes = 4096;

}  // namespace

Audio::Audio(Engine& engine, AudioOptions options) : engine_(engine), options_(options) {
  options_.channels = std::clamp(options_.channels, 1, 256);
  channels_.resize(static_cast<size_t>(options_.channels));
  if (options_.silent) return;
  if (gDeviceOwner) {
    engine_.GetLog().Info("audio: the sound device is in use by another engine; playing silently");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine_.GetLog().Info("audio: no sound system ({}); playing silently", SDL_GetError());
    return;
  }
  sdlAudioInit_ = true;
  Mix_Init(MIX_INIT_OGG);  // without it OGG clips fail to load and log why
  if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine_.GetLog().Info("audio: no sound device ({}); playing silently", Mix_GetError());
    // Undo the steps above in reverse; clearing the flag keeps the destructor from shutting SDL
    // audio down a second time.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return;
  }
  // Mixer channel numbers then match the indexes of channels_.
  Mix_AllocateChannels(options_.channels);
  open_ = true;
  // Claimed only after everything has succeeded, so a failed open leaves the device free for a
  // later Audio to try.
  gDeviceOwner = this;
}

Audio::~Audio() {
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Sources may still share these clips after the Audio is gone, so their mixer objects are
    // freed here, while the mixer is open. A clip kept longer has a null mixer_.
    for (auto& [path, clip] : clips_)
      if (clip) ReleaseMixerData(*clip);
    Mix_CloseAudio();
    Mix_Quit();
    gDeviceOwner = nullptr;
  }
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::ReleaseMixerData(AudioClip& clip) { clip.mixer_.reset(); }

AudioClipPtr Audio::LoadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  // Creates a null entry first: each failing return below leaves it in place, and that is how a
  // failure is remembered.
  std::shared_ptr<AudioClip>& slot = clips_[std::string(path)];
  const std::string& contentDir = engine_.GetResources().ContentDir();
  if (!IsValidResourcePath(path)) {
    engine_.GetLog().Error("audio: clip \"{}\" is not a valid resource path", path);
    return nullptr;
  }
  std::string wav = *ResourceFile(contentDir, path, ".wav");
  std::string ogg = *ResourceFile(contentDir, path, ".ogg");
  std::string bytes, file;
  bool isOgg = false;
  size_t wavSize = std::string::npos;
  // An OGG file is read whole even without a device, because its length comes from its last page.
  if (ReadBytes(wav, bytes, &wavSize, open_ ? std::string::npos : kWavHeaderBytes)) {
    file = wav;
  } else if (ReadBytes(ogg, bytes)) {
    file = ogg;
    isOgg = true;
  } else {
    engine_.GetLog().Error("audio: clip \"{}\" not found (looked for {} and {})", path, wav, ogg);
    return nullptr;
  }
  SoundInfo info;
  try {
    // wavSize is the full size on disk, so the length comes out right even when only the header
    // was read.
    info = isOgg ? ReadOggInfo(bytes) : ReadWavInfo(bytes, wavSize);
  } catch (const SoundFormatError& e) {
    engine_.GetLog().Error("audio: clip \"{}\": {}: {}", path, file, e.what());
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::string(path), file, std::move(bytes), info);
  clip->mixer_ = std::make_unique<AudioClip::MixerData>();
  slot = clip;
  return clip;
}

// The serial tells apart voices that used the same channel: if voice 7 ran on channel 3 and voice
// 9 has it now, a handle {3, 7} no longer matches and is ignored.
bool Audio::Live(Voice v) const {
  return open_ && v.serial != 0 && v.channel >= 0 && static_cast<size_t>(v.channel) < channels_.size() &&
         channels_[static_cast<size_t>(v.channel)].serial == v.serial;
}

// Voice volume 0.5 under game volume 0.5 gives 0.25, or 32 for the mixer. Muting leaves the stored
// volumes alone, so unmuting restores them.
void Audio::ApplyChannelVolume(int channel) {
  float v = soundMuted_ ? 0.0f : channels_[static_cast<size_t>(channel)].volume * soundVolume_;
  Mix_Volume(channel, MixerVolume(v));
}

void Audio::ApplyMusicVolume() {
  if (!open_ || !musicOwner_) return;
  Mix_VolumeMusic(MixerVolume(musicMuted_ ? 0.0f : musicSourceVolume_ * musicVolume_));
}

Audio::Voice Audio::StartVoice(const AudioClip& clip, bool loop, float volume) {
  Voice v;
  // Even a silent voice gets a serial; its channel stays -1, so Live rejects it later.
  v.serial = nextSerial_++;
  if (!open_ || !clip.mixer_) return v;
  AudioClip::MixerData& m = *clip.mixer_;
  if (!m.chunk && !m.chunkFailed) {
    // Decoded at the first play: a clip only ever streamed as music is never decoded whole.
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes_.data(), static_cast<int>(clip.bytes_.size()));
    // The 1 makes the mixer close rw, on failure too.
    m.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m.chunk) {
      m.chunkFailed = true;
      engine_.GetLog().Warning("audio: clip \"{}\": the mixer cannot decode {} ({}); it plays silently", clip.Path(),
                               clip.File(), Mix_GetError());
    }
  }
  if (!m.chunk) return v;
  // Pick a channel the mixer is done with; the volume is set before it starts.
  int channel = -1;
  // A paused channel still counts as playing, so a paused voice keeps its place.
  for (int c = 0; c < options_.channels; ++c)
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  if (channel < 0) {
    if (!warnedNoChannel_) engine_.GetLog().Warning("audio: all {} channels busy; a sound was dropped", options_.channels);
    warnedNoChannel_ = true;
    return v;
  }
  // Must come before ApplyChannelVolume, which reads the volume from this entry. It also makes the
  // handle of the channel's previous voice stale.
  channels_[static_cast<size_t>(channel)] = {v.serial, volume};
  ApplyChannelVolume(channel);
  // The count is of extra repeats: 0 plays once, -1 loops without end.
  if (Mix_PlayChannel(channel, clip.mixer_->chunk, loop ? -1 : 0) < 0) {
    channels_[static_cast<size_t>(channel)].serial = 0;
    return v;
  }
  v.channel = channel;
  return v;
}

void Audio::StopVoice(Voice v) {
  if (!Live(v)) return;
  Mix_HaltChannel(v.channel);
  channels_[static_cast<size_t>(v.channel)].serial = 0;
}

void Audio::PauseVoice(Voice v, bool paused) {
  if (!Live(v)) return;
  if (paused) Mix_Pause(v.channel);
  else Mix_Resume(v.channel);
}

void Audio::SetVoiceVolume(Voice v, float volume) {
  if (!Live(v)) return;
  channels_[static_cast<size_t>(v.channel)].volume = volume;
  ApplyChannelVolume(v.channel);
}

void Audio::StartMusic(AudioSource& owner, const AudioClip& clip, bool loop, float volume) {
  if (musicOwner_ && musicOwner_ != &owner) {
    // Reached through the Ref, because the raw pointer may outlive the source it points to.
    AudioSource* previous = musicOwnerRef_ ? static_cast<AudioSource*>(musicOwnerRef_.Get()) : nullptr;
    musicOwner_ = nullptr;
    musicOwnerRef_.Reset();
    if (previous) previous->LoseMusic();
  }
  // Recorded even without a device, so OwnsMusic gives the same answer in a silent run.
  musicOwner_ = &owner;
  musicOwnerRef_ = Ref<Component>(&owner);
  musicSourceVolume_ = volume;
  if (!open_ || !clip.mixer_) return;
  AudioClip::MixerData& m = *clip.mixer_;
  if (!m.music && !m.musicFailed) {
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes_.data(), static_cast<int>(clip.bytes_.size()));
    m.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m.music) {
      m.musicFailed = true;
      engine_.GetLog().Warning("audio: music \"{}\": the mixer cannot stream {} ({}); it plays silently", clip.Path(),
                               clip.File(), Mix_GetError());
    }
  }
  // Without the halt, the previous owner's stream would play on under the new owner.
  if (!m.music) {
    Mix_HaltMusic();
    return;
  }
  ApplyMusicVolume();
  // Here the count is of plays, so 1 means once, unlike Mix_PlayChannel above.
  Mix_PlayMusic(m.music, loop ? -1 : 1);
}

void Audio::StopMusic(const AudioSource& owner) {
  if (!OwnsMusic(owner)) return;
  musicOwner_ = nullptr;
  musicOwnerRef_.Reset();
  if (open_) Mix_HaltMusic();
}

void Audio::PauseMusic(const AudioSource& owner, bool paused) {
  if (!OwnsMusic(owner) || !open_) return;
  if (paused) Mix_PauseMusic();
  else Mix_ResumeMusic();
}

void Audio::SetMusicSourceVolume(const AudioSource& owner, float volume) {
  if (!OwnsMusic(owner)) return;
  musicSourceVolume_ = volume;
  ApplyMusicVolume();
}

// The address alone is not enough: a new source could be created where a destroyed owner used to
// be.
bool Audio::OwnsMusic(const AudioSource& owner) const { return musicOwner_ == &owner && musicOwnerRef_; }

void Audio::SetSoundVolume(float v) {
  soundVolume_ = std::clamp(v, 0.0f, 1.0f);
  if (open_)
    for (int c = 0; c < options_.channels; ++c)
      if (channels_[static_cast<size_t>(c)].serial) ApplyChannelVolume(c);
}

void Audio::SetSoundMuted(bool muted) {
  soundMuted_ = muted;
  // Passing the current volume changes nothing but reapplies every live channel with the new mute
  // state.
  SetSoundVolume(soundVolume_);
}

void Audio::SetMusicVolume(float v) {
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyMusicVolume();
}

void Audio::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  ApplyMusicVolume();
}

void Audio::EndFrame() {
  if (!open_) return;
  // Channels the mixer finished with are free for the next voice; forgetting
  // their owner keeps a stale handle from reaching a reused channel.
  for (int c = 0; c < options_.channels; ++c)
    if (channels_[static_cast<size_t>(c)].serial && !Mix_Playing(c)) channels_[static_cast<size_t>(c)].serial = 0;
  // The owner went away without calling StopMusic, so nobody is left to stop the stream.
  if (musicOwner_ && !musicOwnerRef_) {
    musicOwner_ = nullptr;
    Mix_HaltMusic();
  }
}

}  // namespace yoink
