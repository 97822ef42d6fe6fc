/*
 * Turns script text into numbered lists of words in one pass, without knowing any command.
 * ParseScript cuts the text at newlines, trims each piece and hands it to SplitWords, whose error
 * text decides whether the line joins the errors or the lines. A bad line does not stop the parse,
 * so several can be reported together.
 */
#include "engine/scenario/script.h"

namespace yoink {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// inWord is kept apart from the word's content so that '' counts as an empty word. Quoted and bare
// pieces that touch join up: a'b c'd is the single word "ab cd". A # inside a word, as in a#b, is
// an ordinary character.
std::vector<std::string> SplitWords(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  size_t i = 0;
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return std::vector<std::string>{};
  };
  while (i < line.size()) {
    char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '#' && !inWord) {
      break;  // a comment runs to the end of the line
    } else if (c == '\'') {
      size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) return fail("a closing ' quote, found the end of the line");
      word.append(line.substr(i + 1, end - i - 1));
      inWord = true;
      i = end + 1;
    } else if (c == '"') {
      inWord = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        // Inside double quotes a backslash escapes just a quote or another backslash; before other
        // characters it stays in the word.
        if (q == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word.push_back(line[i + 1]);
          i += 2;
          continue;
        }
        word.push_back(q);
        ++i;
      }
      if (!closed) return fail("a closing \" quote, found the end of the line");
    } else if (c == '\\') {
      if (i + 1 >= line.size()) return fail("a character after the backslash, found the end of the line");
      word.push_back(line[i + 1]);
      inWord = true;
      i += 2;
    } else {
      word.push_back(c);
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (error) error->clear();
  return words;
}

ParsedScript ParseScript(std::string_view text, std::string file) {
  ParsedScript out;
  out.file = std::move(file);
  // Editors on some systems start UTF-8 files with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  size_t pos = 0;
  // With <= a last line without a newline is still read; pos then becomes size + 1 and ends the
  // loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    ++number;
    pos = end + 1;
    std::string_view trimmed = Trim(raw);
    if (trimmed.empty()) continue;
    std::string error;
    std::vector<std::string> words = SplitWords(trimmed, &error);
    if (!error.empty()) {
      out.errors.push_back({number, std::string(trimmed), error});
      continue;
    }
    if (words.empty()) continue;  // a comment line
    out.lines.push_back({number, std::string(trimmed), std::move(words)});
  }
  return out;
}

}  // namespace yoink
