#include "engine/resources/resources.h"

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/json_limits.h"
#include "engine/resources/resource_path.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace yoink {

using nlohmann::json;

namespace {

std::string ReadFile(const std::string& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Shown(const json& j) { return ShownJson(j); }

// Line and column of byte `offset` in `text`, as a text editor shows them.
std::string LineAndColumn(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

// Why `path` (object names joined by '/') cannot name an object, or empty when it
// can: an empty name ("Kid//Body", "Hand/") would be skipped silently and point
// somewhere else than the designer meant.
std::string BadNamePath(std::string_view path) {
  if (path.empty()) return {};
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (name.empty()) return start == 0 ? "starts with \"/\"" : slash == std::string_view::npos ? "ends with \"/\"" : "has an empty name between two \"/\"";
    if (slash == std::string_view::npos) return {};
    start = slash + 1;
  }
}

// Builds one prefab tree (and the prefabs it nests) inside an open construction batch.
//
// Every object, component and field of a level passes through here on each load,
// so the per-field bookkeeping is kept cheap: the path of the object being built
// ("Level/Post/Cap") lives in one growing buffer that messages are cut from, a
// node's keys are sorted out in a single pass instead of one lookup each, and the
// JSON document is read in place (its keys and strings outlive the build), so
// nothing is copied per field.
class PrefabBuilder : public FieldReader {
 public:
  PrefabBuilder(Scene& scene, const ComponentRegistry& registry, Resources& resources)
      : scene_(scene), registry_(registry), resources_(resources) {
    path_.reserve(256);
    text_.reserve(2048);
    pending_.reserve(64);
  }

  GameObject* Build(const json& doc, const std::string& file, GameObject* parent) {
    GameObject* root = BuildNode(doc, parent, file, nullptr);
    ResolveReferences();
    return root;
  }

  // ---- FieldReader
  void DeferObject(const std::string& path, std::function<void(GameObject*)> assign) override {
    Pending& p = Queue(path);
    p.assignObject = std::move(assign);
  }
  void DeferComponent(const std::string& path, const TypeInfo& type, std::function<void(Component*)> assign) override {
    Pending& p = Queue(path);
    p.type = &type;
    p.assignComponent = std::move(assign);
  }
  const std::string* ContentDir() const override { return &resources_.ContentDir(); }

 private:
  // The field whose codec is running, for the references it queues.
  struct Reading {
    const std::string* file = nullptr;
    GameObject* fileRoot = nullptr;
    GameObject* holder = nullptr;
    const Component* component = nullptr;
    std::string_view field;  // the key in the document
  };
  // A reference waiting for the whole tree; its message location and path are
  // slices of text_.
  struct Pending {
    Reading from;
    size_t where = 0, whereSize = 0, path = 0, pathSize = 0;
    std::function<void(GameObject*)> assignObject;
    const TypeInfo* type = nullptr;
    std::function<void(Component*)> assignComponent;
  };

  // The keys an object node may have, in the order ApplyObjectKeys applies them.
  enum NodeKey { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kPrefab, kOverrides, kNodeKeys };
  static int NodeKeyOf(std::string_view k) {
    switch (k.size()) {
      case 3: return k == "tag" ? kTag : -1;
      case 4: return k == "name" ? kName : -1;
      case 5: return k == "layer" ? kLayer : k == "scale" ? kScale : -1;
      case 6: return k == "active" ? kActive : k == "prefab" ? kPrefab : -1;
      case 8: return k == "position" ? kPosition : k == "rotation" ? kRotation : k == "children" ? kChildren : -1;
      case 9: return k == "overrides" ? kOverrides : -1;
      case 10: return k == "components" ? kComponents : -1;
      default: return -1;
    }
  }

  [[noreturn]] static void Fail(const std::string& file, std::string_view where, const std::string& what) {
    throw LoadError(file, std::string(where), what);
  }

  // Where in the current file the builder is, for messages: "Level/Post.Door.timeMove".
  std::string_view Where() const { return std::string_view(path_).substr(base_); }
  std::string WhereAnd(std::string_view suffix) const { return std::string(Where()).append(suffix); }
  void AppendName(std::string_view name) {
    if (path_.size() > base_) path_ += '/';
    path_ += name;
  }

  Pending& Queue(const std::string& path) {
    Pending& p = pending_.emplace_back();
    p.from = reading_;
    p.where = text_.size();
    p.whereSize = Where().size();
    text_ += Where();
    p.path = text_.size();
    p.pathSize = path.size();
    text_ += path;
    return p;
  }
  std::string_view Slice(size_t at, size_t size) const { return std::string_view(text_).substr(at, size); }

  // Builds `node` under `parent`; on entry path_ holds the parent's path, and on
  // return it holds it again.
  GameObject* BuildNode(const json& node, GameObject* parent, const std::string& file, GameObject* fileRoot) {
    const size_t parentEnd = path_.size();
    if (!node.is_object()) Fail(file, Where(), "expected an object, found " + Shown(node));
    // Each level of children (and of nested prefabs) is one frame of this recursion.
    if (depth_ >= kMaxObjectDepth) Fail(file, Where(), fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
    struct Deeper {
      int& d;
      explicit Deeper(int& depth) : d(depth) { ++d; }
      ~Deeper() { --d; }
    } deeper(depth_);
    const json* keys[kNodeKeys] = {};
    const std::string* unknown = nullptr;
    for (const auto& [key, value] : node.get_ref<const json::object_t&>()) {
      int k = NodeKeyOf(key);
      if (k >= 0)
        keys[k] = &value;
      else if (!unknown)
        unknown = &key;
    }
    std::string_view name = "GameObject";
    if (const json* p = keys[kPrefab]; p && p->is_string()) {
      // An unnamed instance is called after its prefab (its root's name, once built).
      const std::string& s = p->get_ref<const std::string&>();
      size_t slash = s.rfind('/');
      name = std::string_view(s).substr(slash == std::string::npos ? 0 : slash + 1);
    }
    if (const json* n = keys[kName]) {
      if (!n->is_string()) {
        AppendName("?");
        Fail(file, WhereAnd(".name"), "expected a string, found " + Shown(*n));
      }
      name = n->get_ref<const std::string&>();
    }
    AppendName(name);
    if (unknown) Fail(file, Where(), fmt::format("unknown key \"{}\"", *unknown));

    GameObject* obj = nullptr;
    if (const json* p = keys[kPrefab]) {
      if (!p->is_string()) Fail(file, WhereAnd(".prefab"), "expected a prefab path, found " + Shown(*p));
      const std::string& prefabPath = p->get_ref<const std::string&>();
      if (std::find(stack_.begin(), stack_.end(), prefabPath) != stack_.end())
        Fail(file, WhereAnd(".prefab"), fmt::format("prefab \"{}\" contains itself", prefabPath));
      const PrefabAsset* asset = nullptr;
      try {
        asset = &resources_.LoadPrefab(prefabPath);
      } catch (const LoadError& e) {
        Fail(file, WhereAnd(".prefab"), e.what());
      }
      // The nested file's messages start from its own root.
      stack_.push_back(prefabPath);
      const size_t outerBase = base_;
      base_ = path_.size();
      obj = BuildNode(asset->doc, parent, asset->file, nullptr);
      base_ = outerBase;
      stack_.pop_back();
      if (keys[kName]) {
        obj->SetName(std::string(name));
      } else {
        path_.resize(parentEnd);
        AppendName(obj->Name());
      }
    } else {
      obj = scene_.CreateObject(std::string(name), parent);
    }
    GameObject* root = fileRoot ? fileRoot : obj;
    ApplyObjectKeys(keys, *obj, file);
    if (const json* o = keys[kOverrides]) ApplyOverrides(*o, *obj, file, root);
    if (const json* cs = keys[kComponents]) {
      if (!cs->is_array()) Fail(file, WhereAnd(".components"), "expected an array, found " + Shown(*cs));
      for (const json& c : cs->get_ref<const json::array_t&>()) AddComponent(c, *obj, file, root);
    }
    if (const json* ch = keys[kChildren]) {
      if (!ch->is_array()) Fail(file, WhereAnd(".children"), "expected an array, found " + Shown(*ch));
      for (const json& c : ch->get_ref<const json::array_t&>()) BuildNode(c, obj, file, root);
    }
    path_.resize(parentEnd);
    return obj;
  }

  void ApplyObjectKeys(const json* const* keys, GameObject& obj, const std::string& file) {
    struct NoRefs : FieldReader {
      void DeferObject(const std::string&, std::function<void(GameObject*)>) override {}
      void DeferComponent(const std::string&, const TypeInfo&, std::function<void(Component*)>) override {}
    } none;
    auto field = [&](NodeKey k, const char* key, auto&& apply) {
      const json* v = keys[k];
      if (!v) return;
      try {
        apply(*v);
      } catch (const FieldError& e) {
        Fail(file, WhereAnd(".").append(key), e.what());
      }
    };
    Transform& t = obj.GetTransform();
    field(kTag, "tag", [&](const json& v) {
      if (!v.is_string()) detail::Expected("a string", v);
      obj.SetTag(v.get_ref<const std::string&>());
    });
    field(kLayer, "layer", [&](const json& v) {
      int layer = 0;
      FieldCodec<int>::Read(layer, v, none);
      if (layer < 0 || layer > 31) throw FieldError(fmt::format("layer {} is outside 0..31", layer));
      obj.SetLayer(layer);
    });
    field(kActive, "active", [&](const json& v) {
      bool a = true;
      FieldCodec<bool>::Read(a, v, none);
      obj.SetActive(a);
    });
    field(kPosition, "position", [&](const json& v) {
      glm::vec3 p{};
      FieldCodec<glm::vec3>::Read(p, v, none);
      t.SetLocalPosition(p);
    });
    field(kRotation, "rotation", [&](const json& v) {
      glm::vec3 e{};
      if (v.is_number())
        e.z = detail::Number(v, "degrees");
      else
        FieldCodec<glm::vec3>::Read(e, v, none);
      t.SetLocalEulerAngles(e);
    });
    field(kScale, "scale", [&](const json& v) {
      glm::vec3 s{1.0f};
      if (v.is_number()) {
        float u = detail::Number(v, "a scale");
        s = {u, u, u};
      } else if (v.is_array() && v.size() == 2) {
        s = {detail::Number(v[0], "a scale"), detail::Number(v[1], "a scale"), 1.0f};
      } else {
        FieldCodec<glm::vec3>::Read(s, v, none);
      }
      t.SetLocalScale(s);
    });
  }

  // Sets the fields of `comp` from `fields`; on entry path_ holds "object.Type".
  void SetFields(const json& fields, Component& comp, const std::string& file, GameObject* root, bool skipTypeKeys) {
    const TypeInfo& type = comp.Type();
    const size_t whereEnd = path_.size();
    for (const auto& [key, value] : fields.get_ref<const json::object_t&>()) {
      if (skipTypeKeys && ((key.size() == 4 && key == "type") || (key.size() == 7 && key == "enabled"))) continue;
      path_.resize(whereEnd);
      path_ += '.';
      path_ += key;
      const FieldInfo* f = type.FindField(key);
      if (!f) Fail(file, Where(), fmt::format("{} has no field \"{}\"", type.name, key));
      // An override replaces the value the prefab gave: references queued for that
      // value point into storage the new read frees, so they are dropped first.
      if (!skipTypeKeys)
        std::erase_if(pending_, [&](const Pending& p) { return p.from.component == &comp && p.from.field == key; });
      reading_ = {&file, root, &comp.Object(), &comp, key};
      try {
        f->read(comp, value, *this);
      } catch (const FieldError& e) {
        Fail(file, Where(), e.what());
      } catch (const json::exception& e) {
        Fail(file, Where(), e.what());
      }
    }
    path_.resize(whereEnd);
  }

  void AddComponent(const json& c, GameObject& obj, const std::string& file, GameObject* root) {
    if (!c.is_object()) Fail(file, WhereAnd(".components"), "expected a component object, found " + Shown(c));
    // "type" and "enabled" are picked out in one pass over the few keys a component has.
    const json* typeValue = nullptr;
    const json* enabled = nullptr;
    for (const auto& [key, value] : c.get_ref<const json::object_t&>()) {
      if (key.size() == 4 && key == "type") typeValue = &value;
      else if (key.size() == 7 && key == "enabled") enabled = &value;
    }
    if (!typeValue || !typeValue->is_string()) Fail(file, WhereAnd(".components"), "a component needs a \"type\" name");
    const std::string& typeName = typeValue->get_ref<const std::string&>();
    const TypeInfo* type = registry_.Find(typeName);
    if (!type || !type->create) Fail(file, Where(), fmt::format("unknown component \"{}\"", typeName));
    Component* comp = obj.AddComponent(*type);
    const size_t objEnd = path_.size();
    path_ += '.';
    path_ += typeName;
    if (enabled) {
      if (!enabled->is_boolean()) Fail(file, WhereAnd(".enabled"), "expected a boolean, found " + Shown(*enabled));
      comp->SetEnabled(enabled->get<bool>());
    }
    SetFields(c, *comp, file, root, true);
    path_.resize(objEnd);
  }

  void ApplyOverrides(const json& overrides, GameObject& instance, const std::string& file, GameObject* root) {
    if (!overrides.is_object()) Fail(file, WhereAnd(".overrides"), "expected an object, found " + Shown(overrides));
    const size_t objEnd = path_.size();
    for (const auto& [path, byType] : overrides.get_ref<const json::object_t&>()) {
      if (std::string bad = BadNamePath(path); !bad.empty())
        Fail(file, WhereAnd(".overrides"), fmt::format("override path \"{}\" {} (paths are relative to the instance: \"A/B\")", path, bad));
      Transform* t = path.empty() ? &instance.GetTransform() : instance.GetTransform().Find(path);
      if (!t) Fail(file, WhereAnd(".overrides"), fmt::format("no object \"{}\" inside the prefab", path));
      if (!path.empty()) {
        path_ += '/';
        path_ += path;
      }
      if (!byType.is_object()) Fail(file, Where(), "expected {\"Component\": {fields}}, found " + Shown(byType));
      const size_t whereEnd = path_.size();
      for (const auto& [typeName, fields] : byType.get_ref<const json::object_t&>()) {
        const TypeInfo* type = registry_.Find(typeName);
        Component* comp = type ? t->Owner().GetComponent(*type) : nullptr;
        if (!comp) Fail(file, Where(), fmt::format("no component \"{}\" to override", typeName));
        path_ += '.';
        path_ += typeName;
        if (!fields.is_object()) Fail(file, Where(), "expected an object of fields, found " + Shown(fields));
        SetFields(fields, *comp, file, root, false);
        path_.resize(whereEnd);
      }
      path_.resize(objEnd);
    }
  }

  [[noreturn]] void FailAt(const Pending& p, const std::string& what) const {
    Fail(*p.from.file, Slice(p.where, p.whereSize), what);
  }

  GameObject* Resolve(const Pending& p) const {
    const std::string_view path = Slice(p.path, p.pathSize);
    GameObject* base = nullptr;
    std::string_view rest;
    if (!path.empty() && path[0] == '/') {
      base = p.from.fileRoot;
      rest = path.substr(1);
    } else if (path == "." || path.starts_with("./") || path.starts_with("..")) {
      base = p.from.holder;
      rest = path;
      while (base) {
        if (rest == "." || rest.empty()) {
          rest = {};
          break;
        }
        if (rest.starts_with("./")) {
          rest.remove_prefix(2);
        } else if (rest == "..") {
          base = base->Parent();
          rest = {};
        } else if (rest.starts_with("../")) {
          base = base->Parent();
          rest.remove_prefix(3);
        } else {
          break;
        }
      }
    } else {
      FailAt(p, fmt::format("reference \"{}\" must start with \"/\" or \".\"", path));
    }
    if (std::string bad = BadNamePath(rest); !bad.empty())
      FailAt(p, fmt::format("reference \"{}\" {}", path, bad.starts_with("starts") ? "has an empty name between two \"/\"" : bad));
    Transform* t = base ? (rest.empty() ? &base->GetTransform() : base->GetTransform().Find(rest)) : nullptr;
    if (!t) FailAt(p, fmt::format("reference \"{}\" points at no object", path));
    return &t->Owner();
  }

  void ResolveReferences() {
    for (const Pending& p : pending_) {
      GameObject* target = Resolve(p);
      // An assignment may check what it was given (a button's bound method must
      // exist on the target); what it rejects is reported like any bad field.
      try {
        if (p.type) {
          Component* c = target->GetComponent(*p.type);
          if (!c) FailAt(p, fmt::format("object \"{}\" has no {}", Slice(p.path, p.pathSize), p.type->name));
          p.assignComponent(c);
        } else {
          p.assignObject(target);
        }
      } catch (const FieldError& e) {
        FailAt(p, e.what());
      }
    }
    pending_.clear();
  }

  // Far beyond any level (a dozen or so); deep enough trees would exhaust the stack.
  static constexpr int kMaxObjectDepth = 100;

  Scene& scene_;
  const ComponentRegistry& registry_;
  Resources& resources_;
  std::string path_;   // the current object (and component, field) path; messages are cut from it
  size_t base_ = 0;    // where the current file's part of path_ starts (nested prefabs)
  Reading reading_;
  std::vector<Pending> pending_;
  std::string text_;   // locations and paths of pending references
  std::vector<std::string_view> stack_;  // prefab paths being built, outermost first
  int depth_ = 0;                        // objects being built, one inside the other
};

// Writes references as paths from the saved tree's root.
class TreeWriter : public FieldWriter {
 public:
  explicit TreeWriter(const GameObject& root) : root_(root) {}
  json PathOf(const GameObject* obj) override {
    if (!obj) return nullptr;
    std::vector<const GameObject*> chain;
    for (const GameObject* o = obj; o; o = o->Parent()) {
      if (o == &root_) {
        std::string path = "/";
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.size() > 1 ? "/" : "") + (*it)->Name();
        return path;
      }
      chain.push_back(o);
    }
    return nullptr;  // outside the saved tree
  }

 private:
  const GameObject& root_;
};

json SaveNode(const GameObject& o, TreeWriter& w) {
  json node;
  node["name"] = o.Name();
  if (o.Tag() != "Untagged") node["tag"] = o.Tag();
  if (o.Layer() != 0) node["layer"] = o.Layer();
  if (!o.ActiveSelf()) node["active"] = false;
  const Transform& t = o.GetTransform();
  const glm::vec3 p = t.LocalPosition();
  if (p != glm::vec3(0.0f)) node["position"] = {p.x, p.y, p.z};
  glm::vec3 e = t.LocalEulerAngles();
  if (e != glm::vec3(0.0f)) {
    if (e.x == 0 && e.y == 0)
      node["rotation"] = e.z;
    else
      node["rotation"] = {e.x, e.y, e.z};
  }
  const glm::vec3 s = t.LocalScale();
  if (s != glm::vec3(1.0f)) node["scale"] = {s.x, s.y, s.z};
  json comps = json::array();
  for (const auto& c : o.Components()) {
    if (c->IsDestroyPending()) continue;
    json jc;
    jc["type"] = c->Type().name;
    if (!c->Enabled()) jc["enabled"] = false;
    for (const FieldInfo& f : c->Type().fields) jc[f.name] = f.write(*c, w);
    comps.push_back(std::move(jc));
  }
  if (!comps.empty()) node["components"] = std::move(comps);
  json children = json::array();
  for (const Transform* ch : t.Children())
    if (!ch->Owner().IsDestroyPending()) children.push_back(SaveNode(ch->Owner(), w));
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

Resources::Resources(Engine& engine, std::string contentDir) : engine_(engine), contentDir_(std::move(contentDir)) {}
Resources::~Resources() = default;

std::string Resources::FileFor(std::string_view path, std::string_view extension) const {
  auto file = ResourceFile(contentDir_, path, extension);
  if (!file) throw LoadError(std::string(path), "", "not a valid resource path");
  return *file;
}

bool Resources::Exists(std::string_view path, std::string_view extension) const {
  auto file = ResourceFile(contentDir_, path, extension);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

json Resources::ParseJson(const std::string& text, const std::string& fileLabel) {
  // Refused before parsing: a document this deep would blow the stack of whatever
  // copies, dumps or builds it later.
  if (auto at = JsonTextTooDeepAt(text))
    throw LoadError(fileLabel, LineAndColumn(text, *at), fmt::format("nested deeper than {} levels", kMaxJsonDepth));
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    if (auto pos = msg.find("syntax error"); pos != std::string::npos) msg = msg.substr(pos);
    throw LoadError(fileLabel, LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), msg);
  } catch (const json::exception& e) {
    // A number beyond a double ("1e400") and the like: named with the file too.
    std::string msg = e.what();
    if (auto pos = msg.find("] "); pos != std::string::npos) msg = msg.substr(pos + 2);
    throw LoadError(fileLabel, "", msg);
  }
}

const PrefabAsset& Resources::LoadPrefab(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    it->second.lastUse = ++uses_;
    return *it->second.asset;
  }
  if (building_ == 0) TrimCache();
  std::string file = FileFor(path, ".json");
  bool ok = false;
  std::string text = ReadFile(file, ok);
  if (!ok) throw LoadError(file, "", "cannot be read (missing?)");
  auto asset = std::make_unique<PrefabAsset>();
  asset->path = std::string(path);
  asset->file = file;
  asset->doc = ParseJson(text, file);
  const PrefabAsset& ref = *asset;
  cache_.emplace(std::string(path), CachedPrefab{std::move(asset), ++uses_});
  return ref;
}

void Resources::TrimCache() {
  while (cache_.size() >= kCachedPrefabs) {
    auto oldest = std::min_element(cache_.begin(), cache_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    cache_.erase(oldest);
  }
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent, const TreeCheck& check) {
  const PrefabAsset& asset = LoadPrefab(path);
  return InstantiateJson(asset.doc, asset.file, parent, check);
}

GameObject* Resources::InstantiateJson(const json& doc, const std::string& fileLabel, GameObject* parent,
                                       const TreeCheck& check) {
  Scene& scene = engine_.GetScene();
  PrefabBuilder builder(scene, engine_.Components(), *this);
  ++building_;
  struct Built {
    int& depth;
    ~Built() { --depth; }
  } built{building_};
  scene.BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = builder.Build(doc, fileLabel, parent);
    if (check) check(*root, fileLabel);
  } catch (...) {
    scene.AbortConstruction();
    throw;
  }
  Ref<GameObject> keep(root);
  scene.CommitConstruction();
  return keep.Get();
}

std::string Resources::ReadText(std::string_view path, std::string_view extension) const {
  std::string file = FileFor(path, extension);
  bool ok = false;
  std::string text = ReadFile(file, ok);
  if (!ok) throw LoadError(file, "", "cannot be read (missing?)");
  return text;
}

json Resources::Save(const GameObject& root) {
  TreeWriter w(root);
  return SaveNode(root, w);
}

}  // namespace yoink
