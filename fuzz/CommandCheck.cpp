#include "fuzz/CommandCheck.h"

#include <exception>
#include <unordered_set>
#include <vector>

#include "engine/debug/console/Interp.h"
#include "engine/debug/console/command/Parser.h"
#include "runtime/Diagnostics.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Utf8.h"

namespace gxfuzz {

namespace {

using gx::command::Expr;
using gx::command::Parser;

rt::Ref<Parser> parser(bool switches) {
  auto p = rt::New<Parser>();
  p->allowJSON = p->allowTypes = switches;
  return p;
}

// What a command may meet: a record, a function, null, a list, and a parser
// (whose method a command may call, parsing inside a run).
rt::Ref<gx::Interp> interpreter() {
  auto in = rt::New<gx::Interp>();
  auto record = rt::newRecord();
  record->set("a", rt::Value(1));
  in->variables->set("r", rt::Value(record));
  in->variables->set("f", rt::Value(rt::fn([](rt::Args a) { return rt::arg(a, 0); })));
  in->variables->set("n", rt::Value());
  in->variables->set("l", rt::Value(rt::newArray({1, "x"})));
  in->variables->set("p", rt::Value(parser(true)));
  return in;
}

// The parsed tree or null; a failure other than the runtime's error, or one
// with a broken message, is the problem.
rt::Ref<Expr> parse(Parser& p, const std::string& text, std::string& problem) {
  try {
    return p.parseString(text);
  } catch (const rt::Error& e) {
    if (!rt::utf8::isValid(e.what())) problem = "a parse error whose message is not valid UTF-8";
    else if (std::string_view(e.what()).rfind("command:", 0) != 0) problem = std::string("a parse error: ") + e.what();
  }
  return nullptr;
}

std::string checkTree(const Expr& tree) {
  if (tree.depth > Expr::MAX_DEPTH) return "a tree deeper than the limit";
  const std::string form = tree.toString();
  if (form.size() > Parser::MAX_LENGTH) return {};
  std::string problem;
  rt::Ref<Expr> again = parse(*parser(true), form, problem);
  if (!problem.empty()) return problem;
  if (!again) return "the text form does not parse: " + form;
  if (again->toString() != form) return "the text form changes when parsed again: " + form;
  return {};
}

// A command may make a record hold itself ("var x = {}; x.y = x"), which
// reference counting never frees: every record and list it reached is
// emptied once the run is over.
void release(std::vector<rt::Value> pending) {
  std::vector<rt::Ref<rt::Object>> seen;
  std::unordered_set<const rt::Object*> known;
  while (!pending.empty()) {
    rt::Ref<rt::Object> o = pending.back().asRef();
    pending.pop_back();
    if (!o || !known.insert(o.get()).second) continue;
    if (auto* record = dynamic_cast<rt::Record*>(o.get())) {
      for (const auto& entry : record->entries()) pending.push_back(entry.second);
    } else if (auto* list = dynamic_cast<rt::Array*>(o.get()); list && !list->live()) {
      pending.insert(pending.end(), list->items.begin(), list->items.end());
    } else {
      continue;
    }
    seen.push_back(o);
  }
  for (const auto& o : seen) {
    if (auto* record = dynamic_cast<rt::Record*>(o.get())) record->setEntries({});
    else static_cast<rt::Array*>(o.get())->items.clear();
  }
}

std::string checkRun(const rt::Ref<Expr>& tree) {
  rt::Ref<gx::Interp> in = interpreter();
  std::string problem;
  rt::Value result;
  try {
    result = in->expr(tree);
    (void)in->getGlobals();
  } catch (const rt::Error&) {
  } catch (const std::exception& e) {
    problem = std::string("running raised: ") + e.what();
  }
  std::vector<rt::Value> reached{result};
  for (const auto& table : {in->variables, in->locals})
    for (const auto& entry : table->entries()) reached.push_back(entry.second);
  release(std::move(reached));
  return problem;
}

}  // namespace

std::string checkCommand(std::string_view input) {
  rt::setTraceSink([](std::string_view) {});
  const std::string text(input);
  std::string problem;
  try {
    rt::Ref<Expr> strict = parse(*parser(false), text, problem);
    rt::Ref<Expr> tree = problem.empty() ? parse(*parser(true), text, problem) : nullptr;
    if (strict && !tree && problem.empty()) problem = "a text the strict parser takes is refused with the switches on";
    if (tree && problem.empty()) problem = checkTree(*tree);
    if (tree && problem.empty()) problem = checkRun(tree);
  } catch (const std::exception& e) {
    problem = std::string("raised: ") + e.what();
  }
  rt::setTraceSink(nullptr);
  return problem;
}

}  // namespace gxfuzz
