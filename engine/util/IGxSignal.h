#pragma once
// What every signal offers. Listeners are the runtime's function values; two
// of them are the same listener when the runtime's value equality says so
// (two bindings of one method to one object are one listener).
#include "engine/util/IGxDestroyable.h"
#include "runtime/Function.h"

namespace gx {

using GxListener = rt::Ref<rt::Function>;

class IGxSignal : public IGxDestroyable {
  GX_INTERFACE(IGxSignal, IGxDestroyable)
 public:
  // The `dispatch` field: calls every listener with the arguments, which are
  // cut or padded with nulls to the signal's argument count.
  virtual void dispatchArgs(rt::Args args) = 0;
  // The `dispatch` field as a function value, made on each read (two reads
  // are equal); it keeps the signal alive, the signal does not keep it.
  virtual rt::Ref<rt::Function> get_dispatch() = 0;
  virtual void add(const GxListener& listener) = 0;
  virtual void addOnce(const GxListener& listener) = 0;
  virtual void remove(const GxListener& listener) = 0;
  virtual void removeAll() = 0;
  virtual bool has(const GxListener& listener) = 0;
};

}  // namespace gx
