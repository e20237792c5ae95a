#pragma once
// One parsed console command, as a tree. Every node knows its depth (one more
// than its deepest child), which the parser keeps within MAX_DEPTH, so the
// interpreter's and the printer's walks never recurse deeper than that.
//
// The text form is canonical: two commands that mean the same (spacing, a
// final ";", a quoted key that is a plain name) print the same.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace gx::command {

// The characters of a name: ASCII letters and "_", then digits too.
inline bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool isNamePart(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

enum class ExprKind : uint8_t {
  Const,   // value
  Ident,   // name
  Var,     // var name [= children[0]]
  Field,   // children[0].name
  Call,    // children[0](children[1..])
  Assign,  // children[0] = children[1]; the target is an Ident or a Field
  Paren,   // (children[0])
  Object,  // {keys[i]: children[i]}
  Array,   // [children...]
  Block,   // children separated by ";", the value of the last one
};

class Expr : public rt::Object {
  GX_CLASS(Expr, rt::Object)
 public:
  static constexpr int32_t MAX_DEPTH = 256;

  ExprKind kind = ExprKind::Const;
  rt::Value value;
  std::string name;
  std::vector<rt::Ref<Expr>> children;
  std::vector<std::string> keys;
  int32_t depth = 1;

  void construct(ExprKind kind0, std::vector<rt::Ref<Expr>> children0 = {});
  std::string toString() const override;
};

}  // namespace gx::command
