#include "platform/json/JsonReader.h"

#include <algorithm>

#include "platform/json/JsonEventSink.h"
#include "platform/json/JsonEvents.h"
#include "platform/json/JsonQuickScan.h"
#include "platform/json/JsonValueBuilder.h"
#include "runtime/Error.h"
#include "runtime/Utf8.h"

namespace platform {

namespace {

// A token quoted in a message is cut to this many code points: an
// unterminated string may run to the end of a large text.
constexpr size_t kTokenShown = 32;

std::string shownToken(std::string_view token) {
  std::string clean = rt::utf8::sanitize(token);
  if (rt::utf8::length(clean) <= kTokenShown) return clean;
  return rt::utf8::slice(clean, 0, kTokenShown) + "\u2026";
}

// The parser's own words without its exception name and position (the
// position is given in our form), the token it quotes bounded, and valid
// UTF-8 throughout.
std::string reasonOf(const std::string& message, const std::string& token) {
  std::string reason = message;
  if (!reason.empty() && reason[0] == '[') {
    size_t end = reason.find("] ");
    if (end != std::string::npos) reason.erase(0, end + 2);
  }
  if (reason.rfind("parse error", 0) == 0) {
    size_t colon = reason.find(": ");
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  if (!token.empty()) {
    size_t at = reason.find(token);
    if (at != std::string::npos) reason.replace(at, token.size(), shownToken(token));
  }
  return rt::utf8::sanitize(reason);
}

// Where the parser stopped for depth: the first bracket that opens one level
// more than allowed. Everything before it was valid, so strings and escapes
// are tracked exactly.
size_t depthOverflowAt(std::string_view text, int32_t maxDepth) {
  int32_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

std::string invalidAt(std::string_view text, size_t at, const std::string& reason) {
  at = std::min(at, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  size_t column = rt::utf8::length(text.substr(lineStart, at - lineStart)) + 1;
  return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (" + reason + ")";
}

}  // namespace

JsonReader::Result JsonReader::read(std::string_view text) {
  Result result;
  if (text.size() > MAX_BYTES) {
    result.error = "too large";
    return result;
  }
  {
    JsonValueBuilder quick(MAX_DEPTH);
    if (quickScanJson(text, quick)) {
      result.value = quick.takeRoot();
      return result;
    }
  }
  JsonValueBuilder builder(MAX_DEPTH);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    result.error = invalidAt(text, 0, reasonOf(e.what(), ""));
    return result;
  }
  if (ok) {
    result.value = builder.takeRoot();
  } else if (builder.depthExceeded()) {
    result.error = invalidAt(text, depthOverflowAt(text, MAX_DEPTH),
                             "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
  } else {
    // The position counts the bytes read, the offending one included.
    size_t at = builder.errorPosition() > 0 ? builder.errorPosition() - 1 : 0;
    result.error = invalidAt(text, at, reasonOf(builder.errorMessage(), builder.errorToken()));
  }
  return result;
}

JsonReader::Result JsonReader::readKeys(std::string_view text, const std::vector<std::string_view>& keys) {
  if (text.size() <= MAX_BYTES) {
    JsonValueBuilder quick(MAX_DEPTH);
    if (quickScanJson(text, quick, &keys)) return Result{quick.takeRoot(), {}};
  }
  Result result = read(text);
  auto* record = result.value.as<rt::Record>();
  if (!record) return result;
  std::vector<rt::Record::Entry> kept;
  for (const rt::Record::Entry& e : record->entries())
    if (std::find(keys.begin(), keys.end(), e.first) != keys.end()) kept.push_back(e);
  rt::Ref<rt::Record> only = rt::newRecord();
  only->setEntries(std::move(kept));
  result.value = rt::Value(only);
  return result;
}

std::string JsonReader::readEvents(std::string_view text, JsonEvents& events) {
  if (text.size() > MAX_BYTES) return "too large";
  {
    JsonEventSink quick(events, MAX_DEPTH);
    if (quickScanJson(text, quick)) return {};
  }
  events.restart();
  JsonEventSink sink(events, MAX_DEPTH);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sink);
  } catch (const nlohmann::json::exception&) {
  }
  if (ok) return {};
  // Failures are rare: the message is read's own, from the same text.
  Result again = read(text);
  return again.ok() ? std::string("invalid JSON (the reader stopped)") : again.error;
}

rt::Value JsonReader::parse(const std::string& text) {
  Result r = read(text);
  if (!r.ok()) throw rt::Error(r.error);
  return r.value;
}

GX_DEFINE_CLASS(JsonReader, "platform.json.JsonReader") {
  c.staticMethod("parse", &JsonReader::parse);
}

}  // namespace platform
