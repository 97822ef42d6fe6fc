#pragma once
// Reflection, once per component type: its name, how to make one, the fields that
// scene and level files set, and the methods that scenes, invokes and buttons may
// call by name. One list drives loading, saving, cloning and calling by name.
//
//   class Door : public Component {
//     YOINK_COMPONENT(Door)
//    public:
//     static void Describe(TypeBuilder<Door>& t) {
//       t.Field("timeMove", &Door::timeMove).Field("pos1", &Door::pos1).Method("Move", &Door::Move);
//     }
//     ...
//   };
//
// Field values are read and written through FieldCodec<T> (engine/core/field_codec.h).

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace yoink {

class Component;
class FieldReader;
class FieldWriter;
class CloneMap;

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages and tools: "int", "float", "vec3", "ref", "array<ref>", ...
  // Sets the field from JSON. Throws FieldError with a message naming what is wrong.
  std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
  std::function<nlohmann::json(const Component&, FieldWriter&)> write;
  // Copies the field from one component to another, remapping references through the map.
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
  // The value as text, for scripted expectations ("2", "Play", "0.5").
  std::function<std::string(const Component&)> text;
};

struct MethodInfo {
  std::string name;
  // Calls the method. `arg` is the text argument for one-argument methods (ignored by
  // argument-less ones). Throws FieldError when the argument does not convert.
  std::function<void(Component&, std::string_view arg)> call;
  bool takesArgument = false;
};

// Lifecycle callbacks a type overrides; the scene only schedules those it has.
enum UpdateMask : unsigned {
  kHasFixedUpdate = 1u << 0,
  kHasUpdate = 1u << 1,
  kHasLateUpdate = 1u << 2,
};

class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  unsigned updateMask = 0;
  const TypeInfo* base = nullptr;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  // True when this type is `other` or derives from it (through Base<>()).
  bool IsA(const TypeInfo& other) const;
};

template <typename T>
const TypeInfo& TypeOf();

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Inherits the base type's fields and methods (the base must use YOINK_COMPONENT too).
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& b = TypeOf<B>();
    info_.base = &b;
    for (const FieldInfo& f : b.fields) info_.fields.push_back(f);
    for (const MethodInfo& m : b.methods) info_.methods.push_back(m);
    return *this;
  }

  template <typename M>
  TypeBuilder& Field(std::string_view name, M T::*member);

  template <typename R>
  TypeBuilder& Method(std::string_view name, R (T::*method)());
  template <typename R, typename A>
  TypeBuilder& Method(std::string_view name, R (T::*method)(A));

 private:
  void Replace(FieldInfo f);
  TypeInfo& info_;
};

// Declares the reflection hooks of a component class. Put it first in the class body.
#define YOINK_COMPONENT(T)                                                     \
 public:                                                                      \
  static constexpr std::string_view kTypeName = #T;                           \
  const ::yoink::TypeInfo& Type() const override { return ::yoink::TypeOf<T>(); } \
                                                                              \
 private:

}  // namespace yoink
