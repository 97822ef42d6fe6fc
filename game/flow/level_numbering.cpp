/*
 * Turns the text of a progression list into resource numbers and builds the resource paths of
 * bonus levels. ProgressionList relies on ProgressionLines to reject bad text, so what it repeats
 * is already checked.
 */
#include "game/flow/level_numbering.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

namespace yoink {

std::vector<int> ProgressionLines(std::string_view text, std::string_view fileLabel) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (;;) {
    size_t at = text.find("\r\n", from);
    pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 2;
  }
  // A file saved with a final line break ends in one empty piece; that is not a line.
  if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();

  std::vector<int> list;
  list.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view p = pieces[i];
    int v = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // The whole piece must be digits: a trailing space, or a bare LF left inside a piece, stops
    // the parse early and fails the end test.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size() || v <= 0)
      throw std::runtime_error(fmt::format("{}: line {}: \"{}\" is not a level resource number", fileLabel, i + 1, p));
    list.push_back(v);
  }
  return list;
}

std::vector<int> ProgressionList(std::string_view text, std::string_view fileLabel) {
  std::vector<int> list = ProgressionLines(text, fileLabel);
  const size_t n = list.size();
  if (n > kListLinesPlayedOnce) list.reserve(2 * n - kListLinesPlayedOnce);
  for (size_t i = kListLinesPlayedOnce; i < n; ++i) list.push_back(list[i]);
  return list;
}

std::string BonusLevelPath(BonusKind kind, int number) {
  const char* folder = kind == BonusKind::Maze ? "Maze" : kind == BonusKind::WrapDots ? "WrapDots" : "SnapDots";
  return fmt::format("BonusLevels/{}/lv{}", folder, number);
}

}  // namespace yoink
