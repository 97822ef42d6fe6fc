/*
 * Does the sample-level arithmetic behind each clip and turns the finished buffer into a file.
 * Renderers shape notes with the envelope functions, mix them in through Buffer::Add or write
 * samples directly, then scale the result with Normalize. Measure and WriteWav share one
 * float-to-PCM conversion, so the reported peak and clip count describe the values that reach the
 * file. Noise and the two filters carry state from call to call, so their output depends on call
 * order.
 */
#include "tools/sound_synth/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace synth {

Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f) {}

void Buffer::Add(int64_t i, float v, bool wrap) {
  const auto n = static_cast<int64_t>(samples.size());
  if (n == 0) return;
  // The second modulo handles negative indices, since C++ % keeps the sign: with n = 10, i = -1
  // gives -1, then 9.
  if (wrap) i = ((i % n) + n) % n;
  if (i < 0 || i >= n) return;
  samples[static_cast<size_t>(i)] += v;
}

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The top 53 bits fill a double's mantissa exactly, giving [0, 1) before the stretch to [-1, 1).
  return static_cast<float>(static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0);
}

int Noise::Pick(int n) {
  double u = (static_cast<double>(Next()) + 1.0) / 2.0;
  // Rounding to float in Next() can produce exactly 1.0, which makes u * n equal n; the min keeps
  // the result in range.
  return std::min(n - 1, static_cast<int>(u * n));
}

float Resonator::Process(float x, double freq, double bandwidth, int rate) {
  // Pole radius: a narrower bandwidth puts it closer to 1 and rings longer. 90 Hz at 44100 gives
  // about 0.9936.
  double r = std::exp(-kPi * bandwidth / rate);
  double c = 2.0 * r * std::cos(2.0 * kPi * freq / rate);
  // Gain normalised so the peak response is near 1 at the centre frequency.
  double gain = (1.0 - r * r) * 0.5;
  double y = gain * x + c * y1_ - r * r * y2_;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

float LowPass::Process(float x, double cutoff, int rate) {
  double a = 1.0 - std::exp(-2.0 * kPi * cutoff / rate);
  y_ += a * (x - y_);
  return static_cast<float>(y_);
}

double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
  if (t < 0) return 0;
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < hold) return level(t);
  // Release starts from the level actually reached, so a note let go mid-attack doesn't jump:
  // attack 0.06 and hold 0.03 fade from 0.5.
  double atRelease = level(hold);
  double r = t - hold;
  return r >= release ? 0.0 : atRelease * (1.0 - r / release);
}

double Pluck(double t, double attack, double decayTime) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decayTime);
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Normalize(Buffer& b, double peakDb) {
  float peak = 0;
  for (float s : b.samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  // A target of -6 dB is an amplitude of about 0.501.
  auto k = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : b.samples) s *= k;
}

void EdgeFades(Buffer& b, double inSeconds, double outSeconds) {
  const size_t n = b.Size();
  auto in = std::min(n, static_cast<size_t>(inSeconds * b.rate));
  auto out = std::min(n, static_cast<size_t>(outSeconds * b.rate));
  for (size_t i = 0; i < in; ++i) b.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  // Counts back from the end, so i = 0 silences the very last sample. A fade shorter than one
  // sample skips its loop, and with it the division by zero.
  for (size_t i = 0; i < out; ++i) b.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

namespace {
int16_t ToPcm(float s) {
  // Clamping comes first because a larger value would not fit in int16_t.
  double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(std::lround(v));
}
}  // namespace

Stats Measure(const Buffer& b) {
  Stats st;
  if (b.samples.empty()) return st;
  double peak = 0;
  for (size_t i = 0; i < b.Size(); ++i) {
    double v = std::fabs(static_cast<double>(ToPcm(b.samples[i]))) / 32767.0;
    peak = std::max(peak, v);
    if (std::abs(ToPcm(b.samples[i])) >= 32767) ++st.clipped;
    if (i > 0) st.maxStep = std::max(st.maxStep, std::fabs(static_cast<double>(b.samples[i] - b.samples[i - 1])));
  }
  st.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -200.0;
  st.startAbs = std::fabs(b.samples.front());
  st.endAbs = std::fabs(b.samples.back());
  st.seamJump = std::fabs(static_cast<double>(b.samples.back() - b.samples.front()));
  return st;
}

void WriteWav(const Buffer& b, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<uint32_t>(b.Size() * 2);
  // Sizes are computed up front, so the header is written once without seeking back. The 36 covers
  // the header bytes after the RIFF size field: 4 + 24 + 8.
  out.write("RIFF", 4);
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<uint32_t>(b.rate));
  put32(static_cast<uint32_t>(b.rate) * 2);
  put16(2);
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (float s : b.samples) put16(static_cast<uint16_t>(ToPcm(s)));
  if (!out) throw std::runtime_error("write failed for " + file);
}

}  // namespace synth
