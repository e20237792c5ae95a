/*
 * Compares dynamic values by their y property and registers the sort helpers by name, where "byY"
 * is this dynamic form.
 */
#include "engine/util/GxSort.h"

#include "runtime/Reflect.h"

namespace gx {

int32_t GxSort::byYValue(int32_t order, const rt::Value& a, const rt::Value& b) {
  if (a.isNull() || b.isNull()) return !a.isNull() ? -1 : (!b.isNull() ? 1 : 0);
  // With DESCENDING (1), y values 5 and 2 give -1, so 5 comes first.
  return byValues(order, rt::valueToFloat(rt::getProperty(a, "y")), rt::valueToFloat(rt::getProperty(b, "y")));
}

GX_DEFINE_CLASS(GxSort, "gx.util.GxSort") {
  c.staticField("ASCENDING", &GxSort::ASCENDING)
      .staticField("DESCENDING", &GxSort::DESCENDING)
      .staticMethod("byValues", &GxSort::byValues)
      .staticMethod("byY", &GxSort::byYValue);
}

}  // namespace gx
