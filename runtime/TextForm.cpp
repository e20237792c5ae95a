/*
 * Bounds nested text building with a per-thread depth and size count that all live guards on the
 * thread share.
 */
#include "runtime/TextForm.h"

namespace rt::textform {
namespace {
thread_local int depth = 0;
thread_local size_t spent = 0;
}  // namespace

Guard::Guard() {
  // Only the outermost guard resets the budget; nested ones draw on what is left.
  if (depth++ == 0) spent = 0;
}
Guard::~Guard() { --depth; }
bool Guard::tooDeep() const { return depth > kMaxDepth; }

bool Guard::append(std::string& out, const std::string& part) {
  if (spent >= kBudget) return false;
  // The extra 1 makes empty parts count too. The check comes first, so the last part accepted may
  // overshoot kBudget.
  spent += part.size() + 1;
  out += part;
  return true;
}

}  // namespace rt::textform
