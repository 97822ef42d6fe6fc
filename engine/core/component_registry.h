#pragma once
// The component types that scene files may name, by type name.

#include "engine/core/type_info.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class ComponentRegistry {
 public:
  template <typename T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& type) { types_[type.name] = &type; }
  const TypeInfo* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : types_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace yoink
