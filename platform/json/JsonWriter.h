#pragma once
// Writes dynamic values as one line of compact JSON (no added spaces or line
// breaks), keeping every key order: a record's fields in their order, a class
// instance's listed fields in declaration order (then its bases'), a date as
// its local text "YYYY-MM-DD hh:mm:ss". Integers stay integers; a double is
// written in its shortest form that reads back to the same bits (an integral
// one gets ".0", so it stays a double), and a double that is not finite is
// written as null. Texts are written as UTF-8 with invalid bytes replaced by
// U+FFFD. Every other kind of object (functions, maps, enumerations) is
// written as null.
//
// What it writes, the reader takes back: past JsonReader::MAX_DEPTH nested
// arrays and objects (which a value that contains itself reaches) the write
// raises the runtime's error instead.
#include <string>

#include "runtime/ClassBuilder.h"

namespace platform {

class JsonWriter : public rt::Object {
  GX_CLASS(JsonWriter, rt::Object)
 public:

 public:
  // Raises "Cannot write JSON nested deeper than 256 levels" (by name too).
  static std::string write(const rt::Value& value);
  // The chart files' form (the chart editor's files and autosave), the same
  // layout with other scalars: every double in "%.15g" (150.0 is 150, 0.1
  // is 0.1), the short escapes \b \t \n \f \r \" \\ and every other code
  // below 0x20 as a backslash-u escape (NUL included). Non-finite doubles are null.
  static std::string writeChart(const rt::Value& value);
};

}  // namespace platform
