#pragma once
// Reads JSON text from outside the program (charts, replays, mod files) into
// dynamic values: objects become plain records with their keys in file order
// (a repeated key keeps its last value, at its first place), arrays become
// runtime arrays, a number written without fraction or exponent stays an
// integer unless it leaves the int32 range (then it is a double), and JSON
// null is a stored null, so a missing key and a null one differ.
//
// Hostile input is bounded: at most MAX_BYTES of text and MAX_DEPTH nested
// arrays and objects; invalid UTF-8 in a string is a syntax error. Nothing
// recurses over the input's nesting. A failure gives one message and no
// partial value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace platform {

class JsonEvents;

class JsonReader : public rt::Object {
  GX_CLASS(JsonReader, rt::Object)
 public:

  static constexpr size_t MAX_BYTES = size_t(64) << 20;
  static constexpr int32_t MAX_DEPTH = 256;

  struct Result {
    rt::Value value;
    // Empty on success; otherwise "too large", or "invalid JSON at line L,
    // column C (reason)" with the line and the column (in code points) of
    // the first byte the reader could not take.
    std::string error;
    bool ok() const { return error.empty(); }
  };

  // Never raises.
  static Result read(std::string_view text);
  // The same, but a root object keeps only the entries of these keys (in
  // the places read gives them): what a list needs of a large file, without
  // building the rest. The same errors as read.
  static Result readKeys(std::string_view text, const std::vector<std::string_view>& keys);
  // The text as events into a reader that makes its own values (no tree):
  // empty on success, else read's message for the same text (and the
  // events are to be thrown away). Never raises; an event's false answer
  // stops the reading with an error.
  static std::string readEvents(std::string_view text, JsonEvents& events);
  // The value, or the runtime's error carrying the message (by name too).
  static rt::Value parse(const std::string& text);
};

}  // namespace platform
