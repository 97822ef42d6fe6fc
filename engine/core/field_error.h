#pragma once
// A bad value in a scene or level file. Carries the message; the loader adds the
// file and the object path before reporting it.

#include <stdexcept>
#include <string>

namespace yoink {

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace yoink
