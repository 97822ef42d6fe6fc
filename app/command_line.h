#pragma once
// The yoink command line: what the player, a test or a bot asked this launch to do.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace yoink {

struct AppOptions {
  bool windowed = false;
  bool fullscreen = false;
  bool headless = false;
  std::string profileDir;  // empty: the default profile folder (a script: a fresh temporary one)
  std::string contentDir;  // --content; empty: YOINK_CONTENT, else found beside the program
  std::string script;
  std::string url;
  std::string remoteConfigFile;
  nlohmann::json remoteConfig = nlohmann::json::object();
  std::optional<long long> frames;
  std::string screenshot;
  std::string bot;               // as given
  std::vector<int> botLevels;    // parsed; empty with botAll
  bool botAll = false;
  int authorHint = 0;            // a level number to record a hint for (0: play the game)
};

// Parses the command line into `out`. Returns an exit code when the program
// should end at once: 0 after --help or --version (printed), 2 after a wrong
// flag or value (the error printed to stderr); nullopt to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

// "1-20", "3,5,9-12" or "all" as level numbers (of up to six digits), in a text
// of at most 10000 characters. Returns the error, or empty.
std::string ParseLevelList(const std::string& text, std::vector<int>& levels, bool& all);

}  // namespace yoink
