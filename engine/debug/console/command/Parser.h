#pragma once
// The console's command language, text to tree (Expr.h).
//
//   command    := statement (";" statement)* [";"]
//   statement  := "var" name [":" type] ["=" expression] | expression
//   expression := postfix ["=" expression]       (to a name or a field)
//   postfix    := primary ("." name | "(" [expression ("," expression)*] ")")*
//   primary    := number | string | "true" | "false" | "null" | name
//               | "(" expression ")" | "[" [items] "]" | "{" [key ":" expression ("," ...)*] "}"
//   type       := name ("." name)* ["<" type ("," type)* ">"]
//
// Numbers and strings are JSON's (strings decoded by the JSON reader, numbers
// by the runtime's parsers: an integer within int32 stays one). There are no
// loops, function literals or operators, so the tree is evaluated once,
// node by node. `allowJSON` lets object keys be quoted strings, `allowTypes`
// lets a declaration carry a type (which is read and dropped); both are off
// on a new parser.
//
// Outside text is bounded: at most MAX_LENGTH bytes, and nesting (trees and
// types) at most Expr::MAX_DEPTH levels, checked as the text is read, so a
// deep text is refused before it can exhaust the stack. Every failure raises
// the runtime's error: "<origin>:<column>: <what>", the column counting code
// points from 1, the text not understood quoted.
#include <cstddef>
#include <string>

#include "engine/debug/console/command/Expr.h"

namespace gx::command {

class Parser : public rt::Object {
  GX_CLASS(Parser, rt::Object)
 public:
  static constexpr size_t MAX_LENGTH = size_t(64) << 10;

  bool allowJSON = false;
  bool allowTypes = false;

  void construct() {}
  rt::Ref<Expr> parseString(const std::string& text, const std::string& origin = "command");
};

}  // namespace gx::command
