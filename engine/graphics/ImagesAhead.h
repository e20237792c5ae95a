#pragma once
// The next screen's images, read and decoded on worker threads while the
// screen before keeps drawing: the graphics cache's asset loads take them
// from here (GxGraphic's static constructors) instead of decoding on the
// main thread. The game object starts them when a switch is requested and
// switches once they are ready; what the new screen did not take goes after
// its creation.
//
// Only the asset catalogue is used off the main thread (it is thread-safe);
// the cache itself, and every GL call, stay on the main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap/BitmapData.h"

namespace gx {

class ImagesAhead {
 public:
  // Decodes the ids that are neither cached nor started yet (at most one
  // worker per core, four at most); what was started for ids not listed now
  // is dropped.
  static void start(const std::vector<std::string>& ids);
  // Whether everything started has been decoded (or refused).
  static bool ready();
  // The bitmap decoded for an id, waiting for it when it is still being
  // decoded (null when it did not decode); nothing when the id was not
  // started. A bitmap is taken once.
  static std::optional<rt::Ref<platform::BitmapData>> take(std::string_view id);
  // Drops whatever was not taken.
  static void clear();
  // The asset's bitmap when the catalogue knows the id, else null (also when
  // it does not decode): the cache's own load, on any thread.
  static rt::Ref<platform::BitmapData> read(const std::string& id);
  // How many ids are started and not taken (tests).
  static size_t pending();
};

}  // namespace gx
