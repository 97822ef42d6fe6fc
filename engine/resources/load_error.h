#pragma once
// A content file that could not be loaded: missing, unreadable JSON, or a value
// that does not fit. The message reads "file: object.Component.field: what is
// wrong" so a designer can go straight to the mistake.

#include <stdexcept>
#include <string>

namespace yoink {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string where, std::string what)
      : std::runtime_error(Format(file, where, what)), file_(std::move(file)), where_(std::move(where)), what_(std::move(what)) {}

  const std::string& File() const { return file_; }
  const std::string& Where() const { return where_; }
  const std::string& Problem() const { return what_; }

 private:
  static std::string Format(const std::string& f, const std::string& w, const std::string& x) {
    return w.empty() ? f + ": " + x : f + ": " + w + ": " + x;
  }
  std::string file_, where_, what_;
};

}  // namespace yoink
