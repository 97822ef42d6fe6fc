#pragma once
// How scripted expectations compare a value found in the game (as text) with the
// value the script wants. When both read as numbers they are compared as numbers
// (equal within a relative 1e-4, so 0.1 + 0.2 equals 0.3); when both read as
// lists of numbers ("[1,2,0]", as vectors show) they are equal when every entry
// is; anything else is compared as text.

#include <optional>
#include <string>
#include <string_view>

namespace yoink {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// "<", "<=", ">", ">=", "!=", "==" (or "="); nullopt for anything else.
std::optional<CompareOp> ParseCompareOp(std::string_view word);
const char* CompareOpText(CompareOp op);  // "", "!= ", "< " ... as a prefix for messages
// The whole word as a finite number, or nullopt.
std::optional<double> ParseNumber(std::string_view word);
bool CompareValues(std::string_view found, CompareOp op, std::string_view want);

}  // namespace yoink
