#pragma once
// Resource loading by the paths the game asks for ("Level/lv12"), mapped to files
// under the content folder: prefabs and scenes (JSON object trees, built into the
// scene) and plain text files.
//
// Prefab file format (every key but "name" is optional):
//   { "name": "Door", "tag": "Player", "layer": 8, "active": true,
//     "position": [x, y(, z)], "rotation": degrees-about-z | [x, y, z], "scale": s | [x, y(, z)],
//     "components": [ { "type": "Door", "enabled": true, "timeMove": 0.5, "pos1": "./A" } ],
//     "children": [ { ...object... },
//                   { "prefab": "Prefabs/Post", "name": "Post2", "position": [1, 2],
//                     "overrides": { "Cap": { "SpriteRenderer": { "color": "#FF0000" } } } } ] }
// A child with "prefab" is an instance of another prefab file; its own keys set the
// instance's root, "overrides" sets fields of components inside it by relative path
// ("" for the instance root), and its "components"/"children" are added to it.
// References in fields are paths: "/" the file's root, "/a/b" below it, "." the
// object holding the component, "./a", "../a" from there.
//
// Loading validates everything while the objects are built inside a construction
// batch; any error (unknown component or field, wrong type, dangling reference,
// unreadable JSON, missing prefab, a prefab that contains itself) throws LoadError
// and leaves nothing in the scene. Nothing is woken until the whole tree is valid.

#include "engine/resources/load_error.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

class Engine;
class GameObject;

struct PrefabAsset {
  std::string path;  // resource path
  std::string file;  // file it came from, for messages
  nlohmann::json doc;
};

class Resources {
 public:
  Resources(Engine& engine, std::string contentDir);
  ~Resources();

  const std::string& ContentDir() const { return contentDir_; }

  // The parsed prefab at `path`, cached after the first load. Throws LoadError.
  // The cache keeps the kCachedPrefabs prefabs used last: a loaded prefab stays
  // valid until the next load that starts outside any instantiation.
  const PrefabAsset& LoadPrefab(std::string_view path);
  static constexpr size_t kCachedPrefabs = 32;
  bool Exists(std::string_view path, std::string_view extension = ".json") const;
  // Checks a whole built tree before anything in it wakes: throws LoadError to
  // refuse it (nothing is then left in the scene). `file` names the document.
  using TreeCheck = std::function<void(const GameObject& root, const std::string& file)>;

  // Builds the prefab under `parent` (a root when null) and wakes it; `check`, when
  // given, may refuse the built tree first. Throws LoadError.
  GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr, const TreeCheck& check = {});
  // Same for a document in memory; `fileLabel` names it in messages.
  GameObject* InstantiateJson(const nlohmann::json& doc, const std::string& fileLabel, GameObject* parent = nullptr,
                              const TreeCheck& check = {});
  // Parses JSON text, reporting the line and column of a syntax error. Throws LoadError.
  static nlohmann::json ParseJson(const std::string& text, const std::string& fileLabel);
  // The text of "<path><extension>" under the content folder. Throws LoadError.
  std::string ReadText(std::string_view path, std::string_view extension = ".txt") const;
  void ClearCache() { cache_.clear(); }

  // The object tree of `root` as prefab JSON (nested instances written out in full).
  // References to objects outside the tree are written as null.
  static nlohmann::json Save(const GameObject& root);

 private:
  std::string FileFor(std::string_view path, std::string_view extension) const;

  // Drops the prefabs used longest ago beyond kCachedPrefabs (a long session
  // opens hundreds of levels, each parsed once and then not needed again).
  void TrimCache();

  struct CachedPrefab {
    std::unique_ptr<PrefabAsset> asset;
    uint64_t lastUse = 0;
  };
  Engine& engine_;
  std::string contentDir_;
  std::map<std::string, CachedPrefab, std::less<>> cache_;
  uint64_t uses_ = 0;
  int building_ = 0;  // instantiations under way: their prefabs must stay
};

}  // namespace yoink
