/*
 * Works out a sound's rate, channel count and length from its raw bytes, without decoding it.
 * ReadWavInfo walks forward from chunk to chunk until it meets the sound data, while ReadOggInfo
 * reads the first packet and then searches backwards for the last usable page. Both use the
 * little-endian readers U16, U32 and U64, which check no bounds, so a caller must test the size
 * before each read.
 */
#include "engine/audio/audio_clip.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>

namespace yoink {

namespace {

uint32_t U32(std::string_view b, size_t at) {
  // The step through unsigned char keeps bytes from 0x80 up from sign-extending. Bytes 44 AC 00 00
  // give 0x44 + 0xAC * 256 = 44100.
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(b[at + i])); };
  return static_cast<uint16_t>(u(0) | (u(1) << 8));
}
uint64_t U64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(U32(b, at)) | (static_cast<uint64_t>(U32(b, at + 4)) << 32);
}

}  // namespace

SoundInfo ReadWavInfo(std::string_view b, size_t fileSize) {
  if (fileSize == std::string_view::npos) fileSize = b.size();
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    throw SoundFormatError("not a RIFF/WAVE file (no \"RIFF....WAVE\" header)");
  SoundInfo info;
  bool haveFormat = false;
  uint32_t byteRate = 0;
  size_t at = 12;
  // Chunks: 4-byte id, 4-byte size, data padded to an even size.
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) throw SoundFormatError(fmt::format("fmt chunk is {} bytes, needs 16", size));
      info.channels = U16(b, body + 2);
      // A rate above 2147483647 turns negative in this cast and is rejected below.
      info.sampleRate = static_cast<int>(U32(b, body + 4));
      byteRate = U32(b, body + 8);
      if (info.channels == 0) throw SoundFormatError("fmt.channels is 0");
      if (info.sampleRate <= 0) throw SoundFormatError(fmt::format("fmt.sampleRate is {}", info.sampleRate));
      if (byteRate == 0) throw SoundFormatError("fmt.byteRate is 0");
      haveFormat = true;
    } else if (id == "data") {
      // The length is divided by the fmt chunk's byte rate, so that must be known first.
      if (!haveFormat) throw SoundFormatError("data chunk comes before the fmt chunk");
      // A truncated file (size larger than what is there) plays what there is.
      size_t available = fileSize > body ? fileSize - body : 0;
      size_t bytes = size < available ? size : available;
      // At 176400 bytes a second, 352800 bytes last 2 seconds.
      info.length = static_cast<double>(bytes) / byteRate;
      return info;
    }
    // An odd size has one pad byte: a 5-byte chunk advances by 6.
    at = body + size + (size & 1u);
  }
  throw SoundFormatError(haveFormat ? "no data chunk" : "no fmt chunk");
}

SoundInfo ReadOggInfo(std::string_view b) {
  // Page header: "OggS", version, flags, granule (8), serial (4), sequence (4),
  // crc (4), segment count, segment table; the first packet follows.
  if (b.size() < 28 || b.substr(0, 4) != "OggS") throw SoundFormatError("not an Ogg stream (no \"OggS\" page)");
  size_t segments = static_cast<unsigned char>(b[26]);
  // The fixed header is 27 bytes with one table byte per segment, so a single segment puts the
  // packet at 28.
  size_t packet = 27 + segments;
  SoundInfo info;
  double granuleRate = 0;
  uint64_t preSkip = 0;
  if (packet + 16 <= b.size() && b.substr(packet, 7) == std::string_view("\x01vorbis", 7)) {
    info.channels = static_cast<unsigned char>(b[packet + 11]);
    info.sampleRate = static_cast<int>(U32(b, packet + 12));
    granuleRate = info.sampleRate;
  } else if (packet + 19 <= b.size() && b.substr(packet, 8) == "OpusHead") {
    info.channels = static_cast<unsigned char>(b[packet + 9]);
    // Samples the decoder drops at the start; granules count them, so they are subtracted from the
    // length.
    preSkip = U16(b, packet + 10);
    info.sampleRate = static_cast<int>(U32(b, packet + 12));
    granuleRate = 48000;  // Opus granules always count 48 kHz samples
  } else {
    throw SoundFormatError("first Ogg packet is neither a Vorbis nor an Opus header");
  }
  if (info.channels == 0) throw SoundFormatError("header channels is 0");
  if (granuleRate <= 0) throw SoundFormatError(fmt::format("header sampleRate is {}", info.sampleRate));
  // The last page with a granule position tells how many samples there are.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    // The search starts where a 27-byte header still fits, so the granule read stays within the
    // data.
    if (b.compare(at, 4, "OggS") == 0) {
      uint64_t granule = U64(b, at + 6);
      // All ones means that no packet ends on this page, so look further back.
      if (granule != ~uint64_t{0}) {
        // Opus granule 96312 with preSkip 312 gives 96000 / 48000 = 2 seconds. The comparison
        // keeps the unsigned subtraction from wrapping.
        info.length = granule > preSkip ? static_cast<double>(granule - preSkip) / granuleRate : 0.0;
        return info;
      }
    }
    // Tested before the decrement, because an unsigned 0 would wrap round.
    if (at == 0) break;
  }
  throw SoundFormatError("no Ogg page with a granule position");
}

}  // namespace yoink
