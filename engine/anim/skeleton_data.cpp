/*
 * Turns animation JSON into shared, read-only clips and samples their keys at a given time.
 * LoadSkeletonData maps a resource path to a file, answers from a cache while that file's stamp
 * and size are unchanged, and otherwise reads and parses it. The parser carries the path of the
 * field it is reading, so the first mistake stops the load with a LoadError that names the spot.
 * It also enforces strictly increasing key times, which the samplers' binary search depends on.
 */
#include "engine/anim/skeleton_data.h"

#include "engine/resources/load_error.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace yoink {

using nlohmann::json;

// The clip lives inside this object, so a caller must keep the data alive for as long as it uses
// the pointer.
const AnimationClip* SkeletonData::Find(std::string_view name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

std::string SkeletonData::Names() const {
  std::string out;
  for (const auto& [name, clip] : animations) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "none" : out;
}

namespace {

// The key whose segment holds t (the last key at or before it; the first key
// before the start), and how far along the segment t lies, shaped by the key's
// curve (0 at the key, 1 at the next). `keys` is not empty.
template <typename V>
size_t Segment(const std::vector<AnimKey<V>>& keys, float t, float& u) {
  // upper_bound finds the first key after t, and the one before it owns the segment, so a time
  // exactly on a key belongs to that key. With keys at 0, 1 and 3, a t of 1 gives index 1 and u 0,
  // and a t of 2 gives index 1 and u 0.5 before the curve is applied.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey<V>& k) { return x < k.time; });
  if (it == keys.begin()) {
    u = 0;
    return 0;
  }
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  if (i + 1 >= keys.size()) {
    u = 0;
    return i;
  }
  float span = keys[i + 1].time - keys[i].time;
  u = span > 0 ? (t - keys[i].time) / span : 0.0f;
  switch (keys[i].curve) {
    case AnimCurve::Step: u = 0; break;
    // Eases in and out with level ends: a u of 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
    case AnimCurve::Smooth: u = u * u * (3 - 2 * u); break;
    case AnimCurve::Linear: break;
  }
  return i;
}

template <typename V>
V SampleLerp(const std::vector<AnimKey<V>>& keys, float t) {
  if (keys.empty()) return V{};
  float u = 0;
  size_t i = Segment(keys, t, u);
  // Times outside the keys and step segments arrive with u at 0 and return the stored value
  // untouched. Otherwise values of 10 and 20 at u 0.25 give 12.5.
  if (u <= 0 || i + 1 >= keys.size()) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * u;
}

// ---- parsing, with the path of the field being read kept for messages

struct Parser {
  std::string file;

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const { throw LoadError(file, where, what); }

  static std::string Shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
  }
  [[noreturn]] void Expected(const std::string& where, const char* what, const json& j) const {
    Fail(where, fmt::format("expected {}, found {} {}", what, j.type_name(), Shown(j)));
  }

  float Number(const json& j, const std::string& where) const {
    if (!j.is_number()) Expected(where, "a number", j);
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(where, fmt::format("number {} is out of range", j.dump()));
    return static_cast<float>(d);
  }

  glm::vec2 Vec2(const json& j, const std::string& where, bool allowScalar) const {
    if (allowScalar && j.is_number()) {
      float s = Number(j, where);
      return {s, s};
    }
    if (!j.is_array() || j.size() != 2) Expected(where, allowScalar ? "[x, y] or a number" : "[x, y]", j);
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]")};
  }

  // Reads one timeline and raises lastTime to its latest key. The caller passes the same lastTime
  // for each timeline of a clip, so it ends as the time of the clip's last key.
  template <typename V, typename ReadValue>
  std::vector<AnimKey<V>> Keys(const json& j, const std::string& where, float& lastTime, ReadValue readValue) const {
    if (!j.is_array()) Expected(where, "an array of keys", j);
    if (j.empty()) Fail(where, "has no keys");
    std::vector<AnimKey<V>> keys;
    for (size_t i = 0; i < j.size(); ++i) {
      std::string at = fmt::format("{}[{}]", where, i);
      const json& k = j[i];
      if (!k.is_object()) Expected(at, "a key object {\"time\": t, \"value\": v}", k);
      for (const auto& [name, v] : k.items())
        if (name != "time" && name != "value" && name != "curve")
          Fail(at + "." + name, "unknown key field (expected time, value, curve)");
      AnimKey<V> key;
      auto t = k.find("time");
      if (t == k.end()) Fail(at, "missing \"time\"");
      key.time = Number(*t, at + ".time");
      if (key.time < 0) Fail(at + ".time", fmt::format("time {} is negative", t->dump()));
      // Times are compared after conversion to float, so two that differ in the file but round to
      // the same float are refused as well, as 16777216 and 16777217 would be. Equal times would
      // leave a segment without length.
      if (!keys.empty() && key.time <= keys.back().time)
        Fail(at + ".time", fmt::format("key times must increase: {} after {}", t->dump(), keys.back().time));
      auto v = k.find("value");
      if (v == k.end()) Fail(at, "missing \"value\"");
      key.value = readValue(*v, at + ".value");
      if (auto c = k.find("curve"); c != k.end()) {
        // A curve that is not a string matches no branch and ends in the same error as an unknown
        // word.
        std::string cs = c->is_string() ? c->get<std::string>() : std::string();
        if (cs == "linear") key.curve = AnimCurve::Linear;
        else if (cs == "step") key.curve = AnimCurve::Step;
        else if (cs == "smooth") key.curve = AnimCurve::Smooth;
        else Fail(at + ".curve", fmt::format("unknown curve {} (one of: linear, step, smooth)", Shown(*c)));
      }
      lastTime = std::max(lastTime, key.time);
      keys.push_back(std::move(key));
    }
    return keys;
  }

  // Checks the form only: "arm/hand" passes and "arm//hand" does not, since an empty step names no
  // child. Whether the bone exists is known only when a clip is bound to an object.
  static bool ValidBonePath(const std::string& p) {
    if (p == ".") return true;
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) return false;
    return true;
  }

  AnimationClip Clip(const std::string& name, const json& j, const std::string& where) const {
    if (!j.is_object()) Expected(where, "an animation object", j);
    for (const auto& [key, v] : j.items())
      if (key != "duration" && key != "bones") Fail(where + "." + key, "unknown animation field (expected duration, bones)");
    AnimationClip clip;
    clip.name = name;
    float lastTime = 0;
    if (auto b = j.find("bones"); b != j.end()) {
      if (!b->is_object()) Expected(where + ".bones", "an object of bone paths", *b);
      for (const auto& [bone, tl] : b->items()) {
        std::string at = where + ".bones." + bone;
        if (!ValidBonePath(bone)) Fail(at, fmt::format("bad bone path \"{}\" (\".\" or child names joined by /)", bone));
        if (!tl.is_object()) Expected(at, "an object of timelines", tl);
        BoneTimelines t;
        t.bone = bone;
        for (const auto& [kind, keys] : tl.items()) {
          std::string kat = at + "." + kind;
          if (kind == "position")
            t.position = Keys<glm::vec2>(keys, kat, lastTime, [&](const json& v, const std::string& w) { return Vec2(v, w, false); });
          else if (kind == "scale")
            t.scale = Keys<glm::vec2>(keys, kat, lastTime, [&](const json& v, const std::string& w) { return Vec2(v, w, true); });
          else if (kind == "rotation")
            t.rotation = Keys<float>(keys, kat, lastTime, [&](const json& v, const std::string& w) { return Number(v, w); });
          else if (kind == "sprite")
            t.sprite = Keys<std::string>(keys, kat, lastTime, [&](const json& v, const std::string& w) {
              if (!v.is_string()) Expected(w, "a sprite name", v);
              return v.get<std::string>();
            });
          else
            Fail(kat, "unknown timeline (one of: position, rotation, scale, sprite)");
        }
        clip.bones.push_back(std::move(t));
      }
    }
    // Without a duration the clip ends at its last key. A longer one holds the final pose: with
    // the last key at 0.8 and a duration of 1, nothing moves for 0.2 seconds. The small margin
    // below keeps rounding from rejecting a duration equal to the last key.
    clip.duration = lastTime;
    if (auto d = j.find("duration"); d != j.end()) {
      clip.duration = Number(*d, where + ".duration");
      if (clip.duration < 0) Fail(where + ".duration", fmt::format("duration {} is negative", d->dump()));
      if (clip.duration + 1e-6f < lastTime)
        Fail(where + ".duration", fmt::format("duration {} ends before the last key at {}", d->dump(), lastTime));
    }
    return clip;
  }
};

// ok tells an unreadable file from an empty one, since both give an empty string.
std::string ReadAll(const std::string& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

glm::vec2 SampleVec2(const std::vector<AnimKey<glm::vec2>>& keys, float t) { return SampleLerp(keys, t); }
float SampleFloat(const std::vector<AnimKey<float>>& keys, float t) { return SampleLerp(keys, t); }

// Names cannot be blended, so u is ignored and a picture stays until the next key's time, whatever
// the curve. The reference points into keys, or to the static string when there are none.
const std::string& SampleSprite(const std::vector<AnimKey<std::string>>& keys, float t) {
  static const std::string kNone;
  if (keys.empty()) return kNone;
  float u = 0;
  return keys[Segment(keys, t, u)].value;
}

std::shared_ptr<const SkeletonData> ParseSkeletonData(const std::string& text, const std::string& fileLabel,
                                                      std::string_view path) {
  json doc = Resources::ParseJson(text, fileLabel);
  Parser p{fileLabel};
  if (!doc.is_object()) p.Expected("", "an object with \"animations\"", doc);
  for (const auto& [key, v] : doc.items())
    if (key != "animations") p.Fail(key, "unknown field (expected animations)");
  auto a = doc.find("animations");
  if (a == doc.end()) p.Fail("", "missing \"animations\"");
  if (!a->is_object()) p.Expected("animations", "an object of named animations", *a);
  auto data = std::make_shared<SkeletonData>();
  data->file = fileLabel;
  data->path = std::string(path);
  for (const auto& [name, clip] : a->items()) {
    if (name.empty()) p.Fail("animations", "an animation has an empty name");
    data->animations.emplace(name, p.Clip(name, clip, "animations." + name));
  }
  return data;
}

std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& contentDir, std::string_view path) {
  auto file = ResourceFile(contentDir, path, ".anim.json");
  if (!file) throw LoadError(std::string(path), "", "not a valid resource path");
  namespace fs = std::filesystem;
  std::error_code ec;
  auto stamp = fs::last_write_time(*file, ec);
  // The size is asked only if the first call succeeded, because a second call would overwrite the
  // error that the check below looks for.
  auto size = ec ? 0 : fs::file_size(*file, ec);
  if (ec) throw LoadError(*file, "", "cannot be read (missing?)");

  struct Entry {
    fs::file_time_type stamp;
    uintmax_t size;
    std::shared_ptr<const SkeletonData> data;
  };
  static std::map<std::string, Entry, std::less<>> cache;
  // Stamp and size must both match; a change in either has the file parsed anew. Holders of the
  // earlier result keep it through their shared pointer, so their clip pointers stay valid.
  if (auto it = cache.find(*file); it != cache.end() && it->second.stamp == stamp && it->second.size == size)
    return it->second.data;
  bool ok = false;
  std::string text = ReadAll(*file, ok);
  if (!ok) throw LoadError(*file, "", "cannot be read (missing?)");
  auto parsed = ParseSkeletonData(text, *file, path);
  // Reached only when parsing succeeded, so a broken file is never stored and the next call reads
  // it again.
  cache[*file] = {stamp, size, parsed};
  return parsed;
}

}  // namespace yoink
