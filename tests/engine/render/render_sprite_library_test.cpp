// Finding sprites: sizes from the SVG, the placeholder and the error for a
// missing picture, sprite fields in scene files, and atlases.

#include "engine/render/sprite_atlas.h"
#include "engine/resources/resources.h"
#include "tests/engine/render/render_test_util.h"

namespace yoink {
namespace {

using render_test::FixtureOptions;
using render_test::Headless;
using render_test::Near;

// The tests below look sprites and atlases up by resource path under this folder, for example
// "Sprites/foot" or "Atlases/Night", with no file extension.
const std::string kFixtures = YOINK_FIXTURES_DIR "/render";

// The library is built directly from a log and a folder, without a renderer, so sizes and pivots
// can be read with nothing drawn.
TEST(RenderSpriteLibrary, ReadsSizePivotAndScaleFromTheSvg) {
  Engine engine(FixtureOptions());
  SpriteLibrary lib(engine.GetLog(), kFixtures);
  Sprite foot = lib.Get("Sprites/foot");
  EXPECT_EQ(foot.Name(), "Sprites/foot");
  EXPECT_EQ(foot.PixelSize(), glm::vec2(200, 100));
  // The pivot is a fraction of the picture with y counted upwards, so (0.5, 0) is the middle of
  // the bottom edge.
  EXPECT_EQ(foot.Pivot(), glm::vec2(0.5f, 0));
  // World size is the pixel size divided by the picture's pixels per unit: 200 / 200 = 1 wide and
  // 100 / 200 = 0.5 high.
  EXPECT_EQ(foot.WorldSize(), glm::vec2(1, 0.5f));
  EXPECT_EQ(lib.Get("Sprites/square").Pivot(), glm::vec2(0.5f));
  EXPECT_EQ(lib.Get("Sprites/square"), lib.Get("Sprites/square"));  // one picture, one identity
  EXPECT_FALSE(lib.Get("Sprites/square") == foot);
}

// A header needs a size in pixels or a viewBox to fall back on, so width="100%" parses when a
// viewBox is there and "10em" without one is refused. A malformed data- attribute is an error too,
// and its message quotes the value as written.
TEST(RenderSpriteLibrary, SvgHeaderProblemsAreNamed) {
  struct Case {
    const char* svg;
    const char* error;  // empty: parses
  };
  const Case cases[] = {
      {R"(<svg width="64" height="32px"></svg>)", ""},
      {R"(<svg viewBox="0 0 40 20"></svg>)", ""},
      {R"(<svg width="100%" height="100%" viewBox="0,0,40,20"></svg>)", ""},
      {R"(<svg width="10em" height="5"></svg>)", "no width and height in pixels and no viewBox"},
      {R"(<svg width="10" height="10" data-pivot="0.5"></svg>)", "data-pivot \"0.5\" is not two numbers"},
      {R"(<svg width="10" height="10" data-pixels-per-unit="-3"></svg>)", "data-pixels-per-unit \"-3\" is not a positive number"},
      {"<html></html>", "no <svg> element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    std::string error;
    auto src = ParseSvgHeader(c.svg, &error);
    // An empty expected error starts with the terminating zero, so this test is false for the rows
    // that must parse.
    if (*c.error) {
      EXPECT_FALSE(src);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      EXPECT_TRUE(src) << error;
    }
  }
}

// The capture is in place before the first lookup, so the message from that lookup is counted.
TEST(RenderSpriteLibrary, MissingSpriteIsLoggedOnceAndDrawnAsThePlaceholder) {
  Headless h;
  LogCapture log(h.engine.GetLog());
  SpriteRenderer* sr = h.AddSprite("Lost", "Sprites/not_drawn_yet");
  // AddSprite has already looked this path up once. The second lookup must not log again, which is
  // why the count below is exactly 1.
  h.renderer->Sprites().Get("Sprites/not_drawn_yet");
  EXPECT_TRUE(sr->sprite.IsPlaceholder());
  EXPECT_EQ(log.Count("no sprite \"Sprites/not_drawn_yet\""), 1u);
  h.Frame();
  // The sprite sits at the world origin, screen pixel (540, 960). The two points are 25 px right
  // and left of that centre and 25 px above it, so they fall in neighbouring checks.
  EXPECT_TRUE(Near(h.Pixel(565, 935), Color::FromBytes(255, 0, 255)));  // magenta and black checks
  EXPECT_TRUE(Near(h.Pixel(515, 935), Color::Black()));
}

// Rows with an empty error must load and save back unchanged. The others must throw a LoadError
// and leave the scene empty.
TEST(RenderSpriteLibrary, SpriteFieldsAreCheckedWhenASceneLoads) {
  struct Case {
    nlohmann::json value;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {"Sprites/quad", ""},
      {nullptr, ""},
      {"Sprites/nope", "Post.SpriteRenderer.sprite: no sprite \"Sprites/nope\""},
      {"../secret", "no sprite \"../secret\" (not a resource path)"},
      {"Sprites/broken", "sprite \"Sprites/broken\""},
      {42, "expected a sprite name or null, found number 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // A fresh engine for each row keeps the object count at the end of the loop about this row's
    // load alone.
    Engine engine(FixtureOptions());
    RegisterRenderComponents(engine.Components());
    nlohmann::json doc = {{"name", "Post"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", c.value}}}}};
    if (!*c.error) {
      GameObject* o = engine.GetResources().InstantiateJson(doc, "post.json");
      auto* sr = o->GetComponent<SpriteRenderer>();
      ASSERT_NE(sr, nullptr);
      // JSON null becomes a sprite with an empty name. The null case is split off because
      // get<std::string>() throws on a null value.
      EXPECT_EQ(sr->sprite.Name(), c.value.is_null() ? "" : c.value.get<std::string>());
      // Saving gives back what was loaded: the same name, or null for no sprite.
      EXPECT_EQ(Resources::Save(*o)["components"][0]["sprite"], c.value);
      continue;
    }
    try {
      engine.GetResources().InstantiateJson(doc, "post.json");
      // Reached only when the load did not throw. It records a failure without ending the test, so
      // the remaining rows still run.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("post.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // A load that fails on a component field must not leave a half-built object in the scene.
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
  }
}

// The "(Clone)" suffix belongs to the copies handed out, while lookups go by the plain name from
// the atlas. So "Night_1" finds the second sprite and "Night_1(Clone)" finds nothing.
TEST(RenderSpriteAtlas, HandsOutRenamedCopiesOfItsSprites) {
  auto atlas = SpriteAtlas::Load(kFixtures, "Atlases/Night");
  EXPECT_EQ(atlas->Name(), "Night");
  ASSERT_EQ(atlas->SpriteCount(), 2);
  std::vector<Sprite> all = atlas->GetSprites();
  EXPECT_EQ(all[0].Name(), "Night_0(Clone)");
  EXPECT_EQ(all[1].Name(), "Night_1(Clone)");
  // The copy is renamed, but its path still leads to the picture it was made from.
  EXPECT_EQ(all[1].Path(), "Sprites/quad");
  EXPECT_EQ(atlas->GetSprite("Night_1"), all[1]);
  // An unknown name gives an empty sprite, which tests as false, rather than an exception.
  EXPECT_FALSE(atlas->GetSprite("Night_7"));
  EXPECT_FALSE(atlas->GetSprite("Night_1(Clone)"));
}

// Where() is a path into the document with zero-based indexes, so a fault in the first entry reads
// "sprites[0].sprite". A repeated name is reported at the second entry that uses it,
// "sprites[1].name".
TEST(RenderSpriteAtlas, BadAtlasesNameFileFieldAndValue) {
  struct Case {
    nlohmann::json doc;
    const char* where;
    const char* problem;
  };
  const Case cases[] = {
      {{{"sprites", nlohmann::json::array()}}, "name", "missing"},
      {{{"name", "A"}, {"sprites", 3}}, "sprites", "expected an array, found 3"},
      {{{"name", "A"}, {"sprites", {{{"name", "A_0"}}}}}, "sprites[0].sprite", "missing"},
      {{{"name", "A"}, {"sprites", {{{"name", "A_0"}, {"sprite", "Sprites/gone"}}}}}, "sprites[0].sprite",
       "no sprite \"Sprites/gone\""},
      {{{"name", "A"},
        {"sprites", {{{"name", "A_0"}, {"sprite", "Sprites/quad"}}, {{"name", "A_0"}, {"sprite", "Sprites/quad"}}}}},
       "sprites[1].name", "\"A_0\" is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc.dump());
    try {
      // The file name passed here is used for error reports, and File() must give it back exactly.
      SpriteAtlas::FromJson(c.doc, "a.atlas.json", kFixtures);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.File(), "a.atlas.json");
      EXPECT_EQ(e.Where(), c.where);
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  // The same report is expected when the atlas comes from disk. There the name is built by Load,
  // so just its ending is checked, and index 1 shows that the first entry was accepted.
  try {
    SpriteAtlas::Load(kFixtures, "Atlases/BadEntry");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(e.File().find("BadEntry.atlas.json"), std::string::npos);
    EXPECT_EQ(e.Where(), "sprites[1].sprite");
  }
  // An atlas whose file does not exist raises the same error type as one with bad contents.
  EXPECT_THROW(SpriteAtlas::Load(kFixtures, "Atlases/Missing"), LoadError);
}

}  // namespace
}  // namespace yoink
