#pragma once
// The reader of the save file's text format. The input is outside data: every
// malformed or hostile input ends in an rt::Error with a short text, never a
// crash, a hang or runaway memory (see SerialLimits.h for the caps).
// Positions and lengths count code points.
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

  class Nesting;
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
  rt::Value readEnum(const rt::EnumInfo& e, std::string_view ctor, int32_t ctorIndex);
  rt::Value readDate();
  rt::Value readBytes();
  rt::Value readArray();
  void readFields(const rt::Value& target);
  rt::Value readTagged(char32_t tag, int32_t tagPos, size_t tagAt);
  [[noreturn]] void invalidChar(char32_t tag, int32_t tagPos, size_t tagAt);

  std::vector<rt::Value> handedOut_;  // results and raised values
  size_t at_ = 0;  // byte offset of pos
  int32_t depth_ = 0;
  size_t textBytes_ = 0;
  size_t arrayElements_ = 0;
};

}  // namespace gx
