#pragma once
// The event handler behind JsonReader: builds records and arrays from the
// parser's events with an explicit stack, one frame per open container.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/Record.h"

namespace platform {

class JsonValueBuilder {
 public:
  using Json = nlohmann::json;

  explicit JsonValueBuilder(int32_t maxDepth) : maxDepth_(maxDepth) {}

  // The parser's events; each answers whether parsing goes on.
  bool null() { return put(rt::Value()); }
  bool boolean(bool b) { return put(rt::Value(b)); }
  bool number_integer(Json::number_integer_t i);
  bool number_unsigned(Json::number_unsigned_t u);
  bool number_float(Json::number_float_t d, const Json::string_t&) { return put(rt::Value(d)); }
  bool string(Json::string_t& s) { return put(rt::Value(std::move(s))); }
  bool binary(Json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t);
  bool key(Json::string_t& k);
  bool end_object();
  bool start_array(std::size_t);
  bool end_array();
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e);

  rt::Value takeRoot() { return std::move(root_); }
  int32_t maxDepth() const { return maxDepth_; }
  bool depthExceeded() const { return depthExceeded_; }
  // After a syntax error: the count of bytes read, the parser's message and
  // the token it stopped in.
  std::size_t errorPosition() const { return errorPosition_; }
  const std::string& errorMessage() const { return errorMessage_; }
  const std::string& errorToken() const { return errorToken_; }

 private:
  // One open container. Frames are kept for reuse as the depth goes up and
  // down, so their lists keep their room: the values of a container are
  // gathered there and the array or record is made once, at its size.
  struct Frame {
    bool isObject = false;
    std::vector<rt::Value> items;             // an array's values
    std::vector<rt::Record::Entry> entries;  // an object's entries
    // Key -> entry, built once an object has many keys.
    std::unordered_map<std::string, size_t> index;
    size_t slot = 0;  // the entry the next value belongs to
  };

  bool put(rt::Value v);
  bool open(bool isObject);
  Frame& top() { return frames_[depth_ - 1]; }
  size_t slotFor(Frame& f, std::string& k);

  int32_t maxDepth_;
  std::vector<Frame> frames_;  // frames_[0, depth_) are open
  size_t depth_ = 0;
  rt::Value root_;
  bool depthExceeded_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorMessage_;
  std::string errorToken_;
};

}  // namespace platform
