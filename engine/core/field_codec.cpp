/*
 * Saves object references as paths, and on load clears the reference first, then fills it when the
 * reader runs the queued callback.
 */
#include "engine/core/field_codec.h"

#include "engine/core/game_object.h"

namespace yoink {

void FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& v, const nlohmann::json& j, FieldReader& r) {
  v.Reset();
  if (j.is_null()) return;
  if (!j.is_string()) detail::Expected("an object path or null", j);
  // The callback keeps the address of v, so the field must not move before the reader runs it.
  r.DeferObject(j.get_ref<const std::string&>(), [&v](GameObject* o) { v = Ref<GameObject>(o); });
}

nlohmann::json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v, FieldWriter& w) {
  return v ? w.PathOf(v.Get()) : nlohmann::json();
}

void FieldCodec<Ref<GameObject>>::Copy(const Ref<GameObject>& s, Ref<GameObject>& d, const CloneMap& m) {
  d = Ref<GameObject>(m.Map(s.Get()));
}

std::string FieldCodec<Ref<GameObject>>::Text(const Ref<GameObject>& v) { return v ? v->Name() : "null"; }

}  // namespace yoink
