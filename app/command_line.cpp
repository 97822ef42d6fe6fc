/*
 * Turns the launch arguments into a checked AppOptions, or into an exit code that ends the launch.
 * CLI11 writes the values into the caller's struct and enforces each option's own check and the
 * pairs that need or exclude one another; only then are the bot's level list and the remote
 * settings file turned into data. ParseLevelList runs twice for --bot: first as the option's
 * check, with throwaway results, then to fill the fields.
 */
#include "app/command_line.h"

#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "game/flow/level_numbering.h"
#include "game/publisher_sdk/remote_config_service.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

namespace yoink {

namespace {

// The limit of six digits keeps the std::stoi calls below from overflowing, as the largest value
// is 999999. Refusing the empty string catches gaps such as "3,,5" and open ranges such as "5-".
// The lambda takes unsigned char because std::isdigit is undefined for most negative values.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 6 && std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// After an error, levels may still hold the numbers of the parts read before it, so use the list
// only when the returned text is empty. "all" sets the flag and leaves the list empty.
std::string ParseLevelList(const std::string& text, std::vector<int>& levels, bool& all) {
  levels.clear();
  all = false;
  if (text == "all") {
    all = true;
    return {};
  }
  if (text.size() > 10'000) return fmt::format("a level list of {} characters is too long (at most 10000)", text.size());
  std::stringstream in(text);
  std::string part;
  bool any = false;
  while (std::getline(in, part, ',')) {
    any = true;
    size_t dash = part.find('-');
    // Only the first dash splits: "9-12" gives 9 and 12, a lone "5" gives 5 and 5, and "1-2-3" is
    // refused because "2-3" is not all digits.
    std::string a = part.substr(0, dash), b = dash == std::string::npos ? a : part.substr(dash + 1);
    if (!AllDigits(a) || !AllDigits(b)) return "'" + part + "' is not a level number or a range like 1-20";
    int from = std::stoi(a), to = std::stoi(b);
    if (from < 1 || to < from) return "'" + part + "' is not a range of levels from 1 up";
    for (int i = from; i <= to; ++i) levels.push_back(i);
    // Overlapping ranges are folded as they come, so a long list of them stays
    // within the million numbers six digits can write.
    if (levels.size() > 1'000'000) {
      // One range adds at most 999,999 numbers, so the vector stays below two million entries even
      // between folds.
      std::ranges::sort(levels);
      levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    }
  }
  // getline yields no empty last part after a trailing comma, so "1,2," gets through the loop and
  // is caught here. Empty text never enters the loop, and testing any first keeps back() off an
  // empty string.
  if (!any || text.back() == ',') return "expected levels like 1-20, 3,5,9 or all, found '" + text + "'";
  std::ranges::sort(levels);
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return {};
}

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
  CLI::App app{"Yoink: stretch the arm, grab the prize.", "yoink"};
  app.set_version_flag("--version", std::string("yoink ") + YOINK_VERSION);
  auto* windowed = app.add_flag("--windowed", out.windowed, "Play in a window (the default)");
  auto* fullscreen = app.add_flag("--fullscreen", out.fullscreen, "Play full screen");
  auto* headless = app.add_flag("--headless", out.headless, "Run with no window and no sound, at fixed frame steps");
  app.add_option("--profile", out.profileDir, "Folder of the saved progress (prefs.db) and the log (yoink.log)")
      ->check([](const std::string& dir) -> std::string {
        // An empty name would quietly mean the default profile: a typo playing on someone's progress.
        return dir.empty() ? "expected a folder name, found an empty one" : "";
      });
  app.add_option("--content", out.contentDir,
                 "Folder of the game's content (default: $YOINK_CONTENT, else content/ beside the program, "
                 "else the installed data, ../share/yoink from the program)");
  auto* script = app.add_option("--script", out.script, "Headless: play a scenario script; exit 0 when every line held")
                     ->check(CLI::ExistingFile);
  app.add_option("--url", out.url, "Launch link handed to the game");
  app.add_option("--remote-config", out.remoteConfigFile, "JSON file of remote settings for this launch")
      ->check(CLI::ExistingFile);
  // Zero is a real request to run no frames; leaving the flag out keeps the optional empty, which
  // the front ends take as no limit.
  auto* frames = app.add_option("--frames", out.frames, "Run this many frames, then exit")
                     ->check(CLI::Range(0LL, 100'000'000LL));
  auto* shot = app.add_option("--screenshot", out.screenshot, "Save the last frame as a PNG, after the frames")
                   ->check([](const std::string& f) -> std::string {
                     std::string lower = f;
                     std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                     // A bare ".png" fails the length test, while "Shot.PNG" passes because the
                     // comparison uses the lowercased copy.
                     return lower.size() > 4 && lower.ends_with(".png") ? "" : "expected a file name ending in .png, found '" + f + "'";
                   });
  auto* bot = app.add_option("--bot", out.bot, "Headless: play levels by their hint paths (1-20, 3,5,9 or all)")
                  ->check([](const std::string& s) {
                    std::vector<int> l;
                    bool all = false;
                    return ParseLevelList(s, l, all);
                  });
  auto* author = app.add_option("--author-hint", out.authorHint,
                                "Window: play level N alone; the route the hand walks back is written into content/Level/lvN.json as its hint")
                     ->check(CLI::Range(1, kLastResource));
  author->excludes(headless)->excludes(script)->excludes(bot);
  windowed->excludes(fullscreen)->excludes(headless);
  fullscreen->excludes(headless);
  script->needs(headless)->excludes(frames)->excludes(shot)->excludes(bot);
  bot->needs(headless)->excludes(frames)->excludes(shot);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The returned 0 still ends the launch: main tests whether the optional holds a value, not
    // what the value is.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::cerr << "yoink: " << e.what() << "\nRun yoink --help for the options.\n";
    return 2;
  }

  if (!out.bot.empty()) ParseLevelList(out.bot, out.botLevels, out.botAll);
  if (!out.remoteConfigFile.empty()) {
    std::string text, error;
    if (!RemoteConfigService::ReadSourceFile(out.remoteConfigFile, text, error)) {
      std::cerr << "yoink: --remote-config: " << error << "\n";
      return 2;
    }
    try {
      out.remoteConfig = Resources::ParseJson(text, out.remoteConfigFile);
    } catch (const LoadError& e) {
      std::cerr << "yoink: --remote-config: " << e.what() << "\n";
      return 2;
    }
    // A file holding [1, 2] is valid JSON and gets past the parser, but it has no named settings,
    // so it is refused here.
    if (!out.remoteConfig.is_object()) {
      std::cerr << "yoink: --remote-config: " << out.remoteConfigFile << ": expected an object of settings, found "
                << out.remoteConfig.type_name() << "\n";
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace yoink
