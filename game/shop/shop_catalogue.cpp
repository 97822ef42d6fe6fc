/*
 * Turns the catalogue JSON files into the lists of hand skins and themes that the shop shows. The
 * two Load functions find and parse a file, then pass the document to the matching FromJson
 * function, which can also be called directly with a document already in memory. Both kinds go
 * through ReadList, which handles the shared fields and calls back for the fields of one kind.
 * Faults travel as LoadError and are caught at the smallest level that can carry on: one field,
 * one entry or the whole file. Each catch logs the fault, and reading continues with defaults.
 */
#include "game/shop/shop_catalogue.h"

#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace yoink {

namespace {

// Shortens JSON quoted in an error: a dump over 60 bytes keeps its first 57 and gains three dots,
// so 200 bytes come out as 60.
std::string Shown(const nlohmann::json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// The document at `path`, or null JSON after logging why it could not be read.
nlohmann::json ReadDocument(const std::string& contentDir, std::string_view path, Log& log, std::string& fileLabel) {
  // The label is set before anything can fail, so callers have a name for messages even when the
  // path does not resolve.
  auto file = ResourceFile(contentDir, path, ".json");
  fileLabel = file ? *file : std::string(path);
  try {
    // Thrown inside the try so that a bad path and a missing file end in the same log line and the
    // same null result.
    if (!file) throw LoadError(std::string(path), "", fmt::format("\"{}\" is not a resource path", path));
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw LoadError(*file, "", fmt::format("no catalogue \"{}\"", path));
    std::ostringstream text;
    text << in.rdbuf();
    return Resources::ParseJson(text.str(), *file);
  } catch (const LoadError& e) {
    log.Error("Shop catalogue: {}", e.what());
    return nullptr;
  }
}

// Reads the entries under `listKey`: each entry is handed to `read`, which throws
// LoadError for a fault that leaves the entry in place (with empty pictures).
template <typename Item, typename Read>
std::vector<Item> ReadList(const nlohmann::json& doc, const std::string& fileLabel, const char* listKey, Log& log,
                           Read read) {
  std::vector<Item> items;
  if (!doc.is_object()) {
    log.Error("Shop catalogue: {}: expected an object, found {}", fileLabel, Shown(doc));
    return items;
  }
  auto list = doc.find(listKey);
  if (list == doc.end() || !list->is_array()) {
    log.Error("Shop catalogue: {}: {}: {}", fileLabel, listKey,
              list == doc.end() ? std::string("missing") : "expected an array, found " + Shown(*list));
    return items;
  }
  // Sized once up front, so each entry's index is its item's index. With three entries whose
  // second is a number, the list still has three items, and item 1 keeps an empty name and
  // unlocked = false.
  items.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    Item& item = items[i];
    item.ID = static_cast<int32_t>(i);
    const nlohmann::json& e = (*list)[i];
    const std::string where = fmt::format("{}[{}]", listKey, i);
    if (!e.is_object()) {
      log.Error("Shop catalogue: {}: {}: expected an object, found {}", fileLabel, where, Shown(e));
      continue;
    }
    // Runs one reader on one key. An absent key keeps the item's default without a message; a
    // LoadError is logged and swallowed here, so the fields after it are still read.
    auto field = [&](const char* key, auto&& apply) {
      auto it = e.find(key);
      if (it == e.end()) return;
      try {
        apply(*it);
      } catch (const LoadError& err) {
        log.Error("Shop catalogue: {}: {}.{}: {}", fileLabel, where, key, err.Problem());
      }
    };
    field("name", [&](const nlohmann::json& v) {
      if (!v.is_string()) throw LoadError(fileLabel, "", "expected a string, found " + Shown(v));
      item.name = v.get<std::string>();
    });
    field("unlocked", [&](const nlohmann::json& v) {
      if (!v.is_boolean()) throw LoadError(fileLabel, "", "expected true or false, found " + Shown(v));
      item.unlocked = v.get<bool>();
    });
    read(item, field);
  }
  return items;
}

// JSON null is an accepted way to say "no picture" and gives an empty sprite. A wrong type or an
// unknown name throws, and the assignment in the caller is then skipped, leaving the item's sprite
// as it was.
Sprite ReadSprite(const nlohmann::json& v, const std::string& contentDir, const std::string& fileLabel) {
  if (v.is_null()) return Sprite();
  if (!v.is_string()) throw LoadError(fileLabel, "", "expected a sprite name, found " + Shown(v));
  std::string error;
  auto src = FindSpriteSource(contentDir, v.get<std::string>(), &error);
  if (!src) throw LoadError(fileLabel, "", error);
  return Sprite(src, v.get<std::string>());
}

}  // namespace

std::vector<HandItem> HandCatalogueFromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                            const std::string& contentDir, Log& log) {
  return ReadList<HandItem>(doc, fileLabel, "hands", log, [&](HandItem& item, auto& field) {
    field("RVCount", [&](const nlohmann::json& v) {
      // Only JSON integers pass: 2 is accepted, while 2.0 and "2" are reported and leave the
      // default count of 1.
      if (!v.is_number_integer()) throw LoadError(fileLabel, "", "expected a whole number, found " + Shown(v));
      item.RVCount = v.get<int32_t>();
    });
    field("openedHandSprite", [&](const nlohmann::json& v) { item.openedHandSprite = ReadSprite(v, contentDir, fileLabel); });
    field("grabbingHandSprite", [&](const nlohmann::json& v) { item.grabbingHandSprite = ReadSprite(v, contentDir, fileLabel); });
  });
}

std::vector<ThemeItem> ThemeCatalogueFromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                              const std::string& contentDir, Log& log) {
  return ReadList<ThemeItem>(doc, fileLabel, "themes", log, [&](ThemeItem& item, auto& field) {
    field("themeIcon", [&](const nlohmann::json& v) { item.themeIcon = ReadSprite(v, contentDir, fileLabel); });
    field("themeAtlas", [&](const nlohmann::json& v) {
      if (v.is_null()) return;
      if (!v.is_string()) throw LoadError(fileLabel, "", "expected an atlas name, found " + Shown(v));
      // A failing atlas is rethrown with its name added, so the field helper logs it against
      // themeAtlas and the theme stays in the list without an atlas.
      try {
        item.themeAtlas = SpriteAtlas::Load(contentDir, v.get<std::string>());
      } catch (const LoadError& e) {
        throw LoadError(fileLabel, "", fmt::format("atlas \"{}\" does not load: {}", v.get<std::string>(), e.what()));
      }
    });
  });
}

std::vector<HandItem> LoadHandCatalogue(const std::string& contentDir, std::string_view path, Log& log) {
  std::string label;
  nlohmann::json doc = ReadDocument(contentDir, path, log, label);
  // ReadDocument has already logged the reason. Going on with null would make ReadList log a
  // second error about the same file.
  if (doc.is_null()) return {};
  return HandCatalogueFromJson(doc, label, contentDir, log);
}

std::vector<ThemeItem> LoadThemeCatalogue(const std::string& contentDir, std::string_view path, Log& log) {
  std::string label;
  nlohmann::json doc = ReadDocument(contentDir, path, log, label);
  if (doc.is_null()) return {};
  return ThemeCatalogueFromJson(doc, label, contentDir, log);
}

}  // namespace yoink
