#pragma once
// The text serializer of the save file: one value in, one line of printable
// ASCII out. Every value is a tag letter and its payload; repeated texts are
// written once and then referred to by index ("R").
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/util/SerialLimits.h"
#include "runtime/Value.h"

namespace rt {
class Array;
class Date;
class IntMap;
class List;
class ObjectMap;
class Record;
class StringMap;
}  // namespace rt

namespace gx {

class Serializer {
 public:
  // Copied into each new writer; nothing in the program changes them.
  static bool USE_CACHE;
  static bool USE_ENUM_INDEX;
  static constexpr std::string_view BASE64 = serial::kBase64;

  Serializer();
  // The text of one value. Raises "Cannot serialize function", "Cannot
  // serialize " + the value's text form, "Cannot serialize a value that
  // contains itself", "Cannot serialize a value nested too deep" and "Cannot
  // serialize a value that large" (past what the reader accepts).
  static std::string run(const rt::Value& v);
  // Appends one value to buf.
  void serialize(const rt::Value& v);
  std::string toString() const { return buf; }

 private:
  std::string buf;
  // Compound values already written (only with useCache).
  std::vector<rt::Value> cache;
  std::unordered_map<std::string, int32_t> shash;
  int32_t scount = 0;
  bool useCache;
  bool useEnumIndex;

  void serializeString(const std::string& s);
  void serializeFloat(double d);
  // The dispatch over the kind of object, and one writer per kind.
  void serializeObject(rt::Object& o, const rt::Value& v);
  void serializeClassValue(const rt::Value& v);
  void serializeRecord(rt::Record& r);
  void serializeArray(rt::Array& a);
  void serializeList(rt::List& l);
  void serializeStringMap(rt::StringMap& m);
  void serializeIntMap(rt::IntMap& m);
  void serializeObjectMap(rt::ObjectMap& m);
  void serializeDate(rt::Date& d, const rt::Value& v);
  void serializeInstance(rt::Object& o, const rt::Value& v);
  void serializeEnum(const rt::Value& v);
  void serializeBytes(const std::vector<uint8_t>& data);
  bool writeCached(const rt::Value& v);
  void countText(size_t bytes);
  // Compound values on the path from the root to the value being written.
  std::vector<const rt::Object*> path_;
  // What the reader counts against its caps: decoded text (each repeat too)
  // and array elements.
  size_t textBytes_ = 0;
  size_t arrayElements_ = 0;
  friend class SerialScope;
};

}  // namespace gx
