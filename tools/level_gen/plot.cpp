/*
 * Draws the difficulty chart into an in-memory RGB canvas and encodes it as a PNG by hand.
 * WriteCurvePng first scans the points for the axis ranges, then paints back to front: grid, axes,
 * dots, rings and last the mean line, so later marks cover earlier ones. The canvas bytes then go
 * to WritePng, which wraps them in a zlib stream and frames that with Chunk, Crc and Be32.
 * Failures come back as text, an empty string meaning success.
 */
#include "tools/level_gen/plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace yoink::levelgen {

namespace {

// Table-driven CRC-32, low bit first. It returns the running value without the final inversion, so
// Chunk has to flip the bits itself.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  static std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
      t[i] = v;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c;
}

// PNG stores its integers high byte first: 1600 (0x640) goes out as 00 00 06 40.
void Be32(std::vector<unsigned char>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// The length field counts the data alone, while the checksum covers the type and the data; that is
// why the two are joined in `body` first. `type` must have at least four characters.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// 3x5 digits and the few letters the axis labels use.
const char* Glyph(char ch) {
  // Fifteen cells, row by row from the top, three to a row; Text reads cell r * 3 + k. A character
  // without a case draws as a blank but still takes up its width.
  switch (ch) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '.': return "000000000000010";
    case 'l': return "100100100100111";
    case 'e': return "111100111100111";
    case 'v': return "101101101101010";
    case 'd': return "110101101101110";
    case 'i': return "010000010010010";
    case 'f': return "111100110100100";
    case 'c': return "111100100100111";
    case 'u': return "101101101101111";
    case 't': return "111010010010010";
    case 'y': return "101101111001111";
    default: return "000000000000000";
  }
}

struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_ * 3), 0) {
    for (size_t i = 0; i < px.size(); i += 3) {
      px[i] = 0xFF; px[i + 1] = 0xF6; px[i + 2] = 0xE5;  // cream
    }
  }
  void Set(int x, int y, uint32_t rgb) {
    // All drawing ends here, so shapes may run over the canvas edge and are clipped rather than
    // writing outside `px`.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    size_t i = static_cast<size_t>((y * w + x) * 3);
    px[i] = static_cast<unsigned char>(rgb >> 16); px[i + 1] = static_cast<unsigned char>(rgb >> 8); px[i + 2] = static_cast<unsigned char>(rgb);
  }
  // Both corners are included: Rect(x, y, x + 1, y + 1) paints four pixels.
  void Rect(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Disc(int cx, int cy, int r, uint32_t c, bool ring = false) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        int d = x * x + y * y;
        // A ring keeps just the outer band: with r = 6, squared distances from 25 to 36.
        if (d <= r * r && (!ring || d >= (r - 1) * (r - 1))) Set(cx + x, cy + y, c);
      }
  }
  void Line(int x0, int y0, int x1, int y1, uint32_t c) {
    // One step per pixel along the longer axis leaves no holes. When both ends coincide n is 0,
    // and the max(n, 1) below avoids dividing by zero while still stamping one dot.
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
      int x = x0 + (x1 - x0) * i / std::max(n, 1), y = y0 + (y1 - y0) * i / std::max(n, 1);
      Rect(x, y, x + 1, y + 1, c);
    }
  }
  void Text(int x, int y, const std::string& s, uint32_t c, int scale = 2) {
    for (char ch : s) {
      const char* g = Glyph(ch);
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          if (g[r * 3 + k] == '1') Rect(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, c);
      // Three columns of glyph and one of space.
      x += 4 * scale;
    }
  }
};

}  // namespace

// `rgb` must hold at least width * height * 3 bytes, rows from the top, as the row copies below do
// not check its size.
std::string WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < height; ++y) {
    // Each PNG row starts with a filter byte; 0 means the pixels follow unfiltered. These bytes
    // are part of the compressed stream, so the checksum below counts them too.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
  }
  std::vector<unsigned char> z{0x78, 0x01};
  // Adler-32 of the uncompressed bytes, which zlib requires after the deflate data.
  uint32_t a = 1, b = 0;
  for (unsigned char v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, hence the 65535 limit. The 1600 x 700 chart gives 700 *
  // 4801 = 3360700 bytes, so 52 blocks, the last of 18415. The `off == 0` test lets empty input
  // still produce one final block.
  for (size_t off = 0; off < raw.size() || off == 0; off += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - off);
    z.push_back(off + n >= raw.size() ? 1 : 0);
    // Length, then its complement, both low byte first, unlike the PNG fields around them.
    z.push_back(static_cast<unsigned char>(n));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n));
    z.push_back(static_cast<unsigned char>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(off), raw.begin() + static_cast<long>(off + n));
    if (n == 0) break;
  }
  Be32(z, (b << 16) | a);
  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  Be32(ihdr, static_cast<uint32_t>(width));
  Be32(ihdr, static_cast<uint32_t>(height));
  // Eight bits per channel, RGB colour, then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::ofstream out(file, std::ios::binary);
  if (!out) return file + ": cannot be written";
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return out ? "" : file + ": write failed";
}

std::string WriteCurvePng(const std::string& file, const std::vector<CurvePoint>& points) {
  const int W = 1600, H = 700, L = 70, R = 20, T = 30, B = 60;
  Canvas c(W, H);
  // Starting both at 1 keeps the scales usable when there are no points or all difficulties are
  // below 1.
  int maxLevel = 1;
  float maxD = 1;
  for (const CurvePoint& p : points) {
    maxLevel = std::max(maxLevel, p.level);
    maxD = std::max(maxD, p.difficulty);
  }
  // Rounding up puts the top grid line on a whole number: a peak of 3.2 gives an axis to 4.
  maxD = std::ceil(maxD);
  // Level 1 lands at x = 70 and the highest at 1580; the inner max avoids dividing by zero when
  // level 1 is the highest.
  auto X = [&](float lv) { return L + static_cast<int>((lv - 1) / std::max(1, maxLevel - 1) * (W - L - R)); };
  // Pixel rows grow downward, so difficulty 0 sits at y = 640 and maxD at y = 30.
  auto Y = [&](float d) { return H - B - static_cast<int>(d / maxD * (H - T - B)); };
  const uint32_t plum = 0x3D2B4F, grid = 0xE8DCC8;
  for (int k = 0; k <= static_cast<int>(maxD); ++k) {
    c.Line(L, Y(static_cast<float>(k)), W - R, Y(static_cast<float>(k)), grid);
    c.Text(L - 30, Y(static_cast<float>(k)) - 5, std::to_string(k), plum);
  }
  for (int lv = 100; lv <= maxLevel; lv += 100) {
    c.Line(X(static_cast<float>(lv)), T, X(static_cast<float>(lv)), H - B, grid);
    c.Text(X(static_cast<float>(lv)) - 12, H - B + 10, std::to_string(lv), plum);
  }
  c.Line(L, H - B, W - R, H - B, plum);
  c.Line(L, T, L, H - B, plum);
  c.Text(W / 2 - 40, H - 25, "level", plum, 3);
  c.Text(8, 8, "difficulty", plum, 3);
  std::vector<const CurvePoint*> main;
  for (const CurvePoint& p : points)
    if (!p.variant) main.push_back(&p);
  // The mean below takes neighbours by index, so it depends on this order.
  std::sort(main.begin(), main.end(), [](const CurvePoint* a, const CurvePoint* b) { return a->level < b->level; });
  for (const CurvePoint* p : main) c.Disc(X(static_cast<float>(p->level)), Y(p->difficulty), 3, p->hand ? 0x9AA0A6 : 0xF28C38);
  for (const CurvePoint& p : points)
    if (p.variant) c.Disc(X(static_cast<float>(p.level)), Y(p.difficulty), 6, 0x4FA3E0, true);
  // Running mean over nine levels, of the measured ones.
  int px = -1, py = -1;
  for (size_t i = 0; i < main.size(); ++i) {
    float sum = 0;
    int n = 0;
    // Up to four entries on each side, fewer at the ends: the first averages entries 0 to 4.
    // Testing i >= 4 first keeps the unsigned subtraction from wrapping.
    for (size_t j = i >= 4 ? i - 4 : 0; j < std::min(main.size(), i + 5); ++j)
      if (!main[j]->hand) {
        sum += main[j]->difficulty;
        ++n;
      }
    // A window of hand-made levels alone has no mean; px and py stay put, so the line bridges the
    // gap to the next measured stretch.
    if (n == 0) continue;
    int x = X(static_cast<float>(main[i]->level)), y = Y(sum / static_cast<float>(n));
    if (px >= 0) c.Line(px, py, x, y, plum);
    px = x;
    py = y;
  }
  return WritePng(file, W, H, c.px);
}

}  // namespace yoink::levelgen
