/*
 * Calls function values and compares bound methods. A binding calls through its raw target
 * pointer; an owning one also holds a counted reference to that same object.
 */
#include "runtime/Function.h"

#include "runtime/ClassInfo.h"

namespace rt {

void BoundMethod::construct(Object* target, const MemberInfo* member, bool owning) {
  target_ = target;
  member_ = member;
  if (owning) keep_ = Ref<Object>(target);
}

Value BoundMethod::call(Args args) {
  if (!target_ || !member_ || !member_->invoke) throw Error(kNullFunctionPointer);
  return member_->invoke(*target_, args);
}

bool BoundMethod::equals(const Function& other) const {
  // A closure or native method fails this cast, so it never equals a binding.
  auto* o = dynamic_cast<const BoundMethod*>(&other);
  return o && o->target_ == target_ && o->member_ == member_;
}

Value call(const Value& f, Args args) {
  auto* fn = f.as<Function>();
  if (!fn) throw Error(kNullFunctionPointer);
  Ref<Function> hold(fn);  // the callee may drop the last other reference
  return fn->call(args);
}

}  // namespace rt
