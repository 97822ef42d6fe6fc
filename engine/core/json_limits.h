#pragma once
// Bounds on JSON that comes from outside (level and scene files, remote values,
// command-line files, script words): how deeply it may nest, and a short, safe
// picture of a value for messages.
//
// Parsing a document is cheap whatever its shape, but copying it, dumping it or
// walking it by recursion takes one stack frame per level, so a document nested
// tens of thousands deep would crash the game instead of being refused. Anything
// read from outside is checked against kMaxJsonDepth before it is used.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

// Far beyond any level or setting the game has (a level nests a few dozen deep).
inline constexpr int kMaxJsonDepth = 256;

// Where JSON text first opens an array or object deeper than `limit`: the byte
// offset of that bracket, or nullopt when it stays within. Brackets inside strings
// do not count. Runs in one pass with no recursion, before the text is parsed.
std::optional<size_t> JsonTextTooDeepAt(std::string_view text, int limit = kMaxJsonDepth);

// True when `value` nests arrays or objects deeper than `limit` (checked without
// recursion, so a document built in memory is as safe as one read from text).
bool JsonNestsDeeperThan(const nlohmann::json& value, int limit = kMaxJsonDepth);

// The value as compact JSON for a message, cut to `maxChars` (with "..."). A value
// nested too deeply to dump safely is described instead of dumped.
std::string ShownJson(const nlohmann::json& value, size_t maxChars = 60);

}  // namespace yoink
