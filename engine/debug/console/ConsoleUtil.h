#pragma once
// The console's bridge to its command language: one parser and one
// interpreter (made by init), aliases published to commands, command text
// parsed and run, and the field names a completion list would offer after a
// value's name and a dot. No console window is built, so nothing in the
// program calls it.
//
// What a command can reach is what was registered here (registerObject,
// registerFunction) and its own locals; the errors of parsing and running
// reach the caller unchanged. Before init, every operation that needs the
// parser or the interpreter raises the runtime's error.
#include <string>
#include <vector>

#include "engine/debug/console/Interp.h"
#include "engine/debug/console/command/Parser.h"

namespace gx {

class ConsoleUtil : public rt::Object {
  GX_CLASS(ConsoleUtil, rt::Object)
 public:
  static rt::Ref<command::Parser> parser;
  static rt::Ref<Interp> interp;

  // A new parser (JSON keys and type annotations allowed) and interpreter:
  // every alias and declared variable is forgotten.
  static void init();
  // One final ";" is dropped before the text is parsed.
  static rt::Ref<command::Expr> parseCommand(std::string command);
  // Locals declared by one command stay for the next.
  static rt::Value runCommand(const std::string& command);
  static rt::Value runExpr(const rt::Ref<command::Expr>& expr);
  // Null, a text and every object but a function or an enumeration value is
  // published (replacing the alias's earlier value); anything else is
  // ignored.
  static void registerObject(const std::string& alias, const rt::Value& object);
  // Functions only; anything else (null too) is ignored.
  static void registerFunction(const std::string& alias, const rt::Value& function);
  // A class value: its statics; an enumeration: its constructors; another
  // object: its class's members, methods included (a record or a text: none).
  // An accessor pair shows once, under the property's name. Sorted.
  static std::vector<std::string> getFields(const rt::Value& value);
  // A new list: the names without a leading "_", then those with one, each
  // part sorted ignoring case.
  static std::vector<std::string> sortFields(const std::vector<std::string>& fields);
  // To the debugger log in the console style (which drops it).
  static void log(const rt::Value& data);

  // Test-only: no parser, no interpreter.
  static void resetForTests();

 private:
  static Interp& requireInterp();
};

}  // namespace gx
