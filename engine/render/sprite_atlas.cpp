/*
 * Turns an atlas document into a list of sprites and hands out renamed copies of them. Load finds
 * and reads the file, then FromJson checks the document from the top down and throws at the first
 * value it cannot accept. Pictures come from FindSpriteSource, so an entry shares its parsed
 * picture with other sprites of the same file. The field codec at the end goes through Load and
 * turns its LoadError into a FieldError.
 */
#include "engine/render/sprite_atlas.h"

#include "engine/render/sprite_library.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace yoink {

namespace {
constexpr const char* kClone = "(Clone)";

// Keeps messages short: a dump of 61 bytes or more is cut to its first 57 plus three dots, so the
// result is 60 at most.
std::string Shown(const nlohmann::json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}
}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(const std::string& contentDir, std::string_view path) {
  auto file = ResourceFile(contentDir, path, ".atlas.json");
  if (!file) throw LoadError(std::string(path), "", fmt::format("\"{}\" is not a resource path", path));
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw LoadError(*file, "", fmt::format("no sprite atlas \"{}\"", path));
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc = Resources::ParseJson(text.str(), *file);
  return FromJson(doc, *file, contentDir, std::string(path));
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                                         const std::string& contentDir, std::string path) {
  if (!doc.is_object()) throw LoadError(fileLabel, "", "expected an object, found " + Shown(doc));
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->path_ = std::move(path);
  auto name = doc.find("name");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty())
    throw LoadError(fileLabel, "name", name == doc.end() ? "missing" : "expected a non-empty string, found " + Shown(*name));
  atlas->name_ = name->get<std::string>();
  auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_array())
    throw LoadError(fileLabel, "sprites", sprites == doc.end() ? "missing" : "expected an array, found " + Shown(*sprites));
  // GetSprite returns the first entry with a matching name, so a second one of that name could not
  // be reached through it.
  std::set<std::string> seen;
  for (size_t i = 0; i < sprites->size(); ++i) {
    const nlohmann::json& e = (*sprites)[i];
    std::string where = fmt::format("sprites[{}]", i);
    if (!e.is_object()) throw LoadError(fileLabel, where, "expected an object, found " + Shown(e));
    auto n = e.find("name");
    if (n == e.end() || !n->is_string() || n->get<std::string>().empty())
      throw LoadError(fileLabel, where + ".name", n == e.end() ? "missing" : "expected a non-empty string, found " + Shown(*n));
    std::string entryName = n->get<std::string>();
    if (!seen.insert(entryName).second)
      throw LoadError(fileLabel, where + ".name", fmt::format("\"{}\" is listed twice", entryName));
    auto s = e.find("sprite");
    if (s == e.end() || !s->is_string())
      throw LoadError(fileLabel, where + ".sprite", s == e.end() ? "missing" : "expected a sprite name, found " + Shown(*s));
    std::string error;
    auto src = FindSpriteSource(contentDir, s->get<std::string>(), &error);
    if (!src) throw LoadError(fileLabel, where + ".sprite", error);
    // Stored under the entry's name without the suffix; the picture's own path stays in the
    // source.
    atlas->entries_.emplace_back(std::move(src), entryName);
  }
  return atlas;
}

// Compares with the stored names, so the caller passes "Forest_0", not the "Forest_0(Clone)" that
// comes back. The changed name makes the result unequal to the stored entry, although both share
// one source.
Sprite SpriteAtlas::GetSprite(std::string_view name) const {
  for (const Sprite& s : entries_)
    if (s.Name() == name) return s.Renamed(s.Name() + kClone);
  return Sprite();
}

std::vector<Sprite> SpriteAtlas::GetSprites() const {
  std::vector<Sprite> out;
  out.reserve(entries_.size());
  for (const Sprite& s : entries_) out.push_back(s.Renamed(s.Name() + kClone));
  return out;
}

void FieldCodec<SpriteAtlasRef>::Read(SpriteAtlasRef& v, const nlohmann::json& j, FieldReader& r) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) detail::Expected("a sprite atlas name or null", j);
  const std::string* dir = r.ContentDir();
  try {
    // v is assigned only once the load succeeds, so a LoadError leaves the field as it was.
    // Nothing is cached here: two fields naming one atlas get separate SpriteAtlas objects, though
    // their sprites share sources.
    v = SpriteAtlas::Load(dir ? *dir : DefaultSpriteContentDir(), j.get<std::string>());
  } catch (const LoadError& e) {
    throw FieldError(fmt::format("sprite atlas \"{}\": {}", j.get<std::string>(), e.what()));
  }
}

nlohmann::json FieldCodec<SpriteAtlasRef>::Write(const SpriteAtlasRef& v, FieldWriter&) {
  return v ? nlohmann::json(v->Path()) : nlohmann::json();
}

}  // namespace yoink
