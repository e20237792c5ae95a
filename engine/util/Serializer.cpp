/*
 * Turns a dynamic value into tagged text by recursive descent. The serialize method appends simple
 * values directly and hands objects to serializeObject, which picks one writer per kind; container
 * writers call serialize again for their contents. The output buffer, the table of texts, the size
 * counters and the path of open containers are shared by the whole descent. Indexes are given out
 * in writing order, so changing the order in which parts are written changes the format.
 */
#include "engine/util/Serializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/List.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace gx {

bool Serializer::USE_CACHE = false;
bool Serializer::USE_ENUM_INDEX = false;

// A compound value being written: refused when it is already on the path (it
// would be written without end) or when the path is as deep as the reader
// allows.
class SerialScope {
 public:
  SerialScope(Serializer& s, const rt::Object* o) : s_(s) {
    // Compares addresses along the current path only, so an object that appears twice side by side
    // is accepted and written twice when the cache is off.
    if (std::find(s.path_.begin(), s.path_.end(), o) != s.path_.end())
      throw rt::Error("Cannot serialize a value that contains itself");
    // Both checks come before the push: when the constructor throws, the destructor does not run,
    // and the path must not keep an extra entry. The 256th nested value passes, the 257th is
    // refused.
    if (int32_t(s.path_.size()) >= serial::kMaxDepth) throw rt::Error("Cannot serialize a value nested too deep");
    s.path_.push_back(o);
  }
  ~SerialScope() { s_.path_.pop_back(); }
  SerialScope(const SerialScope&) = delete;
  SerialScope& operator=(const SerialScope&) = delete;

 private:
  Serializer& s_;
};

namespace {

// Bytes that a text keeps as they are; every other byte is written as %XX.
bool keepsByte(unsigned char c) {
  // Bytes of multi-byte UTF-8 characters fall outside these ranges and get escaped, which keeps
  // the output ASCII.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': return true;
    default: return false;
  }
}

// The length prefix stands before the text, so the size is needed before encoding: "a b" counts 1
// + 3 + 1 = 5 and is written as "y5:a%20b".
size_t encodedLength(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += keepsByte(c) ? 1 : 3;
  return n;
}

// The encoded size must be exactly encodedLength(s): the buffer grows once and is then filled
// through a raw pointer without bounds checks.
void appendEncoded(std::string& out, std::string_view s, size_t encoded) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  size_t at = out.size();
  out.resize(at + encoded);
  char* p = out.data() + at;
  for (unsigned char c : s) {
    if (keepsByte(c)) {
      *p++ = char(c);
    } else {
      *p++ = '%';
      *p++ = kHex[c >> 4];
      *p++ = kHex[c & 15];
    }
  }
}

void appendInt(std::string& out, int32_t i) { out += rt::intToString(i); }

// Compares by content, so separately built enumeration values with equal arguments count as the
// same one.
bool sameEnumValue(const rt::EnumValue& a, const rt::EnumValue& b) {
  if (a.owner() != b.owner() || a.index() != b.index() || a.params().size() != b.params().size()) return false;
  for (size_t i = 0; i < a.params().size(); ++i)
    if (!(a.params()[i] == b.params()[i])) return false;
  return true;
}

}  // namespace

Serializer::Serializer() : useCache(USE_CACHE), useEnumIndex(USE_ENUM_INDEX) {}

std::string Serializer::run(const rt::Value& v) {
  Serializer s;
  s.serialize(v);
  // The explicit move avoids a copy, since a member of a local object is not moved on return by
  // itself.
  return std::move(s.buf);
}

void Serializer::serialize(const rt::Value& v) {
  switch (v.kind()) {
    case rt::Value::Kind::Null: buf += 'n'; return;
    case rt::Value::Kind::Bool: buf += v.asBool() ? 't' : 'f'; return;
    case rt::Value::Kind::Int:
      // Zero has its own tag without digits: 0 gives "z", 7 gives "i7".
      if (v.asInt() == 0) {
        buf += 'z';
      } else {
        buf += 'i';
        appendInt(buf, v.asInt());
      }
      return;
    case rt::Value::Kind::Float: serializeFloat(v.asFloat()); return;
    case rt::Value::Kind::String: serializeString(v.asString()); return;
    case rt::Value::Kind::Object: serializeObject(*v.asObject(), v); return;
  }
}

void Serializer::serializeFloat(double d) {
  if (std::isnan(d)) {
    buf += 'k';
  } else if (std::isinf(d)) {
    // Must precede the whole-number test, because infinity has no int32_t equivalent.
    buf += d > 0 ? 'p' : 'm';
  } else if (d >= -1.0 && d < 256.0 && d == std::floor(d)) {
    // 5.0 becomes "i5" and 0.0 becomes "z", while 256.0 and -2.0 stay floats as "d256" and "d-2".
    serialize(rt::Value(int32_t(d)));  // an integer as far as the format goes (-0.0 too)
  } else {
    // The shortest text that reads back as the same double: the game's
    // settings are sums of steps (0.1 + 0.1 + ...) that must come back
    // bit for bit. Every value that fifteen digits hold is written as before.
    char text[32];
    // The longest shortest-form double takes 24 characters, so 32 suffice. No terminator is
    // written, hence the append by range.
    const auto end = std::to_chars(text, text + sizeof text, d, std::chars_format::general).ptr;
    buf += 'd';
    buf.append(text, end);
  }
}

void Serializer::countText(size_t bytes) {
  textBytes_ += bytes;
  if (textBytes_ > serial::kMaxTextBytes) throw rt::Error("Cannot serialize a value that large");
}

void Serializer::serializeString(const std::string& s) {
  // Counted before the lookup, so a repeat written as a short "R" still adds its full size.
  countText(s.size());
  auto it = shash.find(s);
  if (it != shash.end()) {
    buf += 'R';
    appendInt(buf, it->second);
    return;
  }
  // Indexes start at 0 in order of first appearance, and field names, map keys and class names
  // share the table with ordinary texts. "a", "b", "a" gives "y1:ay1:bR0".
  shash.emplace(s, scount++);
  const size_t encoded = encodedLength(s);
  buf += 'y';
  buf += std::to_string(encoded);
  buf += ':';
  appendEncoded(buf, s, encoded);
}

// Writes "r" and an index if the value was written before; otherwise records it and leaves the
// writing to the caller. The scan is linear over all cached values.
bool Serializer::writeCached(const rt::Value& v) {
  if (!useCache) return false;
  const rt::Object* o = v.asObject();
  auto* ev = v.as<rt::EnumValue>();
  for (size_t i = 0; i < cache.size(); ++i) {
    const rt::Object* c = cache[i].asObject();
    auto* cev = cache[i].as<rt::EnumValue>();
    if (c == o || (ev && cev && sameEnumValue(*ev, *cev))) {
      buf += 'r';
      buf += std::to_string(i);
      return true;
    }
  }
  // A container enters before its contents, so its index is lower than theirs. With the cache on,
  // a container that holds itself therefore becomes a reference here, before SerialScope could
  // refuse it.
  if (!ev) cache.push_back(v);  // an enumeration value enters once its arguments are written
  return false;
}

void Serializer::serializeObject(rt::Object& o, const rt::Value& v) {
  using K = rt::ObjectKind;
  // Classes, enumeration values and instances leave here because they handle caching differently
  // or not at all; the kinds listed with a break share the cache check below.
  switch (o.kind()) {
    case K::Function: throw rt::Error("Cannot serialize function");
    case K::ClassValue: serializeClassValue(v); return;
    case K::EnumValue: serializeEnum(v); return;
    case K::Instance: serializeInstance(o, v); return;
    case K::Record:
    case K::Array:
    case K::List:
    case K::StringMap:
    case K::IntMap:
    case K::ObjectMap:
    case K::Date:
    case K::Bytes: break;
    default: throw rt::Error("Cannot serialize " + v.toString());
  }
  if (writeCached(v)) return;
  switch (o.kind()) {
    case K::Record: serializeRecord(static_cast<rt::Record&>(o)); return;
    case K::Array: serializeArray(static_cast<rt::Array&>(o)); return;
    case K::List: serializeList(static_cast<rt::List&>(o)); return;
    case K::StringMap: serializeStringMap(static_cast<rt::StringMap&>(o)); return;
    case K::IntMap: serializeIntMap(static_cast<rt::IntMap&>(o)); return;
    case K::ObjectMap: serializeObjectMap(static_cast<rt::ObjectMap&>(o)); return;
    case K::Date: serializeDate(static_cast<rt::Date&>(o), v); return;
    // Only Bytes can arrive here. A kind added to the list above needs its own case in this
    // switch, or it would be cast to Bytes.
    default: serializeBytes(static_cast<rt::Bytes&>(o).data); return;
  }
}

void Serializer::serializeClassValue(const rt::Value& v) {
  std::string name = v.toString();
  // The tag tells enumerations ("B") from other classes ("A").
  buf += rt::resolveEnum(name) ? 'B' : 'A';
  serializeString(name);
}

void Serializer::serializeRecord(rt::Record& r) {
  SerialScope scope(*this, &r);
  buf += 'o';
  for (const auto& [name, value] : r.entries()) {
    serializeString(name);
    serialize(value);
  }
  buf += 'g';
}

void Serializer::serializeArray(rt::Array& a) {
  SerialScope scope(*this, &a);
  buf += 'a';
  std::vector<rt::Value> viewed;
  // A live array is read through a snapshot. The vector is declared outside the expression because
  // items refers to it throughout the loop.
  const auto& items = a.live() ? (viewed = a.values()) : a.items;
  // Nulls count here too, even those that a run later shortens to a few characters.
  arrayElements_ += items.size();
  if (arrayElements_ > serial::kMaxArrayLength) throw rt::Error("Cannot serialize a value that large");
  size_t nulls = 0;
  // Writes the pending nulls: one as "n", more as "u" and the count, so null, null, null, 5 gives
  // "au3i5h". A run one longer than the limit ends with a plain "n".
  auto flushNulls = [&] {
    while (nulls > 1) {  // runs longer than the reader takes are split
      size_t run = std::min(nulls, size_t(serial::kMaxNullRun));
      buf += 'u' + std::to_string(run);
      nulls -= run;
    }
    if (nulls == 1) buf += 'n';
    nulls = 0;
  };
  for (const auto& item : items) {
    if (item.isNull()) {
      ++nulls;
      continue;
    }
    flushNulls();
    serialize(item);
  }
  // Without this last flush, trailing nulls would vanish and the array would come back shorter.
  flushNulls();
  buf += 'h';
}

void Serializer::serializeList(rt::List& l) {
  SerialScope scope(*this, &l);
  buf += 'l';
  // Nulls in a list are written singly as "n", not gathered into runs as in arrays.
  for (const auto& item : l.items) serialize(item);
  buf += 'h';
}

void Serializer::serializeStringMap(rt::StringMap& m) {
  SerialScope scope(*this, &m);
  buf += 'b';
  for (const auto& [key, value] : m.entries()) {
    serializeString(key);
    serialize(value);
  }
  buf += 'h';
}

void Serializer::serializeIntMap(rt::IntMap& m) {
  SerialScope scope(*this, &m);
  buf += 'q';
  for (const auto& [key, value] : m.entries()) {
    // The colon marks each entry, and the value's tag letter ends the key's digits: 3 to true and
    // 7 to null gives "q:3t:7nh".
    buf += ':';
    appendInt(buf, key);
    serialize(value);
  }
  buf += 'h';
}

void Serializer::serializeObjectMap(rt::ObjectMap& m) {
  SerialScope scope(*this, &m);
  buf += 'M';
  for (const auto& [key, value] : m.entries()) {
    // Keys are objects and go through the full descent, so they also fall under the cycle and
    // depth checks.
    serialize(rt::Value(key));
    serialize(value);
  }
  buf += 'h';
}

// Needs no SerialScope, as a date contains no other values.
void Serializer::serializeDate(rt::Date& d, const rt::Value&) {
  const double time = d.getTime();
  buf += 'v';
  // A number text reads back as that number. NaN is written as no digits
  // at all (the reader's empty number is NaN, and no tag letter can extend
  // a number), infinities as a number too large for a double.
  if (std::isnan(time)) return;
  if (std::isinf(time)) buf += time > 0 ? "1e+999" : "-1e+999";
  else buf += rt::numberToString(time);
}

void Serializer::serializeInstance(rt::Object& o, const rt::Value& v) {
  const rt::ClassInfo& info = o.classInfo();
  if (&info == &rt::ClassInfo::root()) throw rt::Error("Cannot serialize " + v.toString());
  if (writeCached(v)) return;
  SerialScope scope(*this, &o);
  // No class of the program has a custom write operation ("C"): every
  // instance is written field by field, read in plain mode.
  buf += 'c';
  // A class "Foo" whose one field x holds 1 gives "cy3:Fooy1:xi1g" when none of these texts was
  // written before.
  serializeString(info.name());
  for (const std::string& name : rt::fields(v)) {
    serializeString(name);
    serialize(rt::field(v, name));
  }
  buf += 'g';
}

void Serializer::serializeEnum(const rt::Value& v) {
  auto& e = *v.as<rt::EnumValue>();
  // Looks up by content here, since the value is only added to the cache at the end.
  if (useCache) {
    for (size_t i = 0; i < cache.size(); ++i) {
      auto* c = cache[i].as<rt::EnumValue>();
      if (c && sameEnumValue(*c, e)) {
        buf += 'r';
        buf += std::to_string(i);
        return;
      }
    }
  }
  SerialScope scope(*this, &e);
  const std::string enumName = e.owner() ? e.owner()->name() : std::string();
  // For an enumeration "E" whose value "B" has index 2 and no arguments, the forms are "jy1:E:2:0"
  // and "wy1:Ey1:B:0".
  if (useEnumIndex) {
    buf += 'j';
    serializeString(enumName);
    buf += ':';
    appendInt(buf, e.index());
  } else {
    buf += 'w';
    serializeString(enumName);
    serializeString(e.name());
  }
  buf += ':';
  buf += std::to_string(e.params().size());
  for (const auto& p : e.params()) serialize(p);
  // Added last, so cached arguments get lower indexes than the value that holds them.
  if (useCache) cache.push_back(v);
}

void Serializer::serializeBytes(const std::vector<uint8_t>& data) {
  const size_t n = data.size();
  countText(n);  // the reader counts decoded bytes with the texts
  buf += 's';
  // The number of characters, 8n/6 rounded up, as no padding is written: 1, 2, 3 and 4 bytes give
  // 2, 3, 4 and 6.
  buf += std::to_string((n * 8 + 5) / 6);
  buf += ':';
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // Three bytes become four groups of six bits; the mask drops the bits that a left shift pushes
    // above the group.
    unsigned b1 = data[i], b2 = data[i + 1], b3 = data[i + 2];
    buf += BASE64[b1 >> 2];
    buf += BASE64[((b1 << 4) | (b2 >> 4)) & 63];
    buf += BASE64[((b2 << 2) | (b3 >> 6)) & 63];
    buf += BASE64[b3 & 63];
  }
  // Leftover bytes fill their last character with zero bits. The single byte 255 gives groups 63
  // and 48, written as "s2::w".
  if (n - i == 2) {
    unsigned b1 = data[i], b2 = data[i + 1];
    buf += BASE64[b1 >> 2];
    buf += BASE64[((b1 << 4) | (b2 >> 4)) & 63];
    buf += BASE64[(b2 << 2) & 63];
  } else if (n - i == 1) {
    unsigned b1 = data[i];
    buf += BASE64[b1 >> 2];
    buf += BASE64[(b1 << 4) & 63];
  }
}

}  // namespace gx
