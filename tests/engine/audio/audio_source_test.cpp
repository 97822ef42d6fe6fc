// Audio sources keep the same playing state with a sound device and without one:
// plays last their clip's length in engine time, loops last until stopped,
// one-shots ride on top, and bad clips are reported by path and left silent.

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "tests/helpers/temp_folder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace yoink {
namespace {

namespace fs = std::filesystem;

// WAV and Ogg numbers are stored low byte first: 8000, or 0x1F40, goes out as 40 then 1F.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string MakeWav(double seconds, uint32_t rate = 8000, uint16_t channels = 1) {
  // Adding 0.5 rounds to the nearest frame: half a second at 8000 gives 4000 frames, or 8000 bytes
  // in mono at two bytes a sample.
  uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
  uint32_t dataBytes = frames * channels * 2;
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 24 for the fmt chunk
  // with its header and 8 for the data chunk's header.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, channels);
  Put32(s, rate);
  // Bytes per second, then bytes per frame, both of which follow from the channel count and the
  // 2-byte samples.
  Put32(s, rate * channels * 2);
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  // The level flips every 20 samples. 0xFFFF - 800 read as a signed 16-bit value is -801, so the
  // wave swings about evenly around zero.
  for (uint32_t i = 0; i < frames * channels; ++i) Put16(s, static_cast<uint16_t>((i / 20) % 2 ? 800 : 0xFFFF - 800));
  return s;
}

// The parameter says whether a mixer device is opened, and the tests expect the same playing state
// either way. The constructor writes its own short clips, so every length used below is known:
// half 0.5 s, quarter 0.25 s, song 1 s in stereo.
class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  AudioTest() {
    fs::create_directories(dir_ / "Sounds");
    WriteFile("Sounds/half.wav", MakeWav(0.5));
    WriteFile("Sounds/quarter.wav", MakeWav(0.25));
    WriteFile("Sounds/song.wav", MakeWav(1.0, 8000, 2));
    EngineOptions o;
    o.logToStderr = false;
    o.contentDir = dir_.string();
    engine_ = std::make_unique<Engine>(o);
    AudioOptions ao;
    ao.silent = !GetParam();
    // "With a device" means the dummy driver: a real mixer, no speakers needed.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = &engine_->AddSystem(std::make_unique<Audio>(*engine_, ao));
    EXPECT_EQ(audio_->DeviceOpen(), GetParam());
    RegisterAudioComponents(engine_->Components());
  }
  ~AudioTest() override { engine_.reset(); }  // before its content folder goes
  void WriteFile(const std::string& rel, const std::string& bytes) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }
  AudioSource* MakeSource(const std::string& clip = "", bool loop = false) {
    GameObject* o = engine_->GetScene().CreateObject("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    // Turned off so that a test decides itself when the sound starts.
    s->playOnAwake = false;
    s->SetClip(clip);
    s->SetLoop(loop);
    return s;
  }
  // One frame is 0.1 s, so a 0.5 s clip lasts five of them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(0.1f);
  }

  // Declared before dir_, which takes its value from it: members are initialised in the order of
  // declaration.
  const test::TempFolder folder_{"yoink-audio"};
  const fs::path dir_ = folder_.Path();
  std::unique_ptr<Engine> engine_;
  Audio* audio_ = nullptr;
};

TEST_P(AudioTest, PlayLastsTheClipLengthInUnscaledTime) {
  AudioSource* s = MakeSource("Sounds/half");
  ASSERT_TRUE(s->Clip());
  EXPECT_FLOAT_EQ(s->Clip()->Length(), 0.5f);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // Set after Play, so from here on the sound can advance in unscaled time alone.
  engine_->GetTime().timeScale = 0;  // a paused game does not stop its sounds
  Frames(4);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.4f, 1e-4);
  // The fifth frame reaches 0.5 s: the source stops by itself and its time goes back to 0.
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  // Play again restarts from the beginning.
  s->Play();
  Frames(2);
  s->Play();
  // 0.4 s after the second Play. Had it not restarted, the clip would be 0.6 s in and over.
  Frames(4);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_P(AudioTest, LoopPlaysUntilStoppedAndPauseHoldsTime) {
  AudioSource* s = MakeSource("Sounds/half", true);
  s->Play();
  Frames(12);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.2f, 1e-4);  // 1.2 s into a 0.5 s loop
  s->Pause();
  EXPECT_TRUE(s->IsPaused());
  EXPECT_FALSE(s->IsPlaying());
  // Three frames pass without moving the time, and UnPause goes on from 0.2 to 0.3 instead of
  // starting over.
  Frames(3);
  EXPECT_NEAR(s->Time(), 0.2f, 1e-4);
  s->UnPause();
  Frames(1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.3f, 1e-4);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_P(AudioTest, OneShotsPlayOnTopWithoutTouchingTheClip) {
  AudioSource* s = MakeSource("Sounds/half");
  AudioClipPtr quarter = audio_->LoadClip("Sounds/quarter");
  ASSERT_TRUE(quarter);
  s->PlayOneShot(quarter, 0.5f);
  EXPECT_EQ(s->clip, "Sounds/half");
  EXPECT_EQ(s->Clip()->Path(), "Sounds/half");
  EXPECT_TRUE(s->IsPlaying());  // a one-shot counts: the hand's slide sound waits for it
  // 0.2 s of a 0.25 s clip; the third frame takes it past the end.
  Frames(2);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());

  s->PlayOneShot("Sounds/quarter");
  s->PlayOneShot("Sounds/half");
  // After 0.3 s the quarter is over and the half is not, so IsPlaying must look at every one-shot
  // still running, not just the first.
  Frames(3);
  EXPECT_TRUE(s->IsPlaying());  // the longer one is still going
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  // The same pointer as before, not merely an equal clip.
  EXPECT_EQ(audio_->LoadClip("Sounds/quarter"), quarter);  // cached
}

TEST_P(AudioTest, VolumeIsClampedAndReachesThePlayingChannel) {
  AudioSource* s = MakeSource("Sounds/half", true);
  s->SetVolume(1.7f);
  EXPECT_EQ(s->Volume(), 1.0f);
  s->SetVolume(-2.0f);
  EXPECT_EQ(s->Volume(), 0.0f);
  // Started at volume 0, it still counts as playing, and the volume set afterwards has to reach a
  // channel already in use.
  s->Play();
  s->SetVolume(0.5f);
  audio_->SetSoundVolume(0.5f);
  EXPECT_TRUE(s->IsPlaying());
  // Without a device there is no mixer channel to ask, so the silent run checks the playing state
  // alone.
  if (GetParam()) {
    int channel = -1;
    for (int c = 0; c < 32; ++c)
      if (Mix_Playing(c)) channel = c;
    ASSERT_GE(channel, 0);
    // A volume of -1 asks SDL_mixer for the current value without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 × 0.5 of 128
    audio_->SetSoundMuted(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    audio_->SetSoundMuted(false);
    s->SetMute(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    s->SetMute(false);
    s->SetVolume(1.0f);
    // Both mutes are off again: 1.0 × 0.5 of 128 is 64, so muting has not lost the sound volume
    // set earlier.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
  }
  audio_->SetSoundMuted(true);
  EXPECT_TRUE(s->IsPlaying());  // muted sounds keep their time
}

TEST_P(AudioTest, MusicLoopsUntilStoppedAndOneStreamAtATime) {
  AudioSource* first = MakeSource("Sounds/song", true);
  first->music = true;
  AudioSource* second = MakeSource("Sounds/half", true);
  second->music = true;
  first->Play();
  // 2.5 s, more than two full passes of the one-second song.
  Frames(25);
  EXPECT_TRUE(first->IsPlaying());
  first->SetVolume(0.2f);
  audio_->SetMusicMuted(true);
  EXPECT_TRUE(first->IsPlaying());
  second->Play();  // takes over the stream
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
  first->Stop();  // no longer its stream: the second one keeps playing
  EXPECT_TRUE(second->IsPlaying());
  second->Stop();
  EXPECT_FALSE(second->IsPlaying());
}

TEST_P(AudioTest, DeactivatingStopsAndEnablingPlaysOnAwake) {
  GameObject* o = engine_->GetScene().CreateObject("Jingle");
  // Inactive while its fields are set, so that playing on awake finds the clip and the loop flag
  // already there.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = "Sounds/half";
  s->loop = true;
  o->SetActive(true);  // playOnAwake is on by default
  EXPECT_TRUE(s->IsPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  {
    LogCapture log(engine_->GetLog());
    // A one-shot on an inactive object is refused with a warning that names the object.
    s->PlayOneShot("Sounds/quarter");
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Jingle"));
  }
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  // Destroyed while its loop is playing; the frame after it must get through without the source.
  engine_->GetScene().Destroy(o);
  Frames(1);
}

TEST_P(AudioTest, LoadedFromAPrefabWithItsFields) {
  nlohmann::json doc = {{"name", "Level"},
                        {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/quarter"}, {"volume", 0.3}, {"loop", false}}}}};
  GameObject* root = engine_->GetResources().InstantiateJson(doc, "level.json");
  auto* s = root->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  // The volume from the JSON has to be in place by the time the source starts on its own.
  EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
  EXPECT_TRUE(s->IsPlaying());
  Frames(3);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_P(AudioTest, BadClipsAreReportedByPathAndStaySilent) {
  // The length of 20 is given because the text holds zero bytes, which would otherwise end it
  // early.
  WriteFile("Sounds/noformat.wav", std::string("RIFF\x10\0\0\0WAVEdata\0\0\0\0", 20));
  std::string zeroRate = MakeWav(0.1);
  // The sample rate sits at bytes 24 to 27: 12 bytes of RIFF header, 8 of chunk header, then 2
  // each for format and channels.
  zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
  WriteFile("Sounds/zerorate.wav", zeroRate);
  WriteFile("Sounds/text.wav", "hello, not a sound");
  struct Case {
    const char* path;
    const char* mentions;
  } cases[] = {
      {"Sounds/missing", "Sounds/missing"},
      {"Sounds/../../etc/passwd", "not a valid resource path"},
      {"Sounds/noformat", "data chunk comes before the fmt chunk"},
      {"Sounds/zerorate", "fmt.sampleRate is 0"},
      {"Sounds/text", "not a RIFF/WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log(engine_->GetLog());
    AudioSource* s = MakeSource(c.path);
    EXPECT_FALSE(s->Clip());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.mentions));
    s->Play();
    s->PlayOneShot(c.path);
    EXPECT_FALSE(s->IsPlaying());
    // Setting the clip, Play and PlayOneShot all meet the same bad path, yet one log line mentions
    // it.
    EXPECT_EQ(log.Count(c.path), 1u);  // reported once, not at every try
  }
}

// Runs every AudioTest twice, with the mode as the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "WithDevice" : "Silent"; });

TEST(AudioNoSystem, SourceLogsOnceAndStaysSilent) {
  EngineOptions o;
  o.logToStderr = false;
  Engine engine(o);
  LogCapture log(engine.GetLog());
  auto* s = engine.GetScene().CreateObject("Lonely")->AddComponent<AudioSource>();
  s->SetClip("Sounds/any");
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  // SetClip and Play both need the system, but the lack of it is logged once.
  EXPECT_EQ(log.Count("no Audio system"), 1u);
}

TEST(AudioNoDevice, FailingToOpenPlaysSilentlyWithOneInfoLine) {
  const char* before = ::getenv("SDL_AUDIODRIVER");
  // Copied, because the pointer from getenv may no longer hold the old value once setenv has run.
  std::string saved = before ? before : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const test::TempFolder folder("yoink-audio-nodev");
  const fs::path& dir = folder.Path();
  fs::create_directories(dir / "Sounds");
  std::ofstream(dir / "Sounds/beep.wav", std::ios::binary) << MakeWav(0.2);
  {
    EngineOptions o;
    o.logToStderr = false;
    o.contentDir = dir.string();
    Engine engine(o);
    LogCapture log(engine.GetLog());
    Audio& audio = engine.AddSystem(std::make_unique<Audio>(engine));
    EXPECT_FALSE(audio.DeviceOpen());
    // Stops the test here if there is no line, since the next checks index the first one.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("playing silently"), std::string::npos);
    auto* s = engine.GetScene().CreateObject("Beeper")->AddComponent<AudioSource>();
    s->PlayOneShot("Sounds/beep");
    // A failed device still leaves playing state: the beep counts as playing and ends after its
    // 0.2 s.
    EXPECT_TRUE(s->IsPlaying());
    engine.Run(0.2f, 0.05f);
    EXPECT_FALSE(s->IsPlaying());
  }
  // The variable belongs to the whole process. AudioTest sets its driver without overwriting, so a
  // bad name left here would spoil any such test run later.
  if (before) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else ::unsetenv("SDL_AUDIODRIVER");
}

// Ogg streams are measured from their headers: the last granule over the rate.
TEST(AudioOggLength, FromTheLastGranulePosition) {
  // Builds an Ogg page with one segment. The segment's size is a single byte, so the packet must
  // stay below 255 bytes.
  auto page = [](uint64_t granule, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xFF);
    p += std::string(12, '\0');  // serial, sequence, crc
    p += '\x01';
    p += static_cast<char>(packet.size());
    return p + packet;
  };
  // The identification header: the 7-byte marker, 4 bytes of version, then the channel count of 2,
  // with the rate added next.
  std::string vorbis = std::string("\x01vorbis", 7) + std::string(4, '\0') + '\x02';
  Put32(vorbis, 22050);
  vorbis += std::string(13, '\0');
  // A granule of all ones means that no packet ends on that page, so the last page must be passed
  // over and 33075 used: 33075 / 22050 = 1.5 s.
  std::string stream = page(0, vorbis) + page(~uint64_t{0}, "junk") + page(33075, "audio") + page(~uint64_t{0}, "tail");
  SoundInfo info = ReadOggInfo(stream);
  EXPECT_EQ(info.sampleRate, 22050);
  EXPECT_EQ(info.channels, 2);
  EXPECT_DOUBLE_EQ(info.length, 1.5);

  EXPECT_THROW(ReadOggInfo(page(0, "\x01notvorbis-at-all")), SoundFormatError);
  // Just the capture pattern, cut off before the rest of the page header.
  EXPECT_THROW(ReadOggInfo("OggS"), SoundFormatError);
}

}  // namespace
}  // namespace yoink
