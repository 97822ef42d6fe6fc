// Screenshots: identical frames give byte-identical PNG files.

#include "tests/engine/render/render_test_util.h"
#include "tests/helpers/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace yoink {
namespace {

using render_test::Headless;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so the captures are asserted before their files are compared.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RenderCapture, IdenticalFramesGiveIdenticalPngs) {
  const test::TempFolder folder("yoink-render-capture");
  const std::filesystem::path& dir = folder.Path();
  Headless h(360, 640);
  SpriteRenderer* sr = h.AddSprite("Quad", "Sprites/quad", {0.5f, 0.25f, 0});
  sr->GetTransform().SetEulerAngles({0, 0, 30});
  h.renderer->AddOverlay(0, [](RenderContext& rc) {
    TextStyle st;
    rc.DrawText("<b>Level</b> 12", st, {0, 0, 1080, 200}, Color::Black());
  });
  h.Frame();
  ASSERT_TRUE(h.renderer->CapturePng((dir / "a.png").string()));
  // The scene is drawn again with nothing changed, so the comparison covers the drawing as well as
  // the PNG writing.
  h.Frame();
  ASSERT_TRUE(h.renderer->CapturePng((dir / "b.png").string()));
  sr->GetTransform().SetPosition({0, 0, 0});
  h.Frame();
  ASSERT_TRUE(h.renderer->CapturePng((dir / "c.png").string()));

  std::string a = Bytes(dir / "a.png");
  // A PNG file starts with one non-text byte, and the letters follow at positions 1 to 3.
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_EQ(a, Bytes(dir / "b.png"));
  EXPECT_NE(a, Bytes(dir / "c.png"));

  LogCapture log(h.engine.GetLog());
  // Capturing does not create folders: a missing one gives false and an error that names the path.
  EXPECT_FALSE(h.renderer->CapturePng((dir / "no_such_dir" / "d.png").string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_dir"));
}

}  // namespace
}  // namespace yoink
