/*
 * Rebuilds values from a text in which a tag character opens each value. unserialize takes the
 * tag, readTagged picks its reader, and readers of compound values call unserialize again for
 * their parts. pos counts characters and at_ counts bytes of the same place in buf, so they must
 * move together. Objects go into cache and texts into scache in reading order, because later
 * references name them by index. Depth, text and array elements are totalled, with references
 * charged at full size. Errors are exceptions, and the destructor empties cached objects that were
 * not handed out.
 */
#include "engine/util/Unserializer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <unordered_set>

#include "runtime/Bytes.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/List.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace gx {
namespace {

constexpr char32_t kEnd = 0xFFFFFFFF;

class RegistryResolver final : public UnserializerResolver {
 public:
  rt::Value resolveClass(std::string_view name) override { return rt::resolveClass(name); }
  const rt::EnumInfo* resolveEnum(std::string_view name) override { return rt::resolveEnum(name); }
};

// Used when setResolver gets null, so the readers can call resolver without testing it.
class NullResolver final : public UnserializerResolver {
 public:
  rt::Value resolveClass(std::string_view) override { return rt::Value(); }
  const rt::EnumInfo* resolveEnum(std::string_view) override { return nullptr; }
};

NullResolver& nullResolver() {
  static NullResolver r;
  return r;
}

// Character code -> 6-bit value; characters outside the alphabet give 0.
const std::array<uint8_t, 128>& codes() {
  static const std::array<uint8_t, 128> table = [] {
    std::array<uint8_t, 128> t{};
    for (size_t i = 0; i < Unserializer::BASE64.size(); ++i) t[size_t(Unserializer::BASE64[i])] = uint8_t(i);
    return t;
  }();
  return table;
}

int hexValue(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return 0;  // not a hexadecimal digit: counts as 0
}

// In ASCII the range from '+' to '9' spans + , - . / and the digits, so readFloat takes in a comma
// or slash too and leaves the whole run to parseFloat.
bool isNumberChar(unsigned char c) { return (c >= '+' && c <= '9') || c == 'e' || c == 'E'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void fail(const char* text) { throw rt::Error(text); }

}  // namespace

// A compound value being read: refused past the nesting cap, so hostile
// input cannot exhaust the stack, and measured, so a reference to it counts
// what the writer would write for it.
class Unserializer::Compound {
 public:
  explicit Compound(Unserializer& u)
      : u_(u), text_(u.textBytes_), elements_(u.arrayElements_), outerReach_(u.reach_) {
    if (++u_.depth_ > serial::kMaxDepth) {
      // A destructor does not run for an object whose constructor throws, so the level is given
      // back here.
      --u_.depth_;
      fail("Nesting too deep");
    }
    u_.reach_ = u_.depth_;
  }
  ~Compound() {
    --u_.depth_;
    // Hands the deepest level seen on to the enclosing value. This runs during an exception too,
    // which keeps depth_ balanced.
    u_.reach_ = std::max(outerReach_, u_.reach_);
  }
  Compound(const Compound&) = delete;
  Compound& operator=(const Compound&) = delete;

  // Measures what was read since construction, and must be called while this Compound still holds
  // its level. An array at level 1 containing one at level 2 ends with reach_ 2, so its height is
  // 2 - 1 + 1 = 2.
  Extent extent() const {
    return Extent{u_.reach_ - u_.depth_ + 1, u_.textBytes_ - text_, u_.arrayElements_ - elements_, true};
  }

 private:
  Unserializer& u_;
  size_t text_;
  size_t elements_;
  int32_t outerReach_;
};

UnserializerResolver& Unserializer::DEFAULT_RESOLVER() {
  static RegistryResolver r;
  return r;
}

Unserializer::Unserializer(std::string text) : buf(std::move(text)), resolver(&DEFAULT_RESOLVER()) {
  // Counts characters, as the lengths written in the text do. The cap keeps length within int32_t.
  size_t n = rt::utf8::length(buf);
  length = n > size_t(INT32_MAX) ? INT32_MAX : int32_t(n);
}

namespace {

// Calls f on the values directly held by v, for the destructor's walk. Keys are passed on only for
// ObjectMap, since the other maps' keys are texts or integers and lead to no object.
template <class F>
void forEachChild(const rt::Value& v, F&& f) {
  rt::Object* o = v.asObject();
  if (!o) return;
  using K = rt::ObjectKind;
  switch (o->kind()) {
    case K::Array:
      for (const auto& i : static_cast<rt::Array*>(o)->items) f(i);
      break;
    case K::Record:
      for (const auto& e : static_cast<rt::Record*>(o)->entries()) f(e.second);
      break;
    case K::List:
      for (const auto& i : static_cast<rt::List*>(o)->items) f(i);
      break;
    case K::StringMap:
      for (const auto& e : static_cast<rt::StringMap*>(o)->entries()) f(e.second);
      break;
    case K::IntMap:
      for (const auto& e : static_cast<rt::IntMap*>(o)->entries()) f(e.second);
      break;
    case K::ObjectMap:
      for (const auto& e : static_cast<rt::ObjectMap*>(o)->entries()) f(rt::Value(e.first)), f(e.second);
      break;
    case K::EnumValue:
      for (const auto& p : static_cast<rt::EnumValue*>(o)->params()) f(p);
      break;
    case K::Instance:
      for (const auto& name : rt::fields(v)) f(rt::field(v, name));
      break;
    default: break;
  }
}

void empty(const rt::Value& v) {
  rt::Object* o = v.asObject();
  using K = rt::ObjectKind;
  switch (o->kind()) {
    case K::Array: static_cast<rt::Array*>(o)->items.clear(); break;
    case K::Record: {
      auto* r = static_cast<rt::Record*>(o);
      for (const auto& k : r->keys()) r->remove(k);
      break;
    }
    case K::List: static_cast<rt::List*>(o)->items.clear(); break;
    case K::StringMap: static_cast<rt::StringMap*>(o)->clear(); break;
    case K::IntMap: static_cast<rt::IntMap*>(o)->clear(); break;
    case K::ObjectMap: static_cast<rt::ObjectMap*>(o)->clear(); break;
    case K::Instance:
      for (const auto& name : rt::fields(v)) {
        // A field may refuse null with an rt::Error; it is passed over so the remaining fields are
        // still reset and the error does not leave the destructor.
        try {
          rt::setField(v, name, rt::Value());
        } catch (const rt::Error&) {
        }
      }
      break;
    default: break;
  }
}

}  // namespace

// Marks the objects that the handed-out values lead to, then empties cached objects left unmarked,
// such as the parts of a read that failed. The walk uses a list rather than recursion, and reached
// keeps it from expanding a shared object twice. It follows the values as they are now, not as
// they were when returned.
Unserializer::~Unserializer() {
  std::unordered_set<const rt::Object*> reached;
  std::vector<rt::Value> todo = std::move(handedOut_);
  while (!todo.empty()) {
    rt::Value v = std::move(todo.back());
    todo.pop_back();
    rt::Object* o = v.asObject();
    if (!o || !reached.insert(o).second) continue;
    forEachChild(v, [&](const rt::Value& c) {
      if (c.isObject() && !reached.count(c.asObject())) todo.push_back(c);
    });
  }
  for (const auto& v : cache)
    if (!reached.count(v.asObject())) empty(v);
}

// The resolver is not owned: it has to outlive its use by this reader.
void Unserializer::setResolver(UnserializerResolver* r) { resolver = r ? r : &nullResolver(); }

rt::Value Unserializer::run(std::string text) {
  Unserializer u(std::move(text));
  return u.unserialize();
}

char32_t Unserializer::peek() const {
  if (atEnd()) return kEnd;
  size_t p = at_;
  return rt::utf8::decode(buf, p);
}

char32_t Unserializer::next() {
  if (atEnd()) return kEnd;
  ++pos;
  return rt::utf8::decode(buf, at_);
}

// Moves over n characters, or fewer at the end of the text, and returns the byte index where it
// began, from which readString cuts its piece. An ASCII byte is a whole character and needs no
// decoding.
size_t Unserializer::skip(size_t n) {
  size_t start = at_;
  for (size_t i = 0; i < n && !atEnd(); ++i) {
    if (static_cast<unsigned char>(buf[at_]) < 0x80) ++at_;
    else rt::utf8::decode(buf, at_);
    ++pos;
  }
  return start;
}

// Reads an optional '-' and digits, stopping at the first other character; without digits it gives
// 0. The sum wraps at 32 bits, so 4294967297 reads as 1 and 2147483648 as a negative number, which
// is why lengths and indexes are tested for n < 0.
int32_t Unserializer::readDigits() {
  bool neg = false;
  if (!atEnd() && buf[at_] == '-') {
    neg = true;
    ++at_, ++pos;
  }
  uint32_t acc = 0;  // wraps on overflow, like the 32-bit reader it stands for
  while (!atEnd() && isDigit(buf[at_])) {
    acc = acc * 10u + uint32_t(buf[at_] - '0');
    ++at_, ++pos;
  }
  return neg ? rt::wrapNeg(int32_t(acc)) : int32_t(acc);
}

double Unserializer::readFloat() {
  size_t start = at_;
  while (!atEnd() && isNumberChar(static_cast<unsigned char>(buf[at_]))) ++at_, ++pos;
  return rt::parseFloat(std::string_view(buf).substr(start, at_ - start));
}

void Unserializer::countText(size_t bytes) {
  textBytes_ += bytes;
  if (textBytes_ > serial::kMaxTextBytes) fail("Input too large");
}

void Unserializer::countElements(size_t count) {
  arrayElements_ += count;
  if (arrayElements_ > serial::kMaxArrayLength) fail("Invalid array length");
}

// Gives a container or instance its index before its parts are read: in an array holding a record,
// the array gets 0 and the record 1. cache and extents_ must grow together, as readReference uses
// one index for both. Until complete is called, references to the value are refused.
size_t Unserializer::enter(rt::Value v) {
  cache.push_back(std::move(v));
  extents_.emplace_back();
  return cache.size() - 1;
}

void Unserializer::enterComplete(rt::Value v, Extent extent) {
  extent.complete = true;
  cache.push_back(std::move(v));
  extents_.push_back(extent);
}

void Unserializer::complete(size_t slot, const Compound& c) { extents_[slot] = c.extent(); }

// n counts encoded characters, and the caller has checked that so many remain. Text that needs no
// decoding is returned unchanged.
std::string Unserializer::readString(int32_t n) {
  size_t start = skip(size_t(n));
  std::string_view raw = std::string_view(buf).substr(start, at_ - start);
  bool plain = true;
  for (unsigned char c : raw) {
    if (c == '%' || c == '+' || c >= 0x80) {
      plain = false;
      break;
    }
  }
  if (plain) {
    countText(raw.size());
    return std::string(raw);
  }
  std::string out;
  out.reserve(raw.size());
  bool high = false;
  size_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    char32_t c = rt::utf8::decode(raw, p);
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < n) {
      // Two characters must follow within n: "%41" gives 4 * 16 + 1 = 65, the letter A, while a
      // '%' too near the end is kept as it stands.
      int hi = hexValue(rt::utf8::decode(raw, p));
      int lo = hexValue(rt::utf8::decode(raw, p));
      i += 2;
      unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
      high = high || b >= 0x80;
      out += char(b);
    } else if (c > 127) {
      out += '?';
    } else {
      out += char(c);
    }
  }
  // Decoded bytes are read as UTF-8; what is not valid becomes U+FFFD, so
  // every text of the runtime stays valid.
  if (high) out = rt::utf8::sanitize(out);
  countText(out.size());
  return out;
}

// The result refers to v or to scratch, so use or copy it before either goes away or scratch is
// used again.
const std::string& Unserializer::nameOf(const rt::Value& v, std::string& scratch) {
  if (v.isString()) return v.asString();
  scratch = v.toString();  // bounded (see runtime/TextForm.h) and counted
  countText(scratch.size());
  return scratch;
}

// Serves the caller and the readers alike. A call at depth 0 also records its result, or the value
// carried by an error, so the destructor spares it. tagPos and tagAt are taken before next moves
// on, for the error message.
rt::Value Unserializer::unserialize() {
  const int32_t tagPos = pos;
  const size_t tagAt = at_;
  if (depth_ > 0) return readTagged(next(), tagPos, tagAt);
  try {
    rt::Value v = readTagged(next(), tagPos, tagAt);
    handedOut_.push_back(v);
    return v;
  } catch (const rt::Error& e) {
    handedOut_.push_back(e.value());  // a value raised with "x"
    throw;
  }
}

void Unserializer::invalidChar(char32_t tag, int32_t tagPos, size_t tagAt) {
  pos = tagPos;
  at_ = tagAt;
  std::string text = "Invalid char ";
  if (tag != kEnd) rt::utf8::append(text, tag);
  text += " at position " + std::to_string(tagPos);
  throw rt::Error(text);
}

// The tag has been consumed already. The closing marks 'h' and 'g' are no values, so meeting one
// here ends in invalidChar, as does the end of the text; that is what stops the loops over an
// array, list or map left open.
rt::Value Unserializer::readTagged(char32_t tag, int32_t tagPos, size_t tagAt) {
  switch (tag) {
    case 'n': return rt::Value();
    case 't': return rt::Value(true);
    case 'f': return rt::Value(false);
    case 'z': return rt::Value(0);
    case 'k': return rt::Value(std::nan(""));
    case 'p': return rt::Value(HUGE_VAL);
    case 'm': return rt::Value(-HUGE_VAL);
    case 'i': return readInt();
    case 'd': return readFloatValue();
    case 'y': return readText();
    case 'R': return readTextReference();
    case 'r': return readReference();
    case 'a': return readArray();
    case 'o': return readRecord();
    case 'c': return readInstance();
    case 'C': return readCustomInstance();
    case 'l': return readList();
    case 'b': return readStringMap();
    case 'q': return readIntMap();
    case 'M': return readObjectMap();
    case 'v': return readDate();
    case 's': return readBytes();
    case 'w': return readEnumByName();
    case 'j': return readEnumByIndex();
    case 'A': return readClass();
    case 'B': return readEnumClass();
    // readRaise throws in every case, so control does not go on to default.
    case 'x': readRaise();
    default: invalidChar(tag, tagPos, tagAt);
  }
}

rt::Value Unserializer::readInt() { return rt::Value(readDigits()); }

rt::Value Unserializer::readFloatValue() { return rt::Value(readFloat()); }

// "y3:%41" has n = 3 and gives "A". The remaining length is found by subtraction, since pos + n
// could overflow. The decoded text takes the next index in scache, which is separate from the
// object indexes.
rt::Value Unserializer::readText() {
  int32_t n = readDigits();
  if (next() != ':' || n < 0 || length - pos < n) fail("Invalid string length");
  scache.push_back(readString(n));
  return rt::Value(scache.back());
}

rt::Value Unserializer::readTextReference() {
  int32_t n = readDigits();
  if (n < 0 || size_t(n) >= scache.size()) fail("Invalid string reference");
  countText(scache[size_t(n)].size());
  return rt::Value(scache[size_t(n)]);
}

rt::Value Unserializer::readReference() {
  int32_t n = readDigits();
  if (n < 0 || size_t(n) >= cache.size()) fail("Invalid reference");
  const Extent& e = extents_[size_t(n)];
  // A value still being read would come to contain itself, and no writer
  // could write it again.
  if (!e.complete) fail("Invalid reference to an enclosing value");
  // The writer writes a shared value in full at every place it occurs.
  if (depth_ + e.height > serial::kMaxDepth) fail("Nesting too deep");
  // Lets the enclosing values measure the shared value as if it stood here: at depth_ 1 with a
  // height of 2, reach_ becomes 3.
  reach_ = std::max(reach_, depth_ + e.height);
  countText(e.text);
  countElements(e.elements);
  return cache[size_t(n)];
}

// "ai1u2i3h" gives 1, null, null, 3: 'u' stands for a run of nulls and 'h' closes the array.
rt::Value Unserializer::readArray() {
  Compound compound(*this);
  auto array = rt::newArray();
  const size_t slot = enter(rt::Value(array));
  for (;;) {
    char32_t c = peek();
    if (c == 'h') {
      next();
      break;
    }
    if (c == 'u') {
      next();
      int32_t k = readDigits();
      if (k < 1 || k > serial::kMaxNullRun) fail("Invalid array length");
      // Counted before the resize, so a run over the cap is refused before it takes memory.
      countElements(size_t(k));
      array->items.resize(array->items.size() + size_t(k));
      continue;
    }
    countElements(1);
    rt::Value v = unserialize();
    array->items.push_back(std::move(v));
  }
  complete(slot, compound);
  return rt::Value(array);
}

// Reads pairs of key and value up to 'g': "y1:ai5g" sets field a to 5. The key may also be a text
// reference, as it is read like a value.
void Unserializer::readFields(const rt::Value& target) {
  for (;;) {
    if (atEnd()) fail("Invalid object");
    if (peek() == 'g') break;
    rt::Value key = unserialize();
    if (!key.isString()) fail("Invalid object key");
    rt::Value value = unserialize();
    rt::setField(target, key.asString(), value);
  }
  next();
}

rt::Value Unserializer::readRecord() {
  Compound compound(*this);
  auto record = rt::newRecord();
  const size_t slot = enter(rt::Value(record));
  readFields(rt::Value(record));
  complete(slot, compound);
  return rt::Value(record);
}

rt::Value Unserializer::newInstance(const std::string& name) {
  rt::Value cls = resolver->resolveClass(name);
  rt::Value instance = cls.isNull() ? rt::Value() : rt::createEmptyInstance(cls);  // no constructor runs
  if (instance.isNull()) throw rt::Error("Class not found " + name);
  return instance;
}

rt::Value Unserializer::readInstance() {
  Compound compound(*this);
  std::string scratch;
  rt::Value instance = newInstance(nameOf(unserialize(), scratch));
  const size_t slot = enter(instance);
  readFields(instance);
  complete(slot, compound);
  return instance;
}

rt::Value Unserializer::readCustomInstance() {
  Compound compound(*this);
  std::string scratch;
  rt::Value instance = newInstance(nameOf(unserialize(), scratch));
  const size_t slot = enter(instance);
  // No class of the program has a custom read operation: nothing is read
  // between the name and the closing "g".
  if (next() != 'g') fail("Invalid custom data");
  complete(slot, compound);
  return instance;
}

rt::Value Unserializer::readList() {
  Compound compound(*this);
  auto list = rt::New<rt::List>();
  const size_t slot = enter(rt::Value(list));
  while (peek() != 'h') list->add(unserialize());
  next();
  complete(slot, compound);
  return rt::Value(list);
}

rt::Value Unserializer::readStringMap() {
  Compound compound(*this);
  auto map = rt::New<rt::StringMap>();
  const size_t slot = enter(rt::Value(map));
  std::string scratch;
  while (peek() != 'h') {
    // Key and value are read in separate statements because C++ leaves the order of evaluating a
    // call's arguments open. The copy frees scratch for the next key.
    std::string key = nameOf(unserialize(), scratch);
    map->set(std::move(key), unserialize());
  }
  next();
  complete(slot, compound);
  return rt::Value(map);
}

// Each entry starts with ':', so "q:1i10:2i20h" maps 1 to 10 and 2 to 20; the ':' also ends the
// number before it.
rt::Value Unserializer::readIntMap() {
  Compound compound(*this);
  auto map = rt::New<rt::IntMap>();
  const size_t slot = enter(rt::Value(map));
  char32_t c = next();
  while (c == ':') {
    int32_t key = readDigits();
    map->set(key, unserialize());
    c = next();
  }
  if (c != 'h') fail("Invalid IntMap format");
  complete(slot, compound);
  return rt::Value(map);
}

rt::Value Unserializer::readObjectMap() {
  Compound compound(*this);
  auto map = rt::New<rt::ObjectMap>();
  const size_t slot = enter(rt::Value(map));
  while (peek() != 'h') {
    // Any value keys this map; only objects and class instances demand texts.
    rt::Value key = unserialize();
    map->set(std::move(key), unserialize());
  }
  next();
  complete(slot, compound);
  return rt::Value(map);
}

rt::Value Unserializer::readLocalDate() {
  // Local date and time, "YYYY-MM-DD hh:mm:ss".
  if (length - pos < 19) fail("Invalid date");
  std::string_view s = std::string_view(buf).substr(at_, 19);
  static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
  // Only the shape is tested here, not the calendar ranges. A match means 19 ASCII characters, so
  // the byte view and skip(19) below cover the same stretch.
  for (size_t i = 0; i < 19; ++i) {
    bool ok = kShape[i] == 'd' ? isDigit(s[i]) : s[i] == kShape[i];
    if (!ok) fail("Invalid date");
  }
  auto num = [&](size_t from, size_t count) {
    int32_t v = 0;
    for (size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  auto date = rt::Date::fromLocal(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
  skip(19);
  return rt::Value(date);
}

rt::Value Unserializer::readDate() {
  auto digitAt = [&](size_t i) { return at_ + i < buf.size() && isDigit(buf[at_ + i]); };
  rt::Value date;
  // Four digits and a '-' mark the calendar form, as in "2024-01-31 08:30:00"; anything else, such
  // as "1700000000000", is read as a number.
  if (digitAt(0) && digitAt(1) && digitAt(2) && digitAt(3) && at_ + 4 < buf.size() && buf[at_ + 4] == '-') {
    date = readLocalDate();
  } else {
    // Any number is a date; one no calendar can show (NaN, beyond the range)
    // reads and prints as "Invalid Date".
    date = rt::Value(rt::Date::fromTime(readFloat()));
  }
  enterComplete(date, Extent{});
  return date;
}

rt::Value Unserializer::readBytes() {
  int32_t n = readDigits();
  if (next() != ':' || n < 0 || length - pos < n) fail("Invalid bytes length");
  std::vector<uint8_t> c;
  c.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    char32_t ch = next();
    c.push_back(ch < 128 ? codes()[ch] : 0);
  }
  // Four characters give three bytes: the codes 1, 2, 3, 4 become 4, 32, 196. A rest of two
  // characters gives one more byte, a rest of three gives two, and a single one is dropped, so 7
  // characters give 5 bytes.
  size_t q = size_t(n) / 4, r = size_t(n) % 4;
  std::vector<uint8_t> out;
  out.reserve(q * 3 + 2);
  size_t i = 0;
  for (size_t g = 0; g < q; ++g, i += 4) {
    out.push_back(uint8_t((c[i] << 2) | (c[i + 1] >> 4)));
    out.push_back(uint8_t((c[i + 1] << 4) | (c[i + 2] >> 2)));
    out.push_back(uint8_t((c[i + 2] << 6) | c[i + 3]));
  }
  if (r >= 2) out.push_back(uint8_t((c[i] << 2) | (c[i + 1] >> 4)));
  if (r == 3) out.push_back(uint8_t((c[i + 1] << 4) | (c[i + 2] >> 2)));
  // Counted with the texts: a buffer shared many times over is written out
  // in full each time.
  const size_t count = out.size();
  countText(count);
  rt::Value bytes(rt::New<rt::Bytes>(std::move(out)));
  enterComplete(bytes, Extent{0, count, 0, true});
  return bytes;
}

const rt::EnumInfo& Unserializer::enumNamed(const std::string& name) {
  const rt::EnumInfo* e = resolver->resolveEnum(name);
  if (!e) throw rt::Error("Enum not found " + name);
  return *e;
}

// A ctorIndex of 0 or more picks the constructor by index, -1 by name. Unlike a container, the
// value is entered after its arguments, because it cannot be created without them, so objects
// among the arguments have lower indexes.
rt::Value Unserializer::readEnumArguments(const rt::EnumInfo& e, std::string_view ctor, int32_t ctorIndex,
                                          Compound& c) {
  if (next() != ':') fail("Invalid enum format");
  int32_t k = readDigits();
  std::vector<rt::Value> args;
  for (int32_t i = 0; i < k; ++i) args.push_back(unserialize());
  rt::Value v = ctorIndex >= 0 ? e.createByIndex(ctorIndex, std::move(args)) : e.create(ctor, std::move(args));
  enterComplete(v, c.extent());
  return v;
}

rt::Value Unserializer::readEnumByName() {
  Compound compound(*this);
  std::string scratch;
  const rt::EnumInfo& e = enumNamed(nameOf(unserialize(), scratch));
  std::string ctor = nameOf(unserialize(), scratch);
  return readEnumArguments(e, ctor, -1, compound);
}

// "jy5:Color:2:0" picks the third constructor, with no arguments. The index is checked before
// names() is indexed with it.
rt::Value Unserializer::readEnumByIndex() {
  Compound compound(*this);
  std::string scratch;
  std::string name = nameOf(unserialize(), scratch);
  const rt::EnumInfo& e = enumNamed(name);
  next();  // one character, not tested
  int32_t index = readDigits();
  if (index < 0 || size_t(index) >= e.names().size())
    throw rt::Error("Unknown enum index " + name + "@" + std::to_string(index));
  return readEnumArguments(e, e.names()[size_t(index)], index, compound);
}

// Returns the class itself and gives it no index in cache, so it does not count when references
// are numbered.
rt::Value Unserializer::readClass() {
  std::string scratch;
  std::string name = nameOf(unserialize(), scratch);
  rt::Value cls = resolver->resolveClass(name);
  if (cls.isNull()) throw rt::Error("Class not found " + name);
  return cls;
}

rt::Value Unserializer::readEnumClass() {
  std::string scratch;
  return enumNamed(nameOf(unserialize(), scratch)).value();
}

// The inner value is read one level down, so it is not recorded there; the outermost unserialize
// catches the error and records the value it carries.
void Unserializer::readRaise() {
  Compound compound(*this);
  throw rt::Error(unserialize());
}

}  // namespace gx
