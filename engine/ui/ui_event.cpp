/*
 * Loads, saves, copies and fires the calls an event holds as data. Reading fills the list at once
 * but leaves the targets empty; a deferred check later resolves each path, verifies component and
 * method, and only then sets the target. Firing looks component and method up again by name each
 * time, so nothing but the target reference is kept between runs.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <fmt/format.h>

namespace yoink {

using nlohmann::json;

namespace {

// Gives null both for a type name the registry lacks and for an object without that component.
Component* FindBoundComponent(const GameObject& obj, const std::string& typeName) {
  const TypeInfo* type = obj.GetEngine().Components().Find(typeName);
  return type ? obj.GetComponent(*type) : nullptr;
}

}  // namespace

void UiEventBase::InvokeCalls() const {
  if (calls.empty()) return;
  // A copy: a call may rebind the event or destroy the component holding it.
  std::vector<UiCall> now = calls;
  for (const UiCall& c : now) {
    GameObject* obj = c.target.Get();
    // Tested on each turn, since an earlier call in this loop may have destroyed a later target.
    if (!obj || obj->IsDestroyPending()) continue;
    Component* comp = FindBoundComponent(*obj, c.component);
    const MethodInfo* m = comp ? comp->Type().FindMethod(c.method) : nullptr;
    if (!m) {
      obj->GetEngine().GetLog().Error("UI event: {} on \"{}\" has no method \"{}\"", c.component, obj->Name(), c.method);
      continue;
    }
    // Caught per call, so one failing receiver does not keep the rest from running.
    try {
      m->call(*comp, c.argument);
    } catch (const std::exception& e) {
      obj->GetEngine().GetLog().Error("UI event: {}.{} on \"{}\" failed: {}", c.component, c.method, obj->Name(), e.what());
    }
  }
}

void UiEventBase::ReadCalls(std::vector<UiCall>& out, const json& j, FieldReader& r) {
  if (!j.is_array()) detail::Expected("an array of calls", j);
  out.clear();
  out.resize(j.size());  // sized first: the deferred checks below point into it
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    // Puts the index in front of the message: a bad second entry reads "[1]: ...". It always
    // throws, so the code after a fail call is not reached.
    auto fail = [i](const std::string& what) { throw FieldError(fmt::format("[{}]: {}", i, what)); };
    if (!e.is_object()) fail(fmt::format("expected a call {{\"target\", \"component\", \"method\"}}, found {}", e.dump()));
    for (auto& [key, value] : e.items())
      if (key != "target" && key != "component" && key != "method" && key != "argument")
        fail(fmt::format("unknown key \"{}\"", key));
    auto text = [&](const char* key, bool required) -> std::string {
      auto it = e.find(key);
      if (it == e.end()) {
        if (required) fail(fmt::format("a call needs \"{}\"", key));
        return {};
      }
      if (it->is_string()) return it->get<std::string>();
      // Only the argument may be a bare number or boolean; it is kept as its JSON text, so 5
      // becomes "5" and true becomes "true".
      if (std::string_view(key) == "argument" && (it->is_number() || it->is_boolean())) return it->dump();
      fail(fmt::format("\"{}\" must be a string, found {}", key, it->dump()));
      return {};
    };
    std::string path = text("target", true);
    UiCall& call = out[i];
    call.component = text("component", true);
    call.method = text("method", true);
    call.argument = text("argument", false);
    UiCall* slot = &call;
    // Runs after this function has returned, so index and path are captured by value. The slot
    // points into the list, which must not be resized before then.
    r.DeferObject(path, [slot, i, path](GameObject* obj) {
      const TypeInfo* type = obj->GetEngine().Components().Find(slot->component);
      if (!type) throw FieldError(fmt::format("[{}]: unknown component \"{}\"", i, slot->component));
      Component* comp = obj->GetComponent(*type);
      if (!comp) throw FieldError(fmt::format("[{}]: object \"{}\" has no {}", i, path, slot->component));
      if (!comp->Type().FindMethod(slot->method))
        throw FieldError(fmt::format("[{}]: {} has no method \"{}\"", i, slot->component, slot->method));
      slot->target = obj;
    });
  }
}

json UiEventBase::WriteCalls(const std::vector<UiCall>& calls, FieldWriter& w) {
  json a = json::array();
  for (const UiCall& c : calls) {
    json e;
    e["target"] = w.PathOf(c.target.Get());
    e["component"] = c.component;
    e["method"] = c.method;
    // Left out when empty; ReadCalls turns a missing argument back into an empty string.
    if (!c.argument.empty()) e["argument"] = c.argument;
    a.push_back(std::move(e));
  }
  return a;
}

void UiEventBase::CopyCalls(const std::vector<UiCall>& src, std::vector<UiCall>& dst, const CloneMap& m) {
  dst = src;
  // The plain copy still points at the source's objects; the map swaps in their counterparts.
  for (size_t i = 0; i < src.size(); ++i) dst[i].target = Ref<GameObject>(m.Map(src[i].target.Get()));
}

// Gives text such as "[Home.HomeScreen.OnClickPlay, null.SoundManager.Play]", with null for a lost
// target and arguments left out.
std::string UiEventBase::CallsText(const std::vector<UiCall>& calls) {
  std::string out = "[";
  for (size_t i = 0; i < calls.size(); ++i) {
    const GameObject* o = calls[i].target.Get();
    out += fmt::format("{}{}.{}.{}", i ? ", " : "", o ? o->Name() : "null", calls[i].component, calls[i].method);
  }
  return out + "]";
}

}  // namespace yoink
