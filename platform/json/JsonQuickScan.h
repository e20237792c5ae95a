#pragma once
// The quick way through the JSON the game reads most: charts and replays
// are large, plain texts (ASCII strings without \u escapes, numbers that
// fit), and the general parser spends most of its time keeping every token
// for a message that a valid text never needs. This scanner reads that
// common form straight into the same value builder, so a text it takes
// gives exactly the values the general parser gives. Anything else (an
// error of any kind, a string outside ASCII or with a \u escape, a number
// past 18 digits or past the range of a double, nesting past the depth
// bound) makes it give up, and the general parser reads the text again
// with its own values or message.
#include <string_view>
#include <vector>

namespace platform {

class JsonEventSink;
class JsonValueBuilder;

// True when the whole text was read into the builder; false when it gave
// up (the builder is then to be thrown away). With `keep`, a root object
// gets only the entries of those keys: the other values are checked as
// strictly, but never built.
bool quickScanJson(std::string_view text, JsonValueBuilder& builder,
                   const std::vector<std::string_view>* keep = nullptr);
// The same into a reader's own events (JsonEvents.h); on false the events
// so far are to be thrown away.
bool quickScanJson(std::string_view text, JsonEventSink& events);

}  // namespace platform
