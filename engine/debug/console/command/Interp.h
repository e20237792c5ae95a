#pragma once
// The evaluator of parsed commands (Parser.h). A name is a declared local
// first (`locals`, made by "var" and kept from one command to the next),
// then a global (`variables`, what the owner puts there); nothing else is
// known by name: no class, enumeration or function of the program is looked
// up from a text, and the language has no way to reach a file, a process or
// the network except through a method of a value it was given.
//
// From a value a command reaches its fields (get and set, virtual) and calls
// what they hold. A class value reached that way gives its statics, an
// enumeration its constructors. Here reads and writes are plain (stored
// fields only); subclasses may go through the accessors.
//
// Every node is evaluated once, in order, and the tree is no deeper than
// Expr::MAX_DEPTH, so a command ends after as many steps as it has nodes,
// besides what the methods it calls do.
#include <string>

#include "engine/debug/console/command/Expr.h"
#include "runtime/Maps.h"

namespace gx::command {

class Interp : public rt::Object {
  GX_CLASS(Interp, rt::Object)
 public:
  rt::Ref<rt::StringMap> variables;
  rt::Ref<rt::StringMap> locals;

  void construct();

  // The value of the command (the last statement's); the errors of the
  // command reach the caller unchanged.
  rt::Value expr(const rt::Ref<Expr>& e);

  // Null raises EInvalidAccess(field).
  virtual rt::Value get(const rt::Value& object, const std::string& field);
  // Returns the value written. Null raises EInvalidAccess(field).
  virtual rt::Value set(const rt::Value& object, const std::string& field, const rt::Value& value);

 protected:
  // The field access of get and set, plain or through the accessors.
  static rt::Value readField(const rt::Value& object, const std::string& field, bool accessors);
  static rt::Value writeField(const rt::Value& object, const std::string& field, const rt::Value& value,
                              bool accessors);

 private:
  rt::Value eval(const Expr& e);
  rt::Value resolve(const std::string& name) const;
  rt::Value assign(const Expr& target, const Expr& source);
  rt::Value call(const Expr& e);
};

}  // namespace gx::command
