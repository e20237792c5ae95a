#pragma once
// The events of a JSON text, for a reader that makes its own values as it
// reads (a chart straight into the game's form) instead of a tree of
// dynamic values. JsonReader::readEvents hands them over in text order:
// the same text gives the same events, and the same errors, as
// JsonReader::read gives values and messages.
#include <string_view>

namespace platform {

class JsonEvents {
 public:
  virtual ~JsonEvents() = default;

  // Reading starts again from the beginning of the text: what the events
  // so far made is to be thrown away (the quick way through gave up part
  // way, or the text holds what only the general parser reads).
  virtual void restart() = 0;

  // Each answers whether reading goes on; the texts are valid only during
  // the call.
  virtual bool null() = 0;
  virtual bool boolean(bool value) = 0;
  // Every number, integral or not, as a double.
  virtual bool number(double value) = 0;
  virtual bool string(std::string_view value) = 0;
  // An object's key; its value's events follow.
  virtual bool key(std::string_view key) = 0;
  virtual bool startObject() = 0;
  virtual bool endObject() = 0;
  virtual bool startArray() = 0;
  virtual bool endArray() = 0;
};

}  // namespace platform
