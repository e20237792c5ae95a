#pragma once
// The reader of the save file's text format. The input is outside data: every
// malformed or hostile input ends in an rt::Error with a short text, never a
// crash, a hang or runaway memory (see SerialLimits.h for the caps).
// Positions and lengths count code points.
//
// What it accepts the writer can write again: a reference ("r") may not point
// at a value still being read (the value would contain itself), a referenced
// value counts against the caps once more for every reference (the writer
// writes it in full each time), and a date lies in the range its text form
// shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/SerialLimits.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace gx {

// Turns the class and enumeration names of the input into classes.
class UnserializerResolver {
 public:
  virtual ~UnserializerResolver() = default;
  // The class value, or null when there is none.
  virtual rt::Value resolveClass(std::string_view name) = 0;
  virtual const rt::EnumInfo* resolveEnum(std::string_view name) = 0;
};

class Unserializer {
 public:
  // Looks classes and enumerations up by their dotted names in the class
  // registry. Never used on a file from outside (see SharedObject).
  static UnserializerResolver& DEFAULT_RESOLVER();
  static constexpr std::string_view BASE64 = serial::kBase64;

  int32_t pos = 0;     // code points read
  int32_t length = 0;  // code points in buf

  explicit Unserializer(std::string text);
  // Empties the containers it made that nothing it handed out can reach: a
  // partial or hostile read may leave cycles (ar0...) that would never be freed.
  ~Unserializer();
  Unserializer(const Unserializer&) = delete;
  Unserializer& operator=(const Unserializer&) = delete;
  // Null selects a resolver that finds nothing.
  void setResolver(UnserializerResolver* r);
  // The next value; text after it stays unread.
  rt::Value unserialize();
  static rt::Value run(std::string text);

 private:
  std::string buf;
  std::vector<rt::Value> cache;
  std::vector<std::string> scache;
  UnserializerResolver* resolver;

  class Compound;
  // What a compound value read so far adds when the writer writes it in
  // full: its nesting height and what it counts against the caps.
  struct Extent {
    int32_t height = 0;
    size_t text = 0;
    size_t elements = 0;
    bool complete = false;
  };
  bool atEnd() const { return at_ >= buf.size(); }
  char32_t peek() const;
  char32_t next();
  // Advances n code points; the byte offset of the old position.
  size_t skip(size_t n);
  int32_t readDigits();
  double readFloat();
  std::string readString(int32_t n);
  std::string readBytesPayload(int32_t n);
  const std::string& nameOf(const rt::Value& v, std::string& scratch);
  void countText(size_t bytes);
  void countElements(size_t count);
  // Enters a value into the cache, still open or already complete.
  size_t enter(rt::Value v);
  void enterComplete(rt::Value v, Extent extent);
  void complete(size_t slot, const Compound& c);

  // The dispatch over the tag, and one reader per tag with a payload.
  rt::Value readTagged(char32_t tag, int32_t tagPos, size_t tagAt);
  rt::Value readInt();
  rt::Value readFloatValue();
  rt::Value readText();
  rt::Value readTextReference();
  rt::Value readReference();
  rt::Value readArray();
  rt::Value readRecord();
  rt::Value readInstance();
  rt::Value readCustomInstance();
  rt::Value readList();
  rt::Value readStringMap();
  rt::Value readIntMap();
  rt::Value readObjectMap();
  rt::Value readDate();
  rt::Value readBytes();
  rt::Value readEnumByName();
  rt::Value readEnumByIndex();
  rt::Value readClass();
  rt::Value readEnumClass();
  [[noreturn]] void readRaise();
  [[noreturn]] void invalidChar(char32_t tag, int32_t tagPos, size_t tagAt);

  rt::Value readLocalDate();
  // A class instance made empty (no constructor runs), entered in the cache.
  rt::Value newInstance(const std::string& name);
  void readFields(const rt::Value& target);
  rt::Value readEnumArguments(const rt::EnumInfo& e, std::string_view ctor, int32_t ctorIndex, Compound& c);
  const rt::EnumInfo& enumNamed(const std::string& name);

  std::vector<rt::Value> handedOut_;  // results and raised values
  std::vector<Extent> extents_;       // one per cache entry
  size_t at_ = 0;  // byte offset of pos
  int32_t depth_ = 0;
  int32_t reach_ = 0;  // the deepest nesting of the innermost open value
  size_t textBytes_ = 0;
  size_t arrayElements_ = 0;
};

}  // namespace gx
