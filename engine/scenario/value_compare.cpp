/*
 * Decides whether a found value meets a scripted expectation. CompareValues tries ParseNumber on
 * both words first, then ParseNumberList, and falls back to plain text, so both sides have to
 * parse the same way before the numeric tolerance applies. The parsers report failure as nullopt,
 * which is what moves the comparison on to the next reading.
 */
#include "engine/scenario/value_compare.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace yoink {

namespace {

bool NearlyEqual(double a, double b) {
  // The 1.0 keeps the tolerance from shrinking to nothing near zero: 0 and 0.00005 are equal,
  // while for 20000 and 20001 the limit grows to about 2, so they are equal too.
  return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::optional<std::vector<double>> ParseNumberList(std::string_view word) {
  if (word.empty() || word.front() != '[') return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value instead of a throw. "[]" is
  // accepted as an empty list.
  nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  std::vector<double> out;
  for (const auto& v : j) {
    if (!v.is_number()) return std::nullopt;
    out.push_back(v.get<double>());
  }
  return out;
}

}  // namespace

std::optional<CompareOp> ParseCompareOp(std::string_view w) {
  if (w == "<") return CompareOp::Less;
  if (w == "<=") return CompareOp::LessEqual;
  if (w == ">") return CompareOp::Greater;
  if (w == ">=") return CompareOp::GreaterEqual;
  if (w == "!=") return CompareOp::NotEqual;
  if (w == "==" || w == "=") return CompareOp::Equal;
  return std::nullopt;
}

const char* CompareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return "";
    case CompareOp::NotEqual: return "!= ";
    case CompareOp::Less: return "< ";
    case CompareOp::LessEqual: return "<= ";
    case CompareOp::Greater: return "> ";
    case CompareOp::GreaterEqual: return ">= ";
  }
  return "";
}

std::optional<double> ParseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise, hence the copy.
  std::string w(word);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // reject a good number.
  errno = 0;
  double v = std::strtod(w.c_str(), &end);
  // The end check refuses partly numeric words such as "12abc", and isfinite refuses "inf" and
  // "nan", which strtod accepts.
  if (end != w.c_str() + w.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool CompareValues(std::string_view found, CompareOp op, std::string_view want) {
  auto a = ParseNumber(found), b = ParseNumber(want);
  if (a && b) {
    switch (op) {
      case CompareOp::Equal: return NearlyEqual(*a, *b);
      case CompareOp::NotEqual: return !NearlyEqual(*a, *b);
      case CompareOp::Less: return *a < *b;
      case CompareOp::LessEqual: return *a <= *b || NearlyEqual(*a, *b);
      case CompareOp::Greater: return *a > *b;
      case CompareOp::GreaterEqual: return *a >= *b || NearlyEqual(*a, *b);
    }
  }
  if (op != CompareOp::Equal && op != CompareOp::NotEqual) return false;  // ordering needs numbers
  bool equal;
  auto la = ParseNumberList(found), lb = ParseNumberList(want);
  if (la && lb) {
    // The sizes are compared first because this form of std::equal reads as many entries from lb
    // as la has.
    equal = la->size() == lb->size() && std::equal(la->begin(), la->end(), lb->begin(), NearlyEqual);
  } else {
    equal = found == want;
  }
  return op == CompareOp::Equal ? equal : !equal;
}

}  // namespace yoink
