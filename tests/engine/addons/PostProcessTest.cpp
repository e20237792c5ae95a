// The post-process placeholder: made and called in any way, it does nothing.
#include <gtest/gtest.h>

#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/PostProcess.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

namespace {

using gx::PostProcess;
using rt::Value;

// The calls go first through the C++ interface, then by name with looser arguments. Nothing is
// drawn, so the main proof is that no call throws.
TEST(PostProcess, EveryOperationInAnyOrderDoesNothing) {
  gx::bootCore();
  auto byType = rt::New<PostProcess>();
  auto other = rt::New<PostProcess>(std::string("void main() {}"));
  other->setUniform("time", 2);
  other->render(rt::New<platform::Rectangle>(0, 0, 4, 4));
  other->enable(byType);
  other->update(0.5);
  other->capture();
  other->rebuild();
  other->set_to(nullptr);
  other->enable();

  const Value cls = rt::resolveClass("gx.effects.PostProcess");
  ASSERT_FALSE(cls.isNull());
  // Null, a string and a number take turns as the shader argument, and creation by name has to
  // yield a post-process for each.
  for (const Value& shader : {Value(), Value("x"), Value(3)}) {
    const Value args[] = {shader};
    Value made = rt::createInstance(cls, args);
    ASSERT_TRUE(made.as<PostProcess>());
    // Several arguments differ in type from the typed calls above: a string for the elapsed time,
    // a number for the rectangle.
    EXPECT_NO_THROW({
      rt::callMethod(made, "rebuild", rt::Args());
      rt::callMethod(made, "setUniform", std::vector<Value>{Value("a"), Value("b")});
      rt::callMethod(made, "update", std::vector<Value>{Value("late")});
      rt::callMethod(made, "render", std::vector<Value>{Value(3)});
      rt::callMethod(made, "enable", std::vector<Value>{Value(byType)});
      rt::callMethod(made, "capture", rt::Args());
      rt::setProperty(made, "to", Value(other));
      rt::setProperty(made, "to", Value("not one"));
    });
    // A real post-process and then a string were assigned, and the property still reads null.
    EXPECT_TRUE(rt::getProperty(made, "to").isNull());
  }
  EXPECT_EQ(gx::GxG::addPostProcess(other), other);
  gx::GxG::removePostProcess(other);
  // By name the facade returns the post-process, and null for another object.
  const Value facade = rt::classValueOf<gx::GxG>();
  const Value pp[] = {Value(other)};
  EXPECT_EQ(rt::call(rt::getStatic(facade, "addPostProcess"), pp), Value(other));
  const Value record[] = {Value(rt::newRecord())};
  // A plain record is no post-process, so the add answers null instead of handing its argument
  // back, and the remove below accepts it without throwing.
  EXPECT_TRUE(rt::call(rt::getStatic(facade, "addPostProcess"), record).isNull());
  EXPECT_NO_THROW(rt::call(rt::getStatic(facade, "removePostProcess"), record));
}

}  // namespace
