/*
 * Turns text into styled runs placed in a box. ParseRichText cuts the text into runs of one style;
 * LayoutText splits those into measured fragments of spaces or non-spaces, gathers fragments into
 * words and words into lines. Alignment waits until the lines are complete, because it needs their
 * widths and the total height. Fonts are measured at the scaled size and the results divided back,
 * so the layout arithmetic stays in the caller's units.
 */
#include "engine/render/text_layout.h"

#include "engine/render/font_library.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace yoink {

namespace {

// Strips one pair of matching quotes; a lone or mismatched quote stays in the value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float f = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The number must use up the whole value, so "12px" is rejected. Writing !(f > 0) also turns
  // away NaN, which from_chars can produce.
  if (ec != std::errc() || p != v.data() + v.size() || !(f > 0) || f > 1000) return std::nullopt;
  return f;
}

}  // namespace

// Bold is a nesting depth, while colours and sizes are stacks, so a closing tag returns to the
// enclosing style. In "<b>a<b>b</b>c</b>" the depth goes 1, 2, 1, 0 and "abc" comes out as one
// bold run.
std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  int bold = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::string pending;

  // Stamps the pending text with the style in force, so it has to run before a tag changes that
  // style. Equal neighbours are merged: "a<b></b>b" gives the single run "ab".
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r;
    r.text = std::move(pending);
    pending.clear();
    r.bold = bold > 0;
    if (!colors.empty()) r.color = colors.back();
    if (!sizes.empty()) r.size = sizes.back();
    if (!runs.empty() && runs.back().bold == r.bold && runs.back().color == r.color && runs.back().size == r.size)
      runs.back().text += r.text;
    else
      runs.push_back(std::move(r));
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") {
          flush();
          ++bold;
        } else if (tag == "/b") {
          flush();
          if (bold > 0) --bold;
        } else if (tag.starts_with("color=")) {
          auto c = Color::FromHex(Unquote(tag.substr(6)));
          if (c) {
            flush();
            colors.push_back(*c);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          flush();
          if (!colors.empty()) colors.pop_back();
        } else if (tag.starts_with("size=")) {
          auto s = ParseSize(tag.substr(5));
          if (s) {
            flush();
            sizes.push_back(*s);
          } else {
            known = false;
          }
        } else if (tag == "/size") {
          flush();
          if (!sizes.empty()) sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected tag gives up only its "<", and the scan resumes at the next character. In "a < b
    // <b>c</b>" the first "<" pairs with the ">" of "<b>" and fails, yet "<b>" is still recognised
    // when the scan reaches it.
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

namespace {

// A stretch of one run that is either all spaces or free of them, measured in layout units.
struct Fragment {
  std::string text;
  FontSpec font;
  std::optional<Color> color;
  float width = 0;
  float height = 0;
  float ascent = 0;
  bool space = false;
};

// The three measures stay zero while lines are being broken and are filled in once the last word
// is placed.
struct Line {
  std::vector<Fragment> frags;
  float width = 0;  // without trailing spaces
  float height = 0;
  float ascent = 0;
};

}  // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style, glm::vec2 boxSize, FontLibrary& fonts,
                      float pixelsPerUnit) {
  const float k = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  auto scaled = [k](FontSpec f) {
    f.size *= k;
    return f;
  };
  std::vector<TextRun> runs;
  if (style.richText) {
    runs = ParseRichText(text);
  } else if (!text.empty()) {
    runs.push_back(TextRun{std::string(text), false, std::nullopt, std::nullopt});
  }

  const bool limit = style.wrap && boxSize.x > 0;
  std::vector<Line> lines(1);
  // Metrics of the base style give lines without fragments their height and ascent.
  FontMetrics baseMetrics = fonts.Metrics(scaled(style.font));
  baseMetrics.ascent /= k;
  baseMetrics.lineHeight /= k;

  auto measured = [&](std::string s, const FontSpec& f, std::optional<Color> c, bool space) {
    Fragment fr;
    glm::vec2 size = fonts.Measure(scaled(f), s) / k;
    FontMetrics m = fonts.Metrics(scaled(f));
    m.ascent /= k;
    m.lineHeight /= k;
    fr.text = std::move(s);
    fr.font = f;
    fr.color = c;
    fr.width = size.x;
    fr.height = m.lineHeight;
    fr.ascent = m.ascent;
    fr.space = space;
    return fr;
  };
  // Takes the running width at the last non-space fragment: widths 30, space 10, 20, space 10 give
  // 60, not 70.
  auto lineWidth = [](const Line& l) {
    float w = 0, trimmed = 0;
    for (const Fragment& f : l.frags) {
      w += f.width;
      if (!f.space) trimmed = w;
    }
    return trimmed;
  };
  float x = 0;  // pen position on the current line, trailing spaces included

  // A word is a run of non-space characters, possibly across style changes.
  std::vector<Fragment> word;
  float wordWidth = 0;
  // Places the collected word as a unit, since the wrap test needs its full width even when styles
  // split it. In a box 100 wide with the pen at 70, a word of 40 starts a new line. A word wider
  // than the box is not broken and overflows. The 0.01 tolerance keeps rounding from wrapping a
  // word that just fits.
  auto placeWord = [&] {
    if (word.empty()) return;
    Line& line = lines.back();
    bool hasInk = std::any_of(line.frags.begin(), line.frags.end(), [](const Fragment& f) { return !f.space; });
    if (limit && hasInk && x + wordWidth > boxSize.x + 0.01f) {
      while (!line.frags.empty() && line.frags.back().space) line.frags.pop_back();
      lines.emplace_back();
      x = 0;
    } else if (limit && !hasInk && x + wordWidth > boxSize.x + 0.01f) {
      lines.back().frags.clear();  // leading spaces of a wrapped line go
      x = 0;
    }
    for (Fragment& f : word) lines.back().frags.push_back(std::move(f));
    x += wordWidth;
    word.clear();
    wordWidth = 0;
  };

  for (const TextRun& run : runs) {
    FontSpec f = style.font;
    if (run.bold) f.weight = FontWeight::Bold;
    if (run.size) f.size = *run.size;
    size_t i = 0;
    const std::string& s = run.text;
    while (i < s.size()) {
      if (s[i] == '\n') {
        // The word before the break still belongs to the old line, so it is placed first.
        placeWord();
        lines.emplace_back();
        x = 0;
        ++i;
        continue;
      }
      // Only ' ' separates words; a tab, for example, counts as part of one.
      bool space = s[i] == ' ';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
      if (space) {
        // The finished word must land first, as it may wrap and these spaces have to follow it.
        placeWord();
        Fragment fr = measured(s.substr(i, j - i), f, run.color, true);
        x += fr.width;
        lines.back().frags.push_back(std::move(fr));
      } else {
        Fragment fr = measured(s.substr(i, j - i), f, run.color, false);
        wordWidth += fr.width;
        // The end of a run does not end the word, so "un<b>do</b>" wraps as one piece.
        word.push_back(std::move(fr));
      }
      i = j;
    }
  }
  placeWord();

  TextLayout out;
  out.boxSize = boxSize;
  out.lineCount = static_cast<int>(lines.size());
  // The lines vector starts with one entry, so text that yields no runs needs its count reset.
  if (runs.empty()) out.lineCount = 0;
  float totalHeight = 0;
  for (Line& l : lines) {
    l.width = lineWidth(l);
    l.height = 0;
    l.ascent = 0;
    for (const Fragment& f : l.frags) {
      l.height = std::max(l.height, f.height);
      l.ascent = std::max(l.ascent, f.ascent);
    }
    if (l.frags.empty()) {
      l.height = baseMetrics.lineHeight;
      l.ascent = baseMetrics.ascent;
    }
    out.extent.x = std::max(out.extent.x, l.width);
  }
  // Spacing applies between lines and not after the last: two lines of height 20 at spacing 1.5
  // total 50.
  for (size_t i = 0; i < lines.size(); ++i)
    totalHeight += i + 1 < lines.size() ? lines[i].height * style.lineSpacing : lines[i].height;
  if (out.lineCount == 0) totalHeight = 0;
  out.extent.y = totalHeight;

  // Without a box width, lines align against the widest one.
  float alignWidth = boxSize.x > 0 ? boxSize.x : out.extent.x;
  float y = 0;
  // A block taller than its box gets a negative y: height 50 centred in 40 starts at -5 and spills
  // equally at both ends.
  if (boxSize.y > 0) {
    if (style.valign == TextVAlign::Middle) y = (boxSize.y - totalHeight) * 0.5f;
    if (style.valign == TextVAlign::Bottom) y = boxSize.y - totalHeight;
  }
  for (const Line& l : lines) {
    float lx = 0;
    if (style.align == TextAlign::Center) lx = (alignWidth - l.width) * 0.5f;
    if (style.align == TextAlign::Right) lx = alignWidth - l.width;
    float penX = lx;
    for (const Fragment& f : l.frags) {
      // Neighbours of one style join into one run, so a line draws in few pieces.
      PlacedRun* last = out.runs.empty() ? nullptr : &out.runs.back();
      // Lowers fragments with a smaller ascent onto the shared baseline: with a line ascent of 40,
      // a fragment of ascent 15 starts 25 lower.
      float top = y + (l.ascent - f.ascent);
      if (last && last->font == f.font && last->color == f.color && last->position.y == top &&
          std::abs(last->position.x + last->size.x - penX) < 0.01f) {
        last->text += f.text;
        last->size.x += f.width;
      } else {
        PlacedRun r;
        r.text = f.text;
        r.font = f.font;
        r.color = f.color;
        r.position = {penX, top};
        r.size = {f.width, f.height};
        r.ascent = f.ascent;
        out.runs.push_back(std::move(r));
      }
      penX += f.width;
    }
    y += l.height * style.lineSpacing;
  }
  // Runs of nothing but spaces draw nothing.
  std::erase_if(out.runs, [](const PlacedRun& r) { return r.text.find_first_not_of(' ') == std::string::npos; });
  return out;
}

}  // namespace yoink

