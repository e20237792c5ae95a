/*
 * Replaces the plain field access of the base evaluator with access through getters and setters,
 * by passing true to the shared readField and writeField. It also lists the visible names by
 * walking two key iterators by name.
 */
#include "engine/debug/console/Interp.h"

#include "engine/debug/console/command/KeyIterator.h"
#include "runtime/Reflect.h"

namespace gx {

rt::Value Interp::get(const rt::Value& object, const std::string& field) { return readField(object, field, true); }

rt::Value Interp::set(const rt::Value& object, const std::string& field, const rt::Value& value) {
  return writeField(object, field, value, true);
}

rt::Ref<rt::Array> Interp::getGlobals() {
  // A local that hides a variable of the same name therefore puts that name in the list twice.
  rt::Ref<rt::Array> names = toArray(rt::Value(rt::New<command::KeyIterator>(locals)));
  const rt::Ref<rt::Array> globals = toArray(rt::Value(rt::New<command::KeyIterator>(variables)));
  names->items.insert(names->items.end(), globals->items.begin(), globals->items.end());
  return names;
}

rt::Ref<rt::Array> Interp::toArray(const rt::Value& iterator) {
  auto values = rt::newArray();
  while (rt::callMethod(iterator, "hasNext", {}).asBool()) {
    // Tested before the value is taken, so exactly 65536 values still pass and the error comes
    // when hasNext promises one more.
    if (values->length() >= MAX_ITERATED)
      throw rt::Error("An iterator gave more than " + std::to_string(MAX_ITERATED) + " values");
    values->push(rt::callMethod(iterator, "next", {}));
  }
  return values;
}

GX_DEFINE_CLASS(Interp, "gx.system.debug.console.Interp") {
  c.method("get", &Interp::get)
      .method("set", &Interp::set)
      .method("getGlobals", &Interp::getGlobals)
      .method("toArray", &Interp::toArray)
      .constructor<>();
}

}  // namespace gx
