#pragma once
// The building blocks of the sound synthesiser: a mono float buffer, oscillators,
// envelopes, resonant filters, a seeded noise source, and the WAV writer. Every
// sound the game ships is made from these, so a run always writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

struct Buffer {
  int rate = 44100;
  std::vector<float> samples;

  Buffer() = default;
  Buffer(int sampleRate, double seconds);
  size_t Size() const { return samples.size(); }
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
  // Adds `v` at index `i`; outside the buffer it is dropped, or wrapped round
  // when `wrap` (loops: a tail running past the end sounds at the start).
  void Add(int64_t i, float v, bool wrap = false);
};

// Deterministic noise (xorshift), uniform in [-1, 1].
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  float Next();
  // An integer in [0, n).
  int Pick(int n);

 private:
  uint64_t state_;
};

// Two-pole resonator (band-pass) with per-sample retuning.
class Resonator {
 public:
  float Process(float x, double freq, double bandwidth, int rate);

 private:
  double y1_ = 0, y2_ = 0;
};

// One-pole low-pass with per-sample cutoff.
class LowPass {
 public:
  float Process(float x, double cutoff, int rate);

 private:
  double y_ = 0;
};

// Attack-decay-sustain-release envelope value at time t (seconds) for a note held
// `hold` seconds (release starts then).
double Adsr(double t, double attack, double decay, double sustain, double hold, double release);
// An exponential decay with a short linear attack: a pluck or a bell.
double Pluck(double t, double attack, double decayTime);

// MIDI note number to frequency.
double NoteHz(double midi);

// Scales the buffer so its peak is `peakDb` dBFS (a silent buffer stays silent).
void Normalize(Buffer& b, double peakDb);
// Short linear fades at both ends so a one-shot starts and ends at zero.
void EdgeFades(Buffer& b, double inSeconds, double outSeconds);

// What the numeric check reports for a written sound.
struct Stats {
  double peakDb = 0;
  int clipped = 0;        // samples at full scale
  double startAbs = 0;    // |first sample|, 0..1
  double endAbs = 0;      // |last sample|, 0..1
  double seamJump = 0;    // |last - first|, 0..1 (what a loop would click by)
  double maxStep = 0;     // largest sample-to-sample step inside the sound
};
Stats Measure(const Buffer& b);

// Writes 16-bit mono PCM. Throws std::runtime_error naming the file on failure.
void WriteWav(const Buffer& b, const std::string& file);

}  // namespace synth
