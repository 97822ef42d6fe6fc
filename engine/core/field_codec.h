/*
 * Converts component fields between JSON, text and memory through one codec per C++ type.
 * TypeBuilder::Field picks the codec from the member's static type and wraps its functions in
 * lambdas that take a plain Component, so code holding a FieldInfo needs no knowledge of the
 * concrete type. Input of the wrong kind leaves as a FieldError, and the array codec adds the
 * element index as the error passes through. References cannot be resolved while reading, so their
 * codecs queue a callback with the FieldReader that writes the field later.
 */
#pragma once
// How each kind of reflected field is read from and written to JSON, copied when an
// object is cloned, and shown as text. Specialise FieldCodec<T> to add a kind.
//
// JSON forms: numbers and booleans as themselves; vec2/vec3/vec4 as [x, y(, z, w)];
// colours as "#RRGGBB[AA]" or [r, g, b, a]; enums by name (or index); references to
// objects and components as paths: "/a/b" from the file's root object, "./child"
// or "." from the object holding the component, "../x" from its parent; null for none.

#include "engine/core/color.h"
#include "engine/core/field_error.h"
#include "engine/core/json_limits.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace yoink {

class GameObject;
class Component;

// Given to field readers by whoever loads: resolves references once every object exists.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // Queues `assign` to be called with the object at `path` once the whole tree is built.
  // An unknown path is reported by the loader as a dangling reference.
  virtual void DeferObject(const std::string& path, std::function<void(GameObject*)> assign) = 0;
  // Same, then takes the object's first component of `type` (missing: an error).
  virtual void DeferComponent(const std::string& path, const TypeInfo& type,
                              std::function<void(Component*)> assign) = 0;
  // The content folder of the file being read, for fields that name content files
  // (sprites); null when the reader has none (the field then uses the default).
  virtual const std::string* ContentDir() const { return nullptr; }
};

// Given to field writers: turns references back into paths.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  // A path for `obj` relative to what is being saved, or null JSON when it lies outside.
  virtual nlohmann::json PathOf(const GameObject* obj) = 0;
};

// Maps originals to copies while an object tree is cloned; anything outside maps to itself.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual GameObject* Map(GameObject* original) const = 0;
  virtual Component* Map(Component* original) const = 0;
};

// Enum names, one per value from 0: specialise with YOINK_ENUM.
template <typename E>
struct EnumNames;

// A name's position in the list is its enum value, so list the names in value order with no gaps.
// For an enum starting at 1, the first name would stand for a value that does not exist.
#define YOINK_ENUM(E, ...)                                                    \
  template <>                                                                 \
  struct yoink::EnumNames<E> {                                                \
    static constexpr std::array names = {__VA_ARGS__};                        \
  }

// Left undefined, so a field of an unsupported type fails to compile instead of being skipped. The
// second parameter exists for enable_if, which lets one specialisation cover all integers or all
// enums.
template <typename T, typename = void>
struct FieldCodec;

namespace detail {
inline std::string JsonKind(const nlohmann::json& j) { return j.type_name(); }
// Being noreturn lets a function that returns a value, such as ReadVec, end with this call.
[[noreturn]] inline void Expected(const char* what, const nlohmann::json& j) {
  throw FieldError(fmt::format("expected {}, found {} {}", what, JsonKind(j), ShownJson(j)));
}
// Checks the range while the value is still a double, because narrowing comes last: 1e39 is a fine
// double but lies beyond the largest float, about 3.4e38, so it throws. The text in `what` names
// the expected thing in both errors.
inline float Number(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) Expected(what, j);
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError(fmt::format("number {} is out of range for {}", j.dump(), what));
  return static_cast<float>(d);
}
// Accepts an array of N numbers or an object with axis keys. A vec3 also takes two numbers and
// leaves z at zero, so [4, 5] reads as (4, 5, 0), while a vec4 given three numbers is refused.
template <typename V, int N>
V ReadVec(const nlohmann::json& j, const char* what) {
  V v{};
  if (j.is_array() && (j.size() == N || (N == 3 && j.size() == 2))) {
    for (size_t i = 0; i < j.size(); ++i) v[static_cast<int>(i)] = Number(j[i], what);
    return v;
  }
  if (j.is_object()) {
    // {"x": 1, "y": 2}: a key the vector does not have ("X", "pos") would be
    // silently dropped and leave a zero, so it is refused.
    static constexpr std::string_view keys[] = {"x", "y", "z", "w"};
    // Axes that are not named stay zero: {"y": 3} in a vec3 gives (0, 3, 0). The search covers
    // only the first N letters, so "z" in a vec2 ends with i == 2 and throws.
    for (const auto& [key, value] : j.items()) {
      int i = 0;
      while (i < N && key != keys[i]) ++i;
      if (i == N)
        throw FieldError(fmt::format("unknown key \"{}\" in a vector (keys {})", key, N == 2 ? "x, y" : N == 3 ? "x, y, z" : "x, y, z, w"));
      v[i] = Number(value, what);
    }
    return v;
  }
  Expected(what, j);
}
template <typename V, int N>
nlohmann::json WriteVec(const V& v) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < N; ++i) a.push_back(v[i]);
  return a;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static constexpr const char* kName = "bool";
  // Integers count as booleans, with 0 as false and anything else, such as 2, as true. Floats and
  // strings are refused, even 1.0 and "true".
  static void Read(bool& v, const nlohmann::json& j, FieldReader&) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
    else detail::Expected("a boolean", j);
  }
  static nlohmann::json Write(const bool& v, FieldWriter&) { return v; }
  static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
  static std::string Text(const bool& v) { return v ? "true" : "false"; }
};

// One codec for all integer widths. The parser keeps non-negative integers as unsigned, negative
// ones as signed and 3.0 as a float, so Read has a separate path for each of these.
template <typename I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static constexpr const char* kName = "int";
  static void Read(I& v, const nlohmann::json& j, FieldReader&) {
    if (!j.is_number_integer()) {
      // A float with no fractional part is taken as an integer: 3.0 reads as 3, while 3.5 falls
      // through to the error below.
      if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        double d = j.get<double>();
        if (d < static_cast<double>(std::numeric_limits<I>::min()) || d > static_cast<double>(std::numeric_limits<I>::max()))
          throw FieldError(fmt::format("number {} is out of range for an integer", j.dump()));
        v = static_cast<I>(d);
        return;
      }
      detail::Expected("an integer", j);
    }
    // Handled before the signed path because a value above the int64_t maximum would turn negative
    // if fetched as int64_t. For a uint8_t field, 300 is compared with 255 and throws.
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
        throw FieldError(fmt::format("number {} is out of range for an integer", j.dump()));
      v = static_cast<I>(u);
      return;
    }
    int64_t s = j.get<int64_t>();
    // The two branches need different comparison types. The maximum of uint64_t does not fit in
    // int64_t, so unsigned targets first rule out negatives and then compare as uint64_t.
    if constexpr (std::is_signed_v<I>) {
      if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max()))
        throw FieldError(fmt::format("number {} is out of range for an integer", j.dump()));
    } else {
      if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
        throw FieldError(fmt::format("number {} is out of range for an unsigned integer", j.dump()));
    }
    v = static_cast<I>(s);
  }
  static nlohmann::json Write(const I& v, FieldWriter&) { return v; }
  static void Copy(const I& s, I& d, const CloneMap&) { d = s; }
  static std::string Text(const I& v) { return std::to_string(v); }
};

template <>
struct FieldCodec<float> {
  static constexpr const char* kName = "float";
  static void Read(float& v, const nlohmann::json& j, FieldReader&) { v = detail::Number(j, "a number"); }
  static nlohmann::json Write(const float& v, FieldWriter&) { return v; }
  static void Copy(const float& s, float& d, const CloneMap&) { d = s; }
  static std::string Text(const float& v) { return fmt::format("{}", v); }
};

// Takes the number without the float range check, so 1e39 is accepted here. It reports the same
// type name as the float codec.
template <>
struct FieldCodec<double> {
  static constexpr const char* kName = "float";
  static void Read(double& v, const nlohmann::json& j, FieldReader&) {
    if (!j.is_number()) detail::Expected("a number", j);
    v = j.get<double>();
  }
  static nlohmann::json Write(const double& v, FieldWriter&) { return v; }
  static void Copy(const double& s, double& d, const CloneMap&) { d = s; }
  static std::string Text(const double& v) { return fmt::format("{}", v); }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kName = "string";
  static void Read(std::string& v, const nlohmann::json& j, FieldReader&) {
    if (!j.is_string()) detail::Expected("a string", j);
    v = j.get_ref<const std::string&>();
  }
  static nlohmann::json Write(const std::string& v, FieldWriter&) { return v; }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
  static std::string Text(const std::string& v) { return v; }
};

// N sets both the array length and the axis letters that ReadVec accepts. Text dumps the same
// array that Write saves, so the shown form can be read back.
#define YOINK_VEC_CODEC(V, N, NAME)                                                                  \
  template <>                                                                                        \
  struct FieldCodec<V> {                                                                             \
    static constexpr const char* kName = NAME;                                                       \
    static void Read(V& v, const nlohmann::json& j, FieldReader&) { v = detail::ReadVec<V, N>(j, "an array of " #N " numbers"); } \
    static nlohmann::json Write(const V& v, FieldWriter&) { return detail::WriteVec<V, N>(v); }     \
    static void Copy(const V& s, V& d, const CloneMap&) { d = s; }                                   \
    static std::string Text(const V& v) { return detail::WriteVec<V, N>(v).dump(); }                \
  };
YOINK_VEC_CODEC(glm::vec2, 2, "vec2")
YOINK_VEC_CODEC(glm::vec3, 3, "vec3")
YOINK_VEC_CODEC(glm::vec4, 4, "vec4")
#undef YOINK_VEC_CODEC

template <>
struct FieldCodec<Color> {
  static constexpr const char* kName = "color";
  static void Read(Color& v, const nlohmann::json& j, FieldReader&) {
    if (j.is_string()) {
      // FromHex gives an empty result for text it cannot parse, which must be tested before the
      // value is used.
      auto c = Color::FromHex(j.get_ref<const std::string&>());
      if (!c) throw FieldError(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found {}", j.dump()));
      v = *c;
      return;
    }
    // Three channels mean an opaque colour, with alpha set to 1. The numbers are stored as given,
    // with no scaling or clamping here. Write uses the hex form, so a colour loaded from an array
    // is saved as a string.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      v.r = detail::Number(j[0], "a colour channel");
      v.g = detail::Number(j[1], "a colour channel");
      v.b = detail::Number(j[2], "a colour channel");
      v.a = j.size() == 4 ? detail::Number(j[3], "a colour channel") : 1.0f;
      return;
    }
    detail::Expected("a colour", j);
  }
  static nlohmann::json Write(const Color& v, FieldWriter&) { return v.ToHex(); }
  static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
  static std::string Text(const Color& v) { return v.ToHex(); }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kName = "enum";
  static void Read(E& v, const nlohmann::json& j, FieldReader&) {
    const auto& names = EnumNames<E>::names;
    // The match is exact, including case. On a miss the error lists every accepted name, so the
    // author of the file can correct it from the message alone.
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
          v = static_cast<E>(i);
          return;
        }
      std::string all;
      for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
      throw FieldError(fmt::format("unknown value \"{}\" (one of: {})", s, all));
    }
    if (j.is_number_integer()) {
      // An unsigned value too large for int64_t becomes negative here and is caught by the i < 0
      // test. With three names, 0 to 2 are accepted and 3 throws.
      int64_t i = j.get<int64_t>();
      if (i < 0 || i >= static_cast<int64_t>(names.size()))
        throw FieldError(fmt::format("enum index {} is out of range 0..{}", i, names.size() - 1));
      v = static_cast<E>(i);
      return;
    }
    detail::Expected("an enum name", j);
  }
  // Saves the name and not the number, so a file keeps its meaning when the enum and its name list
  // are reordered together.
  static nlohmann::json Write(const E& v, FieldWriter&) { return std::string(Text(v)); }
  static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
  static std::string Text(const E& v) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<size_t>(v);
    // A value beyond the name list is shown as its number, which keeps the lookup inside the
    // array.
    return i < names.size() ? std::string(names[i]) : std::to_string(i);
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr const char* kName = "ref";
  // Defined with the full GameObject type, in field_codec.cpp.
  static void Read(Ref<GameObject>& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const Ref<GameObject>& v, FieldWriter& w);
  static void Copy(const Ref<GameObject>& s, Ref<GameObject>& d, const CloneMap& m);
  static std::string Text(const Ref<GameObject>& v);
};

// Covers references to components; GameObject is excluded because it has its own codec above and
// is not looked up by type.
template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>> {
  static constexpr const char* kName = "ref";
  static void Read(Ref<C>& v, const nlohmann::json& j, FieldReader& r) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) detail::Expected("an object path or null", j);
    // The lambda holds a reference to the field, so the field must stay at the same address until
    // the reader runs it. The downcast relies on the reader passing a component of the type given
    // by TypeOf<C>().
    r.DeferComponent(j.get_ref<const std::string&>(), TypeOf<C>(), [&v](Component* c) { v = Ref<C>(static_cast<C*>(c)); });
  }
  static nlohmann::json Write(const Ref<C>& v, FieldWriter& w);
  static void Copy(const Ref<C>& s, Ref<C>& d, const CloneMap& m) {
    // The cast to Component selects the component overload of Map. The cast back relies on a copy
    // having the same type as its original. A target outside the cloned tree maps to itself, so
    // the clone then shares it with the original.
    d = Ref<C>(static_cast<C*>(m.Map(static_cast<Component*>(s.Get()))));
  }
  static std::string Text(const Ref<C>& v);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  // Field prefers this name over kName, so a vector of floats is shown as "array<float>". Only the
  // element's kName goes into it, so a vector of vectors is "array<array>".
  static inline const std::string kNameStr = std::string("array<") + FieldCodec<T>::kName + ">";
  static constexpr const char* kName = "array";
  static void Read(std::vector<T>& v, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_array()) detail::Expected("an array", j);
    // Clearing before the resize drops the old elements, so each one is read into a fresh default
    // value and nothing survives from an earlier load.
    v.clear();
    v.resize(j.size());  // sized first: deferred references point into stable elements
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(v[i], j[i], r);
      } catch (const FieldError& e) {
        // Each nesting level puts its index in front, so a bad value at v[1][2] is reported as
        // "[1]: [2]: expected ...".
        throw FieldError(fmt::format("[{}]: {}", i, e.what()));
      }
    }
  }
  static nlohmann::json Write(const std::vector<T>& v, FieldWriter& w) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& x : v) a.push_back(FieldCodec<T>::Write(x, w));
    return a;
  }
  // Goes element by element instead of assigning the whole vector, so references inside the array
  // are also mapped to their copies.
  static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], m);
  }
  static std::string Text(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FieldCodec<T>::Text(v[i]);
    return out + "]";
  }
};

template <typename C>
nlohmann::json FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>>::Write(const Ref<C>& v, FieldWriter& w) {
  // The path names the object that holds the component, not the component itself. On loading, the
  // type decides which component is taken, as DeferComponent describes.
  return v ? w.PathOf(&v.Get()->Object()) : nlohmann::json();
}

template <typename C>
std::string FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>>::Text(const Ref<C>& v) {
  // Shows the name of the owning object by reusing the object codec.
  return v ? FieldCodec<Ref<GameObject>>::Text(Ref<GameObject>(&v.Get()->Object())) : "null";
}

// ---- TypeBuilder members that need the codecs

template <typename T>
template <typename M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, M T::*member) {
  using Codec = FieldCodec<M>;
  FieldInfo f;
  f.name = std::string(name);
  // Tests at compile time whether the codec has a composed name; only the vector codec here does.
  if constexpr (requires { Codec::kNameStr; })
    f.typeName = Codec::kNameStr;
  else
    f.typeName = Codec::kName;
  // The member pointer is captured by value and the cast is unchecked, so these lambdas must only
  // be given components that are a T.
  f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) { Codec::Read(static_cast<T&>(c).*member, j, r); };
  f.write = [member](const Component& c, FieldWriter& w) { return Codec::Write(static_cast<const T&>(c).*member, w); };
  f.copy = [member](const Component& s, Component& d, const CloneMap& m) {
    Codec::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, m);
  };
  f.text = [member](const Component& c) { return Codec::Text(static_cast<const T&>(c).*member); };
  Replace(std::move(f));
  return *this;
}

template <typename T>
void TypeBuilder<T>::Replace(FieldInfo f) {
  // Keeps one entry per field name. Registering a name again overwrites the entry where it stands,
  // so the later definition wins and the field order does not change.
  for (FieldInfo& existing : info_.fields)
    if (existing.name == f.name) {
      existing = std::move(f);
      return;
    }
  info_.fields.push_back(std::move(f));
}

template <typename T>
template <typename R>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (T::*method)()) {
  MethodInfo m;
  m.name = std::string(name);
  // The text argument is ignored and the method's result is dropped, which gives every method the
  // same call signature.
  m.call = [method](Component& c, std::string_view) { (static_cast<T&>(c).*method)(); };
  for (MethodInfo& existing : info_.methods)
    if (existing.name == m.name) {
      existing = std::move(m);
      return *this;
    }
  info_.methods.push_back(std::move(m));
  return *this;
}

namespace detail {
// Returns the value, never a reference: a method taking `const std::string&` gets
// a reference to this value, which lives until the call returns.
template <typename A>
std::decay_t<A> ParseArgument(std::string_view text) {
  using D = std::decay_t<A>;
  nlohmann::json j;
  // Strings are taken as they are, without JSON quotes: hello arrives as hello, and quotes typed
  // around it would become part of the value.
  if constexpr (std::is_same_v<D, std::string>) {
    return std::string(text);
  } else {
    // Parsing runs with exceptions off, so bad text, including empty text, gives a discarded value
    // that is turned into a FieldError. A vec2 argument is written as [1, 2].
    j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw FieldError(fmt::format("argument \"{}\" is not a value", text));
    // Drops queued references, so a reference argument arrives as null. Keeping the callbacks
    // would be wrong, as they point at the local v, which is gone after the return.
    struct NoRefs : FieldReader {
      void DeferObject(const std::string&, std::function<void(GameObject*)>) override {}
      void DeferComponent(const std::string&, const TypeInfo&, std::function<void(Component*)>) override {}
    } none;
    D v{};
    FieldCodec<D>::Read(v, j, none);
    return v;
  }
}
}  // namespace detail

template <typename T>
template <typename R, typename A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (T::*method)(A)) {
  MethodInfo m;
  m.name = std::string(name);
  m.takesArgument = true;
  // The argument is parsed anew on each call, before the method is entered, so a FieldError means
  // the method did not run.
  m.call = [method](Component& c, std::string_view arg) { (static_cast<T&>(c).*method)(detail::ParseArgument<A>(arg)); };
  info_.methods.push_back(std::move(m));
  return *this;
}

}  // namespace yoink
