#pragma once
// A sound loaded from content/<path>.wav or content/<path>.ogg: its bytes, its
// length in seconds, and (when a sound device is open) the mixer's decoded copy.
// Clips are loaded and cached by the Audio system and shared by the sources
// that play them; a clip never changes once loaded.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yoink {

// What the file's own header says about a sound, read without a sound device.
struct SoundInfo {
  int sampleRate = 0;
  int channels = 0;
  double length = 0;  // seconds
};

// A sound file whose header does not make sense. The message names the field.
class SoundFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the length of a RIFF/WAVE file (PCM, float or any codec with a byte
// rate) or an Ogg Vorbis/Opus stream (last granule position over the rate).
// Throws SoundFormatError naming the bad field and value.
// `fileSize`: the whole file's size when `bytes` holds only its start (a silent
// engine reads just the header); by default the bytes are the whole file.
SoundInfo ReadWavInfo(std::string_view bytes, size_t fileSize = std::string_view::npos);
SoundInfo ReadOggInfo(std::string_view bytes);

class AudioClip {
 public:
  AudioClip(std::string path, std::string file, std::string bytes, SoundInfo info);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Path() const { return path_; }  // resource path ("Sounds/click")
  const std::string& File() const { return file_; }  // the file it came from
  float Length() const { return static_cast<float>(info_.length); }
  int SampleRate() const { return info_.sampleRate; }
  int Channels() const { return info_.channels; }

 private:
  friend class Audio;
  struct MixerData;  // Mix_Chunk / Mix_Music, owned; only the Audio system touches them

  std::string path_;
  std::string file_;
  std::string bytes_;  // kept: the music stream reads from it while it plays
  SoundInfo info_;
  std::unique_ptr<MixerData> mixer_;
};

}  // namespace yoink
