/*
 * Passes parser events on to a JsonEvents reader and returns its answers, so a false from the
 * reader stops the parse. Integers and fractions alike reach it as doubles. The depth count is not
 * reset, so each parse needs a new sink.
 */
#pragma once
// JsonEvents behind the parsers' event interface (nlohmann-json's SAX
// names, which the quick scan calls too), with the reader's depth bound.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/JsonEvents.h"

namespace platform {

class JsonEventSink {
 public:
  using Json = nlohmann::json;

  JsonEventSink(JsonEvents& events, int32_t maxDepth) : events_(events), maxDepth_(maxDepth) {}

  bool null() { return events_.null(); }
  bool boolean(bool b) { return events_.boolean(b); }
  bool number_integer(Json::number_integer_t i) { return events_.number(double(i)); }
  bool number_unsigned(Json::number_unsigned_t u) { return events_.number(double(u)); }
  bool number_float(Json::number_float_t d, const Json::string_t&) { return events_.number(d); }
  bool string(Json::string_t& s) { return events_.string(s); }
  bool binary(Json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) { return open() && events_.startObject(); }
  bool key(Json::string_t& k) { return events_.key(k); }
  bool end_object() {
    --depth_;
    return events_.endObject();
  }
  bool start_array(std::size_t) { return open() && events_.startArray(); }
  bool end_array() {
    --depth_;
    return events_.endArray();
  }
  // The details are dropped: JsonReader::readEvents gets its message by reading the text again.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  int32_t maxDepth() const { return maxDepth_; }

 private:
  // Counts first, then compares: with a bound of 256 the 257th open container fails, and the
  // callers' && keeps its start event from the reader.
  bool open() { return ++depth_ <= maxDepth_; }

  JsonEvents& events_;
  int32_t maxDepth_;
  int32_t depth_ = 0;
};

}  // namespace platform
