/*
 * Turns command text into a tree of Expr nodes by recursive descent. parseString checks the length
 * and starts a Reading, which scans the first token at once, so the grammar's rules find the
 * current token in tok_ and call next once they have used it. Rules call one another from
 * statement through expression and postfix to primary, and make their nodes through node, named or
 * constant. The first error throws with the origin and the column, and no partial tree is
 * returned.
 */
#include "engine/debug/console/command/Parser.h"

#include <cmath>
#include <utility>

#include "platform/json/JsonReader.h"
#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

namespace gx::command {

namespace {

constexpr size_t kQuotedCodePoints = 32;

enum class Tok : uint8_t { Name, Number, String, Punct, End };

// The default extent of 0 to 0 matters: the scanner continues from the current token's end, so the
// first scan starts at byte 0.
struct Token {
  Tok type = Tok::End;
  size_t begin = 0, end = 0;  // byte extent in the text
  rt::Value value;            // numbers and strings
  char punct = 0;
};

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool punctuation(char c) {
  for (char p : {'.', '(', ')', '{', '}', '[', ']', ',', ':', ';', '=', '<', '>'})
    if (c == p) return true;
  return false;
}

// One pass over the text with one token of look-ahead; the grammar's rules
// are its members, each checking the nesting before it goes deeper.
class Reading {
 public:
  // The text and the origin are kept by reference, not copied, so both must outlive the reading.
  Reading(const Parser& options, std::string_view text, const std::string& origin)
      : options_(options), text_(text), origin_(origin) {
    next();
  }

  rt::Ref<Expr> command() {
    std::vector<rt::Ref<Expr>> statements{statement()};
    while (isPunct(';')) {
      next();
      // A final ";" is allowed, but an empty statement is not: "a;" is fine, while "a;;b" fails at
      // the second ";".
      if (tok_.type == Tok::End) break;
      statements.push_back(statement());
    }
    // Catches whatever no rule has taken: in "a b" the error names "b".
    if (tok_.type != Tok::End) unexpected();
    // A lone statement is returned without a Block around it, so it prints the same and gains no
    // extra depth.
    if (statements.size() == 1) return statements[0];
    return node(ExprKind::Block, std::move(statements));
  }

 private:
  // Entered once per nested expression or type; the tree's own depth is
  // checked again as nodes are made (a long chain of fields or calls nests
  // without recursion here).
  class Level {
   public:
    explicit Level(Reading& r) : r_(r) {
      // If this throws, the destructor of this Level does not run and the count stays one too
      // high, which no longer matters because the error ends the reading.
      if (++r_.depth_ > Expr::MAX_DEPTH) r_.tooDeep();
    }
    ~Level() { --r_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Reading& r_;
  };

  // A declaration's type is checked for its form and then dropped; the tree keeps the name and the
  // value. Since var is handled here and refused in primary, a declaration cannot stand inside
  // another expression.
  rt::Ref<Expr> statement() {
    if (!isName("var")) return expression();
    next();
    std::string name = expectName();
    if (isPunct(':')) {
      if (!options_.allowTypes) unexpected();
      next();
      type();
    }
    std::vector<rt::Ref<Expr>> value;
    if (isPunct('=')) {
      next();
      value.push_back(expression());
    }
    return named(ExprKind::Var, std::move(name), std::move(value));
  }

  // Reads a dotted name with optional parameters, such as a.B<C, D<E>>. Each ">" is a token of its
  // own, so ">>" closes two levels without special care.
  void type() {
    Level level(*this);
    expectName();
    while (isPunct('.')) {
      next();
      expectName();
    }
    if (!isPunct('<')) return;
    do {
      next();
      type();
    } while (isPunct(','));
    expectPunct('>');
  }

  rt::Ref<Expr> expression() {
    Level level(*this);
    rt::Ref<Expr> target = postfix();
    if (!isPunct('=')) return target;
    // Tested while "=" is still the current token, so the message points at it. A target in
    // brackets, as in "(a) = 1", is a Paren and is refused too.
    if (target->kind != ExprKind::Ident && target->kind != ExprKind::Field) unexpected();
    next();
    // Recursing on the right side makes assignment group to the right: "a = b = 1" assigns to b
    // first and gives the result to a.
    return node(ExprKind::Assign, {target, expression()});
  }

  rt::Ref<Expr> postfix() {
    // Each turn wraps what was read so far, so "a.b(1).c" becomes a Field c over a Call whose
    // callee is the Field b of a. The loop does not recurse for such chains, and their depth is
    // limited in node.
    rt::Ref<Expr> e = primary();
    for (;;) {
      if (isPunct('.')) {
        next();
        std::string field = expectName();
        e = named(ExprKind::Field, std::move(field), {e});
      } else if (isPunct('(')) {
        next();
        std::vector<rt::Ref<Expr>> parts{e};
        list(')', parts);
        e = node(ExprKind::Call, std::move(parts));
      } else {
        return e;
      }
    }
  }

  rt::Ref<Expr> primary() {
    switch (tok_.type) {
      case Tok::Number:
      // The value is passed by copy, because constant moves to the next token, which clears tok_.
      case Tok::String: return constant(tok_.value);
      case Tok::Name: {
        // The text is taken before next moves on. The words true, false and null become constants
        // here, so they cannot be used as variable names, though they can still follow a dot or
        // serve as keys.
        const std::string word = tokenText();
        if (word == "true") return constant(true);
        if (word == "false") return constant(false);
        if (word == "null") return constant(rt::Value());
        if (word == "var") unexpected();
        next();
        return named(ExprKind::Ident, word, {});
      }
      case Tok::Punct: break;
      case Tok::End: unexpected();
    }
    const char open = tok_.punct;
    if (open == '(') {
      next();
      rt::Ref<Expr> inner = expression();
      expectPunct(')');
      return node(ExprKind::Paren, {inner});
    }
    if (open == '[') {
      next();
      std::vector<rt::Ref<Expr>> items;
      list(']', items);
      return node(ExprKind::Array, std::move(items));
    }
    if (open == '{') return object();
    unexpected();
  }

  rt::Ref<Expr> object() {
    next();
    std::vector<rt::Ref<Expr>> values;
    std::vector<std::string> keys;
    if (!isPunct('}')) {
      for (;;) {
        keys.push_back(key());
        expectPunct(':');
        // A comma must be followed by another key, so "{a: 1,}" is refused at the closing mark.
        // Keys and values grow together, which keeps keys[i] paired with children[i].
        values.push_back(expression());
        if (!isPunct(',')) break;
        next();
      }
    }
    expectPunct('}');
    rt::Ref<Expr> e = node(ExprKind::Object, std::move(values));
    e->keys = std::move(keys);
    return e;
  }

  std::string key() {
    if (tok_.type != Tok::String) return expectName();
    // A quoted key needs allowJSON, while a plain name is accepted either way.
    if (!options_.allowJSON) unexpected();
    std::string k = tok_.value.asString();
    next();
    return k;
  }

  // Items up to the closing mark, "," apart; the mark is taken.
  void list(char close, std::vector<rt::Ref<Expr>>& into) {
    if (!isPunct(close)) {
      for (;;) {
        // After a comma another item is required, so "[1,]" and "f(1,)" are errors, while an empty
        // list is fine.
        into.push_back(expression());
        if (!isPunct(',')) break;
        next();
      }
    }
    expectPunct(close);
  }

  rt::Ref<Expr> constant(rt::Value v) {
    next();
    auto e = rt::New<Expr>(ExprKind::Const);
    e->value = std::move(v);
    return e;
  }
  rt::Ref<Expr> node(ExprKind kind, std::vector<rt::Ref<Expr>> children) {
    auto e = rt::New<Expr>(kind, std::move(children));
    // Limits the chains that Level does not count: a name has depth 1 and each ".x" adds one, so
    // 255 fields after it pass and the 256th is refused.
    if (e->depth > Expr::MAX_DEPTH) tooDeep();
    return e;
  }
  rt::Ref<Expr> named(ExprKind kind, std::string name, std::vector<rt::Ref<Expr>> children) {
    rt::Ref<Expr> e = node(kind, std::move(children));
    e->name = std::move(name);
    return e;
  }

  bool isPunct(char c) const { return tok_.type == Tok::Punct && tok_.punct == c; }
  bool isName(std::string_view word) const { return tok_.type == Tok::Name && tokenText() == word; }
  void expectPunct(char c) {
    if (!isPunct(c)) unexpected();
    next();
  }
  std::string expectName() {
    if (tok_.type != Tok::Name) unexpected();
    std::string name = tokenText();
    next();
    return name;
  }
  std::string tokenText() const { return std::string(text_.substr(tok_.begin, tok_.end - tok_.begin)); }

  // The scanner: blanks, then one token.
  void next() {
    // The old token's end is read before tok_ is reset. At the end of the text the token stays End
    // with an empty extent, so repeated calls remain there.
    size_t p = tok_.end;
    while (p < text_.size() && blank(text_[p])) ++p;
    tok_ = Token{};
    tok_.begin = tok_.end = p;
    if (p >= text_.size()) return;
    const char c = text_[p];
    if (isNameStart(c)) {
      while (tok_.end < text_.size() && isNamePart(text_[tok_.end])) ++tok_.end;
      tok_.type = Tok::Name;
    } else if (digit(c) || c == '-') {
      // There is no subtraction, so "-" can only begin a number: "a-1" is read as the name a
      // followed by the number -1, and is refused.
      number();
    } else if (c == '"') {
      string();
    } else if (punctuation(c)) {
      tok_.type = Tok::Punct;
      tok_.punct = c;
      tok_.end = p + 1;
    } else {
      // decode moves after past the whole character, so the message quotes all of its bytes and
      // not just the first.
      size_t after = p;
      rt::utf8::decode(text_, after);
      fail(p, "Invalid character " + quoted(p, after));
    }
  }

  size_t digits(size_t p) const {
    while (p < text_.size() && digit(text_[p])) ++p;
    return p;
  }

  // JSON's form: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. A "." or an
  // "e" without digits after it is not taken (it is the next token's).
  void number() {
    size_t p = tok_.begin;
    if (text_[p] == '-') ++p;
    if (p >= text_.size() || !digit(text_[p])) fail(tok_.begin, "Invalid character \"-\"");
    // A leading zero ends the whole part, so "012" is read as 0 and then 12, and the command fails
    // with "12" as unexpected.
    p = text_[p] == '0' ? p + 1 : digits(p);
    bool integral = true;
    // A digit is required after the dot, so in "1.x" the dot is left over and starts a field
    // access.
    if (p + 1 < text_.size() && text_[p] == '.' && digit(text_[p + 1])) {
      p = digits(p + 1);
      integral = false;
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
      // q looks ahead while p stays put, so "2e" gives the number 2 and leaves "e" to be read as a
      // name.
      size_t q = p + 1;
      if (q < text_.size() && (text_[q] == '+' || text_[q] == '-')) ++q;
      if (q < text_.size() && digit(text_[q])) {
        p = digits(q);
        integral = false;
      }
    }
    tok_.type = Tok::Number;
    tok_.end = p;
    const std::string_view digitsText = text_.substr(tok_.begin, p - tok_.begin);
    const double d = rt::parseFloat(digitsText);
    // As in JSON, a number is finite: the language could not write it again.
    if (!std::isfinite(d)) fail(tok_.begin, "Number out of range " + quoted(tok_.begin, p));
    // Numbers written without a fraction or an exponent become integers if they fit. "1.0" and
    // "1e3" become floating-point values despite being whole, as does an integer out of range.
    if (integral && d >= rt::kIntMin && d <= rt::kIntMax) tok_.value = rt::Value(*rt::parseInt(digitsText));
    else tok_.value = rt::Value(d);
  }

  // The extent is found here (up to the first quote not escaped), the
  // escapes and the UTF-8 are the JSON reader's.
  void string() {
    // A backslash takes the next character with it, so the inner quote in "a\"b" does not end the
    // string. A backslash at the very end moves p beyond the text, hence the test with >= below.
    size_t p = tok_.begin + 1;
    while (p < text_.size() && text_[p] != '"') p += text_[p] == '\\' ? 2 : 1;
    if (p >= text_.size()) fail(tok_.begin, "Unterminated string");
    tok_.end = p + 1;
    // The quotes are passed along, as the reader expects a complete JSON text.
    const platform::JsonReader::Result r = platform::JsonReader::read(text_.substr(tok_.begin, tok_.end - tok_.begin));
    if (!r.ok() || !r.value.isString()) fail(tok_.begin, "Invalid string " + quoted(tok_.begin, tok_.end));
    tok_.type = Tok::String;
    tok_.value = r.value;
  }

  [[noreturn]] void unexpected() {
    if (tok_.type == Tok::End) fail(tok_.begin, "Unexpected end of command");
    fail(tok_.begin, "Unexpected " + quoted(tok_.begin, tok_.end));
  }
  [[noreturn]] void tooDeep() {
    fail(tok_.begin, "Nesting deeper than " + std::to_string(Expr::MAX_DEPTH) + " levels");
  }
  // The text between two byte offsets, cut and made valid for the message.
  std::string quoted(size_t from, size_t to) const {
    const std::string_view part = text_.substr(from, to - from);
    std::string shown = rt::utf8::slice(part, 0, kQuotedCodePoints);
    if (shown.size() < part.size()) shown += "...";
    return "\"" + rt::utf8::sanitize(shown) + "\"";
  }
  [[noreturn]] void fail(size_t at, const std::string& what) const {
    // Columns start at 1 and count code points, not bytes: in "é ?" the "?" is at byte offset 3
    // but is reported at column 3, as two characters come before it.
    const size_t column = rt::utf8::length(text_.substr(0, at)) + 1;
    throw rt::Error(origin_ + ":" + std::to_string(column) + ": " + what);
  }

  const Parser& options_;
  std::string_view text_;
  const std::string& origin_;
  Token tok_;
  int32_t depth_ = 0;
};

}  // namespace

rt::Ref<Expr> Parser::parseString(const std::string& text, const std::string& origin) {
  // Refused before scanning starts, and counted in bytes, so texts beyond ASCII reach the limit
  // with fewer characters.
  if (text.size() > MAX_LENGTH)
    throw rt::Error(origin + ": Command longer than " + std::to_string(MAX_LENGTH) + " bytes");
  return Reading(*this, text, origin).command();
}

GX_DEFINE_CLASS(Parser, "gx.system.debug.console.command.Parser") {
  c.field("allowJSON", &Parser::allowJSON)
      .field("allowTypes", &Parser::allowTypes)
      .method("parseString", &Parser::parseString, {rt::Value(), rt::Value("command")})
      .constructor<>();
}

}  // namespace gx::command
