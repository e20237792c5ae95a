/*
 * Tries the quick scan first and, when that gives up, reads the same text again with nlohmann's
 * event parser. read builds values, and the other entry points lean on it for their fallback or
 * their error message. A text over the size limit is refused before either parser sees it.
 */
#include "platform/json/JsonReader.h"

#include <algorithm>

#include "platform/json/JsonErrorText.h"
#include "platform/json/JsonEventSink.h"
#include "platform/json/JsonEvents.h"
#include "platform/json/JsonQuickScan.h"
#include "platform/json/JsonValueBuilder.h"
#include "runtime/Error.h"

namespace platform {

using json::depthOverflowAt;
using json::invalidAt;
using json::reasonOf;

JsonReader::Result JsonReader::read(std::string_view text) {
  Result result;
  if (text.size() > MAX_BYTES) {
    result.error = "too large";
    return result;
  }
  {
    // A scan that gives up may leave this builder half filled, so the general parser below gets a
    // fresh one.
    JsonValueBuilder quick(MAX_DEPTH);
    if (quickScanJson(text, quick)) {
      result.error = json::textAfterNul(text);
      if (result.ok()) result.value = quick.takeRoot();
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
    result.error = json::textAfterNul(text);
    if (result.ok()) result.value = builder.takeRoot();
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
    if (quickScanJson(text, quick, &keys)) {
      std::string error = json::textAfterNul(text);
      return error.empty() ? Result{quick.takeRoot(), {}} : Result{{}, std::move(error)};
    }
  }
  // Reached when the scan gave up and also for oversized text, which read refuses with its own
  // error.
  Result result = read(text);
  auto* record = result.value.as<rt::Record>();
  if (!record) return result;
  std::vector<rt::Record::Entry> kept;
  // Walks the record rather than the keys, which keeps file order; a requested key the text lacks
  // adds nothing.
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
    if (quickScanJson(text, quick)) return json::textAfterNul(text);
  }
  // The scan may already have sent events before giving up, so the reader must drop them before
  // the text starts over.
  events.restart();
  JsonEventSink sink(events, MAX_DEPTH);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sink);
  } catch (const nlohmann::json::exception&) {
  }
  if (ok) return json::textAfterNul(text);
  // Failures are rare: the message is read's own, from the same text.
  Result again = read(text);
  // read succeeds when the text is valid and the reader itself answered false, so that case needs
  // a message of its own.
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
