#pragma once
// The console's interpreter: the command language's (command/Interp.h) with
// field reads and writes through the accessors (a property's getter, a
// setter, a class's static accessors), and the names a command can see.
#include <string>

#include "engine/debug/console/command/Interp.h"
#include "runtime/Record.h"

namespace gx {

class Interp : public command::Interp {
  GX_CLASS(Interp, command::Interp)
 public:
  // The most values toArray takes from one iterator before it gives up.
  static constexpr int32_t MAX_ITERATED = 1 << 16;

  void construct() { command::Interp::construct(); }

  rt::Value get(const rt::Value& object, const std::string& field) override;
  rt::Value set(const rt::Value& object, const std::string& field, const rt::Value& value) override;
  // The keys of `locals`, then those of `variables`, each in its table's
  // order; not sorted, not made unique.
  rt::Ref<rt::Array> getGlobals();
  // What the iterator's next() gives while its hasNext() is true, both called
  // by name. An iterator that goes on past MAX_ITERATED values raises the
  // runtime's error.
  rt::Ref<rt::Array> toArray(const rt::Value& iterator);
};

}  // namespace gx
