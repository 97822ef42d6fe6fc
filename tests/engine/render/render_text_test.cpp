// Rich text: the tag subset as styled runs, line layout with wrapping and
// alignment, and text drawn where its box says.

#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "tests/engine/render/render_test_util.h"

#include <cmath>
#include <string>
#include <vector>

namespace yoink {
namespace {

using render_test::FixtureOptions;
using render_test::Headless;
using render_test::kCream;
using render_test::Near;

// Builds an expected run. A colour or size left out stays unset, which means the tags gave none,
// not that it is black or zero.
TextRun Styled(std::string text, bool bold = false, std::optional<Color> color = {}, std::optional<float> size = {}) {
  return TextRun{std::move(text), bold, color, size};
}

// Tags that are understood vanish from the text and style what follows, while anything else stays
// as typed. An unclosed tag lasts to the end, and a tag with nothing inside gives no run.
TEST(RenderRichText, ParsesTheTagSubsetIntoStyledRuns) {
  // Eight digits carry alpha last, so the 80 in the second colour is 128 / 255, about half.
  const Color red = *Color::FromHex("#FF0000");
  const Color green = *Color::FromHex("#00FF0080");
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Styles nest: in the longest row y is still bold and red inside the size tag, and z is bold
  // alone once the inner tags close. For a refused opening tag such as <color=red>, the tag itself
  // stays in the text, but its closing tag is then a stray one and is dropped.
  const Case cases[] = {
      {"plain", {Styled("plain")}},
      {"", {}},
      {"a <b>bold</b> move", {Styled("a "), Styled("bold", true), Styled(" move")}},
      {"<color=#FF0000>red</color>", {Styled("red", false, red)}},
      {"<color=\"#00FF0080\">half</color>", {Styled("half", false, green)}},
      {"<size=72>big</size> small", {Styled("big", false, {}, 72.0f), Styled(" small")}},
      {"<b><color=#FF0000>x<size=10>y</size></color>z</b>",
       {Styled("x", true, red), Styled("y", true, red, 10.0f), Styled("z", true)}},
      {"<b>unclosed", {Styled("unclosed", true)}},
      {"stray</b> close", {Styled("stray close")}},
      {"1 < 2 and <i>no italics</i>", {Styled("1 < 2 and <i>no italics</i>")}},
      {"<color=red>named</color>", {Styled("<color=red>named")}},  // only #hex colours
      {"<size=-3>neg</size>", {Styled("<size=-3>neg")}},
      {"<b></b>", {}},
      {"<", {Styled("<")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.runs);
  }
}

// The engine is declared before the fonts because members are built in that order and the font
// library needs its log. The test framework makes a new fixture for each test, so changes to the
// style do not carry over.
class RenderTextLayout : public testing::Test {
 protected:
  Engine engine{FixtureOptions()};
  FontLibrary fonts{engine.GetLog()};
  TextStyle style;
};

TEST_F(RenderTextLayout, FontsComeFromTheSystemPackagesWithAFallback) {
  EXPECT_NE(fonts.FileFor("Comfortaa", FontWeight::Bold).find("Comfortaa-Bold.ttf"), std::string::npos);
  EXPECT_NE(fonts.FileFor("Quicksand", FontWeight::Medium).find("Quicksand-Medium.ttf"), std::string::npos);
  // A family that is not installed still resolves to a usable file, DejaVu Sans.
  EXPECT_NE(fonts.FileFor("Papyrus", FontWeight::Regular).find("DejaVuSans.ttf"), std::string::npos);
  // Searching just a folder that does not exist leaves not even the fallback to be found.
  FontLibrary none(engine.GetLog(), {"/nonexistent"});
  LogCapture log(engine.GetLog());
  // With no font at all, measuring gives a zero size and logs an error instead of throwing.
  EXPECT_EQ(none.Measure(style.font, "hello"), glm::vec2(0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no font file for \"Comfortaa\""));
}

// A box width of 0 means no limit, so the first layout stays on one line and supplies the line
// height for comparison.
TEST_F(RenderTextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
  style.font.size = 48;
  TextLayout one = LayoutText("one two three four five six seven", style, {0, 0}, fonts);
  EXPECT_EQ(one.lineCount, 1);
  TextLayout wrapped = LayoutText("one two three four five six seven", style, {300, 0}, fonts);
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.extent.x, 300);
  // The height grows by one line height per line, so three lines are three times as high as one,
  // give or take a pixel of rounding.
  EXPECT_NEAR(wrapped.extent.y, one.extent.y * wrapped.lineCount, 1);
  for (const PlacedRun& r : wrapped.runs) EXPECT_NE(r.text.front(), ' ') << r.text;  // wrapped lines start with a word

  style.wrap = false;
  // With wrapping off the text runs past the 300 px box on a single line.
  EXPECT_EQ(LayoutText("one two three four five six seven", style, {300, 0}, fonts).lineCount, 1);
  // Newlines break lines even with wrapping off, and the empty line between two of them counts: a,
  // b, an empty line and c make 4.
  EXPECT_EQ(LayoutText("a\nb\n\nc", style, {300, 0}, fonts).lineCount, 4);
  // Empty text has no lines at all, not one empty line.
  EXPECT_EQ(LayoutText("", style, {300, 0}, fonts).lineCount, 0);
}

TEST_F(RenderTextLayout, AlignsLinesAndTheBlock) {
  style.font.size = 40;
  const glm::vec2 box{600, 400};
  struct Case {
    TextAlign align;
    TextVAlign valign;
  };
  // The three rows go through each horizontal and each vertical setting once, paired up, not
  // through all nine combinations.
  for (Case c : {Case{TextAlign::Left, TextVAlign::Top}, Case{TextAlign::Center, TextVAlign::Middle},
                 Case{TextAlign::Right, TextVAlign::Bottom}}) {
    style.align = c.align;
    style.valign = c.valign;
    TextLayout l = LayoutText("Yoink!", style, box, fonts);
    // The run is taken by index next, so the test has to stop here if the layout is empty.
    ASSERT_EQ(l.runs.size(), 1u);
    const PlacedRun& r = l.runs[0];
    // Alignment hands out the free space in the box. A run 200 wide in the 600 box starts at 0 on
    // the left, 200 in the centre and 400 on the right; the vertical line does the same with the
    // height.
    float wantX = c.align == TextAlign::Left ? 0 : c.align == TextAlign::Center ? (box.x - r.size.x) / 2 : box.x - r.size.x;
    float wantY = c.valign == TextVAlign::Top ? 0 : c.valign == TextVAlign::Middle ? (box.y - r.size.y) / 2 : box.y - r.size.y;
    EXPECT_NEAR(r.position.x, wantX, 0.5f);
    EXPECT_NEAR(r.position.y, wantY, 0.5f);
  }
}

// Runs of different sizes on one line are lined up at the baseline, not at their tops, so the
// smaller text starts lower down.
TEST_F(RenderTextLayout, StyledRunsShareABaseline) {
  style.font.size = 40;
  TextLayout l = LayoutText("small <size=80><b>BIG</b></size> <color=#FF0000>red</color>", style, {0, 0}, fonts);
  // The lone space between the two tagged parts is not placed as a run of its own, which leaves
  // three.
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[1].font.weight, FontWeight::Bold);
  EXPECT_EQ(l.runs[1].font.size, 80);
  EXPECT_EQ(l.runs[2].color, Color::FromHex("#FF0000"));
  // A run's position is its top, so adding the ascent gives the baseline. It must be the same for
  // each run as for the large one.
  for (const PlacedRun& r : l.runs) EXPECT_NEAR(r.position.y + r.ascent, l.runs[1].position.y + l.runs[1].ascent, 0.5f);
  // The first run ends before the large one begins, with half a pixel allowed for rounding.
  EXPECT_LT(l.runs[0].position.x + l.runs[0].size.x, l.runs[1].position.x + 0.5f);
  // A plain style shows the tags as typed.
  style.richText = false;
  EXPECT_EQ(LayoutText("<b>x</b>", style, {0, 0}, fonts).runs[0].text, "<b>x</b>");
}

TEST(RenderText, DrawsInsideItsBoxInTheGivenColour) {
  Headless h;
  // The output is 1080 x 1920, the same as the canvas, so box coordinates are also pixel
  // coordinates.
  const Rect box{240, 800, 600, 200};
  h.renderer->AddOverlay(0, [&](RenderContext& rc) {
    TextStyle st;
    st.font.size = 120;
    st.font.weight = FontWeight::Bold;
    st.align = TextAlign::Center;
    st.valign = TextVAlign::Middle;
    rc.DrawText("Yoink!", st, box, Color::FromBytes(0x3D, 0x2B, 0x4F));
  });
  h.Frame();
  int inked = 0, outside = 0, exact = 0;
  // Every second pixel is sampled in an area 100 px larger than the box on each side, which would
  // show text that spills over the edge.
  for (int y = 700; y < 1100; y += 2)
    for (int x = 140; x < 940; x += 2) {
      Color c = h.Pixel(x, y);
      // Background pixels are passed over, so what is counted below is ink, including the blended
      // pixels at glyph edges.
      if (Near(c, kCream)) continue;
      if (box.Contains({static_cast<float>(x), static_cast<float>(y)})) {
        ++inked;
        if (Near(c, Color::FromBytes(0x3D, 0x2B, 0x4F))) ++exact;
      } else {
        ++outside;
      }
    }
  // Guards the other two checks, which would mean little if hardly any text had been drawn.
  EXPECT_GT(inked, 1000);
  EXPECT_GT(exact, inked / 3);  // glyph cores are the text colour; edges are antialiased
  EXPECT_EQ(outside, 0);
}

// Text lands on the nearest whole pixel of where its box puts it, in every font:
// a run drawn between pixels is sampled texel by texel by a window's renderer,
// which drops a column of a thin stem (the light-grey "y" of "May").
TEST(RenderText, RunsLandOnTheNearestWholePixelInEveryFont) {
  Headless h(1080, 1920);
  const Color ink = Color::FromBytes(0x3D, 0x2B, 0x4F);
  struct Case {
    const char* family;
    float offset;
  };
  // Three families at three offsets make nine cases. The middle offset is the tie, 100.5, which
  // std::round takes away from zero to 101; 100.3 goes to 100 and 100.7 to 101.
  std::vector<Case> cases;
  for (const char* family : {"Quicksand", "Comfortaa", "DejaVu Sans"})
    for (float offset : {0.3f, 0.5f, 0.7f}) cases.push_back({family, offset});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " at +" + std::to_string(c.offset));
    const float x = 100.0f + c.offset;
    // The id is kept so that the overlay can be removed at the end of this round.
    const int overlay = h.renderer->AddOverlay(0, [&](RenderContext& rc) {
      TextStyle st;
      st.font.family = c.family;
      st.font.size = 25;  // the consent dialog's body in the default window
      // The same text is drawn twice, 400 px apart: here at the fractional x and below at the x
      // already rounded. If the renderer snaps to the nearest pixel, the two come out alike.
      rc.DrawText("May ly", st, Rect{x, 200, 400, 60}, ink);
      rc.DrawText("May ly", st, Rect{std::round(x), 600, 400, 60}, ink);
    });
    h.Frame();
    int inked = 0, different = 0;
    // The scan takes the full 60 px height of the box and starts 10 px left of the text, so a
    // glyph shifted to the left is noticed as well.
    for (int dy = 0; dy < 60; ++dy)
      for (int px = 90; px < 300; ++px) {
        const Color a = h.Pixel(px, 200 + dy), b = h.Pixel(px, 600 + dy);
        // A comparison adds 1 when true and 0 when false. Ink is counted in the rounded copy, the
        // reference.
        inked += !Near(b, kCream);
        different += !Near(a, b);
      }
    // Two blank areas would also match, so there must be some ink before the comparison means
    // anything.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(different, 0);
    // The callback refers to this round's x and case. Left in place, it would run in the next
    // frame after x is gone, and would draw the old font under the new one.
    h.renderer->RemoveOverlay(overlay);
  }
}

}  // namespace
}  // namespace yoink
