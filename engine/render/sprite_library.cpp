/*
 * Resolves sprite paths to parsed SVG files and hands out handles to them. A lookup goes from path
 * to file to the process-wide store; on a miss FindSpriteSource reads the file, ParseSvgHeader
 * takes size and placement from the root tag, and the result is stored. SpriteLibrary and the
 * sprite field codec share this route but differ on failure: Get logs and falls back to the
 * placeholder, while the codec throws.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"
#include "engine/resources/content_dir.h"
#include "engine/resources/resource_path.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace yoink {

namespace {

// Guards both the store and the default folder. It is not recursive, so nothing that runs under it
// may call FindSpriteSource or DefaultSpriteContentDir.
std::mutex gStoreMutex;

// Parsed pictures by file, shared by every library and sprite field in the process,
// so handles to the same file compare equal. Pictures are small text; they stay.
std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>>& Store() {
  static std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>> store;
  return store;
}

std::string& DefaultDir() {
  static std::string dir;  // empty: the process's content folder
  return dir;
}

// The value of attribute `name` inside the tag text `tag`, if present.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  // A hit counts only with whitespace before it and an equals sign after it. For width in
  // stroke-width="2" width="120" the first hit follows a hyphen, so the search moves on and
  // returns 120.
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    bool startOk = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
    size_t p = pos + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
    if (startOk && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        char q = tag[p];
        size_t end = tag.find(q, p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(p + 1, end - p - 1));
      }
    }
    pos = p;
  }
  return std::nullopt;
}

// A length in pixels ("120", "120px", "120.5"); nothing for relative units.
std::optional<float> Length(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // "120px" leaves "px" and gives 120; "50%" leaves "%" and gives nothing, which sends
  // ParseSvgHeader to the viewBox.
  float v = std::strtof(begin, &end);
  if (end == begin) return std::nullopt;
  std::string_view rest(end);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty() && rest != "px") return std::nullopt;
  // The negated test also turns down NaN, which strtof accepts.
  if (!(v > 0) || v > 100000) return std::nullopt;
  return v;
}

std::vector<float> Numbers(const std::string& text) {
  std::vector<float> out;
  std::string s = text;
  // Commas count as spaces, so "0 0,100,50" gives four numbers. Reading stops at the first word
  // that is no number, so callers check the count.
  for (char& c : s)
    if (c == ',') c = ' ';
  std::istringstream in(s);
  float v;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace

void SetDefaultSpriteContentDir(std::string dir) {
  std::lock_guard lock(gStoreMutex);
  DefaultDir() = std::move(dir);
}

std::string DefaultSpriteContentDir() {
  std::lock_guard lock(gStoreMutex);
  return DefaultDir().empty() ? DefaultContentDir() : DefaultDir();
}

std::optional<SpriteSource> ParseSvgHeader(std::string svgText, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SpriteSource> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  size_t start = svgText.find("<svg");
  if (start == std::string::npos) return fail("no <svg> element");
  size_t end = svgText.find('>', start);
  if (end == std::string::npos) return fail("the <svg> element is not closed");
  // A view into svgText, so the text may be moved into the result only after the last attribute is
  // read.
  std::string_view tag(svgText.data() + start, end - start);

  SpriteSource src;
  std::optional<float> w, h;
  if (auto a = Attribute(tag, "width")) w = Length(*a);
  if (auto a = Attribute(tag, "height")) h = Length(*a);
  if (!w || !h) {
    auto vb = Attribute(tag, "viewBox");
    std::vector<float> n = vb ? Numbers(*vb) : std::vector<float>{};
    if (n.size() != 4 || !(n[2] > 0) || !(n[3] > 0))
      return fail("the <svg> element has no width and height in pixels and no viewBox");
    // Only a missing side is filled in: width="200" with viewBox="0 0 100 50" gives 200 by 50.
    if (!w) w = n[2];
    if (!h) h = n[3];
  }
  src.pixelSize = {*w, *h};
  if (auto a = Attribute(tag, "data-pivot")) {
    std::vector<float> n = Numbers(*a);
    if (n.size() != 2) return fail(fmt::format("data-pivot \"{}\" is not two numbers", *a));
    src.pivot = {n[0], n[1]};
  }
  if (auto a = Attribute(tag, "data-pixels-per-unit")) {
    std::vector<float> n = Numbers(*a);
    // WorldSize divides by this value, so zero must not get through; 200 pixels at 100 per unit
    // make 2 world units.
    if (n.size() != 1 || !(n[0] > 0)) return fail(fmt::format("data-pixels-per-unit \"{}\" is not a positive number", *a));
    src.pixelsPerUnit = n[0];
  }
  src.svg = std::move(svgText);
  return src;
}

std::shared_ptr<const SpriteSource> FindSpriteSource(const std::string& contentDir, std::string_view path,
                                                     std::string* error) {
  auto file = ResourceFile(contentDir, path, ".svg");
  if (!file) {
    if (error) *error = fmt::format("no sprite \"{}\" (not a resource path)", path);
    return nullptr;
  }
  // Held through the read and parse, so two threads asking for one new file end up with one
  // source. Sprite equality compares source pointers and depends on that.
  std::lock_guard lock(gStoreMutex);
  auto& store = Store();
  // A stored picture is returned without reading the disk, so later edits to the file are not
  // seen. Failures are not stored, and the next call tries again.
  if (auto it = store.find(*file); it != store.end()) return it->second;

  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("no sprite \"{}\"", path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  auto parsed = ParseSvgHeader(text.str(), &why);
  if (!parsed) {
    if (error) *error = fmt::format("sprite \"{}\" ({}): {}", path, *file, why);
    return nullptr;
  }
  parsed->path = std::string(path);
  parsed->file = *file;
  auto shared = std::make_shared<const SpriteSource>(std::move(*parsed));
  store.emplace(*file, shared);
  return shared;
}

const std::string& Sprite::Path() const {
  // The return is a reference, so an empty sprite needs a string that outlives the call.
  static const std::string none;
  return source_ ? source_->path : none;
}

void FieldCodec<Sprite>::Read(Sprite& v, const nlohmann::json& j, FieldReader& r) {
  if (j.is_null()) {
    v = Sprite();
    return;
  }
  if (!j.is_string()) detail::Expected("a sprite name or null", j);
  std::string name = j.get<std::string>();
  const std::string* dir = r.ContentDir();
  std::string error;
  auto src = FindSpriteSource(dir ? *dir : DefaultSpriteContentDir(), name, &error);
  if (!src) throw FieldError(error);
  // Named by its path, as in TryGet, because equality compares names as well as sources.
  v = Sprite(std::move(src), name);
}

// Writes the path, not the name: an atlas copy called "Forest_0(Clone)" reads back named by its
// picture's path.
nlohmann::json FieldCodec<Sprite>::Write(const Sprite& v, FieldWriter&) {
  return v ? nlohmann::json(v.Path()) : nlohmann::json();
}

SpriteLibrary::SpriteLibrary(Log& log, std::string contentDir) : log_(log), contentDir_(std::move(contentDir)) {
  // Uses the member because the parameter has been moved from.
  SetDefaultSpriteContentDir(contentDir_);
}

Sprite SpriteLibrary::Get(std::string_view path) {
  std::string error;
  if (auto s = TryGet(path, &error)) return *s;
  // Only the log entry is limited to the first failure; loading is tried again on each call.
  if (reported_.insert(std::string(path)).second) log_.Error("{}", error);
  return Placeholder().Renamed(std::string(path));
}

std::optional<Sprite> SpriteLibrary::TryGet(std::string_view path, std::string* error) const {
  auto src = FindSpriteSource(contentDir_, path, error);
  if (!src) return std::nullopt;
  return Sprite(std::move(src), std::string(path));
}

// Tests only that the file opens, so a file whose header ParseSvgHeader rejects still counts as
// existing.
bool SpriteLibrary::Exists(std::string_view path) const {
  auto file = ResourceFile(contentDir_, path, ".svg");
  return file && std::ifstream(*file).good();
}

Sprite SpriteLibrary::Placeholder() {
  // Built once and kept outside the store, so placeholders under the same name compare equal.
  static const std::shared_ptr<const SpriteSource> source = [] {
    SpriteSource s;
    s.path = "placeholder";
    s.pixelSize = {100, 100};
    s.placeholder = true;
    s.svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
            R"(<rect width="100" height="100" fill="#FF00FF"/><rect x="0" y="0" width="50" height="50" fill="#000000"/>)"
            R"(<rect x="50" y="50" width="50" height="50" fill="#000000"/></svg>)";
    return std::make_shared<const SpriteSource>(std::move(s));
  }();
  return Sprite(source, "placeholder");
}

}  // namespace yoink
