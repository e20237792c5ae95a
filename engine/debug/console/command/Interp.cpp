/*
 * Evaluates a command's tree by recursion and returns its value. expr checks the depth once and
 * hands over to eval, which sends names to resolve, assignments to assign and calls to call. Field
 * reads and writes go through the virtual get and set, so a subclass changes how they are done
 * without touching the walk. State that outlives a command sits in the two tables, locals and
 * variables, which construct must create before anything is evaluated.
 */
#include "engine/debug/console/command/Interp.h"

#include <unordered_set>
#include <vector>

#include "engine/debug/console/command/CommandError.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace gx::command {

namespace {

constexpr size_t kShownCodePoints = 64;

// A command's part as an error names it: its text form, cut.
std::string shown(const Expr& e) {
  // The whole text is built and then cut to 64 code points rather than bytes, so no character is
  // split. The sizes differ just when something was cut, and then the dots are added.
  const std::string text = e.toString();
  std::string cut = rt::utf8::slice(text, 0, kShownCodePoints);
  return cut.size() < text.size() ? cut + "..." : cut;
}

[[noreturn]] void invalidField(const std::string& field) { throw rt::Error(std::string(rt::kInvalidField) + field); }


// Whether value is target or holds it, through records and lists.
bool reaches(const rt::Value& value, const rt::Object* target) {
  // An explicit stack replaces recursion, so deeply nested data cannot exhaust the call stack. For
  // "x.y = [x]" the new list is taken first, then its item x, which is the target, so the answer
  // is true.
  std::vector<const rt::Object*> pending{value.asObject()};
  std::unordered_set<const rt::Object*> seen;
  while (!pending.empty()) {
    const rt::Object* o = pending.back();
    pending.pop_back();
    // Null entries are skipped here, and seen keeps shared or circular data from being walked
    // again.
    if (!o || !seen.insert(o).second) continue;
    if (o == target) return true;
    if (const auto* record = dynamic_cast<const rt::Record*>(o)) {
      for (const auto& entry : record->entries()) pending.push_back(entry.second.asObject());
    } else if (const auto* list = dynamic_cast<const rt::Array*>(o); list && !list->live()) {
      for (const rt::Value& item : list->items) pending.push_back(item.asObject());
    }
  }
  return false;
}

}  // namespace

void Interp::construct() {
  variables = rt::New<rt::StringMap>();
  locals = rt::New<rt::StringMap>();
}

rt::Value Interp::expr(const rt::Ref<Expr>& e) {
  // No tree at all evaluates to null.
  if (!e) return rt::Value();
  // A tree made by other code than the parser is held to the same depth.
  if (e->depth > Expr::MAX_DEPTH)
    throw rt::Error("Command nested deeper than " + std::to_string(Expr::MAX_DEPTH) + " levels");
  return eval(*e);
}

rt::Value Interp::get(const rt::Value& object, const std::string& field) { return readField(object, field, false); }

rt::Value Interp::set(const rt::Value& object, const std::string& field, const rt::Value& value) {
  return writeField(object, field, value, false);
}

rt::Value Interp::readField(const rt::Value& object, const std::string& field, bool accessors) {
  // Null is dealt with first, so that the error names the field the command asked for.
  if (object.isNull()) raiseInvalidAccess(field);
  if (auto* enumeration = object.as<rt::EnumClass>()) return enumeration->info()->find(field);
  if (object.as<rt::ClassValue>()) return accessors ? rt::getStaticProperty(object, field) : rt::getStatic(object, field);
  return accessors ? rt::getProperty(object, field) : rt::field(object, field);
}

rt::Value Interp::writeField(const rt::Value& object, const std::string& field, const rt::Value& value,
                             bool accessors) {
  if (object.isNull()) raiseInvalidAccess(field);
  // An enumeration's constructors can be read but not replaced.
  if (object.as<rt::EnumClass>()) invalidField(field);
  if (auto* cls = object.as<rt::ClassValue>()) {
    // The runtime ignores a write to a static the class lacks; a command is
    // told, as for an instance.
    const rt::StaticInfo* s = cls->info() ? cls->info()->findStatic(field) : nullptr;
    // A static method counts as not writable, just like a missing static.
    if (!s || s->isMethod) invalidField(field);
    if (accessors) rt::setStaticProperty(object, field, value);
    else rt::setStatic(object, field, value);
    return value;
  }
  // Reference counting never frees a record or list that holds itself
  // ("x = {}; x.y = x"): such a write is refused.
  if ((object.as<rt::Record>() || object.as<rt::Array>()) && reaches(value, object.asObject()))
    throw rt::Error("command: a record or list cannot hold itself (it would never be freed): " + field);
  if (accessors) rt::setProperty(object, field, value);
  else rt::setField(object, field, value);
  // The value given is returned without reading the field again, so in "a.x = b.y = 3" a.x gets 3
  // even if b's setter stored something else.
  return value;
}

rt::Value Interp::eval(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Const: return e.value;
    case ExprKind::Ident: return resolve(e.name);
    case ExprKind::Var:
      // The initial value is evaluated before the name is set, so "var x = x" copies an earlier
      // local or global x. A declaration without a value sets the local to null, even if it had
      // one.
      locals->set(e.name, e.children.empty() ? rt::Value() : eval(*e.children[0]));
      return rt::Value();
    case ExprKind::Field: return get(eval(*e.children[0]), e.name);
    case ExprKind::Call: return call(e);
    case ExprKind::Assign: return assign(*e.children[0], *e.children[1]);
    case ExprKind::Paren: return eval(*e.children[0]);
    case ExprKind::Object: {
      auto record = rt::newRecord();
      // Values are evaluated in written order, and for a repeated key the later set comes last.
      for (size_t i = 0; i < e.children.size(); ++i) record->set(e.keys[i], eval(*e.children[i]));
      return rt::Value(record);
    }
    case ExprKind::Array: {
      auto array = rt::newArray();
      array->items.reserve(e.children.size());
      for (const auto& item : e.children) array->push(eval(*item));
      return rt::Value(array);
    }
    case ExprKind::Block: {
      rt::Value last;
      // An error in one statement ends the block, but what earlier statements changed stays
      // changed.
      for (const auto& statement : e.children) last = eval(*statement);
      return last;
    }
  }
  return rt::Value();
}

rt::Value Interp::resolve(const std::string& name) const {
  // Locals are searched first, so they hide variables of the same name. A name that holds null is
  // still found, as the test is on the pointer and not on the value.
  if (const rt::Value* v = locals->find(name)) return *v;
  if (const rt::Value* v = variables->find(name)) return *v;
  throw rt::Error("Unknown variable: " + name);
}

rt::Value Interp::assign(const Expr& target, const Expr& source) {
  if (target.kind == ExprKind::Field) {
    // The target's object is evaluated before the source, so in "f().x = g()" f runs first. The
    // write goes through the virtual set.
    const rt::Value object = eval(*target.children[0]);
    return set(object, target.name, eval(source));
  }
  // A name that is not a local goes to variables, which creates it if needed: "x = 1" makes a
  // global, but after "var x" it changes the local and leaves a global x alone. The table is
  // chosen after the source has been evaluated.
  rt::Value v = eval(source);
  (locals->exists(target.name) ? locals : variables)->set(target.name, v);
  return v;
}

rt::Value Interp::call(const Expr& e) {
  // A method read from its object comes bound to it.
  const rt::Value f = eval(*e.children[0]);
  // Checked before the arguments are evaluated, so a call of something else has none of their side
  // effects.
  if (!f.isFunction()) throw rt::Error("Not a function: " + shown(*e.children[0]));
  std::vector<rt::Value> args;
  // children[0] is the callee, so a call node needs at least that child or this subtraction would
  // wrap around.
  args.reserve(e.children.size() - 1);
  for (size_t i = 1; i < e.children.size(); ++i) args.push_back(eval(*e.children[i]));
  return rt::call(f, rt::Args(args));
}

GX_DEFINE_CLASS(Interp, "gx.system.debug.console.command.Interp") {
  c.field("variables", &Interp::variables)
      .field("locals", &Interp::locals)
      .method("expr", &Interp::expr)
      .method("get", &Interp::get)
      .method("set", &Interp::set)
      .constructor<>();
}

}  // namespace gx::command
