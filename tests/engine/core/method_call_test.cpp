// Methods called by name (scene bindings, invokes, scripts) get their text
// argument converted to the parameter's type, whatever way the method takes it.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

#include <gtest/gtest.h>

#include <string>

namespace yoink {
namespace {

class ArgumentReceiver : public Component {
  YOINK_COMPONENT(ArgumentReceiver)
 public:
  std::string byValue, byReference;
  int number = 0;
  static void Describe(TypeBuilder<ArgumentReceiver>& t) {
    t.Method("TakeCopy", &ArgumentReceiver::TakeCopy).Method("TakeRef", &ArgumentReceiver::TakeRef).Method("TakeInt", &ArgumentReceiver::TakeInt);
  }
  void TakeCopy(std::string s) { byValue = std::move(s); }
  // Reads the argument after the call began: a dangling reference shows here
  // (and under the address sanitizer).
  void TakeRef(const std::string& s) { byReference = s + "!"; }
  void TakeInt(int n) { number = n; }
};

TEST(MethodCall, TextArgumentsReachValueAndReferenceParameters) {
  Engine engine;
  engine.Components().Register<ArgumentReceiver>();
  ArgumentReceiver* r = engine.GetScene().CreateObject("R")->AddComponent<ArgumentReceiver>();
  const TypeInfo& type = r->Type();
  struct Case { const char* method; const char* arg; } cases[] = {
      {"TakeCopy", "a fairly long text that is not stored inline"},
      {"TakeRef", "another long text, long enough to live on the heap"},
      {"TakeInt", "42"},
  };
  for (const Case& c : cases) {
    const MethodInfo* m = type.FindMethod(c.method);
    ASSERT_NE(m, nullptr) << c.method;
    EXPECT_TRUE(m->takesArgument);
    m->call(*r, c.arg);
  }
  EXPECT_EQ(r->byValue, "a fairly long text that is not stored inline");
  EXPECT_EQ(r->byReference, "another long text, long enough to live on the heap!");
  EXPECT_EQ(r->number, 42);
}

}  // namespace
}  // namespace yoink
