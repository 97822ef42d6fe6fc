#pragma once
// Where the game's content folder is. A launch names it (--content, or the
// YOINK_CONTENT variable), or it is found beside the program: a content/ folder
// next to the binary (an unpacked archive), the installed data folder relative to
// the binary (../share/yoink for /usr/games/yoink), and last the source tree the
// program was built from (a developer build). A folder counts as content when it
// holds the main scene.
//
// The folder found becomes the process's default: engines, sprite fields and the
// bot use it whenever they are not given one of their own.

#include <string>
#include <vector>

namespace yoink {

struct ContentSearch {
  std::string dir;                  // the folder found; empty when none was
  std::vector<std::string> tried;   // every place looked at, in order, for the message
  std::string error;                // why none was found (names every place tried)
};

// `given`: --content, else the YOINK_CONTENT value (empty: not given). A folder
// that was given is the only one tried: a wrong one is an error, never silently
// replaced by another. `programDir`: the folder holding the running binary
// (empty when unknown).
ContentSearch FindContentDir(const std::string& given, const std::string& programDir);
// The same with the source tree's folder given (for tests of the search).
ContentSearch FindContentDir(const std::string& given, const std::string& programDir, const std::string& sourceTree);

// True when `dir` holds the game's content (its main scene file).
bool IsContentDir(const std::string& dir);

// The content folder used when none is named: the one SetDefaultContentDir set,
// else the source tree's.
std::string DefaultContentDir();
void SetDefaultContentDir(std::string dir);

}  // namespace yoink
