#include "engine/resources/resources.h"

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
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

std::string Shown(const json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Builds one prefab tree (and the prefabs it nests) inside an open construction batch.
class PrefabBuilder : public FieldReader {
 public:
  PrefabBuilder(Scene& scene, const ComponentRegistry& registry, Resources& resources)
      : scene_(scene), registry_(registry), resources_(resources) {}

  GameObject* Build(const json& doc, const std::string& file, GameObject* parent) {
    GameObject* root = BuildNode(doc, parent, file, nullptr, "");
    ResolveReferences();
    return root;
  }

  // ---- FieldReader
  void DeferObject(const std::string& path, std::function<void(GameObject*)> assign) override {
    pending_.push_back({ctx_, path, std::move(assign), nullptr, nullptr});
  }
  void DeferComponent(const std::string& path, const TypeInfo& type, std::function<void(Component*)> assign) override {
    pending_.push_back({ctx_, path, nullptr, &type, std::move(assign)});
  }
  const std::string* ContentDir() const override { return &resources_.ContentDir(); }

 private:
  struct Context {
    std::string file;
    std::string where;
    GameObject* fileRoot = nullptr;
    GameObject* holder = nullptr;
    const Component* component = nullptr;  // the component and field being read
    std::string field;
  };
  struct Pending {
    Context ctx;
    std::string path;
    std::function<void(GameObject*)> assignObject;
    const TypeInfo* type;
    std::function<void(Component*)> assignComponent;
  };

  [[noreturn]] static void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw LoadError(file, where, what);
  }

  static std::string Join(const std::string& objPath, const std::string& name) {
    return objPath.empty() ? name : objPath + "/" + name;
  }

  GameObject* BuildNode(const json& node, GameObject* parent, const std::string& file, GameObject* fileRoot,
                        const std::string& parentPath) {
    if (!node.is_object()) Fail(file, parentPath.empty() ? "" : parentPath, "expected an object, found " + Shown(node));
    static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "overrides"};
    std::string name = "GameObject";
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
      // An unnamed instance is called after its prefab (its root's name, once built).
      std::string p = it->get<std::string>();
      name = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
    }
    if (auto it = node.find("name"); it != node.end()) {
      if (!it->is_string()) Fail(file, Join(parentPath, "?") + ".name", "expected a string, found " + Shown(*it));
      name = it->get<std::string>();
    }
    std::string objPath = Join(parentPath, name);
    for (auto& [key, value] : node.items())
      if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }))
        Fail(file, objPath, fmt::format("unknown key \"{}\"", key));

    GameObject* obj = nullptr;
    if (auto it = node.find("prefab"); it != node.end()) {
      if (!it->is_string()) Fail(file, objPath + ".prefab", "expected a prefab path, found " + Shown(*it));
      std::string prefabPath = it->get<std::string>();
      if (std::find(stack_.begin(), stack_.end(), prefabPath) != stack_.end())
        Fail(file, objPath + ".prefab", fmt::format("prefab \"{}\" contains itself", prefabPath));
      const PrefabAsset* asset = nullptr;
      try {
        asset = &resources_.LoadPrefab(prefabPath);
      } catch (const LoadError& e) {
        Fail(file, objPath + ".prefab", e.what());
      }
      stack_.push_back(prefabPath);
      obj = BuildNode(asset->doc, parent, asset->file, nullptr, "");
      stack_.pop_back();
      if (node.contains("name"))
        obj->SetName(name);
      else
        objPath = Join(parentPath, obj->Name());
    } else {
      obj = scene_.CreateObject(name, parent);
    }
    GameObject* root = fileRoot ? fileRoot : obj;
    ApplyObjectKeys(node, *obj, file, objPath);
    if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*it, *obj, file, root, objPath);
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) Fail(file, objPath + ".components", "expected an array, found " + Shown(*it));
      for (const json& c : *it) AddComponent(c, *obj, file, root, objPath);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) Fail(file, objPath + ".children", "expected an array, found " + Shown(*it));
      for (const json& c : *it) BuildNode(c, obj, file, root, objPath);
    }
    return obj;
  }

  void ApplyObjectKeys(const json& node, GameObject& obj, const std::string& file, const std::string& objPath) {
    struct NoRefs : FieldReader {
      void DeferObject(const std::string&, std::function<void(GameObject*)>) override {}
      void DeferComponent(const std::string&, const TypeInfo&, std::function<void(Component*)>) override {}
    } none;
    auto field = [&](const char* key, auto&& apply) {
      auto it = node.find(key);
      if (it == node.end()) return;
      try {
        apply(*it);
      } catch (const FieldError& e) {
        Fail(file, objPath + "." + key, e.what());
      }
    };
    Transform& t = obj.GetTransform();
    field("tag", [&](const json& v) {
      std::string s;
      FieldCodec<std::string>::Read(s, v, none);
      obj.SetTag(s);
    });
    field("layer", [&](const json& v) {
      int layer = 0;
      FieldCodec<int>::Read(layer, v, none);
      if (layer < 0 || layer > 31) throw FieldError(fmt::format("layer {} is outside 0..31", layer));
      obj.SetLayer(layer);
    });
    field("active", [&](const json& v) {
      bool a = true;
      FieldCodec<bool>::Read(a, v, none);
      obj.SetActive(a);
    });
    field("position", [&](const json& v) {
      glm::vec3 p{};
      FieldCodec<glm::vec3>::Read(p, v, none);
      t.SetLocalPosition(p);
    });
    field("rotation", [&](const json& v) {
      glm::vec3 e{};
      if (v.is_number())
        e.z = detail::Number(v, "degrees");
      else
        FieldCodec<glm::vec3>::Read(e, v, none);
      t.SetLocalEulerAngles(e);
    });
    field("scale", [&](const json& v) {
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

  void SetFields(const json& fields, Component& comp, const std::string& file, GameObject* root, const std::string& where,
                 bool skipTypeKeys) {
    const TypeInfo& type = comp.Type();
    for (auto& [key, value] : fields.items()) {
      if (skipTypeKeys && (key == "type" || key == "enabled")) continue;
      std::string fieldWhere = where + "." + key;
      const FieldInfo* f = type.FindField(key);
      if (!f) Fail(file, fieldWhere, fmt::format("{} has no field \"{}\"", type.name, key));
      // An override replaces the value the prefab gave: references queued for that
      // value point into storage the new read frees, so they are dropped first.
      if (!skipTypeKeys)
        std::erase_if(pending_, [&](const Pending& p) { return p.ctx.component == &comp && p.ctx.field == key; });
      ctx_ = {file, fieldWhere, root, &comp.Object(), &comp, key};
      try {
        f->read(comp, value, *this);
      } catch (const FieldError& e) {
        Fail(file, fieldWhere, e.what());
      } catch (const json::exception& e) {
        Fail(file, fieldWhere, e.what());
      }
    }
  }

  void AddComponent(const json& c, GameObject& obj, const std::string& file, GameObject* root, const std::string& objPath) {
    if (!c.is_object()) Fail(file, objPath + ".components", "expected a component object, found " + Shown(c));
    auto typeIt = c.find("type");
    if (typeIt == c.end() || !typeIt->is_string()) Fail(file, objPath + ".components", "a component needs a \"type\" name");
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = registry_.Find(typeName);
    if (!type || !type->create) Fail(file, objPath, fmt::format("unknown component \"{}\"", typeName));
    Component* comp = obj.AddComponent(*type);
    std::string where = objPath + "." + typeName;
    if (auto en = c.find("enabled"); en != c.end()) {
      if (!en->is_boolean()) Fail(file, where + ".enabled", "expected a boolean, found " + Shown(*en));
      comp->SetEnabled(en->get<bool>());
    }
    SetFields(c, *comp, file, root, where, true);
  }

  void ApplyOverrides(const json& overrides, GameObject& instance, const std::string& file, GameObject* root,
                      const std::string& objPath) {
    if (!overrides.is_object()) Fail(file, objPath + ".overrides", "expected an object, found " + Shown(overrides));
    for (auto& [path, byType] : overrides.items()) {
      Transform* t = path.empty() ? &instance.GetTransform() : instance.GetTransform().Find(path);
      std::string where = path.empty() ? objPath : objPath + "/" + path;
      if (!t) Fail(file, objPath + ".overrides", fmt::format("no object \"{}\" inside the prefab", path));
      if (!byType.is_object()) Fail(file, where, "expected {\"Component\": {fields}}, found " + Shown(byType));
      for (auto& [typeName, fields] : byType.items()) {
        const TypeInfo* type = registry_.Find(typeName);
        Component* comp = type ? t->Owner().GetComponent(*type) : nullptr;
        if (!comp) Fail(file, where, fmt::format("no component \"{}\" to override", typeName));
        if (!fields.is_object()) Fail(file, where + "." + typeName, "expected an object of fields, found " + Shown(fields));
        SetFields(fields, *comp, file, root, where + "." + typeName, false);
      }
    }
  }

  GameObject* Resolve(const Pending& p) {
    const std::string& path = p.path;
    GameObject* base = nullptr;
    std::string_view rest;
    if (!path.empty() && path[0] == '/') {
      base = p.ctx.fileRoot;
      rest = std::string_view(path).substr(1);
    } else if (path == "." || path.rfind("./", 0) == 0 || path.rfind("..", 0) == 0) {
      base = p.ctx.holder;
      rest = path;
      while (base) {
        if (rest == "." || rest.empty()) {
          rest = {};
          break;
        }
        if (rest.rfind("./", 0) == 0) {
          rest.remove_prefix(2);
        } else if (rest == "..") {
          base = base->Parent();
          rest = {};
        } else if (rest.rfind("../", 0) == 0) {
          base = base->Parent();
          rest.remove_prefix(3);
        } else {
          break;
        }
      }
    } else {
      Fail(p.ctx.file, p.ctx.where, fmt::format("reference \"{}\" must start with \"/\" or \".\"", path));
    }
    Transform* t = base ? (rest.empty() ? &base->GetTransform() : base->GetTransform().Find(rest)) : nullptr;
    if (!t) Fail(p.ctx.file, p.ctx.where, fmt::format("reference \"{}\" points at no object", path));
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
          if (!c) Fail(p.ctx.file, p.ctx.where, fmt::format("object \"{}\" has no {}", p.path, p.type->name));
          p.assignComponent(c);
        } else {
          p.assignObject(target);
        }
      } catch (const FieldError& e) {
        Fail(p.ctx.file, p.ctx.where, e.what());
      }
    }
    pending_.clear();
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  Resources& resources_;
  Context ctx_;
  std::vector<Pending> pending_;
  std::vector<std::string> stack_;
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
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // Turn the byte offset into a line and column a text editor shows.
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string msg = e.what();
    if (auto pos = msg.find("syntax error"); pos != std::string::npos) msg = msg.substr(pos);
    throw LoadError(fileLabel, fmt::format("line {}, column {}", line, column), msg);
  }
}

const PrefabAsset& Resources::LoadPrefab(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
  std::string file = FileFor(path, ".json");
  bool ok = false;
  std::string text = ReadFile(file, ok);
  if (!ok) throw LoadError(file, "", "cannot be read (missing?)");
  auto asset = std::make_unique<PrefabAsset>();
  asset->path = std::string(path);
  asset->file = file;
  asset->doc = ParseJson(text, file);
  const PrefabAsset& ref = *asset;
  cache_.emplace(std::string(path), std::move(asset));
  return ref;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  const PrefabAsset& asset = LoadPrefab(path);
  return InstantiateJson(asset.doc, asset.file, parent);
}

GameObject* Resources::InstantiateJson(const json& doc, const std::string& fileLabel, GameObject* parent) {
  Scene& scene = engine_.GetScene();
  PrefabBuilder builder(scene, engine_.Components(), *this);
  scene.BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = builder.Build(doc, fileLabel, parent);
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
