#pragma once
// Scenario scripts as text: one command a line, `#` starts a comment (outside
// quotes), words split like a shell: blanks separate words, 'single' and "double"
// quotes keep blanks inside a word, a backslash escapes the next character
// (outside single quotes). This file only splits; what the words mean is up to
// the commands (scenario_commands.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

struct ScriptLine {
  int number = 0;                  // 1-based line in the file
  std::string text;                // the line as written, trimmed, for messages
  std::vector<std::string> words;  // never empty
};

struct ScriptSyntaxError {
  int number = 0;
  std::string text;
  std::string message;  // "X, found Y", reported after "expected "
};

struct ParsedScript {
  std::string file;  // for messages
  std::vector<ScriptLine> lines;  // blank and comment-only lines left out
  std::vector<ScriptSyntaxError> errors;
};

// Splits one line. When it cannot, returns nothing and sets `error` to what was
// expected and found ("a closing \" quote, found the end of the line").
std::vector<std::string> SplitWords(std::string_view line, std::string* error = nullptr);

ParsedScript ParseScript(std::string_view text, std::string file);

}  // namespace yoink
