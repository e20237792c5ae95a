/*
 * Gives the two typed vectors their resizing and indexed writes, and registers both with the
 * runtime under their "stagekit" names. Both follow the same rules, differing only in element
 * type.
 */
#include "platform/shader/Vectors.h"

namespace platform {

int32_t FloatVector::set_length(int32_t n) {
  // A negative length counts as zero.
  data.resize(n > 0 ? size_t(n) : 0);
  return get_length();
}

void FloatVector::set(int32_t i, double v) {
  if (i < 0) return;
  // Writing past the end grows the vector and fills the gap with zeros: set(5, v) on a vector of
  // length 2 makes the length 6, with zeros at 2 to 4.
  if (size_t(i) >= data.size()) data.resize(size_t(i) + 1);
  data[size_t(i)] = v;
}

int32_t IntVector::set_length(int32_t n) {
  data.resize(n > 0 ? size_t(n) : 0);
  return get_length();
}

void IntVector::set(int32_t i, int32_t v) {
  // A negative index is ignored, just as get answers 0 for one.
  if (i < 0) return;
  if (size_t(i) >= data.size()) data.resize(size_t(i) + 1);
  data[size_t(i)] = v;
}

GX_DEFINE_CLASS(FloatVector, "stagekit.FloatVector") {
  c.property("length", &FloatVector::get_length, &FloatVector::set_length)
      .method("push", &FloatVector::push)
      .method("get", &FloatVector::get)
      .method("set", &FloatVector::set)
      .constructor<>();
}

GX_DEFINE_CLASS(IntVector, "stagekit.IntVector") {
  c.property("length", &IntVector::get_length, &IntVector::set_length)
      .method("push", &IntVector::push)
      .method("get", &IntVector::get)
      .method("set", &IntVector::set)
      .constructor<>();
}

}  // namespace platform
