// The names of the record JSON (platform/data/Json.h) for headers that only declare a codec or
// a reader: a header that includes this one costs its includers nothing of the JSON library.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dressup {

using ordered_json = nlohmann::ordered_json;
class JsonReadContext;
class JsonWriteContext;
template <class T> struct JsonCodec;

}  // namespace dressup
