/*
 * Makes the nodes of a command's tree and prints a tree back as command text. construct works out
 * the depth from children that are already complete, so trees are built from the leaves up.
 * toString recurses over the children and relies on each kind having the children its entry in
 * ExprKind describes.
 */
#include "engine/debug/console/command/Expr.h"

#include <algorithm>

#include "platform/json/JsonWriter.h"

namespace gx::command {

namespace {

// The test for an empty text must come first, as s[0] is read next.
bool isPlainName(const std::string& s) {
  return !s.empty() && isNameStart(s[0]) && std::all_of(s.begin(), s.end(), isNamePart);
}

// Starting at from lets a call skip children[0], its callee, and print the arguments alone.
std::string join(const std::vector<rt::Ref<Expr>>& parts, size_t from, const char* separator) {
  std::string s;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) s += separator;
    s += parts[i]->toString();
  }
  return s;
}

std::string constant(const rt::Value& v) {
  // JSON's own form for texts (escapes); numbers as the runtime prints them.
  return v.isString() ? platform::JsonWriter::write(v) : v.toString();
}

}  // namespace

void Expr::construct(ExprKind kind0, std::vector<rt::Ref<Expr>> children0) {
  kind = kind0;
  children = std::move(children0);
  // A leaf keeps depth 1, so a.b.c has depth 3: Ident 1, then two Field nodes.
  for (const auto& c : children) depth = std::max(depth, c->depth + 1);
}

std::string Expr::toString() const {
  switch (kind) {
    case ExprKind::Const: return constant(value);
    case ExprKind::Ident: return name;
    case ExprKind::Var: return "var " + name + (children.empty() ? "" : " = " + children[0]->toString());
    case ExprKind::Field: return children[0]->toString() + "." + name;
    case ExprKind::Call: return children[0]->toString() + "(" + join(children, 1, ", ") + ")";
    case ExprKind::Assign: return children[0]->toString() + " = " + children[1]->toString();
    case ExprKind::Paren: return "(" + children[0]->toString() + ")";
    case ExprKind::Array: return "[" + join(children, 0, ", ") + "]";
    case ExprKind::Block: return join(children, 0, "; ");
    case ExprKind::Object: {
      std::string s = "{";
      for (size_t i = 0; i < children.size(); ++i) {
        if (i) s += ", ";
        // A key that could not be read back as a name is printed as a quoted text.
        s += (isPlainName(keys[i]) ? keys[i] : constant(rt::Value(keys[i]))) + ": " + children[i]->toString();
      }
      return s + "}";
    }
  }
  return {};
}

GX_DEFINE_CLASS(Expr, "gx.system.debug.console.command.Expr") {}

}  // namespace gx::command
