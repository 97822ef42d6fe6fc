#pragma once
// The component types that scene files may name, by type name.

#include "engine/core/type_info.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yoink {

class ComponentRegistry {
 public:
  template <typename T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& type) {
    types_[type.name] = &type;
    byName_[type.name] = &type;
  }
  const TypeInfo* Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : types_) out.push_back(n);
    return out;
  }

 private:
  // Loaders look a type up for every component they read: by hash, not by a walk
  // of the sorted map (which Names() lists from).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::map<std::string, const TypeInfo*, std::less<>> types_;
  std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
};

}  // namespace yoink
