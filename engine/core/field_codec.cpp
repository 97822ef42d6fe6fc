#include "engine/core/field_codec.h"

#include "engine/core/game_object.h"

namespace yoink {

std::string FieldCodec<Ref<GameObject>>::Text(const Ref<GameObject>& v) { return v ? v->Name() : "null"; }

}  // namespace yoink
